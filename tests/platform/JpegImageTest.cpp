/*
 * Encodes synthetic pictures with JpegImage::fromImage and checks them by their pixels after a
 * reload and by their bytes, using small marker walkers that find the frame header and the
 * quantisation tables. Since JPEG loses detail, compareRgb measures a mean and a worst channel
 * difference against packed RGB instead of asking for equality. Other tests feed cut, patched and
 * randomly damaged files to loadFromBytes. The corpus tests load real files and take ImageMagick's
 * output as the reference where it is installed.
 */
#include "platform/raster/JpegImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>

#include "PictureFixtures.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

using test::CorpusPath;
using test::HaveImageMagick;
using test::RunConvert;
using test::ReadFileBytes;

// Red rises along x, green along y, and blue falls, with noise of -4 to 3 shared by the three
// channels. The fixed seed makes equal sizes give equal pictures. Without the clamp, noise of -4
// at x = 0 would make red negative and wrap in qRgb.
QImage photoLike(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  QRandomGenerator rng(7);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int n = int(rng.bounded(8u)) - 4;
      image.setPixel(x, y, qRgb(std::clamp(x * 255 / w + n, 0, 255), std::clamp(y * 255 / h + n, 0, 255),
                                std::clamp(200 - x * 100 / w + n, 0, 255)));
    }
  return image;
}

struct Difference {
  double mean = 0;
  int worst = 0;
};

// The image pads its rows to 4 bytes but rgb is packed: at width 97 a row is 291 bytes, kept as
// 292 in the image. So one side is read by scan line and the other by y * width * 3. rgb must hold
// width * height * 3 bytes, and the picture must not be empty, as the mean divides by that count.
Difference compareRgb(const QImage& image, const QByteArray& rgb) {
  Difference d;
  const QImage rgb888 = image.convertToFormat(QImage::Format_RGB888);
  qint64 total = 0;
  for (int y = 0; y < rgb888.height(); ++y) {
    const uchar* a = rgb888.constScanLine(y);
    const auto* b = reinterpret_cast<const uchar*>(rgb.constData()) + qsizetype(y) * rgb888.width() * 3;
    for (int i = 0; i < rgb888.width() * 3; ++i) {
      const int diff = std::abs(int(a[i]) - int(b[i]));
      total += diff;
      d.worst = std::max(d.worst, diff);
    }
  }
  d.mean = double(total) / (qint64(rgb888.width()) * rgb888.height() * 3);
  return d;
}

QByteArray packedRgb(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  QByteArray out;
  for (int y = 0; y < rgb.height(); ++y) out.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
  return out;
}

// Offset of the first start-of-frame marker (FFC0..FFCF other than DHT, JPG, DAC), or -1.
qsizetype findStartOfFrame(const QByteArray& jpeg, uchar* marker) {
  // Starts after the two-byte start marker. A segment is FF, the marker, then a length that counts
  // its own two bytes but not the marker, so a length of 16 moves on by 18. The output argument is
  // written only when a frame header is found.
  qsizetype i = 2;
  while (i + 4 <= jpeg.size()) {
    if (uchar(jpeg[i]) != 0xFF) return -1;
    const uchar m = uchar(jpeg[i + 1]);
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      *marker = m;
      return i;
    }
    i += 2 + ((uchar(jpeg[i + 2]) << 8) | uchar(jpeg[i + 3]));
  }
  return -1;
}

// --- Encoder ------------------------------------------------------------------------

TEST(JpegImageEncoder, WritesBaselineColourAtQuality90AndDecodesClose) {
  // 97 x 61 is no multiple of 8 or 16, so the blocks at the right and bottom edges are only partly
  // filled.
  const QImage source = photoLike(97, 61);
  const JpegImage jpeg = JpegImage::fromImage(source);
  const QByteArray bytes = jpeg.saveToBytes();
  ASSERT_TRUE(bytes.startsWith("\xFF\xD8"));
  uchar marker = 0;
  ASSERT_GE(findStartOfFrame(bytes, &marker), 0);
  EXPECT_EQ(marker, 0xC0) << "baseline (SOF0)";
  // In coded data an FF byte value is followed by 00, so this pair cannot turn up by chance inside
  // the scan.
  EXPECT_EQ(bytes.indexOf("\xFF\xC2"), -1) << "no progressive frame";
  EXPECT_EQ(jpeg.size(), source.size());
  EXPECT_FALSE(jpeg.isGrayscale());
  EXPECT_FALSE(jpeg.isProgressive());

  JpegImage back;
  back.loadFromBytes(bytes);
  // compareRgb does not check sizes, so a mismatch must stop the test here.
  ASSERT_EQ(back.image().size(), source.size());
  const Difference d = compareRgb(back.image(), packedRgb(source));
  EXPECT_LT(d.mean, 3.0);
  EXPECT_LT(d.worst, 40);
  // What is drawn is what was saved.
  EXPECT_EQ(jpeg.image(), back.image());
}

// The IJG base tables in natural (row by row) order, as libjpeg's jcparam.c scales them.
constexpr int kLuminanceBase[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr int kChrominanceBase[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};
// Natural index of the i-th coefficient in zigzag order: DQT stores tables that way.
constexpr int kZigzagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// libjpeg's jpeg_set_quality with force_baseline: the table in zigzag order.
QList<int> ScaledTable(const int (&base)[64], int quality) {
  // Quality 90 gives scale 20, so a base of 16 becomes (320 + 50) / 100 = 3. Quality 100 gives
  // scale 0, where the clamp lifts each entry to 1; quality 1 gives 5000, where 16 would be 800
  // and is held at 255. The quality must not be 0, because of the division.
  const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
  QList<int> zigzag;
  for (int i = 0; i < 64; ++i)
    zigzag.append(std::clamp((base[kZigzagToNatural[i]] * scale + 50) / 100, 1, 255));
  return zigzag;
}

// The quantisation tables of a JPEG by table id, each in stored (zigzag) order.
// Every DQT segment before the first scan is read; a 16-bit table is reported as such.
struct QuantTables {
  std::map<int, QList<int>> tables;
  bool sixteenBit = false;
  // Cleared when a table would run past the end of its segment; the tables read so far are kept.
  bool wellFormed = true;
};

QuantTables ReadQuantTables(const QByteArray& jpeg) {
  QuantTables out;
  // Yields -1 past the end, so a cut file cannot cause a read outside the array.
  const auto byte = [&](qsizetype i) { return i < jpeg.size() ? int(uchar(jpeg[i])) : -1; };
  qsizetype i = 2;
  // Stops at the start of scan (DA), since the coded data after it has no segment lengths to step
  // by.
  while (i + 4 <= jpeg.size() && byte(i) == 0xFF && byte(i + 1) != 0xDA) {
    const int marker = byte(i + 1);
    const qsizetype length = (byte(i + 2) << 8) | byte(i + 3);
    if (marker == 0xDB) {
      // One segment may hold several tables, each an info byte plus 64 or 128 bytes of values. Two
      // 8-bit tables make a segment length of 2 + 2 * 65 = 132.
      qsizetype p = i + 4;
      while (p < i + 2 + length) {
        // The high half of the info byte is 0 for 8-bit values and otherwise means 16-bit ones;
        // the low half is the table id.
        const int precision = byte(p) >> 4, id = byte(p) & 0x0F;
        const int each = precision ? 2 : 1;
        if (p + 1 + 64 * each > i + 2 + length) {
          out.wellFormed = false;
          return out;
        }
        QList<int> values;
        for (int k = 0; k < 64; ++k)
          values.append(precision ? (byte(p + 1 + 2 * k) << 8) | byte(p + 2 + 2 * k) : byte(p + 1 + k));
        out.sixteenBit = out.sixteenBit || precision;
        out.tables[id] = values;
        p += 1 + 64 * each;
      }
    }
    i += 2 + length;
  }
  return out;
}

// The tables written must be libjpeg's for the asked quality (90 when none is given): a
// smaller file at a lower quality would pass every test that only looks at pixels.
TEST(JpegImageEncoder, QuantisationTablesAreTheIjgTablesScaledForTheQuality) {
  const QImage source = photoLike(40, 24);
  struct Case {
    const char* what;
    int quality;  // expected
    JpegImage jpeg;
  };
  // The first row passes no quality, and the last passes 0, which must come out as the tables for
  // 1.
  const Case cases[] = {
      {"default", 90, JpegImage::fromImage(source)},
      {"quality 90", 90, JpegImage::fromImage(source, 90)},
      {"quality 75", 75, JpegImage::fromImage(source, 75)},
      {"quality 30", 30, JpegImage::fromImage(source, 30)},
      {"quality 100", 100, JpegImage::fromImage(source, 100)},
      {"quality 0 clamps to 1", 1, JpegImage::fromImage(source, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QuantTables q = ReadQuantTables(c.jpeg.saveToBytes());
    ASSERT_TRUE(q.wellFormed);
    EXPECT_FALSE(q.sixteenBit) << "baseline files have 8-bit tables";
    ASSERT_EQ(q.tables.size(), 2u) << "one luminance and one chrominance table";
    // Both ids must exist before at() is called, which throws on a missing key.
    ASSERT_TRUE(q.tables.count(0) && q.tables.count(1));
    EXPECT_EQ(q.tables.at(0), ScaledTable(kLuminanceBase, c.quality));
    EXPECT_EQ(q.tables.at(1), ScaledTable(kChrominanceBase, c.quality));
  }
}

TEST(JpegImageEncoder, QualityChangesTheFile) {
  const QImage source = photoLike(64, 64);
  EXPECT_LT(JpegImage::fromImage(source, 30).saveToBytes().size(), JpegImage::fromImage(source).saveToBytes().size());
}

TEST(JpegImageEncoder, AlphaIsFlattenedOntoWhite) {
  QImage source(16, 16, QImage::Format_ARGB32);
  // Transparent black: an encoder that ignored alpha would give black, so a near-white pixel shows
  // the blend. The bound of 250 leaves room for lossy coding.
  source.fill(qRgba(0, 0, 0, 0));
  const JpegImage jpeg = JpegImage::fromImage(source);
  const QRgb p = jpeg.image().pixel(8, 8);
  EXPECT_GE(qRed(p), 250);
  EXPECT_GE(qGreen(p), 250);
  EXPECT_GE(qBlue(p), 250);
}

TEST(JpegImageEncoder, RefusesEmptyPicture) { EXPECT_THROW(JpegImage::fromImage(QImage()), EGraphicError); }

// --- The graphic ----------------------------------------------------------------------

TEST(JpegImage, EmptyGraphicAndFailedLoads) {
  JpegImage jpeg;
  EXPECT_TRUE(jpeg.isEmpty());
  EXPECT_TRUE(jpeg.saveToBytes().isEmpty());
  EXPECT_THROW(jpeg.loadFromBytes(QByteArray()), EGraphicError);
  EXPECT_THROW(jpeg.loadFromBytes(QByteArray("GIF89a not a jpeg")), EGraphicError);

  jpeg = JpegImage::fromImage(photoLike(20, 20));
  const QByteArray before = jpeg.saveToBytes();
  EXPECT_THROW(jpeg.loadFromBytes(before.left(before.size() - 40)), EGraphicError);
  EXPECT_EQ(jpeg.saveToBytes(), before) << "a failed load keeps the picture";
}

TEST(JpegImage, TruncatedAndDamagedFilesNeverCrash) {
  const QByteArray file = JpegImage::fromImage(photoLike(48, 40)).saveToBytes();
  // n stays below the file size, so each prefix is incomplete and has to throw; n = 0 is the empty
  // file.
  for (qsizetype n = 0; n < file.size(); n += 11) {
    JpegImage jpeg;
    EXPECT_THROW(jpeg.loadFromBytes(file.left(n)), EGraphicError) << n;
  }
  // Flipped bytes inside the entropy-coded data: refused or decoded, never a crash.
  QRandomGenerator rng(3);
  for (int round = 0; round < 50; ++round) {
    QByteArray damaged = file;
    // Positions come from the whole file, so headers and tables can be hit as well.
    for (int k = 0; k < 4; ++k) damaged[qsizetype(rng.bounded(quint32(file.size())))] = char(rng.bounded(256u));
    JpegImage jpeg;
    // Either outcome passes, but only EGraphicError is caught; another exception type fails the
    // test.
    try {
      jpeg.loadFromBytes(damaged);
    } catch (const EGraphicError&) {
    }
  }
}

TEST(JpegImage, AbsurdDimensionsAreRefusedBeforeDecoding) {
  const QByteArray file = JpegImage::fromImage(photoLike(16, 16)).saveToBytes();
  uchar marker = 0;
  const qsizetype sof = findStartOfFrame(file, &marker);
  ASSERT_GE(sof, 0);
  struct Case {
    int width, height;
  };
  // Each value fits the 16-bit header fields, so the loader itself has to object. 65000 x 65000 at
  // 3 bytes a pixel would need about 12.7 GB.
  for (const Case c : {Case{65000, 65000}, Case{60000, 1000}, Case{1, 0}}) {
    QByteArray patched = file;
    // SOF: FF Cx, length(2), precision(1), height(2), width(2)
    patched[sof + 5] = char(c.height >> 8);
    patched[sof + 6] = char(c.height & 0xFF);
    patched[sof + 7] = char(c.width >> 8);
    patched[sof + 8] = char(c.width & 0xFF);
    JpegImage jpeg;
    EXPECT_THROW(jpeg.loadFromBytes(patched), EGraphicError) << c.width << " x " << c.height;
    EXPECT_TRUE(jpeg.isEmpty());
  }
}

TEST(JpegImage, DrawsOpaqueWhateverTheFlag) {
  QImage red(4, 4, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  JpegImage jpeg = JpegImage::fromImage(red);
  // The flag is kept and copied by clone(), but a JPEG has no transparent pixels, so draw() must
  // still paint all of it.
  jpeg.setTransparent(true);
  EXPECT_TRUE(jpeg.transparent());
  EXPECT_TRUE(jpeg.clone()->transparent());
  QImage target(40, 40, QImage::Format_RGB32);
  target.fill(qRgb(0, 0, 255));
  QPainter p(&target);
  jpeg.draw(p, QRect(10, 10, 20, 20), true);
  p.end();
  // The 4 x 4 picture is stretched over 10 to 29, so (20, 20) is inside and (5, 5) outside. The
  // bounds are loose because coding may shift the red slightly.
  EXPECT_GT(qRed(target.pixel(20, 20)), 240);
  EXPECT_LT(qBlue(target.pixel(20, 20)), 16);
  EXPECT_EQ(target.pixel(5, 5), qRgb(0, 0, 255));
}

// --- Corpus -----------------------------------------------------------------------------

// 12-bit samples (SOF1 with precision 12) are outside what an 8-bit libjpeg decodes.
const char kTwelveBit[] = "ljt-monkey12.jpg";

TEST(JpegImageCorpus, EveryFileLoadsSavesByteIdenticalAndMatchesImageMagick) {
  MOLVEX_REQUIRE_CORPUS();
  const bool haveConvert = HaveImageMagick();
  const QStringList files = QDir(CorpusPath("jpeg")).entryList({"*.jpg", "*.jpeg"}, QDir::Files);
  // An exact count notices files missing from the corpus; it has to change when one is added.
  ASSERT_EQ(files.size(), 15);
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QString path = CorpusPath("jpeg/" + name);
    const QByteArray bytes = ReadFileBytes(path);
    JpegImage jpeg;
    if (name == QLatin1String(kTwelveBit)) {
      EXPECT_THROW(jpeg.loadFromBytes(bytes), EGraphicError);
      continue;
    }
    ASSERT_NO_THROW(jpeg.loadFromBytes(bytes));
    // Saving has to return the loaded bytes, since encoding again would change them.
    EXPECT_EQ(jpeg.saveToBytes(), bytes);
    EXPECT_EQ(jpeg.clone()->saveToBytes(), bytes);
    if (!haveConvert) continue;
    const QByteArray reference = RunConvert({path, "-depth", "8", "rgb:-"});
    // Guards the row arithmetic in compareRgb, which would read past a shorter reference.
    ASSERT_EQ(reference.size(), qsizetype(jpeg.width()) * jpeg.height() * 3);
    const Difference d = compareRgb(jpeg.image(), reference);
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LE(d.worst, 24);
  }
}

TEST(JpegImageCorpus, KindsOfFile) {
  MOLVEX_REQUIRE_CORPUS();
  auto load = [](const char* name) {
    JpegImage jpeg;
    jpeg.loadFromBytes(ReadFileBytes(CorpusPath(QStringLiteral("jpeg/") + QLatin1String(name))));
    return jpeg;
  };
  EXPECT_TRUE(load("wuffs-peacock.progressive.jpeg").isProgressive());
  EXPECT_FALSE(load("wuffs-peacock.default.jpeg").isProgressive());
  const JpegImage grey = load("wuffs-peacock.grayscale.jpeg");
  EXPECT_TRUE(grey.isGrayscale());
  // A grey file stays in one channel rather than being widened to RGB.
  EXPECT_EQ(grey.image().format(), QImage::Format_Grayscale8);
  EXPECT_EQ(load("ljt-testorig.jpg").size(), QSize(227, 149));
  EXPECT_EQ(load("wuffs-mona-lisa.21x32.q50.jpeg").size(), QSize(21, 32));
  // Adobe CMYK is stored inverted; read right it shows the same picture as the RGB sample.
  const QImage cmyk = load("pillow-pil_sample_cmyk.jpg").image();
  const QImage rgb = load("pillow-pil_sample_rgb.jpg").image();
  ASSERT_EQ(cmyk.size(), rgb.size());
  const Difference d = compareRgb(cmyk, packedRgb(rgb));
  EXPECT_LT(d.mean, 15.0) << "an uninverted reading would be a negative";
}

TEST(JpegImageCorpus, BadFilesAreRefused) {
  MOLVEX_REQUIRE_CORPUS();
  const QStringList bad = QDir(CorpusPath("bad")).entryList({"*.jpg", "*.jpeg"}, QDir::Files);
  ASSERT_EQ(bad.size(), 4);
  for (const QString& name : bad) {
    JpegImage jpeg;
    EXPECT_THROW(jpeg.loadFromBytes(ReadFileBytes(CorpusPath("bad/" + name))), EGraphicError) << name.toStdString();
    EXPECT_TRUE(jpeg.isEmpty());
  }
}

}  // namespace
}  // namespace molvex
