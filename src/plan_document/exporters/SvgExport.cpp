// Export of the plan as an SVG drawing whose objects are named (NamedSvg), made in memory
// and written in one go like every other format, so a failed write is reported and never
// leaves a partial file.

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "plan_document/exporters/NamedSvg.h"

namespace molvex {

void WriteSvgExport(TPlanDocument& plan, const QString& fileName) {
  QByteArray svg;
  try {
    svg = NamedSvg(plan);
  } catch (const EMolvexPlanException&) {
    ThrowCannotCreate(fileName);
  }
  WriteExportFile(fileName, svg);
}

}  // namespace molvex
