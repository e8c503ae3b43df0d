// TimerList: the events of one list, served by one single-shot Qt timer.

#include "platform/system/TimerList.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>
#include <vector>

namespace molvex {

namespace {

qint64 SteadyNow() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

}  // namespace

// ---- TimerEvent ----

void TimerEvent::SetInterval(int milliseconds) {
  interval_ = milliseconds;
  if (owner_) owner_->Reschedule();
}

void TimerEvent::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (value && owner_) last_ = owner_->Now();
  if (owner_) owner_->Reschedule();
}

// ---- TimerList ----

TimerList::TimerList(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { ProcessDue(); });
}

TimerList::~TimerList() {
  timer_.stop();
  // Detach the events so that nothing reschedules while they go.
  for (auto& entry : events_) entry.second->owner_ = nullptr;
}

int TimerList::Add(int interval, bool repeating, std::function<void()> handler) {
  const int handle = nextHandle_;
  // Handles never wrap back onto live ones; 2^31 additions is beyond any session.
  if (nextHandle_ < std::numeric_limits<int>::max()) ++nextHandle_;
  std::unique_ptr<TimerEvent> event(new TimerEvent(this, handle));
  event->interval_ = interval;
  event->repeating_ = repeating;
  event->enabled_ = true;
  event->last_ = Now();
  event->handler_ = std::move(handler);
  events_[handle] = std::move(event);
  active_ = true;
  Reschedule();
  return handle;
}

void TimerList::Remove(int handle) {
  auto it = events_.find(handle);
  if (it == events_.end()) return;
  std::unique_ptr<TimerEvent> event = std::move(it->second);
  events_.erase(it);
  event->owner_ = nullptr;
  if (processing_) {
    // Its handler may be the one running now: keep it alive until the tick ends.
    retired_.push_back(std::move(event));
    return;
  }
  event.reset();
  Reschedule();
}

TimerEvent* TimerList::EventByHandle(int handle) {
  auto it = events_.find(handle);
  return it == events_.end() ? nullptr : it->second.get();
}

void TimerList::SetActive(bool value) {
  active_ = value;
  Reschedule();
}

void TimerList::SetClock(Clock clock) {
  handClock_ = bool(clock);
  clock_ = std::move(clock);
  timer_.stop();
  Reschedule();
}

qint64 TimerList::Now() const { return clock_ ? clock_() : SteadyNow(); }

qint64 TimerList::DueTime(const TimerEvent& event) const {
  return event.last_ + std::max(event.interval_, kMinimumInterval);
}

qint64 TimerList::NextDueIn() const {
  if (!active_) return -1;
  qint64 earliest = std::numeric_limits<qint64>::max();
  for (const auto& entry : events_)
    if (entry.second->enabled_) earliest = std::min(earliest, DueTime(*entry.second));
  if (earliest == std::numeric_limits<qint64>::max()) return -1;
  return std::max<qint64>(0, earliest - Now());
}

void TimerList::ProcessDue() {
  // A handler that runs a nested event loop cannot start a second pass.
  if (processing_ || !active_) return;
  processing_ = true;
  struct Finish {
    TimerList* list;
    ~Finish() {
      list->processing_ = false;
      list->retired_.clear();
      list->Reschedule();
    }
  } finish{this};

  const qint64 now = Now();
  std::vector<int> due;
  for (const auto& entry : events_) {
    const TimerEvent& event = *entry.second;
    if (event.enabled_ && event.handler_ && DueTime(event) <= now) due.push_back(entry.first);
  }
  for (const int handle : due) {
    TimerEvent* event = EventByHandle(handle);  // an earlier handler may have removed it
    if (!event || !event->enabled_ || !active_) continue;
    const qint64 interval = std::max(event->interval_, kMinimumInterval);
    // Keep the rhythm when a tick comes a little late; after a long stall start afresh
    // rather than firing a burst of missed ticks.
    const qint64 next = event->last_ + interval;
    event->last_ = now - next < interval ? next : now;
    if (!event->repeating_) event->enabled_ = false;
    std::function<void()>& handler = event->handler_;
    handler();
  }
}

void TimerList::Reschedule() {
  if (processing_) return;  // the tick re-arms the timer when it ends
  const qint64 in = handClock_ ? -1 : NextDueIn();
  if (in < 0) {
    timer_.stop();
    return;
  }
  timer_.start(int(std::min<qint64>(in, std::numeric_limits<int>::max())));
}

}  // namespace molvex
