// Export of the plan as a Windows or enhanced metafile through the recording device.

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "platform/drawing/Canvas.h"
#include "platform/metafile/MetafileRecorder.h"

namespace molvex {

void WriteMetafileExport(TPlanDocument& plan, const QString& fileName) {
  const int W = plan.PixelWidth(), H = plan.PixelHeight();
  // Tested before the recording device is made, so a plan without area ends in an exception and no
  // file is written.
  if (W <= 0 || H <= 0)
    throw EMolvexPlanException(QByteArray("Cannot draw a plan of ") + QByteArray::number(W) +
                               " x " + QByteArray::number(H) + " pixels");
  const auto format = fileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive)
                          ? MetafilePaintDevice::Format::Wmf
                          : MetafilePaintDevice::Format::Emf;
  MetafilePaintDevice device(QSize(W, H), format);
  {
    // The inner scope destroys the canvas before finish() is called, so that painting on the
    // device is over when its bytes are taken.
    Canvas canvas(&device);
    plan.PaintTo(canvas, W, H);
  }
  WriteExportFile(fileName, device.finish());
}

}  // namespace molvex
