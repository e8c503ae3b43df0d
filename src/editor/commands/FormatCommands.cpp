// Format menu: the default font and the plan's background.

#include <QAction>

#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/SelectionEdit.h"
#include "editor/PictureDialogs.h"
#include "editor/commands/EditorCommands.h"
#include "plan_objects/PlanText.h"
#include "platform/drawing/Canvas.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

// The dialog starts with the active text's font, or the default font. The chosen font
// becomes the default (the strip shows it) and, in select mode, the active text's.
void ChooseFont(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  auto* text = dynamic_cast<TPlanText*>(plan.ActiveObject());
  TFont font = text ? text->Font() : plan.Font();
  if (!document.Dialogs().ChooseFont(document.Window(), font)) return;
  // The dialog ran an event loop: the selection is taken after it.
  const TSelectionEdit edit(document, QStringLiteral("Font"), TNoChange::Unsaved);
  plan.SetFont(font);
  if (!document.SelectMode()) return;
  for (TPlanText* each : edit.Texts()) each->SetFont(font);
}

void ClearBackground(EditorDocument& document) {
  const Picture before = document.Plan().BackgroundPicture();
  document.Plan().SetBackgroundPicture(Picture());
  document.Undo().BackgroundPictureChanged(before, QStringLiteral("Remove background picture"));
  document.UpdateCommands();
}

// The dialog starts with the default brush's colour; the colour fills the area behind
// the plan.
void ChooseBackgroundColor(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  QColor color = ToQColor(plan.Brush().color);
  if (!document.Dialogs().ChooseColor(document.Window(), color)) return;
  {
    const TObjectEdit edit(document, nullptr, QStringLiteral("Background colour"), TNoChange::Unsaved);
    plan.SetColor(FromQColor(color));
  }
  plan.Repaint();
}

// A file that cannot be read raises its error before the background is touched.
void SelectBackgroundPicture(EditorDocument& document) {
  const QString name = document.Dialogs().GetOpenFileName(document.Window(), SelectPictureDialog());
  if (name.isEmpty()) return;
  Picture picture;
  picture.loadFromFile(name);
  FitLoadedPlanPicture(document.Dialogs(), document.Window(), picture);
  TMolvexPlan& plan = document.Plan();
  const Picture before = plan.BackgroundPicture();
  plan.SetBackgroundPicture(picture);
  document.Undo().BackgroundPictureChanged(before, QStringLiteral("Select background picture"));
  plan.Repaint();
  document.UpdateCommands();
}

}  // namespace

void BindFormatCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* d = &document;
  document.Command(a.FormatFontItem, [d] { ChooseFont(*d); });
  document.Command(a.BackgroundPictrureRemoveItem, [d] { ClearBackground(*d); });
  document.Command(a.BackgroundColorItem, [d] { ChooseBackgroundColor(*d); });
  document.Command(a.BackgroundPictureSelectItem, [d] { SelectBackgroundPicture(*d); });
  QAction* clear = a.BackgroundPictrureRemoveItem;
  QObject::connect(&document, &EditorDocument::CommandsChanged, clear, [clear, d] {
    clear->setEnabled(!d->Plan().BackgroundPicture().isEmpty());
  });
  clear->setEnabled(!document.Plan().BackgroundPicture().isEmpty());
}

}  // namespace molvex
