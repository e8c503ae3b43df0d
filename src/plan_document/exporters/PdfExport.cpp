// Export of the plan as a one-page PDF document of the plan's size at 96 pixels an inch,
// made in memory and written in one go.

#include <QBuffer>
#include <QPdfWriter>

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

void WritePdfExport(TPlanDocument& plan, const QString& fileName) {
  const int W = plan.PixelWidth(), H = plan.PixelHeight();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(W * 72.0 / 96.0, H * 72.0 / 96.0), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    Canvas canvas(&pdf);
    if (!canvas.IsActive()) ThrowCannotCreate(fileName);
    plan.PaintTo(canvas, W, H);
  }
  WriteExportFile(fileName, buffer.data());
}

}  // namespace molvex
