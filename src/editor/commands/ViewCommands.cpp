// View menu: zoom (the plan widget's size; the plan's scale stays) about the middle of
// the view, fit to window, the grid and the view options.

#include <QAction>

#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
#include "editor/commands/ViewOptions.h"
#include "editor/view/PlanGrid.h"
#include "editor/view/PlanNavigator.h"
#include "editor/view/ZoomSteps.h"

namespace molvex {

namespace {

// The spacing travels as text through the general input dialog, starting from the present value.
// Cancelling leaves the grid untouched.
void AskGridSpacing(EditorDocument& document, PlanGrid& grid) {
  QString value = QString::number(grid.Spacing());
  if (!document.Dialogs().InputQuery(document.Window(), QStringLiteral("Grid spacing"),
                                     QStringLiteral("Grid spacing in plan units:"), value))
    return;
  const std::optional<int> spacing = ParseGridSpacing(value);
  // Text that does not parse ends the command with an exception before SetSpacing is reached, so
  // the grid keeps its old spacing.
  if (!spacing)
    throw EMolvexPlanException("Grid spacing must be a whole number from 1 to " +
                               QByteArray::number(kMaxGridSpacing));
  grid.SetSpacing(*spacing);
}

}  // namespace

// The handlers hold plain pointers to the document, its plan, the navigator and the grid, so all
// of these must live as long as the actions can fire.
void BindViewCommands(EditorActions& a, EditorDocument& document, PlanNavigator& navigator,
                      PlanGrid& grid) {
  // None of these changes the plan's objects: an object drawn half way stays.
  constexpr auto kViewOnly = EditorDocument::HalfDrawn::Keep;
  TMolvexPlan* plan = &document.Plan();
  PlanNavigator* view = &navigator;
  for (QAction* item : {a.ScaleZoomItem, a.ZoomInButton})
    document.Command(item, [view] { view->ZoomInAt(view->ViewCentre()); }, kViewOnly);
  // The view's middle is asked for when the command runs, not when it is bound, so scrolling or
  // resizing in between is taken into account.
  for (QAction* item : {a.ScaleUnzoomItem, a.ZoomOutButton})
    document.Command(item, [view] { view->ZoomOutAt(view->ViewCentre()); }, kViewOnly);
  for (QAction* item : {a.Scale100Item, a.ActualSizeButton})
    document.Command(
        item, [view, plan] { view->ZoomAbout(view->ViewCentre(), [plan] { ActualSize(*plan); }); },
        kViewOnly);
  document.Command(a.ViewFitToWindowItem, [view] { view->FitToWindow(); }, kViewOnly);

  PlanGrid* g = &grid;
  QAction* showGrid = a.ViewShowGridItem;
  QAction* snapToGrid = a.ViewSnapToGridItem;
  // The item's own check mark is the wanted state: the handler copies it to the grid and does not
  // toggle the grid itself.
  document.Command(showGrid, [g, showGrid] { g->SetShown(showGrid->isChecked()); }, kViewOnly);
  document.Command(snapToGrid, [g, snapToGrid] { g->SetSnaps(snapToGrid->isChecked()); }, kViewOnly);
  // The way back: whenever the grid reports a change, both check marks are set from it, so a
  // change made elsewhere shows in the menu too. setChecked does not emit triggered.
  QObject::connect(&grid, &PlanGrid::Changed, showGrid, [g, showGrid, snapToGrid] {
    showGrid->setChecked(g->Shown());
    snapToGrid->setChecked(g->Snaps());
  });
  EditorDocument* d = &document;
  document.Command(a.ViewGridSpacingItem, [d, g] { AskGridSpacing(*d, *g); }, kViewOnly);

  QAction* keep = a.ViewKeepAnimationItem;
  document.Command(keep, [d, keep] { d->SetKeepAnimation(keep->isChecked()); }, kViewOnly);

  QAction* doubleBuffered = a.ViewDoubleBufferedItem;
  document.Command(doubleBuffered,
                   [plan, doubleBuffered] { plan->SetDoubleBuffered(doubleBuffered->isChecked()); },
                   kViewOnly);
  // One handler serves each row of the table. The member pointer picks the row's menu item out of
  // the actions, so a new row needs no new code here.
  for (const ViewOption& option : kViewOptions) {
    QAction* item = a.*option.Item;
    const TPlanOption planOption = option.Option;
    document.Command(item, [plan, item, planOption] {
      // The options are read afresh at each click and only this item's bit is set or cleared. With
      // poAutoAnimate and poSavePictures set, unchecking the item of poSavePictures leaves
      // poAutoAnimate alone.
      const TPlanOptions options = plan->Options();
      plan->SetOptions(item->isChecked() ? TPlanOptions(options | planOption)
                                         : TPlanOptions(options & ~planOption));
    }, kViewOnly);
  }
}

}  // namespace molvex
