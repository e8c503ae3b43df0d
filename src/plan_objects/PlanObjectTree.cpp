// Walking an object's children: drawing, hit testing and the pointer's moves.
//
// A plan may nest objects as deep as its file says (a block opened on every line and
// never closed), so none of these walks recurses once per level: drawing keeps its own
// stack, the hit test descends in a loop, and the pointer's operations hand children
// past a fixed depth to the outermost call.

#include <QTransform>
#include <functional>
#include <optional>
#include <vector>

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// The drawing walk in progress. A kind's Draw ends with DrawChildren; while the walk
// draws an object, that call only notes that the children are wanted, and the walk
// draws them right after Draw returns, which is the same order without the recursion.
// One walk a thread: bands of a picture are drawn side by side.
struct TChildDrawing {
  const TPlanObject* drawing = nullptr;
  bool childrenWanted = false;
};
thread_local TChildDrawing* gChildDrawing = nullptr;

struct TDrawLevel {
  TPlanObject* parent;
  qsizetype next;
  std::optional<QRegion> savedClip;
  bool clipped;
};

// Children of pointer operations beyond this depth wait for the outermost call.
constexpr int kMaxVisitDepth = 200;
int gVisitDepth = 0;
std::vector<std::function<void()>> gDeferredVisits;

class TVisitDepth {
 public:
  TVisitDepth() { ++gVisitDepth; }
  ~TVisitDepth() { --gVisitDepth; }
};

// Runs op on each child. Order does not matter to the operations that use this (every
// child moves by the same amount), so deferring deep subtrees changes nothing.
void VisitChildren(const QList<TPlanObject*>& children, const std::function<void(TPlanObject*)>& op) {
  if (children.isEmpty()) return;
  if (gVisitDepth >= kMaxVisitDepth) {
    for (TPlanObject* child : children) gDeferredVisits.push_back([op, child] { op(child); });
    return;
  }
  const bool outermost = gVisitDepth == 0;
  {
    TVisitDepth depth;
    const QList<TPlanObject*> copy = children;
    for (TPlanObject* child : copy) op(child);
  }
  if (!outermost) return;
  try {
    while (!gDeferredVisits.empty()) {
      const std::function<void()> next = std::move(gDeferredVisits.back());
      gDeferredVisits.pop_back();
      TVisitDepth depth;
      next();
    }
  } catch (...) {
    gDeferredVisits.clear();
    throw;
  }
}

}  // namespace

void TPlanObject::StoreDragOrigin() {
  VisitChildren(FChildren, [](TPlanObject* child) { child->StoreDragOrigin(); });
}

void TPlanObject::DragTo(QPoint point) {
  VisitChildren(FChildren, [point](TPlanObject* child) { child->DragTo(point); });
}

void TPlanObject::MoveBy(int dX, int dY) {
  VisitChildren(FChildren, [dX, dY](TPlanObject* child) { child->MoveBy(dX, dY); });
}

bool TPlanObject::DrawWithoutChildren(Canvas& canvas, int W, int H) {
  TChildDrawing walk{this, false};
  TChildDrawing* const outer = gChildDrawing;
  gChildDrawing = &walk;
  try {
    Draw(canvas, W, H);
  } catch (...) {
    gChildDrawing = outer;
    throw;
  }
  gChildDrawing = outer;
  return walk.childrenWanted;
}

void TPlanObject::DrawChildren(Canvas& canvas, int W, int H) {
  if (gChildDrawing && gChildDrawing->drawing == this) {
    gChildDrawing->childrenWanted = true;
    return;
  }
  std::vector<TDrawLevel> stack;
  // Starts drawing an object's children: one level more, clipped when the plan says so.
  const auto open = [&](TPlanObject* parent) {
    if (FPlan->UpdateLock() > 0 || !parent->IsContainer() || parent->FChildren.isEmpty()) return;
    TDrawLevel level{parent, 0, std::nullopt, false};
    if (FPlan->HasOption(poChildrenClipping)) {
      level.savedClip = canvas.SaveClip();
      QRegion area = parent->CreateRegion();
      // The region is in control pixels; a canvas of another size gets it scaled.
      const int PW = parent->PlanWidth(), PH = parent->PlanHeight();
      if ((PW != W || PH != H) && PW > 0 && PH > 0)
        area = QTransform::fromScale(double(W) / PW, double(H) / PH).map(area);
      if (level.savedClip) area &= *level.savedClip;
      canvas.SetClipRegion(area);
      level.clipped = true;
    }
    stack.push_back(std::move(level));
  };
  TChildDrawing walk;
  TChildDrawing* const outer = gChildDrawing;
  gChildDrawing = &walk;
  try {
    open(this);
    while (!stack.empty()) {
      TDrawLevel& top = stack.back();
      if (top.next >= top.parent->FChildren.size()) {
        if (top.clipped) canvas.RestoreClip(top.savedClip);
        stack.pop_back();
        continue;
      }
      TPlanObject* child = top.parent->FChildren[top.next++];
      walk.drawing = child;
      walk.childrenWanted = false;
      child->Draw(canvas, W, H);
      walk.drawing = nullptr;
      if (walk.childrenWanted) open(child);
    }
  } catch (...) {
    for (auto level = stack.rbegin(); level != stack.rend(); ++level)
      if (level->clipped) canvas.RestoreClip(level->savedClip);
    gChildDrawing = outer;
    throw;
  }
  gChildDrawing = outer;
}

TPlanObject* TPlanObject::ChildAt(int X, int Y, quint8& handle) const {
  handle = 0;
  TPlanObject* found = nullptr;
  const TPlanObject* node = this;
  // Descends into the topmost child hit at each level; a handle ends the search there.
  while (node && !(!node->FVisible && FPlan->ReadOnly())) {
    const TPlanObject* next = nullptr;
    for (qsizetype i = node->FChildren.size() - 1; i >= 0; --i) {
      TPlanObject* child = node->FChildren[i];
      quint8 h = 0;
      if (child->HitHandle(X, Y, h)) {
        handle = h;
        return child;
      }
      if (child->HitTest(X, Y)) {
        handle = 0;
        found = child;
        next = child;
        break;
      }
    }
    node = next;
  }
  return found;
}

}  // namespace molvex
