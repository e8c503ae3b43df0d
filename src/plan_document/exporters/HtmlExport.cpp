// Export of the plan as one self-contained interactive HTML page: the named drawing with
// its page looks (blink looks, animation frames) inline, the page's style and script.

#include <QBuffer>
#include <QFileInfo>
#include <QSvgGenerator>

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "plan_document/exporters/HtmlPage.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

QByteArray PageSvg(TPlanDocument& plan, const QString& fileName) {
  const int W = plan.PixelWidth(), H = plan.PixelHeight();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(QSize(W, H));
  svg.setViewBox(QRect(0, 0, W, H));
  svg.setResolution(96);
  {
    Canvas canvas(&svg);
    if (!canvas.IsActive()) ThrowCannotCreate(fileName);
    canvas.IntersectClipRect(QRect(0, 0, W, H));
    plan.PaintTo(canvas, W, H);
  }
  QByteArray text = buffer.data();
  const qsizetype tag = text.indexOf("<svg");
  if (tag >= 0) text.insert(tag + 4, " data-molvex-plan=\"1\"");
  return text;
}

}  // namespace

void WriteHtmlExport(TPlanDocument& plan, const QString& fileName) {
  WriteExportFile(fileName, PlanPageHtml(PageSvg(plan, fileName), QFileInfo(fileName).completeBaseName()));
}

}  // namespace molvex
