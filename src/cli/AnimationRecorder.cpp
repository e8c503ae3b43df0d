// Recording a plan's animation: the timer list driven from one due time to the next.

#include "cli/AnimationRecorder.h"

#include <algorithm>
#include <stdexcept>

#include "plan_document/PlanDocument.h"
#include "platform/system/TimerList.h"

namespace molvex::cli {

qint64 AnimationTiming::FrameCount() const {
  if (periodMs <= 0 || durationMs <= 0) return 1;
  return std::max<qint64>(1, (qint64(durationMs) + periodMs - 1) / periodMs);
}

AnimationRecorder::AnimationRecorder(TPlanDocument& plan) : plan_(plan) {
  // The list may outlive the recorder (the plan owns it): the clock shares the time.
  plan_.Timers().SetClock([now = now_] { return *now; });
}

bool AnimationRecorder::AdvanceTo(qint64 time) {
  TimerList& timers = plan_.Timers();
  bool ran = false;
  qint64 processedAt = -1;
  for (;;) {
    const qint64 in = timers.NextDueIn();
    if (in < 0) break;
    qint64 next = *now_ + in;
    // An event still due right after a pass has no handler to run; stepping by the
    // list's shortest interval keeps the others firing instead of spinning here.
    if (in == 0 && processedAt == *now_) next = *now_ + TimerList::kMinimumInterval;
    if (next > time) break;
    *now_ = next;
    timers.ProcessDue();
    processedAt = next;
    ran = true;
  }
  *now_ = time;
  return ran;
}

void AnimationRecorder::Record(const AnimationTiming& timing, const AnimationFrameSink& sink) {
  if (timing.periodMs < 1 || timing.durationMs < 1)
    throw std::invalid_argument("an animation needs a frame period and a duration of at least 1 ms");
  const qint64 start = *now_;
  const qint64 frames = timing.FrameCount();
  QImage frame;
  for (qint64 k = 0; k < frames; ++k) {
    const qint64 offset = k * timing.periodMs;
    // Only timer events change a plan between frames: without one the frame stands.
    if (AdvanceTo(start + offset) || frame.isNull()) frame = plan_.RenderImage();
    const qint64 shown = k + 1 < frames ? timing.periodMs : timing.durationMs - offset;
    sink(frame, int(shown));
  }
  AdvanceTo(start + timing.durationMs);
}

}  // namespace molvex::cli
