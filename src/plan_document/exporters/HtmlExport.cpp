// Export of the plan as one self-contained interactive HTML page: the named drawing with
// its page looks (blink looks, animation frames) inline, the page's style and script.

#include <QFileInfo>

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "plan_document/exporters/HtmlPage.h"
#include "plan_document/exporters/NamedSvg.h"

namespace molvex {

void WriteHtmlExport(TPlanDocument& plan, const QString& fileName) {
  TNamedSvgOptions options;
  options.width = plan.PixelWidth();
  options.height = plan.PixelHeight();
  options.pageLooks = true;
  WriteExportFile(fileName, PlanPageHtml(NamedSvg(plan, options), QFileInfo(fileName).completeBaseName()));
}

}  // namespace molvex
