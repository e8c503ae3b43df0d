// Export of the plan as a Windows or enhanced metafile through the recording device.

#include "plan_document/PlanDocument.h"
#include "platform/drawing/Canvas.h"
#include "platform/metafile/MetafileRecorder.h"
#include "platform/system/WholeFileWrite.h"

namespace molvex {

// Records the painting at the plan's pixel size and touches the file only once all bytes are
// ready, so a failure while painting leaves it as it was.
void TPlanDocument::SaveToMetafile(const QString& fileName) {
  const int W = PixelWidth(), H = PixelHeight();
  if (W <= 0 || H <= 0)
    throw EMolvexPlanException(QByteArray("Cannot draw a plan of ") + QByteArray::number(W) +
                               " x " + QByteArray::number(H) + " pixels");
  // The name's ending alone decides, in either case: "a.WMF" gives Wmf, "a.emf" or "a.txt" gives
  // Emf.
  const auto format = fileName.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive)
                          ? MetafilePaintDevice::Format::Wmf
                          : MetafilePaintDevice::Format::Emf;
  MetafilePaintDevice device(QSize(W, H), format);
  {
    // The inner block destroys the canvas before finish() takes the device's bytes.
    Canvas canvas(&device);
    PaintTo(canvas, W, H);
  }
  const QByteArray bytes = device.finish();
  if (!WriteWholeFile(fileName, bytes))
    throw EMolvexPlanException("Cannot create file " + fileName.toUtf8());
}

}  // namespace molvex
