// Plan menu: the plan file commands and Exit; Help: the home page.

#include <QAction>
#include <QMainWindow>
#include <QUrl>

#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/RecentFiles.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

// The handlers run long after this function has returned, so they hold pointers to the document
// and the window, which must outlive them, and their own copy of homePage.
void BindPlanFileCommands(EditorActions& a, EditorDocument& document, QMainWindow& window,
                          std::function<QUrl()> homePage) {
  EditorDocument* d = &document;
  for (QAction* item : {a.PlanNewItem, a.NewPlanButton}) document.Command(item, [d] { d->New(); });
  for (QAction* item : {a.PlanOpenItem, a.OpenButton}) document.Command(item, [d] { d->Open(); });
  for (QAction* item : {a.PlanSaveItem, a.SaveButton}) document.Command(item, [d] { d->Save(); });
  document.Command(a.PlanSaveAsItem, [d] { d->SaveAs(); });
  QMainWindow* w = &window;
  for (QAction* item : {a.ExitItem, a.ExitButton}) document.Command(item, [w] { w->close(); });
  // homePage is called at each use, so an address that changes while the program runs is followed.
  for (QAction* item : {a.WWWItem, a.WWWButton})
    document.Command(item, [d, homePage] { d->Dialogs().OpenAddress(homePage()); });

  // This signal comes from no QAction, so the reopening goes through Run itself.
  QObject::connect(a.PlanMRUManager, &RecentFiles::Clicked, &document,
                   [d](const QString& name) { d->Run([d, name] { d->Reopen(name); }); });
  QAction* saveItem = a.PlanSaveItem;
  QAction* saveButton = a.SaveButton;
  // The connection ends with saveItem, its context object; saveButton is a bare pointer and must
  // live as long.
  QObject::connect(&document, &EditorDocument::SavedChanged, saveItem, [saveItem, saveButton](bool saved) {
    saveItem->setEnabled(!saved);
    saveButton->setEnabled(!saved);
  });
}

}  // namespace molvex
