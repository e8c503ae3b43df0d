#pragma once
// Picture and animated picture kinds: an image stretched into a box, either the
// object's own or a copy of one of the plan's standard pictures.

#include <vector>

#include "plan_objects/PlanObjects.h"
#include "platform/images/Bitmap.h"
#include "platform/images/Picture.h"

namespace molvex {

// A picture (bitmap, icon, metafile, JPEG or GIF) stretched into a box; kind word
// "Picture". Draws its children over itself.
class TPlanPicture : public TPlanBox {
 public:
  static constexpr char kClassName[] = "TPlanPicture";

  explicit TPlanPicture(QObject* owner);

  QByteArray GetObjectType() const override;
  void BlinkStep() override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void FillProperties() override;
  bool IsStandardProperty(QByteArrayView key) const override;
  void StartBlink(int period) override;
  void StopBlink() override;
  void ApplyProperties() override;

  // The image drawn; its graphic may be absent.
  const Picture& GetPicture() const { return FPicture; }
  // Replaces the own image and repaints (the standard picture reference stays).
  void SetPicture(const Picture& picture);
  Picture& BlinkPicture() { return FBlinkPicture; }
  const Picture& SavedPicture() const { return FSavedPicture; }
  // Upper-case name of the standard picture the image was copied from; empty for an
  // own image.
  const QByteArray& StandardPictureName() const { return FStandardPictureName; }
  // Takes the standard picture of that name (asking the host once when the plan has
  // none); an empty name makes the image the object's own.
  void SetStandardPictureName(const QByteArray& name);
  bool GetTransparent() const;
  // A transparent bitmap of the object's own drops the colour of its top-left pixel, a
  // standard picture's copy the colour the standard picture drops; the "Transparent"
  // line follows at once.
  void SetTransparent(bool value);
  // The pixels whose colour an own transparent bitmap of that size drops once the plan
  // is read back: the top-left one.
  virtual std::vector<QPoint> KeyPixels(QSize size) const;
  // Why the object's own image data could not be decoded (the decoder's message);
  // empty when it could or when there was none.
  const QByteArray& DecodeError() const { return FDecodeError; }

 protected:
  ~TPlanPicture() override = default;

  // Whether the drawn image comes from a graphic the kind can show (any for a picture,
  // only a bitmap strip for an animated one).
  virtual bool ShowsGraphic() const;
  // Draws the image into the rectangle from p1 to p2 (corners not sorted).
  virtual void DrawImage(Canvas& canvas, QPoint p1, QPoint p2);
  // Draw's frame, shared by both kinds; children only for the plain picture.
  void DrawPicture(Canvas& canvas, int W, int H, bool drawChildren);
  // Copies the standard picture at the position into the image.
  void TakeStandardPicture(int index, const QByteArray& upperName);
  // The position of the standard picture of the upper-case name, asking the host once
  // (for `asked`) when the plan has none; -1 when it still has none. `atOnce` tells
  // whether the plan held it without asking.
  int FindStandardPicture(const QByteArray& upperName, const QByteArray& asked, bool& atOnce);

  Picture FPicture;
  Picture FSavedPicture;
  Picture FBlinkPicture;
  QByteArray FStandardPictureName;
  QByteArray FDecodeError;
 private:
  friend class TAlarmLooks;  // shows a host's alarm picture
};

// A horizontal strip of equally wide frames cut from a bitmap, one frame shown at a time
// and stepped on its own timer; kind word "AniPicture". Draws no children.
class TPlanAniPicture : public TPlanPicture {
 public:
  static constexpr char kClassName[] = "TPlanAniPicture";

  explicit TPlanAniPicture(QObject* owner);

  QByteArray GetObjectType() const override;
  // One frame step (the object's timer handler): the next frame, wrapping to 0.
  void BlinkStep() override;
  bool IsContainer() const override;
  TPlanObject* Clone(TPlanObject* parent) override;
  void Draw(Canvas& canvas, int W, int H) override;
  void FillProperties() override;
  bool IsStandardProperty(QByteArrayView key) const override;
  // Starts stepping every `period` milliseconds (stored as Interval).
  void StartBlink(int period) override;
  // Stops stepping and shows frame 0 again.
  void StopBlink() override;
  void ApplyProperties() override;

  int FrameIndex() const { return FFrameIndex; }
  // Ignored outside 0 .. ImageCount - 1.
  void SetFrameIndex(int index);
  int ImageCount() const { return FImageCount; }
  // Ignored below 1 or without a graphic; sizes the frame to one slice of the strip.
  void SetImageCount(int count);
  int Interval() const { return FInterval; }
  QSize FrameSize() const { return FFrameSize; }
  bool FrameTransparent() const { return FFrameTransparent; }
  // Each frame drops the colour of its own bottom-left pixel.
  std::vector<QPoint> KeyPixels(QSize size) const override;
  // Those pixels in a strip of that size cut into `count` frames.
  static std::vector<QPoint> FrameKeyPixels(QSize size, int count);

 protected:
  ~TPlanAniPicture() override = default;
  bool ShowsGraphic() const override;
  void DrawImage(Canvas& canvas, QPoint p1, QPoint p2) override;

 private:
  int FFrameIndex = 0;
  int FImageCount = 1;
  QSize FFrameSize;
  bool FFrameTransparent = false;
  int FInterval = 1000;
};

}  // namespace molvex
