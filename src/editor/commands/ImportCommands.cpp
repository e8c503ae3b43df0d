// Plan menu: Import, a drawing (DXF, SVG) brought in as new layers of the plan in one
// undo step.

#include <QAction>
#include <QFileInfo>
#include <algorithm>

#include "editor/DrawingReading.h"
#include "editor/EditorActions.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/commands/DrawingMerge.h"
#include "editor/commands/EditorCommands.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ViewSizeStep.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_document/importers/ImportFormats.h"

namespace molvex {

namespace {

constexpr int kMaxViewSide = 32767;

// Progress of the phases: the importer up to 30%, the plan it made read aside up to
// 60%, the objects joining the plan the rest.
constexpr int kConverted = 30;
constexpr int kReadAside = 60;

// The view grows with the plan's coordinate space, so the objects already there keep
// the size they had on the screen.
QSize KeptZoomSize(const TMolvexPlan& plan, int scaleXBefore, int scaleYBefore) {
  // A side of 800 with the scale going from 1000 to 1500 becomes 1200. The product is taken in 64
  // bits so that it cannot overflow, and an old scale of zero or less returns the side unchanged
  // instead of dividing by it.
  const auto grown = [](int side, int scale, int before) {
    if (before <= 0 || scale == before) return side;
    return int(std::clamp<qint64>(qint64(side) * scale / before, 1, kMaxViewSide));
  };
  return {grown(plan.width(), plan.ScaleX(), scaleXBefore), grown(plan.height(), plan.ScaleY(), scaleYBefore)};
}

// The file is read and loaded into a separate document first, so stopping in those phases leaves
// the plan untouched. Only MergeDrawing changes the plan, and the undo step is recorded after it
// has succeeded.
void ImportDrawing(EditorDocument& document, const QString& fileName) {
  const QString shown = QFileInfo(fileName).fileName();
  TImportResult result;
  TPlanDocument drawing;
  TMolvexPlan& plan = document.Plan();
  TDrawingReading reading(document.Dialogs(), document.Window(), QStringLiteral("Importing drawing"), fileName);
  result = reading.Read();
  if (!reading.Step(kConverted)) return;
  // Maps the loader's 0 to 100 onto the second phase: 50 gives 30 + 50 * 30 / 100 = 45.
  drawing.ProgressHandler = [&reading](int percents) {
    reading.Step(kConverted + std::clamp(percents, 0, 100) * (kReadAside - kConverted) / 100);
  };
  LoadImportedPlan(drawing, result);
  // The handler refers to `reading`, which is destroyed before `drawing` because it was declared
  // later.
  drawing.ProgressHandler = nullptr;
  if (!reading.Step(kReadAside)) return;

  EditorUndo& undo = document.Undo();
  // The scales, the view size and the captured plan have to be taken before the merge, which may
  // enlarge the scales and adds the layers.
  const int scaleX = plan.ScaleX(), scaleY = plan.ScaleY();
  const QSize viewBefore = plan.size();
  const QByteArray before = undo.CapturePlan();
  // Spreads the objects over the last 40 percent: 256 of 1024 reports 70. The false that Step
  // returns for a stop is handed on and makes the merge take everything back.
  const bool merged = MergeDrawing(plan.Document(), drawing, [&reading](int done, int total) {
    return reading.Step(kReadAside + int(qint64(done) * (100 - kReadAside) / std::max(total, 1)));
  });
  if (!merged) return;
  const QString text = QStringLiteral("Import %1").arg(shown);
  const QSize viewAfter = KeptZoomSize(plan, scaleX, scaleY);
  // The new content and the new view size are bracketed together, so a single undo reverts both.
  undo.BeginSteps(text);
  undo.PlanChanged(before, text);
  if (viewAfter != viewBefore) {
    plan.resize(viewAfter);
    undo.Record(new TViewSizeStep(plan, viewBefore, viewAfter));
  }
  undo.EndSteps();
  reading.Step(100);
  plan.Repaint();
  document.NotifyObjectsChanged();
  // Shown last, when the import is complete and the plan has been repainted.
  if (!result.LeftOut.isEmpty())
    document.Dialogs().ShowLeftOut(
        document.Window(), QStringLiteral("%1 came in without these parts, or with them approximated:").arg(shown),
        result.LeftOut);
}

void ChooseAndImport(EditorDocument& document) {
  // A request that comes while the document is still being read is ignored.
  if (document.Reading()) return;
  // The dialog opens in the folder of the current plan; a plan without a file name gives no start
  // folder.
  const QString start = document.FileName().isEmpty() ? QString() : QFileInfo(document.FileName()).absolutePath();
  const FileDialogRequest request{QStringLiteral("Import drawing"), ImportFilters().join(QStringLiteral(";;")),
                                  QString(), start};
  const QString name = document.Dialogs().GetOpenFileName(document.Window(), request);
  if (!name.isEmpty()) ImportDrawing(document, name);
}

}  // namespace

void BindImportCommands(EditorActions& a, EditorDocument& document) {
  EditorDocument* d = &document;
  document.Command(a.PlanImportItem, [d] { ChooseAndImport(*d); });
}

}  // namespace molvex
