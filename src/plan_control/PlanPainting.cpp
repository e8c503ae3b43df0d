// Drawing the plan into the window, onto a printer and over the desktop.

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
#include <algorithm>

#include "plan_document/BandedRender.h"
#include "plan_control/MolvexPlanPrivate.h"
#include "plan_document/ParallelParts.h"
#include "platform/images/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/raster/GifImage.h"
#include "platform/raster/JpegImage.h"
#include "platform/raster/PngWriter.h"
#include "platform/system/WholeFileWrite.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace molvex {

namespace {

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

namespace {

// Window paints smaller than this, or of fewer objects, are quicker on one thread than
// the image and the helpers banding costs.
constexpr qint64 kMinBandedWindowPixels = 512 * 512;
constexpr int kMinBandedWindowObjects = 2000;

}  // namespace

int TMolvexPlan::WindowPaintBands(const QRect& area) const {
  if (FImpl->FPaintBands == 1 || IsDestroying() || UpdateLock() > 0) return 1;
  // What lies behind a transparent control is its parent's painting, which cannot be
  // drawn into an image of our own; a scaled window would blur the image.
  if ((Transparent() && parentWidget()) || devicePixelRatioF() != 1.0) return 1;
  if (FImpl->FPaintBands > 1) return std::min(FImpl->FPaintBands, std::max(1, area.height()));
  if (qint64(area.width()) * area.height() < kMinBandedWindowPixels) return 1;
  // A small part of a big control (zoomed in) is drawn through the layers' spatial
  // indexes, which bands cannot ask.
  if (TPlanLayer::IsPartialPaint(area, width(), height())) return 1;
  if (ObjectCount() < kMinBandedWindowObjects) return 1;
  return RenderBandCount(area.size());
}

// Under the layers is drawn first, on this thread (a host's OnPaintUnderLayers is GUI
// code); then the layers, band by band, into the same image; then the image is copied to
// the window. Objects draw in device coordinates, so the image stands for the area only.
void TMolvexPlan::PaintWindowInBands(QPainter& painter, const QRect& area, int bands) {
  QImage image(area.size(), QImage::Format_RGB32);
  if (image.isNull()) {
    Canvas canvas(painter, area);
    PaintTo(canvas, width(), height());
    return;
  }
  // Text is laid out for the window's resolution, as it would be on the window.
  image.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
  image.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
  {
    Canvas canvas(&image, area.topLeft(), area);
    PaintUnderLayers(canvas);
  }
  const int W = width(), H = height();
  // An image takes one painter at a time: every band paints through an image of its own
  // over the same pixels, taken once here (bits() detaches, and so counts, on every call).
  uchar* const rows = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  RunInParts(bands, [&](int i) {
    const int top = area.top() + int(qint64(area.height()) * i / bands);
    const int bottom = area.top() + int(qint64(area.height()) * (i + 1) / bands);
    QImage band(rows, area.width(), area.height(), bytesPerLine, QImage::Format_RGB32);
    band.setDotsPerMeterX(image.dotsPerMeterX());
    band.setDotsPerMeterY(image.dotsPerMeterY());
    Canvas canvas(&band, area.topLeft(), QRect(area.left(), top, area.width(), bottom - top));
    PaintLayers(canvas, W, H);
  });
  painter.drawImage(area.topLeft(), image);
}

TMolvexPlan::TPrivate::TLowerKey TMolvexPlan::TPrivate::LowerKeyNow(const TMolvexPlan& plan, const QRect& area) {
  const TPlanDocument& d = *plan.FDocument;
  return TLowerKey{d.LowerChanges(), d.ChangeLog().Structure, d.TopLayer(), plan.size(), d.PixelSize(), area};
}

namespace {

std::atomic<int> gPaintsOverKeptLayers{0};
std::atomic<int> gKeptLayersTaken{0};

// Draws one set of layers onto image, which stands for the widget pixels at origin, in
// `bands` bands of the rows of `area` side by side.
void PaintLayerSetInBands(TPlanDocument& plan, QImage& image, QPoint origin, const QRect& area, int bands,
                          TPlanDocument::TLayerSet set, int W, int H) {
  uchar* const rows = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  bands = std::clamp(bands, 1, std::max(1, area.height()));
  RunInParts(bands, [&](int i) {
    const int top = area.top() + int(qint64(area.height()) * i / bands);
    const int bottom = area.top() + int(qint64(area.height()) * (i + 1) / bands);
    QImage band(rows, image.width(), image.height(), bytesPerLine, QImage::Format_RGB32);
    band.setDotsPerMeterX(image.dotsPerMeterX());
    band.setDotsPerMeterY(image.dotsPerMeterY());
    Canvas canvas(&band, origin, QRect(area.left(), top, area.width(), bottom - top));
    plan.PaintLayers(canvas, W, H, set);
  });
}

}  // namespace

bool TMolvexPlan::TPrivate::PaintOverLowerLayers(TMolvexPlan& plan, QPainter& painter, const QRect& area,
                                                 int bands) {
  TPrivate& d = *plan.FImpl;
  TPlanDocument& doc = *plan.FDocument;
  TPlanLayer* top = doc.TopLayer();
  bool lowerShown = false;
  for (int i = 0; i < doc.Layers().Count() && !lowerShown; ++i)
    lowerShown = doc.Layers().Layers(i) != top && doc.Layers().Layers(i)->Visible();
  // With one layer shown there is nothing to keep.
  if (!top || !top->Visible() || !lowerShown) {
    d.FLowerPicture = QImage();
    return false;
  }
  // The part of the widget the window shows (all of it when the widget is drawn off
  // screen, as grab does).
  QRect view = plan.visibleRegion().boundingRect() & plan.rect();
  if (view.isEmpty()) view = plan.rect();
  if (!view.contains(area)) return false;
  TLowerKey key = LowerKeyNow(plan, d.FLowerKey.Area);
  if (d.FLowerPicture.isNull() || key != d.FLowerKey || !d.FLowerKey.Area.contains(area)) {
    // Taking the picture costs a paint of the whole view: worth it for a paint of most
    // of it, not for a strip scrolled into view.
    if (qint64(area.width()) * area.height() * 2 < qint64(view.width()) * view.height()) return false;
    QImage picture(view.size(), QImage::Format_RGB32);
    if (picture.isNull()) return false;
    picture.setDotsPerMeterX(qRound(plan.logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(plan.logicalDpiY() / 0.0254));
    {
      Canvas canvas(&picture, view.topLeft(), view);
      plan.PaintUnderLayers(canvas);
    }
    PaintLayerSetInBands(doc, picture, view.topLeft(), view, RenderBandCount(view.size()),
                         TPlanDocument::TLayerSet::BelowTop, plan.width(), plan.height());
    d.FLowerPicture = picture;
    gKeptLayersTaken.fetch_add(1, std::memory_order_relaxed);
    d.FLowerKey = LowerKeyNow(plan, view);
    // A change counted while painting (a picture asked for) is seen at the next paint.
    d.FLowerKey.Changes = key.Changes;
  }
  // The current layer is drawn onto a frame of the whole view, clipped to the area, as
  // onto the window: a smaller image would end dashes and fills at its own edges.
  QImage& frame = d.FLowerFrame;
  if (frame.size() != d.FLowerPicture.size()) {
    frame = QImage(d.FLowerPicture.size(), QImage::Format_RGB32);
    if (frame.isNull()) return false;
    frame.setDotsPerMeterX(d.FLowerPicture.dotsPerMeterX());
    frame.setDotsPerMeterY(d.FLowerPicture.dotsPerMeterY());
  }
  const QPoint origin = d.FLowerKey.Area.topLeft();
  const QRect inFrame = area.translated(-origin);
  const qsizetype rowBytes = qsizetype(inFrame.width()) * 4;
  for (int y = inFrame.top(); y <= inFrame.bottom(); ++y)
    std::memcpy(frame.scanLine(y) + qsizetype(inFrame.left()) * 4,
                d.FLowerPicture.constScanLine(y) + qsizetype(inFrame.left()) * 4, size_t(rowBytes));
  PaintLayerSetInBands(doc, frame, origin, area, bands, TPlanDocument::TLayerSet::Top, plan.width(),
                       plan.height());
  painter.drawImage(area.topLeft(), frame, inFrame);
  gPaintsOverKeptLayers.fetch_add(1, std::memory_order_relaxed);
  return true;
}

int PaintsOverKeptLayers() { return gPaintsOverKeptLayers.load(std::memory_order_relaxed); }
int KeptLayersTaken() { return gKeptLayersTaken.load(std::memory_order_relaxed); }

void TMolvexPlan::Paint() {
  const TPlanContext::TScreenPaint screen(FDocument);
  QPainter painter(this);
  const QRect area = FImpl->FPaintArea.isNull() ? rect() : FImpl->FPaintArea;
  if (Scaled()) {
    // Another view's document: drawn at its own size, then shown at this one's.
    const QImage image = FDocument->PixelSize().isEmpty() || UpdateLock() > 0 ? QImage() : RenderImage();
    if (!image.isNull()) {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(rect(), image);
    }
    painter.end();
    DoAfterPaint();
    return;
  }
  if (OnPaintUnderLayers)
    FDocument->PaintUnder = [this](Canvas& canvas) {
      if (OnPaintUnderLayers) OnPaintUnderLayers(this, canvas.Painter(), canvas.ClipRect());
    };
  try {
    if (TPrivate::ViewLaidOut(*this)) {
      TPrivate::PaintLaidOut(*this, painter, area);
    } else if (const int bands = WindowPaintBands(area); bands > 1) {
      if (!TPrivate::PaintOverLowerLayers(*this, painter, area, bands)) PaintWindowInBands(painter, area, bands);
    } else {
      Canvas canvas(painter, area);
      PaintTo(canvas, width(), height());
    }
  } catch (...) {
    FDocument->PaintUnder = nullptr;
    throw;
  }
  FDocument->PaintUnder = nullptr;
  painter.end();
  DoAfterPaint();
}

void TMolvexPlan::paintEvent(QPaintEvent* event) {
  FImpl->FPaintArea = event->rect();
  try {
    Paint();
  } catch (...) {
    FImpl->FPaintArea = QRect();
    throw;
  }
  FImpl->FPaintArea = QRect();
}

void TMolvexPlan::ChooseOutput(QPrinter& printer, const QString& pdfFallback) {
  if (QPrinterInfo::availablePrinters().isEmpty() || QPrinterInfo::defaultPrinter().isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFallback);
  } else {
    printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
  }
}

namespace {

// The largest area of the plan's proportions inside `margins`, centred there.
QRect FittedPrintArea(const QRect& margins, int W, int H) {
  if (W <= 0 || H <= 0 || margins.isEmpty()) return margins;
  const double scale = std::min(double(margins.width()) / W, double(margins.height()) / H);
  const QSize fitted(std::max(1, int(W * scale)), std::max(1, int(H * scale)));
  return QRect(margins.left() + (margins.width() - fitted.width()) / 2,
               margins.top() + (margins.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

}  // namespace

void TMolvexPlan::Print(QPrinter& printer) {
  struct PrintingFlag {
    explicit PrintingFlag(TPlanDocument& plan) : plan_(plan) { plan_.SetPrinting(true); }
    ~PrintingFlag() { plan_.SetPrinting(false); }
    TPlanDocument& plan_;
  } printing(*FDocument);

  // A zoomed view lays its document out at another size than its own.
  const QSize plan = TPrivate::ViewLaidOut(*this) ? FDocument->PixelSize() : size();
  const int W = plan.width(), H = plan.height();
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
    const QRect margins = GdiRect(FImpl->FPrintMargins.left(), FImpl->FPrintMargins.top(),
                                  PW - FImpl->FPrintMargins.right(), PH - FImpl->FPrintMargins.bottom());
    const QRect target = FImpl->FPrintStretched ? margins : FittedPrintArea(margins, W, H);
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
  if (IsDestroying() || UpdateLock() > 0) return;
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
    canvas.Font = Font();
    canvas.Pen = Pen();
    canvas.Brush = Brush();
    canvas.Brush.color = Color();
    canvas.Brush.style = bsSolid;
    canvas.Lock();
    TPlanLayer* current = FDocument->TopLayer();
    for (int i = 0; i < Layers().Count(); ++i) {
      TPlanLayer* layer = Layers().Layers(i);
      if (layer != current && layer->Visible()) layer->Draw(canvas, geometry.width(), geometry.height());
    }
    if (current && current->Visible()) current->Draw(canvas, geometry.width(), geometry.height());
    canvas.Unlock();
  }
  auto* overlay = new DesktopOverlay(image);
  overlay->setGeometry(geometry);
  overlay->show();
  overlay->raise();
  overlay->activateWindow();
}

}  // namespace molvex
