/*
 * Carries blink set-ups between the objects' run-time fields and text entries in their property
 * lists. StoreBlinkSetups clears the reserved pictures and keys, then has StoreOne write fresh
 * ones for the objects that blink. The way back goes through ParseStoredBlink, which lays the
 * stored values over a look its caller hands in: RestartOne hands in the object's blink look and
 * starts the blinking, ReadStoredBlink hands in the normal look and leaves the object as it is.
 * StoreOne and ParseStoredBlink must agree on the order of the fields.
 */
#include "plan_document/StoredBlinks.h"

#include <QList>
#include <algorithm>

#include "codecs/PlanUtils.h"
#include "codecs/TextCase.h"
#include "plan_document/PlanDocument.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"
#include "platform/system/TimerList.h"

namespace molvex {

namespace {

constexpr QByteArrayView kPrefix = "$Blink";
constexpr char kMode[] = "$BlinkMode";
constexpr char kPeriod[] = "$BlinkPeriod";
constexpr char kPen[] = "$BlinkPen";
constexpr char kBrush[] = "$BlinkBrush";
constexpr char kFont[] = "$BlinkFont";
constexpr char kCaption[] = "$BlinkCaption";
constexpr char kPicture[] = "$BlinkPicture";
// What a stored period may be, as the editor's Animate command allows: at most twenty
// steps a second, at least one an hour.
constexpr int kMinPeriod = 50;
constexpr int kMaxPeriod = 3'600'000;
constexpr int kDefaultPeriod = 500;
constexpr int kMaxPenWidth = 1000;
constexpr int kMaxFontSize = 1000;

QList<TPlanObject*> AllObjects(const TPlanDocument& plan) {
  // Layers list composites' children too, so this is every object, without recursion.
  QList<TPlanObject*> objects;
  for (int i = 0; i < plan.Layers().Count(); ++i) objects += plan.Layers()[i]->ObjectList();
  return objects;
}

void RemoveStoredKeys(TPropertyList& properties) {
  // Goes from the end, so that a removal does not shift the lines still to be looked at.
  for (int i = properties.Count() - 1; i >= 0; --i) {
    const QByteArrayView line = properties.Line(i);
    const qsizetype equals = line.indexOf('=');
    if (IsStoredBlinkKey(equals < 0 ? line : line.first(equals))) properties.Remove(i);
  }
}

// Cuts at no more than count - 1 commas. Too few commas give a shorter list, which the callers
// take as malformed: "Red,3" with a count of 3 gives two fields, and an empty value gives one
// empty field.
QList<QByteArrayView> Fields(QByteArrayView value, int count) {
  // The last field takes the rest, commas included.
  QList<QByteArrayView> fields;
  while (fields.size() < count - 1) {
    const qsizetype comma = value.indexOf(',');
    if (comma < 0) break;
    fields.append(value.first(comma).trimmed());
    value = value.sliced(comma + 1);
  }
  fields.append(value.trimmed());
  return fields;
}

// Text that is no number gives the fallback, a number outside the range the nearest bound: for the
// period, "fast" gives 500 and "10" gives 50.
int Number(QByteArrayView text, int fallback, int low, int high) {
  qint32 value = 0;
  if (!TryStrToInt(text, value)) return fallback;
  return std::clamp<int>(value, low, high);
}

// An animated strip has an interval of its own; other objects are asked through their blink timer,
// with 500 when the plan finds none. The value is brought into range only on reading.
int PeriodOf(TPlanDocument& plan, TPlanObject* object) {
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(object)) return strip->Interval();
  const TimerEvent* timer = plan.TimerEventByHandle(object->BlinkTimer());
  return timer ? timer->Interval() : kDefaultPeriod;
}

void StoreOne(TPlanDocument& plan, TPlanObject* object, int& pictureNumber) {
  TPropertyList& p = object->Properties();
  p.SetValue(kMode, QByteArray::number(object->BlinkMode()));
  p.SetValue(kPeriod, QByteArray::number(PeriodOf(plan, object)));
  const TPen& pen = object->BlinkPen();
  p.SetValue(kPen, ColorToText(pen.color) + ',' + QByteArray::number(pen.width) + ',' +
                       QByteArray::number(pen.style));
  const TBrush& brush = object->BlinkBrush();
  p.SetValue(kBrush, ColorToText(brush.color) + ',' + QByteArray::number(brush.style));
  if (auto* text = dynamic_cast<TPlanText*>(object)) {
    const TFont& font = text->BlinkFont();
    // The name goes last because Fields gives the last field all remaining text, so a name with
    // commas comes back whole.
    p.SetValue(kFont, QByteArray::number(font.size) + ',' + ColorToText(font.color) + ',' +
                          FontStyleToText(font.style) + ',' + font.name);
    if (!text->BlinkCaption().isEmpty()) p.SetValue(kCaption, text->BlinkCaption());
  }
  auto* picture = dynamic_cast<TPlanPicture*>(object);
  if (picture && !dynamic_cast<TPlanAniPicture*>(picture) && !picture->BlinkPicture().isEmpty()) {
    QByteArray name;
    // The counter runs on through the whole save, so the first stored picture is tried as $Blink1
    // and the next goes on from there; a name already taken is passed over.
    do {
      name = kPrefix.toByteArray() + QByteArray::number(++pictureNumber);
    } while (plan.IndexOfStandardPicture(name) >= 0);
    plan.AddStandardPicture(name, picture->BlinkPicture());
    p.SetValue(kPicture, name);
  }
}

// What the keys say, each part over the look given for it (only the fields the keys hold
// change); a part whose keys are missing or malformed stays none.
TStoredBlink ParseStoredBlink(TPlanDocument& plan, const TPlanObject& object, const TPen& pen,
                              const TBrush& brush, const TFont& font) {
  const TPropertyList& p = object.Properties();
  TStoredBlink blink;
  // The bounds keep the cast from wrapping: 300 becomes 255, not 44. A mode that stands for no
  // part is let through here.
  blink.mode = quint8(Number(p.Value(kMode), 1, 0, 255));
  blink.period = Number(p.Value(kPeriod), kDefaultPeriod, kMinPeriod, kMaxPeriod);
  // The fields are views into these values, which must outlive them.
  const QByteArray penText = p.Value(kPen);
  const QByteArray brushText = p.Value(kBrush);
  const QList<QByteArrayView> penFields = Fields(penText, 3);
  if (penFields.size() == 3) {
    TPen look = pen;
    look.color = ColorFromText(penFields[0]);
    look.width = Number(penFields[1], 1, 1, kMaxPenWidth);
    look.style = quint8(Number(penFields[2], psSolid, psSolid, psInsideFrame));
    blink.pen = look;
  }
  const QList<QByteArrayView> brushFields = Fields(brushText, 2);
  if (brushFields.size() == 2) {
    TBrush look = brush;
    look.color = ColorFromText(brushFields[0]);
    look.style = quint8(Number(brushFields[1], bsSolid, bsSolid, bsDiagCross));
    blink.brush = look;
  }
  if (dynamic_cast<const TPlanText*>(&object)) {
    const QByteArray fontText = p.Value(kFont);
    const QList<QByteArrayView> fontFields = Fields(fontText, 4);
    if (fontFields.size() == 4) {
      TFont look = font;
      look.size = Number(fontFields[0], 8, 1, kMaxFontSize);
      look.color = ColorFromText(fontFields[1]);
      look.style = FontStyleFromText(fontFields[2]);
      if (!fontFields[3].isEmpty()) look.name = fontFields[3].toByteArray();
      blink.font = look;
    }
    QByteArrayView caption;
    if (p.FindValue(kCaption, caption)) blink.caption = caption.toByteArray();
  }
  if (dynamic_cast<const TPlanPicture*>(&object)) {
    const int index = plan.IndexOfStandardPicture(p.Value(kPicture));
    // A missing key reads as an empty name; the second test keeps that from finding a standard
    // picture that has no name.
    if (index >= 0 && !p.Value(kPicture).isEmpty()) blink.picture = plan.StandardPictures(index)->Image();
  }
  return blink;
}

// The set-up goes into the object's own blink fields, which keep what the keys do not say.
void RestartOne(TPlanDocument& plan, TPlanObject* object) {
  auto* text = dynamic_cast<TPlanText*>(object);
  const TStoredBlink blink = ParseStoredBlink(plan, *object, object->BlinkPen(), object->BlinkBrush(),
                                              text ? text->BlinkFont() : TFont());
  object->SetBlinkMode(blink.mode);
  if (blink.pen) object->BlinkPen() = *blink.pen;
  if (blink.brush) object->BlinkBrush() = *blink.brush;
  if (text && blink.font) text->BlinkFont() = *blink.font;
  if (text && blink.caption) text->BlinkCaption() = *blink.caption;
  if (auto* picture = dynamic_cast<TPlanPicture*>(object); picture && blink.picture)
    picture->BlinkPicture() = *blink.picture;
  object->StartBlink(blink.period);
}

}  // namespace

std::optional<TStoredBlink> ReadStoredBlink(TPlanDocument& plan, const TPlanObject& object) {
  // The mode key alone decides whether a set-up is stored, here as in RestartStoredBlinks; other
  // $Blink keys without it count for nothing.
  if (object.Properties().IndexOfKey(kMode) < 0) return std::nullopt;
  // Over the object's own look: the drawing of the blink look changes only what blinks.
  TBrush brush = object.Brush();
  // The keys hold only a brush's colour and style, so the bitmap of the object's own brush must
  // not be carried into the blink look.
  brush.bitmap.reset();
  const auto* text = dynamic_cast<const TPlanText*>(&object);
  return ParseStoredBlink(plan, object, object.Pen(), brush, text ? text->Font() : TFont());
}

bool IsStoredBlinkKey(QByteArrayView key) {
  key = key.trimmed();
  // The size is tested first because QByteArrayView::first must not be asked for more bytes than
  // there are.
  return key.size() >= kPrefix.size() && SameTextAscii(key.first(kPrefix.size()), kPrefix);
}

void StoreBlinkSetups(TPlanDocument& plan) {
  // The pictures of the last save go; the blinking objects add theirs again.
  for (int i = plan.StandardPictureCount() - 1; i >= 0; --i)
    if (IsStoredBlinkKey(plan.StandardPictures(i)->StandardName())) plan.DeleteStandardPicture(i);
  int pictureNumber = 0;
  for (TPlanObject* object : AllObjects(plan)) {
    // Blinking objects lose their old keys too: a caption or picture that StoreOne now leaves out
    // would otherwise survive from an earlier save.
    RemoveStoredKeys(object->Properties());
    if (object->IsBlinking()) StoreOne(plan, object, pictureNumber);
  }
}

int RestartStoredBlinks(TPlanDocument& plan) {
  int started = 0;
  for (TPlanObject* object : AllObjects(plan)) {
    if (object->IsBlinking() || object->Properties().IndexOfKey(kMode) < 0) continue;
    RestartOne(plan, object);
    // Asked again after the start, so that an object that did not begin to blink is not counted.
    if (object->IsBlinking()) ++started;
  }
  return started;
}

}  // namespace molvex
