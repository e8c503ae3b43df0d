// The named SVG draws what the plan draws: rendered back, it matches the plan drawn
// through one generator as the export used to, and the exported file loads elsewhere.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "plan_document/PlanDocument.h"
#include "plan_document/exporters/NamedSvg.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

QImage Rendered(const QByteArray& svg, QSize size) {
  QSvgRenderer renderer(svg);
  EXPECT_TRUE(renderer.isValid());
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

// The plan drawn through one generator, as the export wrote it before it named objects.
QByteArray OneGeneratorSvg(TPlanDocument& plan) {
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
    canvas.IntersectClipRect(QRect(0, 0, W, H));
    plan.PaintTo(canvas, W, H);
  }
  return buffer.data();
}

// The share of pixels whose channels differ by more than the tolerance.
double DifferingShare(const QImage& a, const QImage& b, int tolerance) {
  EXPECT_EQ(a.size(), b.size());
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qRed(pa[x]) - qRed(pb[x])) > tolerance || std::abs(qGreen(pa[x]) - qGreen(pb[x])) > tolerance ||
          std::abs(qBlue(pa[x]) - qBlue(pb[x])) > tolerance || std::abs(qAlpha(pa[x]) - qAlpha(pb[x])) > tolerance)
        ++differing;
  }
  return double(differing) / (qint64(a.width()) * a.height());
}

class NamedSvgDrawingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NamedSvgDrawingTest, DrawsAsTheOneGeneratorDrawingDid) {
  TPlanDocument plan;
  plan.LoadFromFile(QStringLiteral(MOLVEX_SAMPLES_DIR "/") + QLatin1String(GetParam()));
  plan.SetPixelSize(QSize(plan.ScaleX(), plan.ScaleY()));
  const QSize size = plan.PixelSize();
  const QImage before = Rendered(OneGeneratorSvg(plan), size);
  const QImage named = Rendered(NamedSvg(plan), size);
  EXPECT_LT(DifferingShare(before, named, 24), 0.002);
  // Against the plan's own raster drawing, antialiasing aside.
  const QImage raster = plan.RenderImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_LT(DifferingShare(raster, named, 96), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Samples, NamedSvgDrawingTest, ::testing::Values("kinds.pln", "office.pln", "alarms.pln"));

TEST(NamedSvgFileTest, TheExportedFileLoadsInAnotherRenderer) {
  const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
  if (rsvg.isEmpty()) GTEST_SKIP() << "rsvg-convert is not installed";
  TPlanDocument plan;
  plan.LoadFromFile(QStringLiteral(MOLVEX_SAMPLES_DIR "/kinds.pln"));
  plan.SetPixelSize(QSize(plan.ScaleX(), plan.ScaleY()));
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("kinds.svg")), png = dir.filePath(QStringLiteral("kinds.png"));
  plan.SaveToSvg(svg);
  QProcess process;
  process.start(rsvg, {QStringLiteral("-o"), png, svg});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  const QImage image(png);
  EXPECT_EQ(image.size(), plan.PixelSize());
  // Drawn, not blank: the sample's black page shows.
  const QImage named = Rendered(NamedSvg(plan), plan.PixelSize());
  EXPECT_LT(DifferingShare(image.convertToFormat(QImage::Format_ARGB32), named, 96), 0.05);
}

}  // namespace
}  // namespace molvex::test
