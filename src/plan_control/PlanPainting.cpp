// Drawing the plan: window painting, printing and export to pictures and documents.

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QBuffer>
#include <QScreen>
#include <QSvgGenerator>
#include <QWidget>

#include "plan_control/BandedRender.h"
#include "plan_control/MolvexPlan.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/GifImage.h"
#include "platform/JpegImage.h"
#include "platform/PngWriter.h"
#include "platform/WholeFileWrite.h"

namespace molvex {

namespace {

QByteArray FileNameBytes(const QString& fileName) { return fileName.toUtf8(); }

void WriteWhole(const QString& fileName, const QByteArray& bytes) {
  if (!WriteWholeFile(fileName, bytes))
    throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
}

// A frameless window over the whole screen showing a picture of the layers drawn over
// what the screen showed; it goes at the next click or key.
class DesktopOverlay : public QWidget {
 public:
  explicit DesktopOverlay(const QImage& image)
      : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
        image_(image) {
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }
  void mousePressEvent(QMouseEvent*) override { close(); }
  void keyPressEvent(QKeyEvent*) override { close(); }

 private:
  QImage image_;
};

}  // namespace

void TMolvexPlan::PaintTo(Canvas& canvas, int W, int H) {
  if (FDestroying || FUpdateLock > 0) return;
  canvas.Lock();
  try {
    canvas.Font = FFont;
    canvas.Pen = FPen;
    canvas.Brush = FBrush;
    canvas.Brush.color = FColor;
    canvas.Brush.style = bsSolid;
    canvas.Brush.bitmap.reset();
    if (!FPrinting) canvas.FillRect(canvas.ClipRect());
    if (FTransparent && parentWidget()) {
      // What the parent paints behind the control: its background and its own drawing,
      // without its child widgets.
      QPainter& painter = canvas.Painter();
      painter.save();
      parentWidget()->render(&painter, QPoint(0, 0), QRegion(geometry()),
                             QWidget::DrawWindowBackground);
      painter.restore();
    }
    if (!FBackgroundPicture.isEmpty())
      canvas.StretchDraw(QRect(0, 0, width(), height()), FBackgroundPicture);
    if (FPaintingWindow && OnPaintUnderLayers) {
      QPainter& painter = canvas.Painter();
      painter.save();
      OnPaintUnderLayers(this, painter, canvas.ClipRect());
      painter.restore();
    }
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

void TMolvexPlan::Paint() {
  QPainter painter(this);
  {
    Canvas canvas(painter, FPaintArea.isNull() ? rect() : FPaintArea);
    FPaintingWindow = true;
    try {
      PaintTo(canvas, width(), height());
    } catch (...) {
      FPaintingWindow = false;
      throw;
    }
    FPaintingWindow = false;
  }
  painter.end();
  DoAfterPaint();
}

void TMolvexPlan::paintEvent(QPaintEvent* event) {
  FPaintArea = event->rect();
  try {
    Paint();
  } catch (...) {
    FPaintArea = QRect();
    throw;
  }
  FPaintArea = QRect();
}

QImage TMolvexPlan::RenderImage() {
  return RenderPlanImage(*this, RenderBandCount(size()));
}

std::unique_ptr<Bitmap> TMolvexPlan::MakeBitmap() { return Bitmap::fromImage(RenderImage()); }

void TMolvexPlan::SaveToBitmap(const QString& fileName) {
  const std::unique_ptr<Bitmap> bitmap = MakeBitmap();
  WriteWhole(fileName, bitmap->saveToBytes());
}

void TMolvexPlan::SaveToJpeg(const QString& fileName) {
  const JpegImage jpeg = JpegImage::fromImage(RenderImage(), 90);
  WriteWhole(fileName, jpeg.saveToBytes());
}

void TMolvexPlan::SaveToGif(const QString& fileName) {
  const GifImage gif = GifImage::fromImage(RenderImage());
  WriteWhole(fileName, gif.saveToBytes());
}

void TMolvexPlan::SaveToPng(const QString& fileName) {
  const QImage image = RenderImage();
  const QByteArray png = EncodeOpaquePng(image, PngPartCount(image));
  if (png.isEmpty()) throw EMolvexPlanException("Cannot create file " + FileNameBytes(fileName));
  WriteWhole(fileName, png);
}

// SVG and PDF are made in memory and written in one go like every other format, so a
// failed write is reported and never leaves a partial file.
void TMolvexPlan::SaveToSvg(const QString& fileName) {
  const int W = width(), H = height();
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

void TMolvexPlan::SaveToPdf(const QString& fileName) {
  const int W = width(), H = height();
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

void TMolvexPlan::ChooseOutput(QPrinter& printer, const QString& pdfFallback) {
  if (QPrinterInfo::availablePrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFallback);
  } else {
    printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
  }
}

void TMolvexPlan::Print(QPrinter& printer) {
  struct PrintingFlag {
    explicit PrintingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~PrintingFlag() { flag_ = false; }
    bool& flag_;
  } printing(FPrinting);

  const int W = width(), H = height();
  // The plan is recorded first, at the control's size, and then stretched onto the page:
  // QPicture keeps every drawing call, so the page gets vectors and text, not pixels.
  QPicture picture;
  {
    // A picture being recorded has no size yet: the canvas is given the plan's area, or
    // it would cull every object and the page would hold the frame alone.
    QPainter recording(&picture);
    Canvas recorder(recording, QRect(0, 0, W, H));
    recorder.IntersectClipRect(QRect(0, 0, W, H));
    PaintTo(recorder, W, H);
  }
  QPainter painter;
  if (!painter.begin(&printer)) throw EMolvexPlanException("Cannot start printing");
  try {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int PW = page.width(), PH = page.height();
    const QRect target = GdiRect(FPrintMargins.left(), FPrintMargins.top(),
                                 PW - FPrintMargins.right(), PH - FPrintMargins.bottom());
    if (W > 0 && H > 0 && !target.isEmpty()) {
      painter.save();
      painter.translate(target.topLeft());
      painter.scale(double(target.width()) / W, double(target.height()) / H);
      painter.setClipRect(QRect(0, 0, W, H));
      // Playing a picture scales it by the device's resolution over the one it was
      // recorded at; the stretch above already maps plan pixels to page pixels.
      painter.scale(double(picture.logicalDpiX()) / printer.logicalDpiX(),
                    double(picture.logicalDpiY()) / printer.logicalDpiY());
      painter.drawPicture(0, 0, picture);
      painter.restore();
    }
    Canvas frame(painter);
    frame.Pen = TPen{0, psSolid, 1, pmCopy};
    frame.Brush.style = bsClear;
    frame.Rectangle(target.left(), target.top(), target.left() + target.width(),
                    target.top() + target.height());
  } catch (...) {
    // The printer stays usable: the document is ended whatever happened.
    painter.end();
    throw;
  }
  if (!painter.end()) throw EMolvexPlanException("Cannot finish printing");
}

void TMolvexPlan::PaintToDesktop() {
  if (FDestroying || FUpdateLock > 0) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // What the screen shows now, with the layers drawn over it at screen size.
  const QRect geometry = screen->geometry();
  QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
  if (image.size() != geometry.size()) {
    image = QImage(geometry.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
  }
  {
    Canvas canvas(&image);
    canvas.Font = FFont;
    canvas.Pen = FPen;
    canvas.Brush = FBrush;
    canvas.Brush.color = FColor;
    canvas.Brush.style = bsSolid;
    canvas.Lock();
    for (int i = 0; i < FLayers->Count(); ++i) {
      TPlanLayer* layer = FLayers->Layers(i);
      if (layer != FCurrentLayer && layer->Visible())
        layer->Draw(canvas, geometry.width(), geometry.height());
    }
    if (FCurrentLayer && FCurrentLayer->Visible())
      FCurrentLayer->Draw(canvas, geometry.width(), geometry.height());
    canvas.Unlock();
  }
  auto* overlay = new DesktopOverlay(image);
  overlay->setGeometry(geometry);
  overlay->show();
  overlay->raise();
  overlay->activateWindow();
}

}  // namespace molvex
