// Plan menu: export, copy to clipboard, paint to desktop, print setup, print, its
// preview and stretch, and the white replacement colour. None of them changes the plan.

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QStandardPaths>
#include <memory>

#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"
#include "plan_document/ExportFormats.h"
#include "platform/images/Bitmap.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// What the family keeps between commands for as long as the program runs.
class ExportState {
 public:
  // The export dialog proposes the file name chosen last, whatever the format.
  QString LastFileName;

  // Made on first use: looking for the system's printers is not free.
  QPrinter& Printer() {
    if (!FPrinter) {
      FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
      const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      TMolvexPlan::ChooseOutput(*FPrinter, QDir(folder).filePath(QStringLiteral("plan.pdf")));
      FPrinter->setCopyCount(1);
    }
    return *FPrinter;
  }

 private:
  std::unique_ptr<QPrinter> FPrinter;
};

void Export(EditorDocument& document, ExportState& state, const TExportFormat& format) {
  FileDialogRequest request;
  request.Title = QStringLiteral("Enter the file name");
  request.Filter = format.Filter;
  request.DefaultSuffix = format.DefaultSuffix();
  request.StartPath = state.LastFileName;
  const QString name = document.Dialogs().GetSaveFileName(document.Window(), request);
  if (name.isEmpty()) return;
  state.LastFileName = name;
  format.Save(document.Plan().Document(), name);
}

void CopyToClipboard(TMolvexPlan& plan) {
  const std::unique_ptr<Bitmap> bitmap = plan.MakeBitmap();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setImage(bitmap->image());
  // A window system that refuses the clipboard leaves the old content in place: say so
  // rather than let the user paste something else.
  const QMimeData* content = clipboard->mimeData();
  if (!content || !content->hasImage())
    throw EMolvexPlanException("Cannot copy the plan to the clipboard");
}

void Print(EditorDocument& document, ExportState& state) {
  QPrinter& printer = state.Printer();
  if (!document.Dialogs().PrintDialog(document.Window(), printer)) return;
  document.Plan().Print(printer);
}

void PrintPreview(EditorDocument& document, ExportState& state) {
  TMolvexPlan& plan = document.Plan();
  document.Dialogs().PrintPreview(document.Window(), state.Printer(),
                                  [&plan](QPrinter& printer) { plan.Print(printer); });
}

void ChooseWhiteReplacement(EditorDocument& document) {
  QColor color = ToQColor(WhiteReplacementColor());
  if (!document.Dialogs().ChooseColor(document.Window(), color)) return;
  SetWhiteReplacementColor(FromQColor(color));
}

}  // namespace

void BindExportCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* doc = &document;
  auto state = std::make_shared<ExportState>();

  for (const EditorActions::TExportItem& e : a.ExportItems) {
    const TExportFormat& format = e.Format;
    document.Command(e.Item, [doc, state, format] { Export(*doc, *state, format); });
  }

  for (QAction* item : {a.PlanCopyToClipboardItem, a.PlanCopyToClipboardButton})
    document.Command(item, [doc] { CopyToClipboard(doc->Plan()); });
  document.Command(a.PlanPaintToDesktopItem, [doc] { doc->Plan().PaintToDesktop(); });
  for (QAction* item : {a.PrintSetupItem, a.PrintSetupButton})
    document.Command(item,
                     [doc, state] { doc->Dialogs().PrintSetup(doc->Window(), state->Printer()); });
  for (QAction* item : {a.PrintItem, a.PrintButton})
    document.Command(item, [doc, state] { Print(*doc, *state); });

  document.Command(a.PrintPreviewItem, [doc, state] { PrintPreview(*doc, *state); });
  // The window's settings check it at start: the plan follows the item from then on.
  QObject::connect(a.PrintStretchItem, &QAction::toggled, &document,
                   [doc](bool on) { doc->Plan().SetPrintStretched(on); });
  document.Command(a.PrintStretchItem, [] {}, EditorDocument::HalfDrawn::Keep);

  // The colour lasts while the program runs and is never stored: each start is black.
  SetWhiteReplacementColor(0x000000);
  document.Command(a.PrintWhiteReplacementColorItem, [doc] { ChooseWhiteReplacement(*doc); });
}

}  // namespace molvex
