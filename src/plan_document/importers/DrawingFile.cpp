/*
 * Picks an importer by the file's name, reads the file whole and hands the bytes over; the script
 * the importer leaves in the result is loaded into a plan by a separate call, so a failed import
 * does not touch the plan. Each check fails with its own message before the next one runs.
 */
#include "plan_document/importers/DrawingFile.h"

#include <QFile>
#include <QFileInfo>

#include "plan_document/EditorPlanDefaults.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/importers/ImportFormats.h"

namespace molvex {

bool ImportDrawingFile(const QString& fileName, TImportResult& result, QString& error) {
  const TImportFormat* format = ImportFormatForFile(fileName);
  if (!format) {
    error = QStringLiteral("Cannot import %1: not a drawing format the plan reads").arg(fileName);
    return false;
  }
  const QFileInfo info(fileName);
  if (!info.exists()) {
    error = QStringLiteral("File %1 not found").arg(fileName);
    return false;
  }
  if (!info.isFile()) {
    error = QStringLiteral("Cannot open file %1: not a regular file").arg(fileName);
    return false;
  }
  if (info.size() > kMaxDrawingFileBytes) {
    error = QStringLiteral("Cannot import %1: larger than %2 MB").arg(fileName).arg(kMaxDrawingFileBytes >> 20);
    return false;
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("Cannot open file %1").arg(fileName);
    return false;
  }
  // Asks for at most one byte past the limit, so a file that grew after the size check still
  // cannot fill memory.
  const QByteArray data = file.read(kMaxDrawingFileBytes + 1);
  QString why;
  if (!format->Import(data, result, why)) {
    error = QStringLiteral("Cannot import %1: %2").arg(fileName, why);
    return false;
  }
  return true;
}

void LoadImportedPlan(TPlanDocument& plan, const TImportResult& drawing) {
  plan.ClearPlan();
  ApplyEditorPlanDefaults(plan);
  plan.ParsePlanText(drawing.PlanScript.toUtf8());
}

}  // namespace molvex
