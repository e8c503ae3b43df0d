// Banded drawing for copies and exports. The bands paint straight into the one result
// image, so joining them copies nothing; a canvas per band clips and culls to the band,
// and drawing code that keeps state between paints looks at Canvas::IsBand.

#include "plan_document/BandedRender.h"

#include <QThread>
#include <algorithm>
#include <functional>
#include <vector>

#include "plan_document/PlanDocument.h"
#include "plan_document/ParallelParts.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Below this a thread's start and the objects every band walks outweigh the rows saved.
constexpr qint64 kMinBandedPixels = 512 * 512;
constexpr int kMinBandRows = 64;

// Every band paints through its own image over all the result's rows (its own painter
// and engine), clipped to its rows. rows: the result's pixels, taken once on this thread
// (QImage::bits detaches, and so counts, on every call).
void PaintBand(TPlanDocument& plan, uchar* rows, qsizetype bytesPerLine, QSize size, int top,
               int bottom) {
  QImage(rows + bytesPerLine * top, size.width(), bottom - top, bytesPerLine, QImage::Format_RGB32)
      .fill(Qt::white);
  QImage whole(rows, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32);
  Canvas canvas(&whole, QRect(0, top, size.width(), bottom - top));
  plan.PaintTo(canvas, size.width(), size.height());
}

}  // namespace

int RenderBandCount(QSize size) {
  if (qint64(size.width()) * size.height() < kMinBandedPixels) return 1;
  return std::clamp(QThread::idealThreadCount(), 1, std::max(1, size.height() / kMinBandRows));
}

QImage RenderPlanImage(TPlanDocument& plan, int bands) {
  const int W = plan.PixelWidth(), H = plan.PixelHeight();
  if (W <= 0 || H <= 0)
    throw EMolvexPlanException(QByteArray("Cannot draw a plan of ") + QByteArray::number(W) +
                               " x " + QByteArray::number(H) + " pixels");
  QImage image(W, H, QImage::Format_RGB32);
  if (image.isNull()) throw EMolvexPlanException("Not enough memory for the plan picture");
  RenderPlanInto(plan, image, bands);
  return image;
}

void RenderPlanInto(TPlanDocument& plan, QImage& image, int bands) {
  const int W = plan.PixelWidth(), H = plan.PixelHeight();
  if (W <= 0 || H <= 0 || image.size() != QSize(W, H) || image.format() != QImage::Format_RGB32)
    throw EMolvexPlanException("The picture does not fit the plan");
  bands = std::clamp(bands, 1, H);
  // What lies behind a transparent view is its parent's painting, which only the GUI
  // thread may do.
  if (plan.Transparent() && plan.PaintBehind) bands = 1;
  if (bands == 1) {
    image.fill(Qt::white);
    Canvas canvas(&image);
    plan.PaintTo(canvas, W, H);
    return;
  }
  uchar* const rows = image.bits();
  const qsizetype bytesPerLine = image.bytesPerLine();
  RunInParts(bands, [&](int i) {
    PaintBand(plan, rows, bytesPerLine, QSize(W, H), int(qint64(H) * i / bands), int(qint64(H) * (i + 1) / bands));
  });
}

}  // namespace molvex
