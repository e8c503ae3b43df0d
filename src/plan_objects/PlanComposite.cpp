// TPlanCompositeObject: a dashed box grouping child objects.

#include "plan_objects/PlanComposite.h"

#include <utility>
#include <vector>

#include "plan_objects/PlanContext.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Runs `own` on the composite and on every composite below it, each after its children,
// and `other` on every other child, in list order: the order nested calls give, without
// recursing once per level (a file may nest composites as deep as it likes). Each list
// is walked as it was when its turn came: selecting a child brings it to the front.
template <class Own, class Other>
void PassDown(TPlanCompositeObject* root, Own own, Other other) {
  struct Level {
    TPlanCompositeObject* composite;
    QList<TPlanObject*> children;
    qsizetype next;
  };
  std::vector<Level> stack{{root, root->Children(), 0}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.children.size()) {
      TPlanCompositeObject* done = level.composite;
      stack.pop_back();
      own(done);
      continue;
    }
    TPlanObject* child = level.children[level.next++];
    if (auto* nested = dynamic_cast<TPlanCompositeObject*>(child))
      stack.push_back({nested, nested->Children(), 0});
    else
      other(child);
  }
}

}  // namespace

TPlanCompositeObject::TPlanCompositeObject(QObject* owner) : TPlanBox(owner) {}

QByteArray TPlanCompositeObject::GetObjectType() const { return QByteArrayLiteral("Composite"); }

bool TPlanCompositeObject::IsContainer() const { return true; }

TPlanObject* TPlanCompositeObject::Clone(TPlanObject* parent) {
  return CloneAs<TPlanCompositeObject>(parent);
}

void TPlanCompositeObject::SetPen(const TPen& pen) {
  PassDown(this, [&](TPlanCompositeObject* c) { c->TPlanObject::SetPen(pen); },
           [&](TPlanObject* child) { child->SetPen(pen); });
}

void TPlanCompositeObject::SetBrush(const TBrush& brush) {
  PassDown(this, [&](TPlanCompositeObject* c) { c->TPlanObject::SetBrush(brush); },
           [&](TPlanObject* child) { child->SetBrush(brush); });
}

// Selecting a composite selects every child first; its own Select and Deselect already
// pass the flag down, so the children are not asked twice.
void TPlanCompositeObject::SetSelected(bool value) {
  if (value)
    Select();
  else
    Deselect();
}

void TPlanCompositeObject::Select() {
  if (FPlan->IsDestroying()) return;
  // The composite is marked but does not join the selection: its children do.
  PassDown(this,
           [](TPlanCompositeObject* c) {
             c->FSelected = true;
             c->Repaint();
           },
           [](TPlanObject* child) { child->Select(); });
}

void TPlanCompositeObject::Deselect() {
  PassDown(this, [](TPlanCompositeObject* c) { c->TPlanObject::Deselect(); },
           [](TPlanObject* child) { child->Deselect(); });
}

void TPlanCompositeObject::SetSelectColor(ColorValue color) {
  PassDown(this, [](TPlanCompositeObject*) {}, [&](TPlanObject* child) { child->SetSelectColor(color); });
}

void TPlanCompositeObject::RemoveSelectColor() {
  PassDown(this, [](TPlanCompositeObject*) {}, [](TPlanObject* child) { child->RemoveSelectColor(); });
}

void TPlanCompositeObject::Draw(Canvas& canvas, int W, int H) {
  if (!ShouldDraw(*this)) return;
  const QPoint p1 = PlanToPixel(FX1, FY1, W, H);
  const QPoint p2 = PlanToPixel(FX2, FY2, W, H);
  if (canvas.MayTouch(SpannedRect(p1, p2, GeometryPenWidth() + 2 * HandleSize))) {
    // The frame is a guide for the group, so printing draws it as it is.
    canvas.Pen = FPen;
    canvas.Pen.style = psDash;
    canvas.Brush = FBrush;
    canvas.Brush.style = bsClear;
    canvas.Rectangle(p1.x(), p1.y(), p2.x(), p2.y());
  }
  DrawChildren(canvas, W, H);
}

}  // namespace molvex
