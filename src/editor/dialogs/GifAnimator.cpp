/*
 * A widget that shows a GIF and steps through its frames with a single-shot timer. Schedule arms
 * the timer with the current frame's delay, and NextFrame moves on and calls Schedule again, so
 * each frame gets its own time. Changing the GIF or the playing state also goes through Schedule.
 */
#include "editor/dialogs/GifAnimator.h"

#include <QPainter>

#include "editor/dialogs/PictureView.h"
#include "platform/raster/GifImage.h"

namespace molvex {

TGifAnimator::TGifAnimator(QWidget* parent) : QWidget(parent) {
  FTimer.setSingleShot(true);
  connect(&FTimer, &QTimer::timeout, this, &TGifAnimator::NextFrame);
}

const GifImage* TGifAnimator::Image() const {
  const auto* gif = dynamic_cast<const GifImage*>(FGif.graphic());
  return gif && !gif->isEmpty() ? gif : nullptr;
}

int TGifAnimator::FrameCount() const { return Image() ? Image()->frameCount() : 0; }

void TGifAnimator::SetGif(const Picture& gif) {
  FGif = gif;
  FFrame = 0;
  Schedule();
  update();
}

void TGifAnimator::Clear() { SetGif(Picture()); }

void TGifAnimator::SetAnimate(bool value) {
  FAnimate = value;
  Schedule();
}

int TGifAnimator::CurrentDelay() const {
  const GifImage* gif = Image();
  if (!gif || FFrame >= gif->frameCount()) return 0;
  const int delay = gif->frame(FFrame).delayMs;
  // Delays of 0 to 19 ms are shown as 100; 20 is kept as stored.
  return delay < kShortestDelayMs ? kShortDelayShownMs : delay;
}

void TGifAnimator::NextFrame() {
  const int count = FrameCount();
  if (count == 0) return;
  // With 3 frames the order is 0, 1, 2, 0.
  FFrame = (FFrame + 1) % count;
  Schedule();
  update();
}

void TGifAnimator::Schedule() {
  if (FAnimate && FrameCount() > 1)
    FTimer.start(CurrentDelay());
  else
    FTimer.stop();
}

void TGifAnimator::paintEvent(QPaintEvent*) {
  const GifImage* gif = Image();
  if (!gif) return;
  QPainter painter(this);
  try {
    gif->drawFrame(painter, CentredImageRect(gif->size(), rect()), FFrame, true);
  } catch (const std::exception&) {
  }
}

}  // namespace molvex
