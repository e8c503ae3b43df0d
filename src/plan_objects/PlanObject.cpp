// TPlanObject: the common fields, the object block, selection and deletion.

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "codecs/StrF.h"
#include "codecs/TextCase.h"
#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Keeps what plan objects share: pen, brush, layer, parent and children, and a property list that
// mirrors the fields as script lines. ApplyProperties reads the list into the fields,
// FillProperties writes them back, and WriteBlockTo puts out the list and the children as nested
// blocks. Visible changes reach the plan context through Invalidate; the context also holds the
// selection and the active object. Deletion clears the context's pointers first, then removes
// children, layer entry and parent link, and frees the object last.
inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Only the key is folded, so the second argument must already be in capitals, as the entries of
// kCommonKeys are.
bool EqualsUpperAscii(QByteArrayView key, QByteArrayView upper) {
  if (key.size() != upper.size()) return false;
  for (qsizetype i = 0; i < key.size(); ++i)
    if (AsciiUpper(key[i]) != upper[i]) return false;
  return true;
}

constexpr std::array<QByteArrayView, 19> kCommonKeys{{
    "NAME", "LAYER", "ID", "PENCOLOR", "PENWIDTH", "PENSTYLE", "BRUSHCOLOR", "BRUSHSTYLE",
    "BRUSHBITMAP", "READONLY", "CURSOR", "PENMODE", "GRADIENTSTARTCOLOR", "GRADIENTENDCOLOR",
    "GRADIENTDIRECTION", "GRADIENTCOLORS", "GRADIENTACTIVE", "VISIBLE", "SELECTCOLOR"}};

// Deletion goes depth first through the children. Beyond this depth the remaining
// subtrees are detached and deleted by the outermost Delete, so that a plan nested
// arbitrarily deep cannot exhaust the stack.
constexpr int kMaxDeleteDepth = 500;
// Plain globals shared by the deletions of all plans, without a lock, so objects must be deleted
// on one thread.
int gDeleteDepth = 0;
std::vector<TPlanObject*> gDeferredDeletes;

// Decimal text without an allocation: objects write twenty numbers each when saved.
class Num {
 public:
  // The longest qint64 text has 20 characters, sign included, so the conversion cannot run out of
  // room. No terminating zero is written.
  explicit Num(qint64 value) {
    const auto result = std::to_chars(buf_, buf_ + sizeof buf_, value);
    size_ = result.ptr - buf_;
  }
  // The view points into this object. A temporary Num lives to the end of the full expression,
  // which is long enough for a SetValue call but not for keeping the view.
  operator QByteArrayView() const { return QByteArrayView(buf_, size_); }

 private:
  char buf_[24];
  qsizetype size_ = 0;
};

// ColorToText without an allocation.
class ColorText {
 public:
  explicit ColorText(ColorValue color) : word_(ColorWordOf(color)), number_(color) {}
  // A colour for which ColorWordOf gives a word is written as that word, any other as its decimal
  // number.
  operator QByteArrayView() const { return word_.isEmpty() ? QByteArrayView(number_) : word_; }

 private:
  QByteArrayView word_;
  Num number_;
};

}  // namespace

TPlanObject::TPlanObject(QObject* owner) {
  auto* contextOwner = qobject_cast<TPlanContextOwner*>(owner);
  TPlanContext* plan = contextOwner ? contextOwner->PlanContext() : nullptr;
  if (!plan) throw EMolvexPlanException("Plan object owner is not TMolvexPlan");
  FPlan = plan;
  // Only noted here: the object enters the layer's list when AddObject runs, from ApplyProperties
  // or SetLayer. FListedIn tells which list holds it, so the two can differ.
  FLayer = plan->CurrentLayer();
  FPen = plan->Pen();
  FBrush = plan->Brush();
}

TPlanObject::~TPlanObject() = default;

// ---- virtual operations ----

void TPlanObject::SetPen(const TPen& pen) {
  FPen = pen;
  // -1 stands for no select colour of its own, so a new pen also ends an earlier SetSelectColor.
  FSelectColor = -1;
  Invalidate();
}

void TPlanObject::SetBrush(const TBrush& brush) {
  FBrush = brush;
  Invalidate();
}

void TPlanObject::SetLayer(TPlanLayer* layer) {
  if (!layer || layer == FLayer) return;
  if (FPlan->ActiveObject() == this) FPlan->SetActiveObject(nullptr);
  Deselect();
  // Leaving one list and joining the other count as one update. The catch closes it as well, since
  // a throw must not leave the plan between BeginUpdate and EndUpdate.
  FPlan->BeginUpdate();
  try {
    if (FListedIn) FListedIn->RemoveObject(this);
    FLayer = layer;
    layer->AddObject(this);
  } catch (...) {
    FPlan->EndUpdate();
    throw;
  }
  FPlan->EndUpdate();
}

void TPlanObject::SetSelected(bool value) {
  if (value)
    Select();
  else
    Deselect();
}

QByteArray TPlanObject::GetObjectType() const { return FProperties.Value("ObjectType"); }

QRegion TPlanObject::CreateRegion() const { return QRegion(GetBoundsRect()); }

void TPlanObject::WriteBlock(int indent, StringList& lines) {
  WriteBlockTo(indent, [&lines](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    QByteArray line;
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
    lines.append(std::move(line));
  });
}

void TPlanObject::PrepareLinesForWriting() {
  // Iterative, as WriteBlockTo is: nesting depth is no limit.
  QVarLengthArray<TPlanObject*, 8> pending;
  pending.push_back(this);
  while (!pending.empty()) {
    TPlanObject* object = pending.back();
    pending.pop_back();
    // Does for the whole subtree what WriteBlockTo does per object under TBlockLines::Fill, so a
    // later write can use another mode and leave the lists alone.
    object->PrepareOwnLines();
    for (TPlanObject* child : object->FChildren) pending.push_back(child);
  }
}

void TPlanObject::PrepareOwnLines() {
  TPropertyList& props = FProperties;
  bool indented = false;
  // Stored lines carry no indentation because WriteBlockTo adds its own. The scan comes first so
  // that the list is rewritten only when some line starts with a blank.
  for (int i = 0; i < props.Count() && !indented; ++i) indented = props.Line(i).startsWith(' ');
  if (indented) {
    props.MapLines([](QByteArrayView line, QByteArray& replaced) {
      if (!line.startsWith(' ')) return false;
      replaced = TrimLeftSpaces(line);
      return true;
    });
  }
  FillProperties();
}

void TPlanObject::WriteBlockTo(int indent, const TLineSink& sink, TLineJoin join, TBlockLines lines) {
  // Deeper blocks are indented no further: the reader ignores indentation, and a deeply
  // nested plan must not write quadratically many blanks. Iterative, so that nesting
  // depth is no limit.
  constexpr int kMaxIndent = 128;
  static const QByteArray blanks(kMaxIndent + 2, ' ');
  struct Frame {
    TPlanObject* object;
    int indent;
    int nextChild;  // -1 before the header is written
  };
  QVarLengthArray<Frame, 8> stack;  // most blocks nest hardly at all: no allocation
  stack.push_back({this, indent, -1});
  while (!stack.empty()) {
    // An index rather than a reference, because the push_back below may move the frames.
    const size_t top = stack.size() - 1;
    TPlanObject* object = stack[top].object;
    // An indent of 130 is written as 128 blanks. The string holds two more for the property lines,
    // which sit one step deeper than their block.
    const QByteArrayView pad(blanks.constData(), std::clamp(stack[top].indent, 0, kMaxIndent));
    // A frame is visited once for the header and lines, and again after each child. With two
    // children the output is header, lines, first child, second child, End.
    if (stack[top].nextChild < 0) {
      sink(pad, "Object ", object->GetObjectType());
      if (lines == TBlockLines::Fill) object->PrepareOwnLines();
      const TPropertyList& props = object->FProperties;
      // Lines still as the file holds them go out in one piece.
      const QByteArrayView run = join == TLineJoin::CrLfText
                                     ? props.ScriptRun(QByteArrayView(blanks.constData(), pad.size() + 2))
                                     : QByteArrayView();
      if (!run.isEmpty())
        sink(run, {}, {});
      else
        for (int i = 0; i < props.Count(); ++i) sink(pad, "  ", props.Line(i));
      stack[top].nextChild = 0;
    }
    // The position advances before the child is pushed, so the next visit to this frame goes on
    // with the following child.
    if (stack[top].nextChild < object->ChildCount()) {
      TPlanObject* child = object->GetChild(stack[top].nextChild++);
      stack.push_back({child, stack[top].indent + 2, -1});
    } else {
      sink(pad, "End", {});
      stack.pop_back();
    }
  }
}

void TPlanObject::FillProperties() {
  TPropertyList& p = FProperties;
  p.SetValue("Name", FName);
  p.SetValue("ID", Num(FID));
  p.SetValue("Layer", Num(FLayer ? FLayer->Index() : 0));
  p.SetValue("PenColor", ColorText(FPen.color));
  p.SetValue("PenStyle", Num(FPen.style));
  p.SetValue("PenMode", Num(FPen.mode));
  p.SetValue("PenWidth", Num(FPen.width));
  p.SetValue("BrushColor", ColorText(FBrush.color));
  p.SetValue("BrushStyle", Num(FBrush.style));
  p.SetValue("Cursor", Num(FCursor));
  // Without a bitmap an existing BrushBitmap line is left as it is.
  if (FBrush.bitmap) {
    try {
      p.SetValue("BrushBitmap", StreamToHex(FBrush.bitmap->saveToBytes()));
    } catch (const EGraphicError&) {
      // A bitmap that cannot be encoded keeps whatever line the list had.
    }
  }
  p.SetValue("ReadOnly", FReadOnly ? "1" : "0");
  p.SetValue("GradientStartColor", ColorText(FGradient.StartColor));
  p.SetValue("GradientEndColor", ColorText(FGradient.EndColor));
  p.SetValue("GradientDirection", Num(FGradient.Direction));
  p.SetValue("GradientColors", Num(FGradient.Colors));
  p.SetValue("GradientActive", FGradient.Active ? "1" : "0");
  p.SetValue("Visible", FVisible ? "1" : "0");
  // An existing line is updated even when the colour is back to -1; otherwise the next
  // ApplyProperties would bring the removed colour back.
  if (FSelectColor != -1 || p.IndexOfKey("SelectColor") >= 0)
    p.SetValue("SelectColor", ColorText(FSelectColor));
}

void TPlanObject::Delete() {
  FVisible = false;
  if (!FPlan->IsDestroying()) {
    try {
      // Must come before FDestroying is set, since InvalidateRect ignores an object being
      // destroyed. Errors are swallowed here and below so that deletion goes through to the end.
      Invalidate();
    } catch (...) {
    }
  }
  FDestroying = true;
  if (!FPlan->IsDestroying()) FPlan->ObjectDeleting(this);
  StopBlink();
  try {
    // From here on the context's pointers to this object are cleared one by one, as they would
    // dangle once it is freed.
    if (FPlan->ActiveObject() == this) FPlan->SetActiveObject(nullptr);
    FPlan->SelectedObjects().Remove(this);
  } catch (...) {
  }
  if (FPlan->HoverObject() == this) FPlan->SetHoverObject(nullptr);
  if (FPlan->LastHoverObject() == this) FPlan->SetLastHoverObject(nullptr);
  if (FPlan->NewObject() == this) FPlan->SetNewObject(nullptr);
  // Frees this object, so nothing may follow that uses a member.
  DeleteChildrenAndFree();
}

void TPlanObject::DeleteChildrenAndFree() {
  ++gDeleteDepth;
  while (!FChildren.isEmpty()) {
    // Children go from the back, which lets SetParent take its short way instead of searching the
    // siblings.
    TPlanObject* child = FChildren.last();
    // In a chain of 1200 objects the call at depth 500 queues object 501 and returns. The first
    // 500 are freed, then the outermost call deletes object 501, with the depth counted from 1
    // again.
    if (gDeleteDepth < kMaxDeleteDepth) {
      child->Delete();  // leaves FChildren through its SetParent(nullptr)
    } else {
      FChildren.removeLast();
      // The child was taken off the list directly, so its link is cleared too; its own
      // SetParent(nullptr) would otherwise reach into a freed parent.
      child->FParent = nullptr;
      gDeferredDeletes.push_back(child);
    }
  }
  if (FListedIn) FListedIn->RemoveObject(this);
  SetParent(nullptr);
  --gDeleteDepth;
  const bool outermost = gDeleteDepth == 0;
  // After this only the local flag and the globals may be used, which is why the flag was worked
  // out before.
  delete this;
  if (outermost) {
    while (!gDeferredDeletes.empty()) {
      TPlanObject* next = gDeferredDeletes.back();
      gDeferredDeletes.pop_back();
      next->Delete();
    }
  }
}

bool TPlanObject::IsStandardProperty(QByteArrayView key) const {
  for (const QByteArrayView& k : kCommonKeys)
    if (EqualsUpperAscii(key, k)) return true;
  return false;
}

void TPlanObject::PlanResized() {}

void TPlanObject::Select() {
  if (FPlan->IsDestroying()) return;
  FSelected = true;
  // Refreshes the saved position at each call, also for an object already selected. The list
  // refuses a second entry by itself.
  StoreDragOrigin();
  FPlan->SetActiveObject(this);
  FPlan->SelectedObjects().Add(this);
  Repaint();  // selection marks stay inside the reach the index gives every object
}

void TPlanObject::SetSelectColor(ColorValue color) {
  FSelectColor = color;
  Repaint();
}

void TPlanObject::Deselect() {
  if (!FSelected || FPlan->IsDestroying()) return;
  // Cleared before the removal, so that a call back into Deselect returns at once.
  FSelected = false;
  FPlan->SelectedObjects().Remove(this);
  Repaint();
}

void TPlanObject::RemoveSelectColor() {
  FSelectColor = -1;
  Repaint();
}

void TPlanObject::ApplyProperties() {
  TPropertyList& p = FProperties;
  // Normalise: "Key = Value" reads as "Key=Value"; leading blanks go.
  bool normalise = false;
  // A list already known to have no such line is not scanned again.
  if (!p.Known(kNoSpacedLine))
    for (int i = 0; i < p.Count() && !normalise; ++i) normalise = TPropertyList::IsSpacedLine(p.Line(i));
  if (normalise) {
    p.MapLines([&](QByteArrayView line, QByteArray& replaced) {
      if (!TPropertyList::IsSpacedLine(line)) return false;
      // " PenWidth = 3" becomes "PenWidth=3".
      replaced = TrimLeftSpaces(ReplaceAll(line, " = ", "="));
      return true;
    });
  }

  QByteArrayView v;
  qint32 n = 0;
  auto number = [&](TPropertyKey key, qint32& out) -> int {  // 1 read, 0 unreadable, -1 absent
    if (!p.FindValue(key, v)) return -1;
    return TryStrToInt(v, out) ? 1 : 0;
  };

  // Set directly, without the duplicate test of SetName, so reading a script with equal names does
  // not throw. A missing line clears the name.
  FName = p.FindValue("Name", v) ? v.toByteArray() : QByteArray();
  if (number("ID", n) == 1) FID = n;

  // Taken off the old list before FLayer changes and appended again below, so reading the
  // properties puts the object last in its layer's drawing order.
  if (FListedIn) FListedIn->RemoveObject(this);
  const int layerState = number("Layer", n);
  const TPlanLayers& layers = FPlan->Layers();
  // With three layers, "Layer=2" picks the last one, while 7, -1 or unreadable text falls back to
  // layer 0. Without the line the present layer stays.
  if (layerState >= 0 && layers.Count() > 0)
    FLayer = (layerState == 1 && n >= 0 && n < layers.Count()) ? layers.Layers(n) : layers.Layers(0);
  if (FLayer) FLayer->AddObject(this);

  if (p.FindValue("PenColor", v)) FPen.color = ColorFromText(v);
  if (number("PenStyle", n) == 1) FPen.style = quint8(n);
  if (number("PenMode", n) == 1) FPen.mode = quint8(n);
  if (number("PenWidth", n) == 1) FPen.width = n;
  if (p.FindValue("BrushColor", v)) FBrush.color = ColorFromText(v);
  // A missing line means bsClear, while an unreadable one keeps the present style.
  switch (number("BrushStyle", n)) {
    case 1: FBrush.style = quint8(n); break;
    case -1: FBrush.style = bsClear; break;
    default: break;
  }
  switch (number("Cursor", n)) {
    // Keeps the low 16 bits as a signed number, so 65515 and -21 both read as -21.
    case 1: FCursor = qint16(quint16(quint32(n) & 0xFFFF)); break;
    case -1: FCursor = 0; break;
    default: break;
  }
  if (p.FindValue("BrushBitmap", v)) {
    try {
      std::unique_ptr<Graphic> bitmap = CreateGraphic(GraphicKind::Bitmap);
      if (bitmap) {
        bitmap->loadFromBytes(HexToStream(v));
        // Replaced only after loading has succeeded, and by a new object: brushes copied earlier
        // go on sharing the old bitmap.
        FBrush.bitmap = std::shared_ptr<const Graphic>(std::move(bitmap));
      }
    } catch (...) {
      // An unreadable bitmap leaves the brush as it was.
    }
  }
  // Goes through the setter so that an active object turned read-only is also deselected.
  if (number("ReadOnly", n) == 1) SetReadOnly(n != 0);
  if (p.FindValue("GradientStartColor", v)) FGradient.StartColor = ColorFromText(v);
  if (p.FindValue("GradientEndColor", v)) FGradient.EndColor = ColorFromText(v);
  if (number("GradientDirection", n) == 1) FGradient.Direction = quint8(n);
  if (number("GradientColors", n) == 1) FGradient.Colors = quint8(n);
  switch (number("GradientActive", n)) {
    case 1: FGradient.Active = n != 0; break;
    case 0: FGradient.Active = false; break;
    default: break;
  }
  // Unreadable text shows the object, whereas for GradientActive it switches the gradient off. A
  // missing line changes neither.
  switch (number("Visible", n)) {
    case 1: FVisible = n != 0; break;
    case 0: FVisible = true; break;
    default: break;
  }
  if (p.FindValue("SelectColor", v)) FSelectColor = ColorFromText(v);
}

// ---- other operations ----

void TPlanObject::SetName(const QByteArray& name) {
  // Any number of objects may be nameless. Other names must be unique within the layer, ignoring
  // ASCII case: "BOX1" is refused beside "Box1", and the old name then stays.
  if (name.isEmpty()) {
    FName.clear();
    return;
  }
  if (FLayer) {
    const QByteArray upper = UpperAscii(name);
    for (const TPlanObject* other : FLayer->ObjectList()) {
      if (other != this && other->FName.size() == name.size() && UpperAscii(other->FName) == upper)
        throw EMolvexPlanException("Object named \"" + name + "\" already exists");
    }
  }
  FName = name;
}

void TPlanObject::SetReadOnly(bool value) {
  FReadOnly = value;
  if (value && FPlan->ActiveObject() == this) Deselect();
}

void TPlanObject::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Invalidate();
}

// The parent must not be this object or one of its descendants, since the walks over the children
// would then never end.
void TPlanObject::SetParent(TPlanObject* parent) {
  if (FParent) {
    QList<TPlanObject*>& siblings = FParent->FChildren;
    if (!siblings.isEmpty() && siblings.last() == this)
      siblings.removeLast();
    else
      siblings.removeOne(this);
  }
  FParent = parent;
  if (parent) parent->FChildren.append(this);
}

void TPlanObject::BringChildToFront(TPlanObject* child) {
  const qsizetype i = FChildren.indexOf(child);
  if (i < 0) return;
  FChildren.remove(i);
  FChildren.append(child);
}

void TPlanObject::MoveChildTo(TPlanObject* child, int index) {
  const qsizetype from = FChildren.indexOf(child);
  if (from < 0) return;
  // The child was found, so the list is not empty and the range is valid. Of four children, index
  // 9 means position 3.
  const qsizetype to = std::clamp<qsizetype>(index, 0, FChildren.size() - 1);
  if (from != to) FChildren.move(from, to);
}

StringList TPlanObject::CustomProperties() const {
  StringList custom;
  for (int i = 0; i < FProperties.Count(); ++i) {
    const QByteArrayView line = FProperties.Line(i);
    QByteArrayView key;
    // A line without a key counts as custom too, so free text is kept. Kinds add their own keys by
    // overriding IsStandardProperty, as TPlanLine does.
    if (!TPropertyList::KeyOf(line, key) || !IsStandardProperty(key)) custom.append(line.toByteArray());
  }
  return custom;
}

QPoint TPlanObject::PlanToPixel(int x, int y) const {
  return PlanToPixel(x, y, PlanWidth(), PlanHeight());
}

QPoint TPlanObject::PlanToPixel(int x, int y, int W, int H) const {
  return QPoint(PlanToPixelX(x, W, FPlan->ScaleX()), PlanToPixelY(y, H, FPlan->ScaleY()));
}

void TPlanObject::PixelToPlan(QPoint pixel, int& x, int& y) const {
  const int W = PlanWidth();
  const int H = PlanHeight();
  const QPoint current = PlanToPixel(x, y, W, H);
  // Several plan units can share a pixel, and converting back would pick one of them. If 100 and
  // 101 both show at pixel 50, dragging to pixel 50 leaves 101 alone. A plan without width also
  // keeps the value.
  if (pixel.x() != current.x() && W > 0) x = PixelToPlanX(pixel.x(), W, FPlan->ScaleX());
  if (pixel.y() != current.y() && H > 0) y = PixelToPlanY(pixel.y(), H, FPlan->ScaleY());
}

// The width comes from the script without a range test. Limiting it here keeps negative values out
// of the margins and their sums within int, while FPen.width is still saved as read.
int TPlanObject::GeometryPenWidth() const { return std::clamp(FPen.width, 0, 1000000); }

QObject* TPlanObject::CopyOwner() const { return FPlan->ContextObject(); }

void TPlanObject::CopyPropertiesTo(TPlanObject* copy, TPlanObject* parent) {
  FillProperties();
  // The parent is set first, the lines are then copied, and ApplyProperties at the end fills the
  // fields and lists the copy in its layer. Name and ID are reset in between so that the copy does
  // not repeat the source's.
  copy->SetParent(parent);
  for (int i = 0; i < FProperties.Count(); ++i) copy->FProperties.Append(FProperties.Line(i));
  copy->FProperties.SetValue("Name", QByteArray());
  copy->FProperties.SetValue("ID", "0");
  copy->ApplyProperties();
}

void TPlanObject::Repaint() {
  TPlanContext::TKnownChanges known(FPlan);
  Invalidate();
}

void TPlanObject::InvalidateRect(const QRect& rect) const {
  if (FDestroying || FPlan->IsDestroying() || rect.isEmpty()) return;
  FPlan->InvalidateObjectArea(*this, rect);
}

void TPlanObject::ReadIntProperty(TPropertyKey key, int& field) const {
  QByteArrayView value;
  qint32 number = 0;
  // A missing or unreadable value leaves the field as it was, so callers need no default.
  if (FProperties.FindValue(key, value) && TryStrToInt(value, number)) field = number;
}

void TPlanObject::WriteIntProperty(TPropertyKey key, qint64 value) { FProperties.SetValue(key, Num(value)); }

int TPlanObject::PlanWidth() const { return FPlan->PixelWidth(); }
int TPlanObject::PlanHeight() const { return FPlan->PixelHeight(); }

// The base has no coordinates; TPlanLine, for one, returns four and takes them back in the same
// order.
std::vector<int> TPlanObject::GetGeometry() const { return {}; }

void TPlanObject::SetGeometry(const std::vector<int>&) {}

}  // namespace molvex
