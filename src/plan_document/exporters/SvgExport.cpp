// Export of the plan as an SVG drawing, made in memory and written in one go like every
// other format, so a failed write is reported and never leaves a partial file.

#include <QBuffer>
#include <QSvgGenerator>

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

void WriteSvgExport(TPlanDocument& plan, const QString& fileName) {
  const int W = plan.PixelWidth(), H = plan.PixelHeight();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(W, H));
  svg.setViewBox(QRect(0, 0, W, H));
  svg.setResolution(96);
  svg.setTitle(QStringLiteral("Plan"));
  {
    Canvas canvas(&svg);
    if (!canvas.IsActive()) ThrowCannotCreate(fileName);
    canvas.IntersectClipRect(QRect(0, 0, W, H));
    plan.PaintTo(canvas, W, H);
  }
  WriteExportFile(fileName, buffer.data());
}

}  // namespace molvex
