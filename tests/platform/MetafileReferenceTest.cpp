// Corpus metafiles played by us and by independent renderers (libemf2svg for EMF,
// libwmf for WMF, their SVG rasterised by librsvg) must put ink in the same places.
// Colours, line widths, fonts and bitmap smoothing differ between renderers, so what
// is compared is where the drawing is: a mask of pixels that differ from the page
// background, tile by tile.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <iostream>
#include <map>
#include <vector>

#include "platform/metafile/Metafile.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

using test::CorpusPath;
using test::ReadFileBytes;

QString Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

bool Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// Where the other renderer's picture lies in our record device space, and the
// pixel size both are compared at.
struct Placement {
  QSize canvas;  // comparison size
  QRect target;  // where our playback goes on it
};

// libemf2svg spans the header bounds (device pixels) where we span the frame; libwmf
// spans what the records draw, which for the WMF files compared is their placeable
// box, as for us.
Placement PlacementOf(const QByteArray& bytes, const Metafile& m, int longSide) {
  const QSize ours = m.size().scaled(longSide, longSide, Qt::KeepAspectRatio);
  if (!m.enhanced()) return {ours, QRect(QPoint(0, 0), ours)};
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const auto i32 = [&](int off) { return double(qFromLittleEndian<qint32>(p + off)); };
  const double pxPerMmX = i32(72) / i32(80), pxPerMmY = i32(76) / i32(84);
  const QRectF frame(QPointF(i32(24) * pxPerMmX / 100, i32(28) * pxPerMmY / 100),
                     QPointF(i32(32) * pxPerMmX / 100, i32(36) * pxPerMmY / 100));
  const QRectF bounds(QPointF(i32(8), i32(12)), QPointF(i32(16), i32(20)));
  const double s = ours.width() / frame.width();
  const QSize canvas(int(std::lround(bounds.width() * s)), int(std::lround(bounds.height() * s)));
  const QRect target(int(std::lround((frame.left() - bounds.left()) * s)),
                     int(std::lround((frame.top() - bounds.top()) * s)), ours.width(), ours.height());
  return {canvas, target};
}

// The other renderer's picture at the canvas size, flattened on white; null on failure.
QImage ReferenceRendering(const QString& path, bool enhanced, QSize canvas, const QString& workDir) {
  const QString svg = workDir + QStringLiteral("/reference.svg");
  const QString png = workDir + QStringLiteral("/reference.png");
  QFile::remove(svg);
  QFile::remove(png);
  const bool converted = enhanced ? Run(Tool("emf2svg-conv"), {"-i", path, "-o", svg})
                                  : Run(Tool("wmf2svg"), {"-o", svg, path});
  if (!converted) return {};
  if (!Run(Tool("rsvg-convert"), {"-w", QString::number(canvas.width()), "-h", QString::number(canvas.height()),
                                  "-b", "white", "-o", png, svg}))
    return {};
  QImage image(png);
  if (image.size() != canvas) return {};
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage OurRendering(const Metafile& m, const Placement& at) {
  QImage image(at.canvas, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  m.draw(p, at.target, true);
  return image;
}

int ColourDistance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The page colour: the commonest colour of a band just inside the edges of the
// region (white around a drawing, or the colour of a filled page; a frame line
// drawn along the very edge is skipped).
QRgb Background(const QImage& image, const QRect& region) {
  const int inset = 2, band = std::max(3, std::max(region.width(), region.height()) / 40);
  const QRect outer = region.adjusted(inset, inset, -inset, -inset);
  const QRect inner = outer.adjusted(band, band, -band, -band);
  std::map<QRgb, int> counts;
  for (int y = outer.top(); y <= outer.bottom(); ++y)
    for (int x = outer.left(); x <= outer.right(); ++x)
      if (!inner.contains(x, y)) ++counts[image.pixel(x, y) & 0xF8F8F8];
  QRgb best = 0xF8F8F8;
  int most = -1;
  for (const auto& [colour, n] : counts)
    if (n > most) {
      most = n;
      best = colour;
    }
  return best;
}

constexpr int kInkDistance = 32;  // a pixel this far from the page colour is ink

QImage InkMask(const QImage& image, const QRect& region) {
  const QRgb page = Background(image, region);
  QImage mask(region.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < region.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(region.top() + y)) + region.left();
    uchar* line = mask.scanLine(y);
    for (int x = 0; x < region.width(); ++x) line[x] = ColourDistance(in[x] & 0xF8F8F8, page) > kInkDistance ? 1 : 0;
  }
  return mask;
}

// Pixels of `a` with no pixel of `b` within `reach` (a square neighbourhood).
QImage Unmatched(const QImage& a, const QImage& b, int reach) {
  // b grown by `reach`: along rows, then along columns.
  QImage grown(b.size(), QImage::Format_Grayscale8);
  grown.fill(0);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.constScanLine(y)[x])
        for (int dx = std::max(0, x - reach); dx <= std::min(b.width() - 1, x + reach); ++dx) grown.scanLine(y)[dx] = 1;
  QImage both = grown;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (grown.constScanLine(y)[x])
        for (int dy = std::max(0, y - reach); dy <= std::min(b.height() - 1, y + reach); ++dy) both.scanLine(dy)[x] = 1;
  QImage out(a.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) out.scanLine(y)[x] = a.constScanLine(y)[x] && !both.constScanLine(y)[x];
  return out;
}

// Share of inked tiles (either picture has ink there) in which more than a fifth of
// the tile is ink of one picture with no ink of the other within `reach` pixels.
// Antialiasing, line widths and small offsets stay within the reach; a missing,
// moved or wrongly shaped figure does not.
struct Agreement {
  double badTiles = 1;
  int inkedTiles = 0;
};

Agreement Compare(const QImage& ours, const QImage& theirs, const QRect& region) {
  constexpr int kTile = 12, kReach = 2;
  const QImage a = InkMask(ours, region), b = InkMask(theirs, region);
  const QImage ua = Unmatched(a, b, kReach), ub = Unmatched(b, a, kReach);
  const int cols = (region.width() + kTile - 1) / kTile, rows = (region.height() + kTile - 1) / kTile;
  std::vector<int> ink(size_t(cols * rows)), lost(size_t(cols * rows));
  for (int y = 0; y < region.height(); ++y)
    for (int x = 0; x < region.width(); ++x) {
      const size_t t = size_t((y / kTile) * cols + x / kTile);
      ink[t] += a.constScanLine(y)[x] + b.constScanLine(y)[x];
      lost[t] += ua.constScanLine(y)[x] + ub.constScanLine(y)[x];
    }
  Agreement r;
  int bad = 0;
  for (size_t t = 0; t < ink.size(); ++t) {
    if (ink[t] == 0) continue;
    ++r.inkedTiles;
    if (lost[t] > kTile * kTile / 5) ++bad;
  }
  r.badTiles = r.inkedTiles ? double(bad) / r.inkedTiles : 0;
  return r;
}

struct ReferenceCase {
  const char* file;
  int longSide;        // pixels of the picture's longer side when compared
  QRectF area;         // what of the picture is compared, in fractions of it
  double bound;        // largest share of disagreeing tiles accepted
  const char* why;
};

const QRectF kWhole(0, 0, 1, 1);

// Files, or areas of them, both renderers draw alike. Left out: text-heavy files
// (fonts and text placement differ), files libwmf or librsvg cannot read
// (uemf-test_libuemf_ref.wmf, wmf2svg-fulltest.wmf, poi-61338.wmf, poi-60677.wmf),
// libwmf-sample.wmf (libwmf fills it black), pillow-drawing.wmf (libwmf frames the
// drawn extent, which reaches past the placeable box), EMF+-only or empty files.
// Each bound sits between the share measured when playing right and the share
// measured with a fault put in the player on purpose (ellipses drawn as boxes, pie
// radials swapped, window or viewport origin ignored), for the files a fault shows
// in; the comment gives both.
const ReferenceCase kReferenceCases[] = {
    // Without the bitmap corner, which libemf2svg smooths and shrinks. Right: 0-0.4%;
    // an origin ignored: 84-96%.
    {"emf/uemf-test_mm_text_ref.emf", 800, {0, 0, 0.78, 1}, 0.05, "page fill and letter shapes, window and viewport origins"},
    {"emf/uemf-test_mm_twips_ref.emf", 800, {0, 0, 0.78, 1}, 0.05, "the same in MM_TWIPS: y up, origins"},
    {"emf/uemf-test_mm_anisotropic_ref.emf", 800, {0, 0, 0.78, 1}, 0.05, "the same in MM_ANISOTROPIC: extents and origins"},
    // Right: 2.3% (thin outlines on black); ellipses as boxes: 4.5%.
    {"emf/poi-nested_wmf.emf", 800, kWhole, 0.033, "grid of lines and 51 small ellipses, window and viewport origins"},
    // Right: 0%.
    {"emf/pillow-drawing.emf", 800, kWhole, 0.01, "one filled circle, bounds wider than the frame"},
    // The rows of filled shapes and arcs. Right: 0.14%; pie radials swapped: 1.4%.
    {"emf/uemf-test_libuemf_ref.emf", 1600, {0, 0.132, 0.6, 0.228}, 0.007, "ellipse, pie, chord, arcs"},
    // Panels 1 and 2. Right: 0%; ellipses as boxes: 1.9%; pie radials swapped: 7.9%.
    {"emf/wmf2svg-fulltest.emf", 1000, {0, 0.07, 0.5, 0.21}, 0.01, "ellipse, pie and chord panels"},
    // Right: 0%; window origin ignored: 97%.
    {"wmf/libwmf-arrow01.wmf", 800, kWhole, 0.01, "polygons, window origin far from 0"},
    // Right: 3.3%; window origin ignored: 86%.
    {"wmf/poi-santa.wmf", 800, kWhole, 0.05, "90 polygons, negative window origin"},
    // Right: 0%.
    {"wmf/libgdiplus-test.wmf", 800, kWhole, 0.01, "polygons and polypolygons with two mapping modes"},
    // Right: 3.8% (libwmf fills the door and a window black); ellipses as boxes: 6.3%; window
    // origin ignored: 5.7%.
    {"wmf/libwmf-2doorvan.wmf", 800, kWhole, 0.05, "ellipses (wheels), rectangles, polygons"},
};

TEST(MetafileReference, CorpusFilesDrawWhereIndependentRenderersDraw) {
  MOLVEX_REQUIRE_CORPUS();
  for (const char* tool : {"emf2svg-conv", "wmf2svg", "rsvg-convert"})
    if (Tool(tool).isEmpty())
      GTEST_SKIP() << tool << " not installed (scripts/setup.sh installs emf2svg, libwmf-bin, librsvg2-bin)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const ReferenceCase& c : kReferenceCases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.why);
    const QString path = CorpusPath(QString::fromLatin1(c.file));
    const QByteArray bytes = ReadFileBytes(path);
    Metafile m;
    ASSERT_NO_THROW(m.loadFromBytes(bytes));
    const Placement at = PlacementOf(bytes, m, c.longSide);
    const QImage theirs = ReferenceRendering(path, m.enhanced(), at.canvas, dir.path());
    ASSERT_FALSE(theirs.isNull()) << "the reference renderer failed";
    const QImage ours = OurRendering(m, at);
    const QRectF t(at.target);
    const QRectF area(t.left() + c.area.left() * t.width(), t.top() + c.area.top() * t.height(),
                      c.area.width() * t.width(), c.area.height() * t.height());
    const QRect compared = area.toRect() & QRect(QPoint(0, 0), at.canvas);
    const Agreement a = Compare(ours, theirs, compared);
    std::cout << "  " << c.file << ": " << a.badTiles * 100 << "% of " << a.inkedTiles << " inked tiles disagree\n";
    EXPECT_GT(a.inkedTiles, 20);
    EXPECT_LE(a.badTiles, c.bound);
  }
}

}  // namespace
}  // namespace molvex
