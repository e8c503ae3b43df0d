/*
 * Builds icon and cursor files in memory, loads them into Icon and checks the decoded entries, the
 * choice of entry for a target size, and drawing with and without the mask. Square supplies
 * pictures with a see-through corner, which become DIB or PNG entries that MakeIco joins into a
 * file. RejectCases damages such files, and IconReject loads each over a good icon that must
 * survive. The last tests use files of the shared corpus.
 */
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/images/Icon.h"
#include "support/TestPaths.h"
#include "PictureFixtures.h"

namespace molvex {
namespace {

using test::IcoImage;
using test::MakeIco;
using test::MakeIconDib;

// A colour none of the fixtures paints, so an untouched canvas pixel can be told from a drawn one.
const QRgb kBackdrop = qRgb(1, 2, 3);

// A square of one colour with a see-through top-left pixel.
QImage Square(int side, QRgb colour) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(colour);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  return image;
}

// Covers three ways of storing a picture: at 24 bits only the AND mask can make the corner
// see-through, at 32 bits there is an alpha channel, and the last entry is a whole PNG. The sizes
// differ so that a width tells which entry was picked.
QByteArray ThreeSizeIcon() {
  return MakeIco({{16, 16, 24, MakeIconDib(Square(16, qRgb(255, 0, 0)), 24)},
                  {32, 32, 32, MakeIconDib(Square(32, qRgba(0, 255, 0, 128)), 32)},
                  {48, 48, 32, test::EncodeWithQt(Square(48, qRgb(0, 0, 255)), "PNG")}});
}

TEST(Icon, KeepsEveryImageAndReportsTheLargestSize) {
  Icon icon;
  const QByteArray file = ThreeSizeIcon();
  icon.loadFromBytes(file);
  ASSERT_EQ(icon.entries().size(), 3u);
  EXPECT_EQ(icon.size(), QSize(48, 48));
  EXPECT_TRUE(icon.transparent());
  EXPECT_EQ(icon.saveToBytes(), file);

  const QImage& masked = icon.entries()[0].image;
  EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);  // AND mask bit
  EXPECT_EQ(masked.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(icon.entries()[1].image.pixel(5, 5), qRgba(0, 255, 0, 128));
  EXPECT_TRUE(icon.entries()[2].png);
  EXPECT_EQ(icon.entries()[2].image.pixel(5, 5), qRgb(0, 0, 255));
  EXPECT_EQ(qAlpha(icon.toImage().pixel(0, 0)), 0);
}

TEST(Icon, PicksTheSmallestImageCoveringTheTarget) {
  Icon icon;
  icon.loadFromBytes(ThreeSizeIcon());
  // 17 x 10 needs the 32 entry because the width alone exceeds 16, and 40 x 40 needs 48. With 200
  // x 200 nothing covers the target and the largest is used. A negative width, as in -32, counts
  // by its magnitude.
  const struct {
    QSize target;
    int expectedSide;
  } cases[] = {{{16, 16}, 16}, {{8, 8}, 16}, {{17, 10}, 32}, {{-32, 32}, 32}, {{40, 40}, 48}, {{200, 200}, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target.width());
    EXPECT_EQ(icon.bestEntry(c.target)->image.width(), c.expectedSide);
  }
}

TEST(Icon, DeeperColourWinsAmongEqualSizes) {
  Icon icon;
  icon.loadFromBytes(MakeIco({{16, 16, 24, MakeIconDib(Square(16, qRgb(255, 0, 0)), 24)},
                              {16, 16, 32, MakeIconDib(Square(16, qRgb(0, 255, 0)), 32)}}));
  EXPECT_EQ(icon.bestEntry({16, 16})->bitCount, 32);
}

TEST(Icon, DrawsWithItsMaskOnlyWhenTransparencyIsUsed) {
  Icon icon;
  icon.loadFromBytes(ThreeSizeIcon());
  QImage canvas(16, 16, QImage::Format_ARGB32);
  canvas.fill(kBackdrop);
  {
    // The inner block ends this painter before the pixels are read and before a second painter
    // opens on the same canvas; Qt allows one at a time.
    QPainter p(&canvas);
    icon.draw(p, QRect(0, 0, 16, 16), true);
  }
  EXPECT_EQ(canvas.pixel(0, 0), kBackdrop);
  EXPECT_EQ(canvas.pixel(8, 8), qRgb(255, 0, 0));
  {
    QPainter p(&canvas);
    icon.draw(p, QRect(0, 0, 16, 16), false);
  }
  // The corner was still backdrop after the first draw, so a change proves that this draw ignored
  // the mask.
  EXPECT_NE(canvas.pixel(0, 0), kBackdrop);
}

TEST(Icon, CursorFilesAreReadAsIcons) {
  Icon icon;
  icon.loadFromBytes(MakeIco({{16, 16, 32, MakeIconDib(Square(16, qRgb(9, 9, 9)), 32)}}, 2));
  EXPECT_EQ(icon.size(), QSize(16, 16));
}

struct RejectCase {
  const char* name;
  QByteArray bytes;
  // GoogleTest finds this by argument-dependent lookup, so a failure shows the name instead of raw
  // bytes.
  friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RejectCase> RejectCases() {
  const QByteArray dib = MakeIconDib(Square(16, qRgb(255, 0, 0)), 24);
  std::vector<RejectCase> cases;
  cases.push_back({"Empty", QByteArray()});
  cases.push_back({"NoImages", MakeIco({})});
  cases.push_back({"WrongType", MakeIco({{16, 16, 24, dib}}, 3)});
  // The header has 6 bytes and a directory entry 16, so a cut at 12 falls inside the entry.
  cases.push_back({"DirectoryCut", MakeIco({{16, 16, 24, dib}}).left(12)});
  cases.push_back({"ImageCut", MakeIco({{16, 16, 24, dib}}).chopped(1)});
  {
    QByteArray b = MakeIco({{16, 16, 24, dib}});
    // Offset 6 + 8 is the first entry's byte count. The value is so close to 2^32 that adding an
    // offset of 7 or more in 32 bits would wrap to a small number.
    qToLittleEndian<quint32>(0xFFFFFFF9u, b.data() + 6 + 8);
    cases.push_back({"HugeImageLength", b});
  }
  {
    // The directory gives fewer bytes than the mask needs.
    QByteArray b = MakeIco({{16, 16, 24, dib}});
    // A 16 pixel mask row is 2 bytes padded to 4, so the mask has 64 bytes and the shortened
    // length ends inside it.
    qToLittleEndian<quint32>(quint32(dib.size() - 20), b.data() + 6 + 8);
    cases.push_back({"LengthShorterThanImage", b});
  }
  {
    QByteArray big = dib;
    // Width and height sit at offsets 4 and 8 of the bitmap header. An icon's height counts
    // picture and mask together, hence the factor 2.
    qToLittleEndian<quint32>(65535, big.data() + 4);
    qToLittleEndian<quint32>(2 * 65535, big.data() + 8);
    cases.push_back({"DibDeclaresHugeSize", MakeIco({{16, 16, 24, big}})});
  }
  {
    QByteArray png = test::EncodeWithQt(Square(8, qRgb(1, 1, 1)), "PNG");
    // The PNG width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte
    // type, so it is at offset 16, high byte first.
    qToBigEndian<quint32>(469762080u, png.data() + 16);
    cases.push_back({"PngDeclaresHugeSize", MakeIco({{32, 32, 32, png}})});
    cases.push_back({"PngCut", MakeIco({{32, 32, 32, test::EncodeWithQt(Square(8, 0), "PNG").left(30)}})});
  }
  {
    QByteArray rle = dib;
    // Offset 16 holds the compression method; 2 is a run-length code.
    qToLittleEndian<quint32>(2, rle.data() + 16);
    cases.push_back({"CompressedDib", MakeIco({{16, 16, 24, rle}})});
  }
  // A good image followed by a bad one: the whole file is refused.
  cases.push_back({"SecondImageBad", MakeIco({{16, 16, 24, dib}, {16, 16, 24, dib.left(30)}})});
  return cases;
}

class IconReject : public ::testing::TestWithParam<RejectCase> {};

// A load takes effect whole or not at all, so a good icon goes in first and has to be unchanged
// after the throw.
TEST_P(IconReject, ThrowsAndKeepsThePreviousContent) {
  Icon icon;
  const QByteArray before = MakeIco({{16, 16, 32, MakeIconDib(Square(16, qRgb(7, 7, 7)), 32)}});
  icon.loadFromBytes(before);
  EXPECT_THROW(icon.loadFromBytes(GetParam().bytes), EGraphicError);
  EXPECT_EQ(icon.saveToBytes(), before);
  EXPECT_EQ(icon.entries().size(), 1u);
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
INSTANTIATE_TEST_SUITE_P(BadFiles, IconReject, ::testing::ValuesIn(RejectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the shared corpus

TEST(IconCorpus, GoodFilesLoadSaveBackAndMatchTheReference) {
  MOLVEX_REQUIRE_CORPUS();
  const QDir dir(test::CorpusPath("ico"));
  const QStringList files = dir.entryList({"*.ico", "*.cur"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = test::ReadFileBytes(dir.filePath(name));
    Icon icon;
    ASSERT_NO_THROW(icon.loadFromBytes(bytes));
    EXPECT_EQ(icon.saveToBytes(), bytes);
    EXPECT_FALSE(icon.isEmpty());
    if (!test::HaveImageMagick()) continue;
    // The alpha channel wins over a mask that contradicts it; references differ there.
    if (name == "imagers-bmp-32bpp-conflicting-and-mask.ico") continue;
    for (size_t i = 0; i < icon.entries().size(); ++i) {
      SCOPED_TRACE(i);
      const QImage reference = test::ReferenceDecode(dir.filePath(name), int(i));
      if (reference.isNull()) continue;  // entry kinds the reference cannot read
      EXPECT_EQ(test::CountPixelDifferences(icon.entries()[i].image, reference, 1), 0);
    }
  }
}

TEST(IconCorpus, AlphaWinsOverAConflictingMask) {
  MOLVEX_REQUIRE_CORPUS();
  Icon icon;
  icon.loadFromBytes(test::ReadFileBytes(test::CorpusPath("ico/imagers-bmp-32bpp-conflicting-and-mask.ico")));
  // A one-bit mask can give only 0 or 255, so 128 must come from the alpha channel.
  EXPECT_EQ(qAlpha(icon.toImage().pixel(3, 3)), 128);
}

TEST(IconCorpus, SizesOfMultiImageFiles) {
  MOLVEX_REQUIRE_CORPUS();
  const struct {
    const char* name;
    size_t entries;
    QSize size;
  } cases[] = {{"ico/pillow-pillow.ico", 5, {256, 256}},
               {"ico/imagers-multiple_entries_with_different_bit_depth.ico", 9, {48, 48}},
               {"ico/libgdiplus-test.ico", 2, {256, 256}},
               {"ico/wuffs-hippopotamus.regular.ico", 1, {36, 28}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Icon icon;
    icon.loadFromBytes(test::ReadFileBytes(test::CorpusPath(c.name)));
    EXPECT_EQ(icon.entries().size(), c.entries);
    EXPECT_EQ(icon.size(), c.size);
  }
}

TEST(IconCorpus, BadFilesAreRejected) {
  MOLVEX_REQUIRE_CORPUS();
  const QDir dir(test::CorpusPath("bad"));
  const QStringList files = dir.entryList({"ico-*"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    Icon icon;
    EXPECT_THROW(icon.loadFromBytes(test::ReadFileBytes(dir.filePath(name))), EGraphicError);
    // Nothing was loaded before, so a refused file must leave the icon empty rather than half
    // filled.
    EXPECT_TRUE(icon.isEmpty());
  }
}

}  // namespace
}  // namespace molvex
