// Pictures of the image plugins' formats read into bitmaps: the key colour that stands
// for their alpha, the BMP they are kept as, and the files they refuse.

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/images/Bitmap.h"
#include "platform/images/ForeignImage.h"
#include "platform/images/Picture.h"
#include "support/PictureFiles.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

using test::AlphaSample;
using test::Encoded;
using test::ExpectedPixel;
using test::kMagenta;

class ForeignImageTest : public ::testing::Test {
 protected:
  QTemporaryDir Dir;
  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = Dir.filePath(name);
    test::WriteFileBytes(path, bytes);
    return path;
  }
};

const Bitmap& AsBitmap(const Picture& picture) {
  EXPECT_TRUE(picture.graphic() && picture.graphic()->kind() == GraphicKind::Bitmap);
  return static_cast<const Bitmap&>(*picture.graphic());
}

// Every pixel as the rule says, and the key colour on no pixel that keeps its own.
void ExpectKeyedPixels(const Bitmap& bitmap, const QImage& source, bool keyed) {
  const QImage shown = bitmap.image();
  ASSERT_EQ(shown.size(), source.size());
  EXPECT_EQ(bitmap.transparent(), keyed);
  const QRgb key = bitmap.transparentColor();
  const QImage plain = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QRgb want = keyed ? ExpectedPixel(plain.pixel(x, y), key) : (plain.pixel(x, y) | 0xFF000000u);
      ASSERT_EQ(shown.pixel(x, y), want) << "at " << x << "," << y;
      if (keyed && qAlpha(plain.pixel(x, y)) >= 128)
        ASSERT_NE(shown.pixel(x, y), key) << "the key is a colour of the picture, at " << x << "," << y;
    }
}

TEST_F(ForeignImageTest, PluginPicturesBecomeBitmapsWithTheirAlphaAsKeyColour) {
  struct Case {
    const char* Name;
    const char* Format;  // the plugin that must be there
    QImage Source;
    const char* Suffix;
    bool Keyed;
    bool MagentaKey;  // magenta is free, so it is the key
  };
  const QImage opaque = AlphaSample(false).convertToFormat(QImage::Format_RGB32);
  const Case cases[] = {
      {"PNG with alpha", "png", AlphaSample(false), "png", true, true},
      {"PNG with alpha using magenta", "png", AlphaSample(true), "png", true, false},
      {"paletted PNG with a clear entry", "png", test::PalettedSample(), "png", true, true},
      {"opaque PNG", "png", opaque, "png", false, false},
      {"TIFF with alpha", "tiff", AlphaSample(true), "tif", true, false},
      {"WebP with alpha", "webp", AlphaSample(false), "webp", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (!test::PluginReads(c.Format)) {
      ADD_FAILURE() << "no Qt image plugin reads " << c.Format << " (scripts/setup.sh installs qt6-image-formats-plugins)";
      continue;
    }
    const QString path = Write(QStringLiteral("picture.") + QLatin1String(c.Suffix), Encoded(c.Source, c.Format));
    Picture picture;
    picture.loadFromFile(path);
    const Bitmap& bitmap = AsBitmap(picture);
    // What the file holds as Qt decodes it: lossy alpha formats may round half-clear pixels.
    const QImage decoded(path);
    ASSERT_FALSE(decoded.isNull());
    ExpectKeyedPixels(bitmap, decoded, c.Keyed);
    if (c.Keyed) EXPECT_EQ(bitmap.transparentColor() == kMagenta, c.MagentaKey);

    // Kept as a plain BMP that reads back to the same pixels.
    const QByteArray bmp = picture.saveToBytes();
    EXPECT_TRUE(bmp.startsWith("BM"));
    Picture reread;
    reread.loadFromBytes(GraphicKind::Bitmap, bmp);
    EXPECT_FALSE(AsBitmap(reread).hasAlpha());
    EXPECT_EQ(AsBitmap(reread).image(), bitmap.image());

    // Drawn with its transparency, the key colour lets the ground through.
    QImage ground(c.Source.size(), QImage::Format_RGB32);
    ground.fill(Qt::green);
    QPainter painter(&ground);
    picture.draw(painter, ground.rect(), true);
    painter.end();
    const QImage plain = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) {
        const bool clear = c.Keyed && qAlpha(plain.pixel(x, y)) < 128;
        ASSERT_EQ(ground.pixel(x, y), clear ? QColor(Qt::green).rgb() : bitmap.image().pixel(x, y))
            << "at " << x << "," << y;
      }
  }
}

// The image drawn with its transparency over green.
QImage OverGreen(const Picture& picture) {
  QImage ground(picture.size(), QImage::Format_RGB32);
  ground.fill(Qt::green);
  QPainter painter(&ground);
  picture.draw(painter, ground.rect(), true);
  painter.end();
  return ground;
}

// A plan keeps the bitmap's file and flag, not its key: read back, the key is the
// colour of a fixed pixel. Where that pixel is clear the picture is kept as it came,
// elsewhere it is flattened over white, and in both cases it draws as the reading will.
TEST_F(ForeignImageTest, PicturesFitThePixelThePlanTakesTheirKeyFrom) {
  MOLVEX_REQUIRE_IMAGE_PLUGIN("png");
  struct Case {
    const char* Name;
    QImage Source;
    std::vector<QPoint> Keys;
    bool Kept;
  };
  const QPoint topLeft(0, 0), bottomLeft(0, 5), rightHalf(4, 5);
  const Case cases[] = {
      {"clear top-left, key there", test::CornerSample(true, false, false), {topLeft}, true},
      {"opaque top-left, key there", test::CornerSample(false, true, true), {topLeft}, false},
      {"clear bottom-left, key there", test::CornerSample(false, true, false), {bottomLeft}, true},
      {"clear top-left, key at the bottom-left", test::CornerSample(true, false, true), {bottomLeft}, false},
      {"two frames, both clear", test::CornerSample(false, true, true), {bottomLeft, rightHalf}, true},
      {"two frames, the second opaque", test::CornerSample(true, true, false), {bottomLeft, rightHalf}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Picture picture;
    picture.loadFromFile(Write(QStringLiteral("corners.png"), Encoded(c.Source, "png")));
    const QByteArray loaded = picture.saveToBytes();
    EXPECT_EQ(FitTransparencyToKeyPixels(picture, c.Keys), c.Kept);
    const Bitmap& bitmap = AsBitmap(picture);
    ASSERT_EQ(bitmap.transparent(), c.Kept);
    if (c.Kept) {
      EXPECT_EQ(picture.saveToBytes(), loaded);
    } else {
      const QImage plain = c.Source.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
          ASSERT_EQ(bitmap.image().pixel(x, y), ExpectedPixel(plain.pixel(x, y), 0xFFFFFFFFu)) << x << "," << y;
    }

    // As a reading gives it back: the file, the flag, the key from the first key pixel.
    Picture reread;
    reread.loadFromBytes(GraphicKind::Bitmap, picture.saveToBytes());
    reread.setTransparent(picture.transparent());
    auto& back = static_cast<Bitmap&>(*reread.graphic());
    back.setTransparentColor(back.image().pixel(c.Keys.front()));
    EXPECT_EQ(OverGreen(reread), OverGreen(picture));
  }

  // A picture without see-through pixels, or of another kind, is no matter of keys.
  Picture opaque;
  opaque.loadFromFile(Write(QStringLiteral("opaque.png"),
                            Encoded(test::CornerSample(false, false, false).convertToFormat(QImage::Format_RGB32), "png")));
  const QByteArray before = opaque.saveToBytes();
  EXPECT_TRUE(FitTransparencyToKeyPixels(opaque, {QPoint(0, 0)}));
  EXPECT_EQ(opaque.saveToBytes(), before);
  Picture none;
  EXPECT_TRUE(FitTransparencyToKeyPixels(none, {QPoint(0, 0)}));
}

// The reference renderings of the SVG corpus are paletted PNGs made by another program.
TEST_F(ForeignImageTest, CorpusPngsReadAsQtDecodesThem) {
  MOLVEX_REQUIRE_CORPUS();
  for (const char* name : {"svg/structure/transform/transform-list.png", "svg/shapes/rect/simple-case.png"}) {
    SCOPED_TRACE(name);
    const QString path = test::CorpusPath(QLatin1String(name));
    const QImage decoded(path);
    ASSERT_FALSE(decoded.isNull());
    Picture picture;
    picture.loadFromFile(path);
    const QImage plain = decoded.convertToFormat(QImage::Format_ARGB32);
    bool anyClear = false;
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) anyClear = anyClear || qAlpha(plain.pixel(x, y)) < 128;
    ExpectKeyedPixels(AsBitmap(picture), decoded, anyClear);
  }
}

// A PNG of the given size whose pixel data is valid: the plugin would decode it.
QByteArray WidePng(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return Encoded(image, "png");
}

TEST_F(ForeignImageTest, RefusedFilesLeaveThePictureAsItWas) {
  const QByteArray png = Encoded(AlphaSample(false), "png");
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  const Case cases[] = {
      {"PNG cut in half", png.left(png.size() / 2)},
      {"PNG signature and noise", png.left(8) + QByteArray(64, '\x5A')},
      {"PNG beyond the bitmap size limit", WidePng(40000, 1)},
      {"no known format", QByteArray("neither picture nor drawing, just words")},
      {"empty file", QByteArray()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Picture picture;
    picture.setGraphic(Bitmap::fromImage(QImage(3, 2, QImage::Format_RGB32)));
    const QByteArray before = picture.saveToBytes();
    const QString path = Write(QStringLiteral("refused.png"), c.Bytes);
    EXPECT_THROW(picture.loadFromFile(path), EGraphicError);
    EXPECT_EQ(picture.saveToBytes(), before);
    EXPECT_THROW(BitmapFromForeignImage(c.Bytes), EGraphicError);
  }
}

TEST_F(ForeignImageTest, FilterPatternsNameThePluginFormatsButNotOurOwn) {
  const QStringList patterns = ForeignImagePatterns();
  EXPECT_TRUE(patterns.contains("*.png"));
  if (test::PluginReads("tiff")) EXPECT_TRUE(patterns.contains("*.tiff"));
  if (test::PluginReads("webp")) EXPECT_TRUE(patterns.contains("*.webp"));
  for (const char* ours : {"*.bmp", "*.gif", "*.jpg", "*.jpeg", "*.ico"}) EXPECT_FALSE(patterns.contains(ours)) << ours;
}

}  // namespace
}  // namespace molvex
