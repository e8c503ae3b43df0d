/*
 * Turns a failed write of an export's finished bytes into the plan exception, with the file name
 * in UTF-8.
 */
#include "plan_document/exporters/ExportFile.h"

#include "plan_objects/PlanObjects.h"
#include "platform/system/WholeFileWrite.h"

namespace molvex {

void ThrowCannotCreate(const QString& fileName) {
  throw EMolvexPlanException("Cannot create file " + fileName.toUtf8());
}

void WriteExportFile(const QString& fileName, const QByteArray& bytes) {
  if (!WriteWholeFile(fileName, bytes)) ThrowCannotCreate(fileName);
}

}  // namespace molvex
