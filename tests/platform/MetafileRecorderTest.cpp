/*
 * Checks that what a QPainter draws on a MetafilePaintDevice survives as EMF or WMF bytes. The
 * round-trip tests send one fixed scene down two paths, straight onto a QImage and through
 * recording, loading and playback, then compare the images once with a tolerance and once at
 * chosen pixels. Both paths share the scene size and drawing code, so a difference comes from
 * recording or playback. The remaining tests look at the device's metrics, the header fields and
 * record layout of the bytes, a blended image and a device left unpainted. Where something is
 * painted, the painter is closed before the bytes are taken.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QtEndian>
#include <iostream>

#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileRecorder.h"

namespace molvex {
namespace {

// Size of the device, the images and the playback rectangle alike, so the scene plays back 1:1 and
// a scene coordinate is also a pixel coordinate.
constexpr QSize kSceneSize(320, 240);

// The three ramps stay within 0..255 (at x = 15, y = 11 the colour is 240, 220, 135) and no two
// pixels are equal, so a flipped or shifted bitmap changes the picture.
QImage TestBitmap() {
  QImage image(16, 12, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 16, y * 20, 255 - x * 8));
  return image;
}

// Lines, boxes, ellipses, polygons, a curved path, text, a bitmap and a clip
// rectangle, without antialiasing.
void DrawScene(QPainter& p) {
  // Edges must fall on whole pixels here, because kScenePixels compares colours exactly and a
  // smoothed edge would give blends.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // Both images start transparent, so this fill has to be recorded too: without it the played
  // background would have alpha 0 against 255 in the reference.
  p.fillRect(QRect(QPoint(0, 0), kSceneSize), Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(10, 10, 300, 30);
  p.setPen(QPen(Qt::red, 3));
  p.drawLine(10, 30, 150, 90);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(40, 80, 200));
  p.drawRect(20, 40, 60, 30);
  p.setBrush(QColor(30, 160, 60));
  p.drawEllipse(100, 40, 70, 40);
  p.setBrush(QColor(240, 220, 0));
  const QPointF triangle[] = {{190, 90}, {250, 40}, {300, 100}};
  p.drawPolygon(triangle, 3);
  p.setPen(QPen(QColor(120, 0, 120), 2));
  const QPointF zigzag[] = {{20, 100}, {40, 120}, {60, 100}, {80, 120}, {100, 100}};
  p.drawPolyline(zigzag, 5);
  QPainterPath curve;
  curve.moveTo(120, 130);
  curve.cubicTo(150, 90, 190, 170, 220, 130);
  curve.lineTo(220, 160);
  curve.closeSubpath();
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(250, 150, 150));
  p.drawPath(curve);
  QFont font(QStringLiteral("DejaVu Sans"));
  // A size in pixels keeps the text the same height whatever the dpi of the device painted on.
  font.setPixelSize(18);
  p.setFont(font);
  p.setPen(QColor(0, 0, 128));
  p.drawText(QPointF(20, 210), QStringLiteral("Metafile 123"));
  p.drawImage(QRect(250, 130, 48, 36), TestBitmap());
  p.setClipRect(QRect(20, 140, 80, 40));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 30));
  p.drawEllipse(0, 120, 140, 90);
  // The hatched box below lies outside the clip rectangle, so it shows up in playback only if the
  // end of clipping is recorded as well.
  p.setClipping(false);
  p.setBrush(QBrush(Qt::black, Qt::CrossPattern));
  p.setPen(QPen(Qt::darkGray, 1));
  p.drawRect(240, 190, 60, 40);
}

QImage Reference() {
  QImage image(kSceneSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawScene(p);
  return image;
}

QImage Played(const QByteArray& bytes) {
  Metafile m;
  m.loadFromBytes(bytes);
  QImage image(kSceneSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  m.draw(p, QRect(QPoint(0, 0), kSceneSize), true);
  return image;
}

QByteArray Record(MetafilePaintDevice::Format format) {
  MetafilePaintDevice device(kSceneSize, format);
  {
    // The painter's destructor ends the painting, so this scope has to close before finish() is
    // called.
    QPainter p(&device);
    DrawScene(p);
  }
  return device.finish();
}

// Alpha counts like the colour channels, so an unpainted transparent pixel never passes for opaque
// white. A channel value of 200 matches 248 but not 249.
bool Close(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) <= 48 && std::abs(qGreen(a) - qGreen(b)) <= 48 &&
         std::abs(qBlue(a) - qBlue(b)) <= 48 && std::abs(qAlpha(a) - qAlpha(b)) <= 48;
}

// Pixels of a without a close pixel of b within one pixel, and the other way round.
double DifferingFraction(const QImage& a, const QImage& b) {
  // Counts in one direction only, hence the two calls below. If a thin black line is missing from
  // y, its pixels in x find no black nearby, yet the white pixels of y in its place still find
  // white next to the line in x.
  auto unmatched = [](const QImage& x, const QImage& y) {
    qint64 n = 0;
    for (int j = 0; j < x.height(); ++j)
      for (int i = 0; i < x.width(); ++i) {
        bool found = false;
        for (int dj = -1; dj <= 1 && !found; ++dj)
          for (int di = -1; di <= 1 && !found; ++di) {
            const int u = i + di, v = j + dj;
            // Neighbours beyond the edge of y are skipped, so a border pixel has fewer chances to
            // match.
            if (u >= 0 && v >= 0 && u < y.width() && v < y.height() && Close(x.pixel(i, j), y.pixel(u, v)))
              found = true;
          }
        if (!found) ++n;
      }
    return n;
  };
  const qint64 total = qint64(a.width()) * a.height();
  return double(std::max(unmatched(a, b), unmatched(b, a))) / double(total);
}

// The name also becomes the test's suffix and the prefix of its recorded properties. With 320x240
// = 76800 pixels, a bound of 0.003 lets 230 pixels differ.
struct RoundTripCase {
  MetafilePaintDevice::Format format;
  const char* name;
  // Fraction of pixels allowed to differ: about 0.1% do when played right; ellipses
  // played as boxes make it 0.8%.
  double bound;
};

class MetafileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(MetafileRoundTrip, PlaysBackNearlyWhatWasDrawn) {
  const RoundTripCase& c = GetParam();
  const QByteArray bytes = Record(c.format);
  const QImage reference = Reference();
  const QImage played = Played(bytes);
  // The share of identical pixels is only printed and recorded; the verdict rests on the tolerant
  // measure.
  const double exact = [&] {
    qint64 same = 0;
    for (int y = 0; y < reference.height(); ++y)
      for (int x = 0; x < reference.width(); ++x)
        if (reference.pixel(x, y) == played.pixel(x, y)) ++same;
    return double(same) / (double(reference.width()) * reference.height());
  }();
  const double differing = DifferingFraction(reference, played);
  std::cout << "  " << c.name << " round trip (" << bytes.size() << " bytes): "
            << exact * 100 << "% of pixels identical, " << differing * 100
            << "% differ beyond a 1-pixel / 48-level tolerance\n";
  ::testing::Test::RecordProperty(std::string(c.name) + "_identical_percent", std::to_string(exact * 100));
  ::testing::Test::RecordProperty(std::string(c.name) + "_differing_percent", std::to_string(differing * 100));
  EXPECT_LT(differing, c.bound);
}

// Pixels of the scene whose colour only a right shape, box edge or clip gives: the
// corners of the green ellipse's box, the blue box's last column, and the first and
// last row and column the clip rectangle (20,140)-(100,180) lets the red ellipse into.
struct ScenePixel {
  QPoint at;
  QRgb colour;
  const char* what;
};

// The same colours as the brushes and the black pen in DrawScene; change them together.
const QRgb kWhite = qRgb(255, 255, 255), kBlack = qRgb(0, 0, 0), kGreen = qRgb(30, 160, 60),
           kBlue = qRgb(40, 80, 200), kRed = qRgb(200, 30, 30);

// Points follow from DrawScene's numbers. The box at x = 20, width 60, has its right outline in
// column 80, so 79 is blue and 81 white. The clip probes lie on the axes of the red ellipse,
// centred at (70, 165), well inside it, so only the clip can make a neighbour white.
const ScenePixel kScenePixels[] = {
    {{135, 60}, kGreen, "ellipse centre"},
    {{103, 60}, kGreen, "ellipse near its left end"},
    {{135, 43}, kGreen, "ellipse near its top"},
    {{102, 42}, kWhite, "ellipse box, top left corner"},
    {{168, 42}, kWhite, "ellipse box, top right corner"},
    {{102, 78}, kWhite, "ellipse box, bottom left corner"},
    {{168, 78}, kWhite, "ellipse box, bottom right corner"},
    {{79, 55}, kBlue, "box, last column inside"},
    {{80, 55}, kBlack, "box, right outline"},
    {{81, 55}, kWhite, "box, right of the outline"},
    {{50, 70}, kBlack, "box, bottom outline"},
    {{50, 71}, kWhite, "box, below the outline"},
    {{20, 165}, kRed, "clip, first column"},
    {{19, 165}, kWhite, "clip, left of it"},
    {{99, 165}, kRed, "clip, last column"},
    {{100, 165}, kWhite, "clip, right of it"},
    {{70, 140}, kRed, "clip, first row"},
    {{70, 139}, kWhite, "clip, above it"},
    {{70, 179}, kRed, "clip, last row"},
    {{70, 180}, kWhite, "clip, below it"},
};

TEST_P(MetafileRoundTrip, ShapesBoxEdgesAndClipsAreExact) {
  const QImage reference = Reference();
  const QImage played = Played(Record(GetParam().format));
  for (const ScenePixel& p : kScenePixels) {
    // The reference shows what the scene means the pixel to be.
    ASSERT_EQ(reference.pixel(p.at), p.colour) << p.what;
    // No tolerance here, unlike the test above, and a mismatch does not stop the loop, so every
    // wrong pixel is reported.
    EXPECT_EQ(played.pixel(p.at), p.colour) << p.what << " at " << p.at.x() << "," << p.at.y();
  }
}

// The last argument names each instance, and gtest requires such names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, MetafileRoundTrip,
    ::testing::Values(RoundTripCase{MetafilePaintDevice::Format::Emf, "EMF", 0.003},
                      RoundTripCase{MetafilePaintDevice::Format::Wmf, "WMF", 0.003}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileRecorder, ReportsItsSizeAt96Dpi) {
  MetafilePaintDevice device(QSize(400, 300));
  EXPECT_EQ(device.width(), 400);
  EXPECT_EQ(device.height(), 300);
  EXPECT_EQ(device.logicalDpiX(), 96);
  EXPECT_EQ(device.logicalDpiY(), 96);
  EXPECT_EQ(device.physicalDpiX(), 96);
  EXPECT_EQ(device.widthMM(), 106);  // 400 px at 96 dpi = 105.8 mm
  EXPECT_EQ(device.depth(), 32);
}

TEST(MetafileRecorder, FilesHaveTheirFormatsHeadersAndSize) {
  for (auto format : {MetafilePaintDevice::Format::Emf, MetafilePaintDevice::Format::Wmf}) {
    MetafilePaintDevice device(QSize(123, 45), format);
    {
      QPainter p(&device);
      p.drawRect(1, 1, 100, 40);
    }
    const QByteArray bytes = device.finish();
    EXPECT_EQ(device.finish(), bytes) << "finish is repeatable";
    const uchar* d = reinterpret_cast<const uchar*>(bytes.constData());
    if (format == MetafilePaintDevice::Format::Emf) {
      EXPECT_EQ(qFromLittleEndian<quint32>(d), 1u);
      EXPECT_EQ(qFromLittleEndian<quint32>(d + 40), 0x464D4520u);
      EXPECT_EQ(qFromLittleEndian<quint32>(d + 48), quint32(bytes.size()));
      // Records tile the file, the header counts them all, and the last is EMR_EOF.
      quint32 offset = 0, count = 0, last = 0;
      // Each record holds its type and then its size in bytes. A size below 8 would stall or
      // misalign the walk, so it stops there, and the offset check after the loop then fails.
      while (offset + 8 <= quint32(bytes.size())) {
        const quint32 size = qFromLittleEndian<quint32>(d + offset + 4);
        if (size < 8) break;
        last = qFromLittleEndian<quint32>(d + offset);
        offset += size;
        ++count;
      }
      EXPECT_EQ(offset, quint32(bytes.size()));
      EXPECT_EQ(qFromLittleEndian<quint32>(d + 52), count);
      EXPECT_EQ(last, 14u) << "EMR_EOF";
    } else {
      EXPECT_EQ(qFromLittleEndian<quint32>(d), 0x9AC6CDD7u);
      quint16 sum = 0;
      // The checksum is the XOR of the ten 16-bit words before it, bytes 0 to 19.
      for (int i = 0; i < 10; ++i) sum ^= qFromLittleEndian<quint16>(d + i * 2);
      EXPECT_EQ(qFromLittleEndian<quint16>(d + 20), sum) << "placeable checksum";
      // The size field counts 16-bit words and leaves out the 22-byte placeable header: a file of
      // 222 bytes must hold 100.
      EXPECT_EQ(qFromLittleEndian<quint32>(d + 22 + 6) * 2, quint32(bytes.size() - 22));
    }
    const std::unique_ptr<Metafile> m = device.toMetafile();
    EXPECT_EQ(m->size(), QSize(123, 45));
    EXPECT_EQ(m->enhanced(), format == MetafilePaintDevice::Format::Emf);
    // Loading and saving again must give back the recorded bytes unchanged.
    EXPECT_EQ(m->saveToBytes(), bytes);
  }
}

// A translucent image goes into an EMF as AlphaBlend and plays back blended.
TEST(MetafileRecorder, TranslucentImageBlendsInEmf) {
  QImage half(10, 10, QImage::Format_ARGB32);
  half.fill(qRgba(255, 0, 0, 128));
  MetafilePaintDevice device(QSize(10, 10));
  {
    QPainter p(&device);
    p.fillRect(0, 0, 10, 10, Qt::blue);
    p.drawImage(0, 0, half);
  }
  // Played draws into the whole 320x240 scene rectangle, not at 10x10, but the picture is one even
  // colour, so it does not matter which part of it lands on (5, 5).
  const QImage played = Played(device.finish()).copy(0, 0, 10, 10);
  const QRgb c = played.pixel(5, 5);
  // Red at alpha 128 over blue gives 255 * 128 / 255 = 128 red and leaves 127 blue; the margin of
  // 8 allows for rounding.
  EXPECT_NEAR(qRed(c), 128, 8);
  EXPECT_NEAR(qBlue(c), 127, 8);
}

// A device nobody painted on still gives a loadable, fully transparent picture.
TEST(MetafileRecorder, NothingDrawnGivesAnEmptyButValidPicture) {
  for (auto format : {MetafilePaintDevice::Format::Emf, MetafilePaintDevice::Format::Wmf}) {
    // No painter is ever opened on this device, so toMetafile() has to produce a complete file by
    // itself.
    MetafilePaintDevice device(QSize(50, 20), format);
    const std::unique_ptr<Metafile> m = device.toMetafile();
    EXPECT_FALSE(m->isEmpty());
    const QImage image = m->toImage();
    ASSERT_EQ(image.size(), QSize(50, 20));
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 50; ++x) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
  }
}

}  // namespace
}  // namespace molvex
