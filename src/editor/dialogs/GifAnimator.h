#pragma once
// TGifAnimator: plays an animated GIF centred in the view, each frame shown for the
// delay stored with it, looping.

#include <QTimer>
#include <QWidget>

#include "platform/images/Picture.h"

namespace molvex {

class GifImage;

class TGifAnimator : public QWidget {
  Q_OBJECT

 public:
  // Stored delays this short (0 among them) are shown this long, as browsers do: such
  // files were made for players that ignored them.
  static constexpr int kShortestDelayMs = 20;
  static constexpr int kShortDelayShownMs = 100;

  explicit TGifAnimator(QWidget* parent = nullptr);

  // A copy of the GIF from its first frame; the playing state stays. A picture
  // without a GIF empties the view.
  void SetGif(const Picture& gif);
  void Clear();
  const Picture& Gif() const { return FGif; }

  bool Animate() const { return FAnimate; }
  void SetAnimate(bool value);
  int CurrentFrame() const { return FFrame; }
  int FrameCount() const;
  // How long the current frame stays, in milliseconds.
  int CurrentDelay() const;
  // Shows the next frame (the first after the last); the timer calls it.
  void NextFrame();
  // Running while a GIF of several frames plays.
  const QTimer& FrameTimer() const { return FTimer; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const GifImage* Image() const;
  void Schedule();

  Picture FGif;
  int FFrame = 0;
  bool FAnimate = false;
  QTimer FTimer;
};

}  // namespace molvex
