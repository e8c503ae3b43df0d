#pragma once
// Playing a plan's timer events on a simulated clock and drawing it at a steady frame
// rate: whatever keeps an event on the plan's timer list (blinking, animated pictures)
// is recorded without waiting for real time to pass.

#include <QImage>
#include <functional>
#include <memory>

namespace molvex {
class TPlanDocument;
}

namespace molvex::cli {

// A frame every periodMs from time 0 for durationMs in all; the last frame is shown for
// what remains of the duration, so the delays add up to it exactly.
struct AnimationTiming {
  int periodMs = 40;
  int durationMs = 10'000;
  // ceil(duration / period); at least 1.
  qint64 FrameCount() const;
};

// Receives each frame with how long it is shown. Consecutive frames may be equal; the
// image may share its pixels with the one before when nothing ran between them.
using AnimationFrameSink = std::function<void(const QImage& frame, int delayMs)>;

class AnimationRecorder {
 public:
  // Puts the plan's timer list on a hand clock at 0. Do it before the plan is read:
  // objects start their events while they are read, counting from the clock's time.
  // The plan keeps the clock, stopped where recording left it.
  explicit AnimationRecorder(TPlanDocument& plan);

  // Draws the plan at its pixel size at each frame time, after firing every timer
  // event due up to then in the order real time would, and hands the frames to the
  // sink. Recording again goes on from where the last one ended. Throws
  // std::invalid_argument for a period or duration below 1 ms, and what drawing throws.
  void Record(const AnimationTiming& timing, const AnimationFrameSink& sink);

  // The clock, in milliseconds since recording began.
  qint64 Now() const { return *now_; }

 private:
  // Fires the due events up to `time` and leaves the clock there; true when any
  // event may have run.
  bool AdvanceTo(qint64 time);

  TPlanDocument& plan_;
  std::shared_ptr<qint64> now_ = std::make_shared<qint64>(0);
};

}  // namespace molvex::cli
