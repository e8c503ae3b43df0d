#pragma once
// The animated GIF kind: a GIF stretched into a box and played with the delays stored
// in the file, either the object's own GIF or a copy of a standard animated GIF.

#include <QImage>
#include <algorithm>

#include "plan_objects/PlanObjects.h"
#include "platform/raster/GifImage.h"
#include "platform/images/Picture.h"

namespace molvex {

// "No colour", as colour values of plan files spell it.
inline constexpr ColorValue clNone = 0x1FFFFFFF;

// Kind word "AniGif". Draws no children.
class TPlanAniGif : public TPlanBox {
 public:
  static constexpr char kClassName[] = "TPlanAniGif";
  // Frame delays are shown within these bounds (milliseconds).
  static constexpr int kMinFrameDelay = 50;
  static constexpr int kMaxFrameDelay = 10000;

  explicit TPlanAniGif(QObject* owner);

  QByteArray GetObjectType() const override;
  // One frame step (the object's timer handler): the next frame, each shown for its
  // own delay.
  void BlinkStep() override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void FillProperties() override;
  bool IsStandardProperty(QByteArrayView key) const override;
  // Starts playing (the period is not used: every frame has its own delay).
  void StartBlink(int period) override;
  // Stops playing and shows frame 0 again.
  void StopBlink() override;
  void ApplyProperties() override;

  // The GIF as a Picture holding a GifImage graphic (or nothing).
  const Picture& GetGif() const { return FGif; }
  // The GIF, or none when the object holds no GIF.
  const GifImage* Gif() const;
  // Replaces the own GIF (a picture holding anything but a GIF empties it) and repaints.
  void SetGif(const Picture& gif);
  int FrameCount() const;
  int FrameIndex() const;
  // Ignored while playing and outside 0 .. FrameCount - 1.
  void SetFrameIndex(int index);
  // Shows the frame, playing or not, without a repaint: an export drawing every frame
  // puts back the one it found the same way. Ignored outside 0 .. FrameCount - 1.
  void ShowFrameQuietly(int index);
  // The current frame's delay within kMinFrameDelay .. kMaxFrameDelay; 0 for a GIF of
  // fewer than two frames.
  int FrameDelay() const;
  // A frame's stored delay as it is played: within kMinFrameDelay .. kMaxFrameDelay.
  static int PlayedDelay(int storedMs) { return std::clamp(storedMs, kMinFrameDelay, kMaxFrameDelay); }
  const QByteArray& StandardAniGifName() const { return FStandardAniGifName; }
  // Takes the standard animated GIF of that name (asking the host once when the plan
  // has none), keeping the name's case; a playing GIF restarts.
  void SetStandardAniGifName(const QByteArray& name);
  // Why the object's own GIF data could not be decoded; empty when it could or when
  // there was none.
  const QByteArray& DecodeError() const { return FDecodeError; }

  // The logical screen showing frame `index` with what earlier frames leave visible,
  // and its transparent colour (clNone when none): pixels no frame covers are filled
  // with it, else with the GIF's opaque background.
  QImage ComposeFrame(int index, ColorValue& transparentColor) const;

 protected:
  ~TPlanAniGif() override = default;

 private:
  // Looks the name up; false when the plan holds no such standard GIF.
  bool TakeStandardAniGif(const QByteArray& name, const QByteArray& storedName);

  Picture FGif;
  QByteArray FStandardAniGifName;
  QByteArray FDecodeError;
};

}  // namespace molvex
