// Drawing the plan at the document's pixel size, and its exports to pictures and
// documents.

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "plan_document/BandedRender.h"
#include "plan_document/PlanDocument.h"
#include "platform/drawing/Canvas.h"
#include "platform/images/Bitmap.h"
#include "platform/raster/GifImage.h"
#include "platform/raster/JpegImage.h"
#include "platform/raster/PngWriter.h"
#include "platform/system/WholeFileWrite.h"

namespace molvex {

namespace {

QByteArray FileNameBytes(const QString& fileName) { return fileName.toUtf8(); }

void WriteWhole(const QString& fileName, const QByteArray& bytes) {
  if (!WriteWholeFile(fileName, bytes))
    throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
}

}  // namespace

void TPlanDocument::PaintTo(Canvas& canvas, int W, int H) {
  PaintUnderLayers(canvas);
  PaintLayers(canvas, W, H);
}

namespace {

// The state a canvas starts the plan's painting with.
void StartCanvas(Canvas& canvas, const TFont& font, const TPen& pen, const TBrush& brush, ColorValue color) {
  canvas.Font = font;
  canvas.Pen = pen;
  canvas.Brush = brush;
  canvas.Brush.color = color;
  canvas.Brush.style = bsSolid;
  canvas.Brush.bitmap.reset();
}

}  // namespace

void TPlanDocument::PaintUnderLayers(Canvas& canvas) {
  if (FDestroying || FUpdateLock > 0) return;
  canvas.Lock();
  try {
    StartCanvas(canvas, FFont, FPen, FBrush, FColor);
    if (!FPrinting) canvas.FillRect(canvas.ClipRect());
    if (FTransparent && PaintBehind) {
      QPainter& painter = canvas.Painter();
      painter.save();
      PaintBehind(canvas);
      painter.restore();
    }
    if (!FBackgroundPicture.isEmpty())
      canvas.StretchDraw(QRect(0, 0, PixelWidth(), PixelHeight()), FBackgroundPicture);
    if (PaintUnder) {
      QPainter& painter = canvas.Painter();
      painter.save();
      PaintUnder(canvas);
      painter.restore();
    }
  } catch (...) {
    canvas.Unlock();
    throw;
  }
  canvas.Unlock();
}

void TPlanDocument::PaintLayers(Canvas& canvas, int W, int H) {
  if (FDestroying || FUpdateLock > 0) return;
  canvas.Lock();
  try {
    StartCanvas(canvas, FFont, FPen, FBrush, FColor);
    for (int i = 0; i < FLayers->Count(); ++i) {
      TPlanLayer* layer = FLayers->Layers(i);
      if (layer != FCurrentLayer && layer->Visible()) layer->Draw(canvas, W, H);
    }
    if (FCurrentLayer && FCurrentLayer->Visible()) FCurrentLayer->Draw(canvas, W, H);
  } catch (...) {
    canvas.Unlock();
    throw;
  }
  canvas.Unlock();
}

QImage TPlanDocument::RenderImage() {
  return RenderPlanImage(*this, RenderBandCount(FPixelSize));
}

std::unique_ptr<Bitmap> TPlanDocument::MakeBitmap() { return Bitmap::fromImage(RenderImage()); }

// BMP and GIF exports are encoded straight from the drawing: made into a bitmap or GIF
// object, they would be held to the sizes reading accepts from a file.
void TPlanDocument::SaveToBitmap(const QString& fileName) { WriteWhole(fileName, Bitmap::encodeImage(RenderImage())); }

void TPlanDocument::SaveToJpeg(const QString& fileName) {
  const JpegImage jpeg = JpegImage::fromImage(RenderImage(), 90);
  WriteWhole(fileName, jpeg.saveToBytes());
}

void TPlanDocument::SaveToGif(const QString& fileName) {
  WriteWhole(fileName, GifImage::encodeImage(RenderImage()));
}

void TPlanDocument::SaveToPng(const QString& fileName) {
  const QImage image = RenderImage();
  const QByteArray png = EncodeOpaquePng(image, PngPartCount(image));
  if (png.isEmpty()) throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
  WriteWhole(fileName, png);
}

// SVG and PDF are made in memory and written in one go like every other format, so a
// failed write is reported and never leaves a partial file.
void TPlanDocument::SaveToSvg(const QString& fileName) {
  const int W = PixelWidth(), H = PixelHeight();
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
    if (!canvas.IsActive())
      throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
    canvas.IntersectClipRect(QRect(0, 0, W, H));
    PaintTo(canvas, W, H);
  }
  WriteWhole(fileName, buffer.data());
}

void TPlanDocument::SaveToPdf(const QString& fileName) {
  const int W = PixelWidth(), H = PixelHeight();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(W * 72.0 / 96.0, H * 72.0 / 96.0), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    Canvas canvas(&pdf);
    if (!canvas.IsActive())
      throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
    PaintTo(canvas, W, H);
  }
  WriteWhole(fileName, buffer.data());
}

}  // namespace molvex
