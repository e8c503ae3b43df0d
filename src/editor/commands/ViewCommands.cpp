// View menu: zoom (the plan widget's size; the plan's scale stays) and the view options.

#include <QAction>
#include <algorithm>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
#include "editor/commands/ViewOptions.h"

namespace molvex {

namespace {

// Zoom out stops below this side; the largest side keeps to what window systems draw.
constexpr int kMinZoomSide = 100;
constexpr int kMaxPlanSide = 32767;

void ZoomIn(TMolvexPlan& plan, EditorActions& a) {
  // Whole parts of width x 1.2 and height x 1.2, in integers so no rounding creeps in.
  plan.resize(std::min(plan.width() * 12 / 10, kMaxPlanSide),
              std::min(plan.height() * 12 / 10, kMaxPlanSide));
  a.ScaleUnzoomItem->setEnabled(true);
  a.ZoomOutButton->setEnabled(true);
}

void ZoomOut(TMolvexPlan& plan, EditorActions& a) {
  if (plan.width() < kMinZoomSide || plan.height() < kMinZoomSide) {
    a.ScaleUnzoomItem->setEnabled(false);
    a.ZoomOutButton->setEnabled(false);
    return;
  }
  plan.resize(plan.width() * 8 / 10, plan.height() * 8 / 10);
}

void ActualSize(TMolvexPlan& plan) {
  plan.resize(std::clamp(plan.ScaleX(), 1, kMaxPlanSide), std::clamp(plan.ScaleY(), 1, kMaxPlanSide));
}

}  // namespace

void BindViewCommands(EditorActions& a, EditorDocument& document) {
  TMolvexPlan* plan = &document.Plan();
  EditorActions* actions = &a;
  for (QAction* item : {a.ScaleZoomItem, a.ZoomInButton})
    document.Command(item, [plan, actions] { ZoomIn(*plan, *actions); });
  for (QAction* item : {a.ScaleUnzoomItem, a.ZoomOutButton})
    document.Command(item, [plan, actions] { ZoomOut(*plan, *actions); });
  for (QAction* item : {a.Scale100Item, a.ActualSizeButton})
    document.Command(item, [plan] { ActualSize(*plan); });

  QAction* keep = a.ViewKeepAnimationItem;
  EditorDocument* d = &document;
  document.Command(keep, [d, keep] { d->SetKeepAnimation(keep->isChecked()); });

  QAction* doubleBuffered = a.ViewDoubleBufferedItem;
  document.Command(doubleBuffered,
                   [plan, doubleBuffered] { plan->SetDoubleBuffered(doubleBuffered->isChecked()); });
  for (const ViewOption& option : kViewOptions) {
    QAction* item = a.*option.Item;
    const TPlanOption planOption = option.Option;
    document.Command(item, [plan, item, planOption] {
      const TPlanOptions options = plan->Options();
      plan->SetOptions(item->isChecked() ? TPlanOptions(options | planOption)
                                         : TPlanOptions(options & ~planOption));
    });
  }
}

}  // namespace molvex
