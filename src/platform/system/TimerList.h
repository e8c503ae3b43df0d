#pragma once
// TimerList: repeating events with their own intervals, all served by one Qt timer on
// the GUI thread. Handles are 1, 2, 3 ... in the order events are added and are never
// reused. An event's interval and enabled flag can change while it runs, and an event
// (any event) can be removed from inside a tick.
//
// Scheduling: each event is due one interval after it last fired (or after it was added
// or re-enabled). One single-shot QTimer is armed for the earliest due event; a tick
// fires every due event once, in handle order, so a short interval cannot starve a
// long one. No event fires more often than every kMinimumInterval milliseconds, so an
// interval of 0 neither spins nor floods the event loop.

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace molvex {

class TimerList;

class TimerEvent {
 public:
  int Handle() const { return handle_; }
  int Interval() const { return interval_; }
  // Takes effect from the last firing: the next one comes Interval after it.
  void SetInterval(int milliseconds);
  bool Enabled() const { return enabled_; }
  // Enabling a disabled event starts a fresh interval from now.
  void SetEnabled(bool value);
  bool Repeating() const { return repeating_; }
  void SetRepeating(bool value) { repeating_ = value; }

 private:
  friend class TimerList;
  TimerEvent(TimerList* owner, int handle) : owner_(owner), handle_(handle) {}

  TimerList* owner_;
  int handle_;
  int interval_ = 0;
  bool enabled_ = true;
  bool repeating_ = true;
  qint64 last_ = 0;  // clock time of the last firing (or of adding / enabling)
  std::function<void()> handler_;
};

class TimerList : public QObject {
 public:
  // Milliseconds on a monotonic clock.
  using Clock = std::function<qint64()>;
  // The shortest time between two firings of one event.
  static constexpr int kMinimumInterval = 10;

  explicit TimerList(QObject* parent = nullptr);
  ~TimerList() override;

  // Adds an enabled event and activates the list; returns its handle.
  int Add(int interval, bool repeating, std::function<void()> handler);
  // Removes the event; an unknown handle is ignored. Safe from inside any tick.
  void Remove(int handle);
  // The event, or none.
  TimerEvent* EventByHandle(int handle);
  int Count() const { return int(events_.size()); }

  // An inactive list fires nothing; events keep their state.
  bool Active() const { return active_; }
  void SetActive(bool value);

  // Replaces the clock (tests drive time by hand); with a hand clock nothing fires by
  // itself: call ProcessDue after moving the clock.
  void SetClock(Clock clock);
  qint64 Now() const;
  // Fires every enabled event that is due now, each at most once, then re-arms the timer.
  void ProcessDue();
  // Milliseconds until the next event is due (0 when one is overdue); -1 when none is.
  qint64 NextDueIn() const;

 private:
  friend class TimerEvent;
  qint64 DueTime(const TimerEvent& event) const;
  void Reschedule();

  std::map<int, std::unique_ptr<TimerEvent>> events_;  // handle order
  std::vector<std::unique_ptr<TimerEvent>> retired_;   // removed during a tick
  int nextHandle_ = 1;
  bool active_ = false;
  bool processing_ = false;
  Clock clock_;
  bool handClock_ = false;
  QTimer timer_;
};

}  // namespace molvex
