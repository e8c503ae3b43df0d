// A host's state looks and alarm blinks, over the objects' own looks.

#include "plan_document/AlarmLooks.h"

#include <QMutexLocker>
#include <algorithm>

#include "codecs/TextCase.h"
#include "plan_document/PlanDocument.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

// Colour values keep red in the low byte, so 0x0000FF is pure red.
constexpr ColorValue kAlarmRed = 0x0000FF;

TPlanText* AsText(TPlanObject* object) { return dynamic_cast<TPlanText*>(object); }
const TPlanText* AsText(const TPlanObject* object) { return dynamic_cast<const TPlanText*>(object); }
// Only a plain picture has a blink picture: an animated one steps its frames instead.
TPlanPicture* AsPicture(TPlanObject* object) {
  auto* picture = dynamic_cast<TPlanPicture*>(object);
  return picture && !dynamic_cast<TPlanAniPicture*>(object) ? picture : nullptr;
}
const TPlanPicture* AsPicture(const TPlanObject* object) {
  // The cast only lets both overloads share one test; the object is not changed here.
  return AsPicture(const_cast<TPlanObject*>(object));
}

// A colour over a brush must be seen: a clear brush becomes solid.
void ColourBrush(TBrush& brush, ColorValue color) {
  brush.color = color;
  if (brush.style == bsClear) {
    brush.style = bsSolid;
    // The bitmap goes with the old style, so the brush fills with the plain colour just set.
    brush.bitmap.reset();
  }
}

// The same for an outline: a text's frame is off by its pen mode.
void ColourPen(TPen& pen, ColorValue color) {
  pen.color = color;
  if (pen.style == psClear) pen.style = psSolid;
  if (pen.mode == pmNop) pen.mode = pmCopy;
}

}  // namespace

// The document is the QObject parent: it deletes this object with itself, and Find looks for it
// among the document's children.
TAlarmLooks::TAlarmLooks(TPlanDocument& document) : QObject(&document), FDocument(document) {
  setObjectName(QStringLiteral("AlarmLooks"));
  // Queued signals would come too late: the object is freed right after.
  connect(&document, &TPlanDocument::ObjectRemoved, this, &TAlarmLooks::Forget,
          Qt::DirectConnection);
}

TAlarmLooks& TAlarmLooks::Of(TPlanDocument& document) {
  if (TAlarmLooks* looks = Find(document)) return *looks;
  // Nothing is leaked by the bare new: the constructor hands the object to the document, so the
  // next call finds it there.
  return *new TAlarmLooks(document);
}

TAlarmLooks* TAlarmLooks::Find(const TPlanDocument& document) {
  return document.findChild<TAlarmLooks*>(QString(), Qt::FindDirectChildrenOnly);
}

QString TAlarmLooks::RefusedPart(const TPlanObject* object, quint8 part) {
  switch (part) {
    case Pen:
    case Brush:
      // Its image covers the fill, and it draws no outline.
      if (dynamic_cast<const TPlanPicture*>(object))
        return QStringLiteral("a picture object has no outline or fill to blink, only its picture");
      return QString();
    case PicturePart: {
      const TPlanPicture* picture = AsPicture(object);
      if (!picture) return QStringLiteral("only a picture object can blink its picture");
      if (const_cast<TPlanPicture*>(picture)->BlinkPicture().isEmpty())
        return QStringLiteral("the picture object has no blink picture");
      return QString();
    }
    case Font:
    case Caption:
      if (!AsText(object))
        return part == Font ? QStringLiteral("only a text can blink its font")
                            : QStringLiteral("only a text can blink its caption");
      return QString();
    default:
      return QStringLiteral("unknown blink mode %1").arg(part);
  }
}

ColorValue TAlarmLooks::DefaultBlinkColor(TPlanObject* object, quint8 part) {
  // An object that never blinked has no blink look of its own.
  const bool has = object->FBlinkLook != nullptr;
  // The blink pen and brush are asked for only after the test above, so an object without a blink
  // look gets red instead.
  if (part == Pen && has) return object->BlinkPen().color;
  if (part == Brush && has) return object->BlinkBrush().color;
  // Picture, font and caption blinks end here too, but Shown uses the blink colour for Pen and
  // Brush alone.
  return kAlarmRed;
}

// The own look is copied from the object's fields only when the entry is made. Once an alarm is
// shown those fields hold the alarm's look, so copying them again would make the alarm colours the
// object's own and lose the plan's. Call this before the first Put for an object.
TAlarmLooks::TEntry& TAlarmLooks::EntryFor(TPlanObject* object) {
  auto found = FLooks.find(object);
  if (found != FLooks.end()) return found->second;
  TEntry& entry = FLooks[object];
  entry.own.pen = object->FPen;
  entry.own.brush = object->FBrush;
  if (TPlanText* text = AsText(object)) {
    entry.own.font = text->FFont;
    entry.own.caption = text->FCaption;
  }
  if (TPlanPicture* picture = AsPicture(object)) entry.own.picture = picture->FPicture;
  return entry;
}

// Works the look out afresh from the own one each time: state colours first, then the blink over
// them. With a black own pen, a state pen of 0x00FF00 and a Pen blink of 0x0000FF, the pen is
// 0x0000FF while `on` is set and 0x00FF00 while it is not; the black comes back only when both are
// gone.
TAlarmLooks::TLook TAlarmLooks::Shown(const TPlanObject* object, const TEntry& entry) const {
  TLook look = entry.own;
  if (entry.statePen) ColourPen(look.pen, *entry.statePen);
  if (entry.stateBrush) ColourBrush(look.brush, *entry.stateBrush);
  // In the off half of a blink the state look shows, not the bare own look.
  if (entry.part == 0 || !entry.on) return look;
  switch (entry.part) {
    case Pen: ColourPen(look.pen, entry.blinkColor); break;
    case Brush: ColourBrush(look.brush, entry.blinkColor); break;
    case PicturePart:
      if (const TPlanPicture* picture = AsPicture(object)) look.picture = picture->FBlinkPicture;
      break;
    case Font:
      if (const TPlanText* text = AsText(object)) look.font = text->TextBlinkLookOrNone().blinkFont;
      break;
    case Caption:
      if (const TPlanText* text = AsText(object)) look.caption = text->TextBlinkLookOrNone().blinkCaption;
      break;
  }
  return look;
}

// Here `own` means what the fields hold at the call, an alarm look included, not the entry's own
// look. So an object exported in the middle of an alarm returns to that same alarm look. The
// object must outlive `draw`, since its fields are written again afterwards.
void TAlarmLooks::DrawWithLook(TPlanObject* object, const TLookParts& parts, const std::function<void()>& draw) {
  TLook own{object->FPen, object->FBrush, {}, {}, {}};
  TPlanText* text = AsText(object);
  if (text) {
    own.font = text->FFont;
    own.caption = text->FCaption;
  }
  TPlanPicture* picture = AsPicture(object);
  if (picture) own.picture = picture->FPicture;
  // Parts that are not given keep what the object shows now. A font, caption or picture given for
  // an object of another kind has no effect, as Put skips it.
  TLook shown = own;
  if (parts.pen) shown.pen = *parts.pen;
  if (parts.brush) shown.brush = *parts.brush;
  if (parts.font) shown.font = *parts.font;
  if (parts.caption) shown.caption = *parts.caption;
  if (parts.picture) shown.picture = *parts.picture;
  Put(object, shown, false);
  try {
    draw();
  } catch (...) {
    // The look must go back before the exception leaves, or the borrowed one would stay in the
    // object's fields.
    Put(object, own, false);
    throw;
  }
  Put(object, own, false);
}

void TAlarmLooks::Put(TPlanObject* object, const TLook& look, bool repaint) {
  // Only colours and contents change, never a pen width: the hit area stays.
  object->FPen = look.pen;
  object->FBrush = look.brush;
  bool textChanged = false;
  if (TPlanText* text = AsText(object)) {
    // Compared before the fields are overwritten; afterwards the two would always be equal and a
    // changed text would get only a Repaint.
    textChanged = text->FFont != look.font || text->FCaption != look.caption;
    text->FFont = look.font;
    text->FCaption = look.caption;
  }
  if (TPlanPicture* picture = AsPicture(object)) picture->FPicture = look.picture;
  if (!repaint) return;
  // Another font may spill out of the box differently.
  if (textChanged)
    object->Invalidate();
  else
    object->Repaint();
}

void TAlarmLooks::Blink(TPlanObject* object, quint8 part, int periodMs, ColorValue color) {
  TEntry& entry = EntryFor(object);
  // Without this the old timer would go on calling Step beside the new one, and both would flip
  // `on`.
  if (entry.timer != 0) FDocument.RemoveTimerEvent(entry.timer);
  entry.part = part;
  entry.blinkColor = color;
  entry.on = true;  // an alarm shows at once
  // A period of 10 becomes 50, and one of 100000 becomes 60000. The callback holds the bare object
  // pointer, which is why Forget has to remove the timer when the object leaves the document.
  entry.timer = FDocument.AddTimerEvent(std::clamp(periodMs, kMinPeriod, kMaxPeriod), true,
                                        [this, object] { Step(object); });
  Put(object, Shown(object, entry), true);
  UpdateBlinkingKeys();
}

void TAlarmLooks::Step(TPlanObject* object) {
  auto found = FLooks.find(object);
  // Without an entry, or with one that has only a state look, there is nothing to alternate.
  if (found == FLooks.end() || found->second.part == 0) return;
  TEntry& entry = found->second;
  entry.on = !entry.on;
  Put(object, Shown(object, entry), true);
  FDocument.ObjectBlinked(object);
  // The listeners may have stopped the blink or freed the object: nothing more here.
}

// Changes the entry only. The caller still has to put the remaining look into the object, drop an
// entry that is now plain and refresh the blinking keys, as StopBlink does.
void TAlarmLooks::EndBlink(TPlanObject* object, TEntry& entry) {
  FDocument.RemoveTimerEvent(entry.timer);
  entry.timer = 0;
  entry.part = 0;
  entry.on = false;
}

bool TAlarmLooks::StopBlink(TPlanObject* object) {
  auto found = FLooks.find(object);
  if (found == FLooks.end() || found->second.part == 0) return false;
  EndBlink(object, found->second);
  // With the part cleared, Shown gives the state look, or the own one if there is no state. This
  // must come before DropIfPlain, which erases the entry and the saved own look with it.
  Put(object, Shown(object, found->second), true);
  DropIfPlain(object);
  UpdateBlinkingKeys();
  return true;
}

bool TAlarmLooks::IsBlinking(const TPlanObject* object) const {
  // The map's key type is not const; the pointer serves only for the lookup.
  auto found = FLooks.find(const_cast<TPlanObject*>(object));
  return found != FLooks.end() && found->second.part != 0;
}

// Replaces both colours of an earlier state. A running blink goes on over the new state; its part
// keeps the blink look until the next step. With both colours empty and no blink, the own look is
// put back and the entry goes.
void TAlarmLooks::SetState(TPlanObject* object, std::optional<ColorValue> pen,
                           std::optional<ColorValue> brush) {
  TEntry& entry = EntryFor(object);
  entry.statePen = pen;
  entry.stateBrush = brush;
  Put(object, Shown(object, entry), true);
  DropIfPlain(object);
}

void TAlarmLooks::ClearState(TPlanObject* object) {
  auto found = FLooks.find(object);
  if (found == FLooks.end()) return;
  found->second.statePen.reset();
  found->second.stateBrush.reset();
  // The saved look is needed here, so the entry may be dropped only after this.
  Put(object, Shown(object, found->second), true);
  DropIfPlain(object);
}

// Call it only after Put has shown the entry's present look. Dropping plain entries lets the next
// alarm copy the object's fields anew, so edits made to the plan in between become part of the own
// look.
void TAlarmLooks::DropIfPlain(TPlanObject* object) {
  auto found = FLooks.find(object);
  if (found == FLooks.end()) return;
  const TEntry& entry = found->second;
  if (entry.part != 0 || entry.statePen || entry.stateBrush) return;
  FLooks.erase(found);  // the own look is in the fields already
}

// Puts no look back, since the object is on its way out; it only makes sure that no timer or map
// entry still points to it.
void TAlarmLooks::Forget(TPlanObject* object) {
  auto found = FLooks.find(object);
  if (found == FLooks.end()) return;
  if (found->second.timer != 0) FDocument.RemoveTimerEvent(found->second.timer);
  FLooks.erase(found);
  UpdateBlinkingKeys();
}

// Has to run after each change to which objects blink, and after a removed object's entry is
// erased, because it reads the ID and name from every blinking object in the map.
void TAlarmLooks::UpdateBlinkingKeys() {
  QList<qint32> ids;
  QList<QByteArray> names;
  for (const auto& [object, entry] : FLooks) {
    if (entry.part == 0) continue;
    ids.append(object->ID());
    // Unnamed objects can be found by ID only.
    if (!object->Name().isEmpty()) names.append(object->Name());
  }
  // The lists are built before the lock is taken, so readers on other threads wait just for the
  // two moves and see both lists change together.
  QMutexLocker lock(&FKeys->mutex);
  FKeys->ids = std::move(ids);
  FKeys->names = std::move(names);
}

bool TAlarmLooks::TBlinkingKeys::Contains(bool byId, qint32 id, const QByteArray& name) const {
  // Held until the return, so the lists cannot be replaced during the search.
  QMutexLocker lock(&mutex);
  if (byId) return ids.contains(id);
  return std::any_of(names.begin(), names.end(),
                     [&](const QByteArray& blinking) { return SameTextAscii(blinking, name); });
}

TAlarmLooks::TOwnLooks::TOwnLooks(TAlarmLooks* looks) : FLooks(looks) {
  // Only the outermost guard does the work: it takes the depth from 0 to 1 and goes on, while a
  // nested one takes it from 1 to 2 and returns. Null looks, as Find gives for a document without
  // alarms, make the guard do nothing.
  if (!FLooks || FLooks->FOwnDepth++ > 0) return;
  for (auto& [object, entry] : FLooks->FLooks) Put(object, entry.own, false);
}

TAlarmLooks::TOwnLooks::~TOwnLooks() {
  if (!FLooks || --FLooks->FOwnDepth > 0) return;
  // Worked out again from the entries rather than from a saved copy, so a state or blink changed
  // while the guard lived is shown correctly.
  for (auto& [object, entry] : FLooks->FLooks) Put(object, FLooks->Shown(object, entry), false);
}

}  // namespace molvex
