// TPlanAniGif: an animated GIF stretched into a box and played frame by frame.

#include "plan_objects/PlanAniGif.h"

#include <algorithm>

#include "codecs/PlanUtils.h"
#include "codecs/StrF.h"
#include "codecs/TextCase.h"
#include "plan_objects/PlanContext.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Plays an animated GIF inside a plan box, taking the picture from the object's own hex data or
// from a standard GIF that the plan holds under a name. ApplyProperties reads the Graphic value
// into FGif, StartBlink puts a repeating event on the plan's timer list, and BlinkStep moves to
// the next frame and sets how long it stays. The current frame is kept in the GifImage itself, so
// drawing, stepping and FrameIndex all share it. Code that swaps FGif during play must call
// StopBlink first, because stopping rewinds the image that is still held.
bool IsReference(QByteArrayView v) { return v.size() > 2 && v.front() == '%' && v.back() == '%'; }

// The kind check is what makes the static_cast valid. An empty picture and a graphic of another
// kind both give null.
GifImage* GifOf(const Picture& picture) {
  Graphic* graphic = picture.graphic();
  return graphic && graphic->kind() == GraphicKind::Gif ? static_cast<GifImage*>(graphic) : nullptr;
}

}  // namespace

TPlanAniGif::TPlanAniGif(QObject* owner) : TPlanBox(owner) {}

QByteArray TPlanAniGif::GetObjectType() const { return QByteArrayLiteral("AniGif"); }

bool TPlanAniGif::IsContainer() const { return false; }

TPlanObject* TPlanAniGif::Clone(TPlanObject* parent) { return CloneAs<TPlanAniGif>(parent); }

bool TPlanAniGif::IsStandardProperty(QByteArrayView key) const {
  return SameTextAscii(key, "GRAPHIC") || TPlanBox::IsStandardProperty(key);
}

const GifImage* TPlanAniGif::Gif() const { return GifOf(FGif); }

void TPlanAniGif::SetGif(const Picture& gif) {
  // Asked before StopBlink, which ends the very state this remembers.
  const bool playing = IsBlinking();
  StopBlink();
  if (GifOf(gif))
    FGif = gif;
  else
    FGif.clear();
  FDecodeError.clear();
  Repaint();
  if (playing) StartBlink(0);
}

int TPlanAniGif::FrameCount() const {
  const GifImage* gif = Gif();
  // A missing GIF and an empty one both count 0 frames. The index checks then compare with -1 and
  // refuse every index, so code past them can use the GIF without a null test.
  return gif && !gif->isEmpty() ? gif->frameCount() : 0;
}

int TPlanAniGif::FrameIndex() const {
  const GifImage* gif = Gif();
  return gif ? gif->currentFrame() : 0;
}

void TPlanAniGif::SetFrameIndex(int index) {
  if (IsBlinking() || index < 0 || index > FrameCount() - 1 || index == FrameIndex()) return;
  GifOf(FGif)->setCurrentFrame(index);
  Repaint();
}

void TPlanAniGif::ShowFrameQuietly(int index) {
  if (index < 0 || index > FrameCount() - 1) return;
  GifOf(FGif)->setCurrentFrame(index);
}

int TPlanAniGif::FrameDelay() const {
  const int count = FrameCount();
  const int index = FrameIndex();
  if (count < 2 || index < 0 || index > count - 1) return 0;
  // A stored delay of 20 is played as 50, one of 100 stays 100, and one of 20000 becomes 10000.
  return PlayedDelay(Gif()->frame(index).delayMs);
}

bool TPlanAniGif::TakeStandardAniGif(const QByteArray& name, const QByteArray& storedName) {
  const int index = FPlan->IndexOfStandardAniGif(name);
  // Nothing has been changed yet, so a caller can ask the host for the GIF and try again.
  if (index < 0) return false;
  FGif = FPlan->StandardAniGifImage(index);
  if (!GifOf(FGif)) FGif.clear();
  FStandardAniGifName = storedName;
  FDecodeError.clear();
  return true;
}

void TPlanAniGif::SetStandardAniGifName(const QByteArray& name) {
  if (name == FStandardAniGifName) return;
  const bool playing = IsBlinking();
  StopBlink();
  // With an empty name the picture in FGif stays, and FillProperties then writes it as the
  // object's own data.
  FStandardAniGifName.clear();
  // No name makes the GIF the object's own; there is nothing to look up or ask for.
  if (!name.isEmpty()) {
    // The lookup uses the upper-case name while the object keeps the name as given.
    // ApplyProperties stores the upper-case form instead.
    const QByteArray upper = UpperLocale(name);
    if (TakeStandardAniGif(upper, name) ||
        (FPlan->NeedStdAniGif(name, this) && TakeStandardAniGif(upper, name)))
      Repaint();
  }
  if (playing) StartBlink(0);
}

QImage TPlanAniGif::ComposeFrame(int index, ColorValue& transparentColor) const {
  transparentColor = clNone;
  const GifImage* gif = Gif();
  if (!gif || FrameCount() == 0) return QImage();
  // An index past the end shows the last frame: with 4 frames, 9 becomes 3.
  index = std::min(index, FrameCount() - 1);
  const GifFrame& current = gif->frame(std::clamp(gif->currentFrame(), 0, FrameCount() - 1));
  QColor background;
  if (current.hasTransparency()) {
    background = current.transparentColor();
    transparentColor = FromQColor(background);
  } else {
    background = gif->opaqueBackground();
  }
  // The composer leaves what no frame covers see-through; that is the background here.
  QImage screen(gif->screenSize(), QImage::Format_RGB32);
  // An empty screen size gives a null image, which cannot be filled or painted on.
  if (screen.isNull()) return screen;
  screen.fill(background);
  QPainter painter(&screen);
  painter.drawImage(0, 0, gif->composeFrame(index));
  return screen;
}

void TPlanAniGif::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  if (!canvas.MayTouch(SpannedRect(p1, p2, GeometryPenWidth() + 2 * HandleSize + 2))) return;
  const GifImage* gif = Gif();
  // This also covers a null gif, so the branches below can dereference it.
  if (FrameCount() == 0) {
    UsePlaceholderPen(canvas, *FPlan);
    canvas.Brush = FBrush;
    canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());
  } else if (!gif->screenSize().isEmpty()) {
    const std::unique_lock<std::mutex> lock = canvas.LockSharedPictures();  // composes lazily
    const int index = FrameIndex();
    const QRect target = GdiRect(p1.x(), p1.y(), p2.x(), p2.y());
    // The composer's screens are see-through where no frame covers them: drawn as they
    // are they leave those pixels unpainted, and an opaque GIF fills them first.
    if (!gif->drawsTransparent(index, true)) canvas.FillRect(target.normalized(), FromQColor(gif->opaqueBackground()));
    canvas.DrawImage(target, gif->composeFrame(index));
  }
  canvas.Pen = FPen;
  canvas.Brush = FBrush;
  // -1 means that no select colour is set. The clear brush keeps the frame from covering the
  // picture just drawn.
  if (FSelectColor != -1) {
    canvas.Pen.color = FSelectColor;
    canvas.Pen.width = 2;
    canvas.Brush.color = FPlan->Color();
    canvas.Brush.style = bsClear;
    canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());
  }
  if (ShowsHandles(*this)) DrawSelectionMarks(canvas, *FPlan, p1, p2);
}

void TPlanAniGif::StartBlink(int) {
  // Without this a second start would overwrite FBlinkTimer, and the earlier event would keep
  // firing with no handle left to remove it.
  StopBlink();
  if (FrameCount() == 0) return;
  const int delay = FrameDelay();
  FBlinkTimer = FPlan->AddTimerEvent(delay, true, [this] { BlinkStep(); });
  // A GIF of one frame has nothing to step to: its event waits without firing.
  if (delay == 0) FPlan->TimerEventByHandle(FBlinkTimer)->SetEnabled(false);
}

void TPlanAniGif::StopBlink() {
  if (FBlinkTimer == 0) return;
  if (GifImage* gif = GifOf(FGif)) gif->setCurrentFrame(0);
  FPlan->RemoveTimerEvent(FBlinkTimer);
  FBlinkMode = 0;
  FBlinkTimer = 0;
  if (FVisible) Repaint();
}

void TPlanAniGif::BlinkStep() {
  GifImage* gif = GifOf(FGif);
  if (!gif || gif->isEmpty()) {
    StopBlink();
    return;
  }
  const int current = gif->currentFrame();
  // Three frames run 0, 1, 2, 0. A single frame gives next == current and skips the redraw.
  const int next = current < gif->frameCount() - 1 ? current + 1 : 0;
  if (next != current) {
    gif->setCurrentFrame(next);
    // False means the timer event is gone: the handler stopped the object or freed it, so no
    // member may be touched from here on.
    if (!FireBlinkEvent()) return;
    // Painting straight over the old frame works for an opaque GIF with nothing above it. With
    // transparency the old frame would show through, so Repaint is used.
    if (FLayer == FPlan->TopLayer() && !gif->frame(0).hasTransparency())
      FPlan->DrawObjectAtOnce(this);
    else
      Repaint();
  }
  // Every frame stays for its own delay.
  if (TimerEvent* event = FPlan->TimerEventByHandle(FBlinkTimer)) {
    // Read after the step, so the interval belongs to the frame now showing.
    const int delay = FrameDelay();
    event->SetInterval(delay);
    event->SetEnabled(delay > 0);
  }
}

void TPlanAniGif::FillProperties() {
  TPlanBox::FillProperties();
  if (!FStandardAniGifName.isEmpty()) {
    // The percent signs are how ApplyProperties tells a name from hex data.
    FProperties.SetValue("Graphic", "%" + FStandardAniGifName + "%");
    return;
  }
  // An empty GIF leaves the line as read: unresolved data goes back to the file as it was.
  if (FrameCount() == 0) return;
  // Without this option the value is written empty, and on the next read ApplyProperties asks the
  // host for the picture through NeedAniGif.
  if (FPlan->HasOption(poSavePictures))
    FProperties.SetValue("Graphic", StreamToHex(FGif.saveToBytes()));
  else
    FProperties.SetValue("Graphic", QByteArray());
}

void TPlanAniGif::ApplyProperties() {
  TPlanBox::ApplyProperties();
  // Must come before the clear, while the GIF to rewind is still in FGif.
  StopBlink();
  FGif.clear();
  FStandardAniGifName.clear();
  FDecodeError.clear();
  QByteArrayView value;
  FProperties.FindValue("Graphic", value);
  if (TrimSpaces(value).isEmpty()) {
    FPlan->NeedAniGif(this);
  } else if (value.size() > 2) {
    if (!IsReference(value)) {
      // The GIF is handed to FGif after loading has succeeded, so a failed decode leaves the
      // object empty with the reason in FDecodeError.
      auto gif = std::make_unique<GifImage>();
      try {
        gif->loadFromBytes(HexToStream(value));
        FGif.setGraphic(std::move(gif));
      } catch (const EGraphicError& error) {
        FDecodeError = error.what();
      }
    } else {
      // Cuts off both percent signs: "%Logo%" has 6 characters, and the 4 from position 1 give
      // "LOGO".
      const QByteArray name = UpperLocale(value.sliced(1, value.size() - 2));
      if (!TakeStandardAniGif(name, name) && FPlan->NeedStdAniGif(name, this)) TakeStandardAniGif(name, name);
    }
  }
  if (FPlan->HasOption(poAutoAnimate) && FrameCount() >= 1) StartBlink(0);
}

}  // namespace molvex
