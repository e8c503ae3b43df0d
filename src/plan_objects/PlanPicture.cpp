// TPlanPicture and TPlanAniPicture: an image, or one frame of a strip, stretched into a
// box.

#include "plan_objects/PlanPicture.h"

#include <algorithm>

#include "codecs/PlanUtils.h"
#include "codecs/StrF.h"
#include "codecs/TextCase.h"
#include "plan_objects/PlanContext.h"
#include "platform/drawing/Canvas.h"
#include "platform/images/PictureText.h"

namespace molvex {

namespace {

// Null stands both for a picture without a graphic and for a graphic of another kind, so one test
// by the caller covers both. The cast is valid because kind() has been checked first.
Bitmap* BitmapOf(const Picture& picture) {
  return picture.graphic() && picture.graphic()->kind() == GraphicKind::Bitmap
             ? static_cast<Bitmap*>(picture.graphic())
             : nullptr;
}

// A transparent bitmap drops the colour of its top-left pixel.
void KeyTopLeft(Picture& picture) {
  // The flag must already be set when this runs: an opaque picture is left without a key colour.
  if (!picture.transparent()) return;
  if (Bitmap* bitmap = BitmapOf(picture); bitmap && !bitmap->isEmpty())
    bitmap->setTransparentColor(bitmap->image().pixel(0, 0));
}

// Any number but 0 counts as set, so "2" gives true. With an absent key or text that is no integer
// the result is false and flag keeps its value, which lets the caller leave the picture's own
// setting alone.
bool ReadFlag(const TPropertyList& properties, TPropertyKey key, bool& flag) {
  QByteArrayView value;
  qint32 number = 0;
  if (!properties.FindValue(key, value) || !TryStrToInt(value, number)) return false;
  flag = number != 0;
  return true;
}

// At least one character must stand between the signs: "%A%" is a reference, "%%" is not.
bool IsReference(QByteArrayView v) { return v.size() > 2 && v.front() == '%' && v.back() == '%'; }

// The rectangle from p1 to p2 as stretching takes it: swapped corners mirror the image.
QRect StretchRect(QPoint p1, QPoint p2) { return GdiRect(p1.x(), p1.y(), p2.x(), p2.y()); }


}  // namespace

// ---- TPlanPicture ----

TPlanPicture::TPlanPicture(QObject* owner) : TPlanBox(owner) { FBrush.color = 0x000000; }  // black

QByteArray TPlanPicture::GetObjectType() const { return QByteArrayLiteral("Picture"); }

TPlanObject* TPlanPicture::Clone(TPlanObject* parent) { return CloneAs<TPlanPicture>(parent); }

void TPlanPicture::SetPicture(const Picture& picture) {
  FPicture = picture;
  FDecodeError.clear();
  Repaint();
}

// Expects an index that was found and a name already upper-cased. It does not repaint;
// SetStandardPictureName does that itself.
void TPlanPicture::TakeStandardPicture(int index, const QByteArray& upperName) {
  FPicture = FPlan->StandardPictureImage(index);
  FStandardPictureName = upperName;
  FDecodeError.clear();
}

// Looks in the plan's list first and asks the host only on a miss, then searches again because the
// host may have added the picture meanwhile. atOnce tells the two cases apart: true when the first
// search found it. A negative result means that neither did.
int TPlanPicture::FindStandardPicture(const QByteArray& upperName, const QByteArray& asked, bool& atOnce) {
  int index = FPlan->IndexOfStandardPicture(upperName);
  atOnce = index >= 0;
  if (!atOnce && FPlan->NeedStdPicture(asked, this)) index = FPlan->IndexOfStandardPicture(upperName);
  return index;
}

void TPlanPicture::SetStandardPictureName(const QByteArray& name) {
  // The stored name is upper-cased and the comparison is exact, so setting "pump" over "PUMP" goes
  // through the look-up again.
  if (name == FStandardPictureName) return;
  // Cleared before the look-up, so when that fails the object keeps its present image but no
  // longer refers to a standard picture.
  FStandardPictureName.clear();
  // No name makes the image the object's own; there is nothing to look up or ask for.
  if (name.isEmpty()) return;
  const QByteArray upper = UpperLocale(name);
  bool atOnce = false;
  if (const int index = FindStandardPicture(upper, name, atOnce); index >= 0) {
    TakeStandardPicture(index, upper);
    Repaint();
  }
}

bool TPlanPicture::GetTransparent() const { return FPicture.transparent(); }

void TPlanPicture::SetTransparent(bool value) {
  if (FPicture.graphic()) {
    FPicture.setTransparent(value);
    // Read back, a standard picture's copy keeps the standard picture's colour.
    if (FStandardPictureName.isEmpty()) KeyTopLeft(FPicture);
  }
  // Written even without a graphic: FillProperties leaves the lines alone then, so the flag is
  // kept for a later ApplyProperties.
  FProperties.SetValue("Transparent", value ? "1" : "0");
  Repaint();
}

std::vector<QPoint> TPlanPicture::KeyPixels(QSize) const { return {QPoint(0, 0)}; }

// Keys that FillProperties writes must be known here, or they would also turn up among the custom
// properties.
bool TPlanPicture::IsStandardProperty(QByteArrayView key) const {
  return SameTextAscii(key, "GRAPHIC") || SameTextAscii(key, "TYPE") ||
         SameTextAscii(key, "TRANSPARENT") || TPlanBox::IsStandardProperty(key);
}

void TPlanPicture::FillProperties() {
  TPlanBox::FillProperties();
  if (!FStandardPictureName.isEmpty()) {
    FProperties.SetValue("Graphic", "%" + FStandardPictureName + "%");
    FProperties.SetValue("Transparent", GetTransparent() ? "1" : "0");
    return;
  }
  // Without an image the lines stay as read, so that a reference or image data that
  // could not be resolved goes back to the file unchanged, its type included.
  if (FPicture.isEmpty()) return;
  // Without the option the image data is left out; the empty value makes ApplyProperties ask the
  // host through NeedPicture on the next read.
  if (FPlan->HasOption(poSavePictures))
    FProperties.SetValue("Graphic", StreamToHex(FPicture.saveToBytes()));
  else
    FProperties.SetValue("Graphic", QByteArray());
  FProperties.SetValue("Transparent", GetTransparent() ? "1" : "0");
  FProperties.SetValue("Type", PictureTypeName(&FPicture));
}

void TPlanPicture::ApplyProperties() {
  TPlanBox::ApplyProperties();
  FPicture.clear();
  FStandardPictureName.clear();
  FDecodeError.clear();
  QByteArrayView value;
  FProperties.FindValue("Graphic", value);
  if (TrimSpaces(value).isEmpty()) {
    FPlan->NeedPicture(this);
    return;
  }
  // One or two characters are too short for a reference; "%%" ends here and is not decoded as
  // image data.
  if (value.size() <= 2) return;
  bool transparent = false;
  if (IsReference(value)) {
    // Takes off the two percent signs: "%pump%" has 6 characters, the 4 from position 1 are
    // "pump", and the look-up name is "PUMP".
    const QByteArray name = UpperLocale(value.sliced(1, value.size() - 2));
    bool atOnce = false;
    const int index = FindStandardPicture(name, name, atOnce);
    // The name stays empty and the image too, so FillProperties later leaves the unresolved
    // reference line as it was read.
    if (index < 0) return;
    TakeStandardPicture(index, name);
    // The block's flag is for the picture the plan held; one the host just supplied keeps its own.
    if (atOnce && ReadFlag(FProperties, "Transparent", transparent)) FPicture.setTransparent(transparent);
    return;
  }
  QByteArrayView type;
  FProperties.FindValue("Type", type);
  if (!PictureFromText(type, &FPicture, HexToStream(value), &FDecodeError)) FPicture.clear();
  if (!FPicture.isEmpty() && ReadFlag(FProperties, "Transparent", transparent))
    FPicture.setTransparent(transparent);
  // Comes after the flag has been read, since KeyTopLeft does nothing for a picture not yet marked
  // transparent.
  KeyTopLeft(FPicture);
}

bool TPlanPicture::ShowsGraphic() const { return !FPicture.isEmpty(); }

void TPlanPicture::DrawImage(Canvas& canvas, QPoint p1, QPoint p2) {
  canvas.StretchDraw(StretchRect(p1, p2), FPicture);
}

// An object that ShouldDraw refuses takes its children with it. One that merely lies outside the
// area being painted skips its own painting but still passes on to the children, which are tested
// for themselves.
void TPlanPicture::DrawPicture(Canvas& canvas, int W, int H, bool drawChildren) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  // The margin covers pen and selection marks: with a pen width of 1 and HandleSize 2 it is 1 + 4
  // + 2 = 7 pixels.
  if (canvas.MayTouch(SpannedRect(p1, p2, GeometryPenWidth() + 2 * HandleSize + 2))) {
    ApplyObjectPenAndBrush(*this, canvas);
    if (!ShowsGraphic()) {
      UsePlaceholderPen(canvas, *FPlan);
      canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());
    } else {
      DrawImage(canvas, p1, p2);
    }
    if (ShowsHandles(*this)) DrawSelectionMarks(canvas, *FPlan, p1, p2);
    // Drawn last and with a clear brush, so the frame lies over the image without hiding it.
    if (FSelectColor != -1) {
      canvas.Pen.color = FSelectColor;
      canvas.Pen.width = 2;
      canvas.Brush.color = FPlan->Color();
      canvas.Brush.style = bsClear;
      canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());
    }
  }
  if (drawChildren) DrawChildren(canvas, W, H);
}

void TPlanPicture::Draw(Canvas& canvas, int W, int H) { DrawPicture(canvas, W, H, true); }

void TPlanPicture::BlinkStep() {
  const int old = FBlinkPhase;
  FBlinkPhase = 1 - old;
  if (FBlinkMode == 0) return;
  StepPenAndBrush(old);
  // Leaving phase 0 shows the blink picture, leaving phase 1 brings back the one StartBlink saved.
  if (FBlinkMode == 3) FPicture = old == 0 ? FBlinkPicture : FSavedPicture;
  // After false the object may already be deleted, so no member may be read past this point.
  if (!FireBlinkEvent()) return;
  const bool current = FLayer == FPlan->TopLayer();
  // An opaque image covers what it showed before, so it can be drawn straight over it on the top
  // layer; a transparent one needs the background repainted first.
  if (current && FPicture.graphic() && !FPicture.transparent())
    FPlan->DrawObjectAtOnce(this);
  else if (!current || FPicture.graphic())
    Repaint();
}

void TPlanPicture::StartBlink(int period) {
  // Stopping first puts the real image back; otherwise a restart in the middle of a blink could
  // save the blink picture as the original.
  StopBlink();
  FSavedPicture = FPicture;
  TPlanObject::StartBlink(period);
}

void TPlanPicture::StopBlink() {
  // Without this test, stopping an object that does not blink would replace its image with an
  // outdated saved one.
  if (FBlinkTimer == 0) return;
  TPlanObject::StopBlink();
  FPicture = FSavedPicture;
  Repaint();
}

// ---- TPlanAniPicture ----

TPlanAniPicture::TPlanAniPicture(QObject* owner) : TPlanPicture(owner) {}

QByteArray TPlanAniPicture::GetObjectType() const { return QByteArrayLiteral("AniPicture"); }

bool TPlanAniPicture::IsContainer() const { return false; }

TPlanObject* TPlanAniPicture::Clone(TPlanObject* parent) { return CloneAs<TPlanAniPicture>(parent); }

bool TPlanAniPicture::IsStandardProperty(QByteArrayView key) const {
  return SameTextAscii(key, "IMAGECOUNT") || SameTextAscii(key, "INTERVAL") ||
         TPlanPicture::IsStandardProperty(key);
}

void TPlanAniPicture::SetFrameIndex(int index) {
  if (index < 0 || index > FImageCount - 1 || index == FFrameIndex) return;
  FFrameIndex = index;
  Repaint();
}

void TPlanAniPicture::SetImageCount(int count) {
  // Needs the picture to be in place already; without a graphic the count is ignored.
  if (count < 1 || !FPicture.graphic()) return;
  FImageCount = count;
  // The division drops the remainder: a strip 100 pixels wide with 3 images gives frames of 33,
  // and the last column is not shown. A count of 200 gives width 0, which ShowsGraphic rejects.
  FFrameSize = QSize(FPicture.width() / count, FPicture.height());
  FFrameTransparent = FPicture.transparent();
  Repaint();
}

std::vector<QPoint> TPlanAniPicture::KeyPixels(QSize size) const { return FrameKeyPixels(size, FImageCount); }

// The bottom-left pixel of each frame, the same one DrawImage takes the transparent colour from. A
// 90 x 20 strip of 3 gives (0,19), (30,19) and (60,19).
std::vector<QPoint> TPlanAniPicture::FrameKeyPixels(QSize size, int count) {
  std::vector<QPoint> pixels;
  if (count < 1) return pixels;
  const int w = size.width() / count;
  if (w < 1 || size.height() < 1) return pixels;
  for (int k = 0; k < count; ++k) pixels.emplace_back(k * w, size.height() - 1);
  return pixels;
}

bool TPlanAniPicture::ShowsGraphic() const {
  // Only a bitmap strip can be cut into frames; a count above the strip's width leaves
  // frames without pixels.
  return BitmapOf(FPicture) && !FPicture.isEmpty() && !FFrameSize.isEmpty();
}

// Relies on ShowsGraphic having been true: the bitmap is used without a null test and the frame
// size must not be empty.
void TPlanAniPicture::DrawImage(Canvas& canvas, QPoint p1, QPoint p2) {
  const int w = FFrameSize.width();
  const int h = FFrameSize.height();
  // A frame left beyond a lowered count has no pixels of the strip: it shows blank.
  const int left = int(std::min<qint64>(qint64(w) * FFrameIndex, FPicture.width()));
  // If a 90 pixel strip goes from 3 frames to 2 while frame 2 shows, w becomes 45 and left is 90,
  // just past the strip.
  const QImage frame = BitmapOf(FPicture)->copy(QRect(left, 0, w, h));
  if (FFrameTransparent)
    canvas.StretchDrawTransparent(StretchRect(p1, p2), frame, frame.pixel(0, h - 1));
  else
    canvas.DrawImage(StretchRect(p1, p2), frame);
}

void TPlanAniPicture::Draw(Canvas& canvas, int W, int H) { DrawPicture(canvas, W, H, false); }

void TPlanAniPicture::BlinkStep() {
  if (!BitmapOf(FPicture)) return;
  // Runs 0, 1, 2, 0 for three frames; an index left beyond a lowered count also returns to 0.
  FFrameIndex = FFrameIndex < FImageCount - 1 ? FFrameIndex + 1 : 0;
  if (!FireBlinkEvent()) return;
  if (FLayer == FPlan->TopLayer() && !FFrameTransparent)
    FPlan->DrawObjectAtOnce(this);
  else
    Repaint();
}

// Goes past TPlanPicture's version: a step changes the frame index and not the picture, so nothing
// has to be saved. The period is kept in FInterval, which FillProperties writes out.
void TPlanAniPicture::StartBlink(int period) {
  StopBlink();
  FInterval = period;
  FBlinkTimer = FPlan->AddTimerEvent(period, true, [this] { BlinkStep(); });
}

void TPlanAniPicture::StopBlink() {
  if (FBlinkTimer == 0) return;
  FFrameIndex = 0;
  // The timer's callback holds a bare pointer to this object, so the event must be gone before the
  // object is.
  FPlan->RemoveTimerEvent(FBlinkTimer);
  FBlinkMode = 0;
  FBlinkTimer = 0;
  if (FVisible) Repaint();
}

void TPlanAniPicture::FillProperties() {
  TPlanPicture::FillProperties();
  WriteIntProperty("ImageCount", FImageCount);
  WriteIntProperty("Interval", FInterval);
}

void TPlanAniPicture::ApplyProperties() {
  // Must come first: it loads the picture that SetImageCount measures the frames from.
  TPlanPicture::ApplyProperties();
  // A missing key gives 100, while text that is no integer leaves the interval as it was.
  if (FProperties.IndexOfKey("Interval") < 0)
    FInterval = 100;
  else
    ReadIntProperty("Interval", FInterval);
  if (FProperties.IndexOfKey("ImageCount") < 0) {
    // A strip without a count is one frame, the whole image.
    SetImageCount(1);
  } else {
    int count = 0;
    QByteArrayView value;
    if (FProperties.FindValue("ImageCount", value) && TryStrToInt(value, count)) SetImageCount(count);
  }
  // Starts last, when interval and frame count are settled.
  if (FPlan->HasOption(poAutoAnimate) && FImageCount > 0) StartBlink(FInterval);
}

}  // namespace molvex
