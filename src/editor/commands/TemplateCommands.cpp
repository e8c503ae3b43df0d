// Plan menu: a new plan from a template, and the plan saved as one of the user's
// templates.

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
#include "editor/templates/PlanTemplates.h"

namespace molvex {

namespace {

// The dialog answers with a position in this very list, so the list must stay unchanged between
// showing it and using the answer. An answer outside it, such as a negative one, leaves the
// document as it is.
void NewFromTemplate(EditorDocument& document) {
  const QList<TPlanTemplate> templates = AvailablePlanTemplates();
  const int chosen = document.Dialogs().ChooseTemplate(document.Window(), templates);
  if (chosen < 0 || chosen >= templates.size()) return;
  document.NewFromTemplate(templates[chosen].FileName);
}

void SaveAsTemplate(EditorDocument& document) {
  // The suggested name is the plan's file name without its folder and last suffix: "house.v2.plan"
  // suggests "house.v2". A plan with no file yet starts with an empty suggestion.
  QString title = document.FileName().isEmpty() ? QString() : QFileInfo(document.FileName()).completeBaseName();
  if (!document.Dialogs().InputQuery(document.Window(), QStringLiteral("Save as template"),
                                     QStringLiteral("Template name:"), title))
    return;
  const QString file = UserTemplateFile(title);
  if (file.isEmpty())
    throw EMolvexPlanException("\"" + title.toUtf8() + "\" cannot name a template: use no \"/\" or \"\\\" and no leading dot");
  // The question comes up only when the file is already there, and any answer but Yes ends the
  // command with nothing written.
  if (QFileInfo::exists(file) &&
      document.Dialogs().Ask(document.Window(), QMessageBox::Question,
                             QStringLiteral("A template \"%1\" exists. Replace it?").arg(title.trimmed()),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // mkpath also succeeds when the folder already exists. Making it this late means that a
  // cancelled or refused save leaves no new folder behind.
  if (!QDir().mkpath(UserTemplatesFolder()))
    throw EMolvexPlanException("Cannot create the templates folder " + UserTemplatesFolder().toUtf8());
  document.SaveCopyAs(file);
}

}  // namespace

void BindTemplateCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* doc = &document;
  document.Command(a.PlanNewFromTemplateItem, [doc] { NewFromTemplate(*doc); });
  document.Command(a.PlanSaveAsTemplateItem, [doc] { SaveAsTemplate(*doc); });
}

}  // namespace molvex
