// The picture exports: the plan drawn on an image of the pixel size (in bands), encoded.

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/ExportFile.h"
#include "plan_document/exporters/Exporters.h"
#include "platform/images/Bitmap.h"
#include "platform/raster/GifImage.h"
#include "platform/raster/JpegImage.h"
#include "platform/raster/PngWriter.h"

namespace molvex {

// BMP and GIF exports are encoded straight from the drawing: made into a bitmap or GIF
// object, they would be held to the sizes reading accepts from a file.
void WriteBitmapExport(TPlanDocument& plan, const QString& fileName) {
  WriteExportFile(fileName, Bitmap::encodeImage(plan.RenderImage()));
}

void WriteJpegExport(TPlanDocument& plan, const QString& fileName) {
  const JpegImage jpeg = JpegImage::fromImage(plan.RenderImage(), 90);
  WriteExportFile(fileName, jpeg.saveToBytes());
}

void WriteGifExport(TPlanDocument& plan, const QString& fileName) {
  WriteExportFile(fileName, GifImage::encodeImage(plan.RenderImage()));
}

void WritePngExport(TPlanDocument& plan, const QString& fileName) {
  const QImage image = plan.RenderImage();
  const QByteArray png = EncodeOpaquePng(image, PngPartCount(image));
  if (png.isEmpty()) ThrowCannotCreate(fileName);
  WriteExportFile(fileName, png);
}

}  // namespace molvex
