#include "editor/DrawingReading.h"

#include <QApplication>
#include <QFileInfo>

#include "editor/EditorDialogs.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

TDrawingReading::TDrawingReading(EditorDialogs& dialogs, QWidget* window, const QString& caption,
                                 const QString& fileName)
    : FFileName(fileName) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FProgress = dialogs.StartProgress(window, caption,
                                    QStringLiteral("Importing %1").arg(QFileInfo(fileName).fileName()));
}

TDrawingReading::~TDrawingReading() {
  FProgress.reset();
  QApplication::restoreOverrideCursor();
}

TImportResult TDrawingReading::Read() {
  Step(0);
  TImportResult result;
  QString error;
  if (!ImportDrawingFile(FFileName, result, error)) throw EMolvexPlanException(error.toUtf8());
  return result;
}

// A figure is shown once: a phase reporting every line costs the dialog nothing more. The
// bar never goes back (a read reports from 0% for each script it parses).
bool TDrawingReading::Step(int percents) {
  if (FCancelled || percents <= FShown || !FProgress) return !FCancelled;
  FShown = percents;
  FCancelled = FProgress->Step(percents);
  return !FCancelled;
}

}  // namespace molvex
