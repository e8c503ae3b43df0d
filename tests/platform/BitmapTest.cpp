// Fixtures name only the fields they set; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/images/Bitmap.h"
#include "platform/images/Dib.h"
#include "support/TestPaths.h"
#include "PictureFixtures.h"

namespace molvex {
namespace {

using test::BmpLayout;
using test::MakeBmp;
using test::Rows;

// qRgb sets alpha to 255, so these constants equal the pixels of an opaque image even when it is
// read as ARGB32.
const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255),
           K = qRgb(0, 0, 0);

// Takes ints so that values above 127, such as 0xFF, can be listed without a cast; each keeps its
// low eight bits.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

// Pixels of the decoded image, top row first.
std::vector<std::vector<QRgb>> PixelsOf(const QImage& image) {
  // Nested vectors let a single EXPECT_EQ compare size and content together.
  std::vector<std::vector<QRgb>> rows;
  for (int y = 0; y < image.height(); ++y) {
    rows.emplace_back();
    for (int x = 0; x < image.width(); ++x) rows.back().push_back(image.pixel(x, y));
  }
  return rows;
}

// PrintTo makes gtest show the case's name in place of a dump of its members. The alpha field is
// what hasAlpha should answer after loading.
struct DecodeCase {
  const char* name;
  BmpLayout layout;
  std::vector<std::vector<QRgb>> expected;  // top row first
  bool alpha = false;
  friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

// Pixel rows are listed in file order, which in BMP is bottom row first unless the height is
// negative, while the expected rows start at the top. Most two-row cases therefore look swapped.
std::vector<DecodeCase> DecodeCases() {
  std::vector<DecodeCase> cases;
  {
    // White as entry 0: indices must go through the table.
    BmpLayout s{.width = 3, .height = 2, .bitCount = 1, .palette = {W, K}};
    // The highest bit is the leftmost pixel. 01000000 gives indices 0, 1, 0, so white, black,
    // white, and being the first row in the file it ends up at the bottom.
    s.pixels = Rows({Bytes({0b01000000}), Bytes({0b10100000})});
    cases.push_back({"OneBitWhiteFirst", s, {{K, W, K}, {W, K, W}}});
  }
  {
    BmpLayout s{.width = 3, .height = 1, .bitCount = 2, .palette = {R, G, B, W}};
    // Read from the top in pairs of bits, 11 10 01 gives entries 3, 2, 1: white, blue, green. The
    // last pair lies beyond the width of 3.
    s.pixels = Rows({Bytes({0b11100100})});
    cases.push_back({"TwoBit", s, {{W, B, G}}});
  }
  {
    BmpLayout s{.width = 3, .height = 1, .bitCount = 4, .colorsUsed = 3, .palette = {R, G, B}};
    // The high nibble comes first: 0x21 0x00 gives entries 2, 1, 0. The table has only three of
    // the sixteen entries that four bits could address.
    s.pixels = Rows({Bytes({0x21, 0x00})});
    cases.push_back({"FourBitShortTable", s, {{B, G, R}}});
  }
  {
    // Colour table shorter than 256 with colorsUsed 0: the pixel offset ends the table.
    BmpLayout s{.width = 2, .height = 1, .bitCount = 8, .palette = {R, G}};
    s.pixels = Rows({Bytes({1, 0})});
    cases.push_back({"EightBitTableEndsAtPixels", s, {{G, R}}});
  }
  {
    // Seven bytes separate table and pixels, so here the pixel offset no longer marks the table's
    // end. The colour count set below does, and the offset only locates the pixels.
    BmpLayout s{.width = 2, .height = 1, .bitCount = 8, .palette = {R, G}, .gapBeforePixels = 7};
    s.colorsUsed = 2;
    s.pixels = Rows({Bytes({1, 1})});
    cases.push_back({"GapBeforePixels", s, {{G, G}}});
  }
  {
    // The 12-byte header is the old OS/2 form, whose colour table has three bytes per entry and
    // not four. Reading it in steps of four would shift the colours after the first.
    BmpLayout s{.headerSize = 12, .width = 2, .height = 2, .bitCount = 8, .palette = {R, G, B}};
    s.pixels = Rows({Bytes({0, 1}), Bytes({2, 0})});
    cases.push_back({"CoreHeader", s, {{B, R}, {R, G}}});
  }
  // OS/2 2.x headers may be cut short after 16 bytes; fields that are not there take their
  // defaults. The full form has 64.
  for (int size : {16, 64}) {
    BmpLayout s{.headerSize = size, .width = 2, .height = 1, .bitCount = 8, .palette = {R, B}};
    s.pixels = Rows({Bytes({1, 0})});
    cases.push_back({size == 16 ? "Os2ShortHeader" : "Os2FullHeader", s, {{B, R}}});
  }
  {
    BmpLayout s{.width = 2, .height = 1, .bitCount = 16};
    // Without masks, 16-bit pixels have five bits per channel. The little-endian words are 0x7FFF,
    // all channels full, and 0x7C00, red alone; a full five bits must widen to 255.
    s.pixels = Rows({Bytes({0xFF, 0x7F, 0x00, 0x7C})});
    cases.push_back({"SixteenBitDefault555", s, {{W, R}}});
  }
  {
    // Compression 3 means that the masks define the channels. Green has six bits here: 0x07E0 is
    // full green and 0x001F full blue.
    BmpLayout s{.width = 2, .height = 1, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}};
    s.pixels = Rows({Bytes({0xE0, 0x07, 0x1F, 0x00})});
    cases.push_back({"SixteenBit565", s, {{G, B}}});
  }
  {
    BmpLayout s{.width = 2, .height = 2, .bitCount = 24};
    // Each pixel is stored blue, green, red, so 0, 0, 255 is red.
    s.pixels = Rows({Bytes({0, 0, 255, 0, 255, 0}), Bytes({255, 0, 0, 255, 255, 255})});
    cases.push_back({"TwentyFourBottomUp", s, {{B, W}, {R, G}}});
    // The case above keeps its own copy of the layout, so changing s is harmless. The same bytes
    // with a negative height put the first stored row on top.
    s.height = -2;
    cases.push_back({"TwentyFourTopDown", s, {{R, G}, {B, W}}});
  }
  {
    // The fourth byte of BI_RGB 32-bit pixels means nothing.
    BmpLayout s{.width = 1, .height = 1, .bitCount = 32};
    s.pixels = Bytes({255, 0, 0, 0x40});
    cases.push_back({"ThirtyTwoFourthByteIgnored", s, {{B}}});
  }
  {
    // The masks put alpha in the lowest byte and blue in the highest, unlike the usual order. A
    // decoder that assumed fixed byte positions would give wrong colours: 80 00 00 FF must read as
    // blue with alpha 0x80.
    BmpLayout s{.headerSize = 124, .width = 2, .height = 1, .bitCount = 32, .compression = 3,
              .masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}};
    s.pixels = Bytes({0x80, 0, 0, 255, 0xFF, 0, 255, 0});
    cases.push_back({"ThirtyTwoAlphaMaskV5", s, {{qRgba(0, 0, 255, 0x80), qRgba(0, 255, 0, 255)}}, true});
  }
  {
    // Compression 6 announces four masks, the last one for alpha, so the pixel's fourth byte
    // counts: red at alpha 0x40.
    BmpLayout s{.width = 1, .height = 1, .bitCount = 32, .compression = 6,
              .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
    s.pixels = Bytes({0, 0, 255, 0x40});
    cases.push_back({"AlphaBitfieldsAfterHeader", s, {{qRgba(255, 0, 0, 0x40)}}, true});
  }
  {
    // An alpha mask whose values are all zero is an unfilled field: opaque.
    BmpLayout s{.headerSize = 108, .width = 1, .height = 1, .bitCount = 32, .compression = 3,
              .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
    s.pixels = Bytes({0, 255, 0, 0});
    cases.push_back({"ZeroAlphaIsOpaque", s, {{G}}});
  }
  {
    // The word is 0x800F: alpha 8, blue 15. Four bits widen by repeating the digit, so 8 becomes
    // 0x88 and 15 becomes 0xFF.
    BmpLayout s{.headerSize = 56, .width = 1, .height = 1, .bitCount = 16, .compression = 3,
              .masks = {0x0F00, 0x00F0, 0x000F, 0xF000}};
    s.pixels = Rows({Bytes({0x0F, 0x80})});
    cases.push_back({"SixteenBit4444Alpha", s, {{qRgba(0, 0, 255, 0x88)}}, true});
  }
  {
    // RLE8: a run, a skip and an early end of line; skipped pixels show colour 0.
    BmpLayout s{.width = 4, .height = 2, .bitCount = 8, .compression = 1, .palette = {K, R, G}};
    // In order: two pixels of entry 1, a skip of one to the right, one pixel of entry 2, end of
    // line; then three literals 2, 1, 2 with a padding byte, and end of image. The top row's
    // fourth pixel is never written and so shows entry 0, black.
    s.pixels = Bytes({2, 1, 0, 2, 1, 0, 1, 2, 0, 0, 0, 3, 2, 1, 2, 0, 0, 1});
    cases.push_back({"Rle8RunsSkipsLiterals", s, {{G, R, G, K}, {R, R, K, G}}});
  }
  {
    // RLE4: runs alternate their two nibbles; literals are padded to 16 bits.
    BmpLayout s{.width = 7, .height = 1, .bitCount = 4, .compression = 2, .palette = {K, R, G, B}};
    // The run of three from 0x12 gives 1, 2, 1. The literal of three takes 3, 0, 1 from two bytes
    // and leaves the last nibble unused. The seventh pixel is not written and stays black.
    s.pixels = Bytes({3, 0x12, 0, 3, 0x30, 0x10, 0, 0, 0, 1});
    cases.push_back({"Rle4", s, {{R, G, R, B, K, R, K}}});
  }
  return cases;
}

class BitmapDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(BitmapDecode, GivesTheExpectedPixels) {
  const DecodeCase& c = GetParam();
  Bitmap bitmap;
  const QByteArray file = MakeBmp(c.layout);
  ASSERT_NO_THROW(bitmap.loadFromBytes(file));
  // The flag is checked apart from the pixels because an opaque picture would give the same pixels
  // with or without it.
  EXPECT_EQ(bitmap.hasAlpha(), c.alpha);
  // Converting to ARGB32 gives pictures without an alpha channel an alpha of 255, which is what
  // the colour constants carry.
  EXPECT_EQ(PixelsOf(bitmap.image().convertToFormat(QImage::Format_ARGB32)), c.expected);
  // Saving an unchanged bitmap must return the loaded file byte for byte, even for formats a fresh
  // save would not use.
  EXPECT_EQ(bitmap.saveToBytes(), file);
}

// gtest builds the test names from the case names, so these must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Formats, BitmapDecode, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
  const char* name;
  QByteArray bytes;
  friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<RejectCase> RejectCases() {
  std::vector<RejectCase> cases;
  // A valid 2 x 1 file from which the cases below are derived, mostly by changing one or two
  // fields, so that a refusal can be traced to that change.
  const BmpLayout good{.width = 2, .height = 1, .bitCount = 8, .palette = {R, G},
                     .pixels = Rows({Bytes({1, 0})})};
  // Works on a copy, so one case's change does not leak into the next.
  auto with = [&](auto change) {
    BmpLayout s = good;
    change(s);
    return MakeBmp(s);
  };
  cases.push_back({"Empty", QByteArray()});
  cases.push_back({"NotBmp", QByteArray("GIF89a0123456789012345")});
  // Thirty bytes cover the 14-byte file header and only 16 bytes of what follows.
  cases.push_back({"HeaderCut", MakeBmp(good).left(30)});
  cases.push_back({"HeaderSize66", with([](BmpLayout& s) { s.headerSize = 66; })});
  cases.push_back({"BitCount3", with([](BmpLayout& s) { s.bitCount = 3; })});
  cases.push_back({"BitCount30000", with([](BmpLayout& s) { s.bitCount = 30000; })});
  cases.push_back({"NegativeWidth", with([](BmpLayout& s) { s.width = -2; })});
  cases.push_back({"ZeroHeight", with([](BmpLayout& s) { s.height = 0; })});
  // Compressions 4 and 5 mean that the pixel data is an embedded JPEG or PNG stream; the bit count
  // is 0 because that stream carries its own.
  cases.push_back({"JpegInside", with([](BmpLayout& s) { s.compression = 4; s.bitCount = 0; })});
  cases.push_back({"PngInside", with([](BmpLayout& s) { s.compression = 5; s.bitCount = 0; })});
  cases.push_back({"UnknownCompression", with([](BmpLayout& s) { s.compression = 9; })});
  // The table has entries 0 and 1, so index 2 is the first one outside it.
  cases.push_back({"IndexBeyondTable", with([](BmpLayout& s) { s.pixels = Rows({Bytes({2, 0})}); })});
  // At four bytes per entry this count exceeds 32 bits, so a size computed in 32 bits would wrap
  // around.
  cases.push_back({"HugeColourTable", with([](BmpLayout& s) { s.colorsUsed = 0xFF000006; })});
  // A row of two 8-bit pixels is padded to four bytes, so this removes all the pixel data and
  // leaves the headers and table whole.
  cases.push_back({"PixelsCut", MakeBmp(good).chopped(4)});
  // One more than the largest side allowed, to pin the limit exactly.
  cases.push_back({"WiderThanLimit", with([](BmpLayout& s) { s.width = dib::kMaxSide + 1; })});
  cases.push_back({"MorePixelsThanLimit", with([](BmpLayout& s) { s.width = 10000; s.height = 10000; })});
  // Run-length data is defined for bottom-up pictures only. The stream itself would fit the row,
  // so the negative height is the reason to refuse.
  cases.push_back({"Rle8TopDown", with([](BmpLayout& s) {
                     s.compression = 1;
                     s.height = -1;
                     s.pixels = Bytes({2, 1, 0, 1});
                   })});
  // A run of three in a row two pixels wide; it must not spill into the next row or past the
  // buffer.
  cases.push_back({"Rle8RunPastRowEnd", with([](BmpLayout& s) {
                     s.compression = 1;
                     s.pixels = Bytes({3, 1, 0, 1});
                   })});
  // The literal form of the same overrun: three indices and a padding byte for a row of two.
  cases.push_back({"Rle8LiteralPastRowEnd", with([](BmpLayout& s) {
                     s.compression = 1;
                     s.pixels = Bytes({0, 3, 1, 1, 1, 0, 0, 1});
                   })});
  // The skip moves five rows up in a picture that has one row.
  cases.push_back({"Rle8SkipPastImage", with([](BmpLayout& s) {
                     s.compression = 1;
                     s.pixels = Bytes({0, 2, 0, 5, 0, 1});
                   })});
  // The end-of-line code leaves the only row, so the run after it has no row to go to.
  cases.push_back({"Rle8RowsPastImage", with([](BmpLayout& s) {
                     s.compression = 1;
                     s.pixels = Bytes({0, 0, 2, 1});
                   })});
  // Sixty million pixels are claimed by a stream of two bytes that holds just the end code. The
  // case keeps a tiny file from demanding a huge picture.
  cases.push_back({"Rle8TooShortForSize", with([](BmpLayout& s) {
                     s.compression = 1;
                     s.width = 30000;
                     s.height = 2000;
                     s.pixels = Bytes({0, 1});
                   })});
  {
    QByteArray b = MakeBmp(good);
    // Bytes 10 to 13 of the file hold the offset of the pixels. The first value points ten bytes
    // past the end; the second, 20, falls inside the info header, which starts at byte 14.
    qToLittleEndian<quint32>(quint32(b.size() + 10), b.data() + 10);
    cases.push_back({"OffsetBeyondFile", b});
    qToLittleEndian<quint32>(20, b.data() + 10);
    cases.push_back({"OffsetInsideHeader", b});
  }
  return cases;
}

class BitmapReject : public ::testing::TestWithParam<RejectCase> {};

// Loading must be all or nothing: after the exception both the saved bytes and the decoded picture
// still belong to the earlier file, a single red pixel.
TEST_P(BitmapReject, ThrowsAndKeepsThePreviousContent) {
  Bitmap bitmap;
  const QByteArray before = MakeBmp({.width = 1, .height = 1, .bitCount = 24, .pixels = Bytes({0, 0, 255, 0})});
  bitmap.loadFromBytes(before);
  EXPECT_THROW(bitmap.loadFromBytes(GetParam().bytes), EGraphicError);
  EXPECT_EQ(bitmap.saveToBytes(), before);
  EXPECT_EQ(bitmap.image().pixel(0, 0), R);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BitmapReject, ::testing::ValuesIn(RejectCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The top row is red, green, blue and the bottom row white, black, red. The drawing tests below
// rely on this layout: white at the bottom left is the default transparent colour, and red occurs
// twice.
QImage Checker() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.setPixel(0, 0, R);
  image.setPixel(1, 0, G);
  image.setPixel(2, 0, B);
  image.setPixel(0, 1, W);
  image.setPixel(1, 1, K);
  image.setPixel(2, 1, R);
  return image;
}

TEST(Bitmap, FreshImageSavesAsTwentyFourBitBmpThatReadsBack) {
  auto bitmap = Bitmap::fromImage(Checker());
  const QByteArray saved = bitmap->saveToBytes();
  // 54 bytes are the 14-byte file header plus the 40-byte info header. This is an ASSERT because
  // the reads below go straight to fixed offsets: file size at 2, header size at 14, bit count at
  // 28.
  ASSERT_GE(saved.size(), 54);
  EXPECT_TRUE(saved.startsWith("BM"));
  EXPECT_EQ(qFromLittleEndian<quint32>(saved.constData() + 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(qFromLittleEndian<quint16>(saved.constData() + 28), 24);
  EXPECT_EQ(qFromLittleEndian<quint32>(saved.constData() + 2), quint32(saved.size()));
  Bitmap again;
  again.loadFromBytes(saved);
  EXPECT_EQ(PixelsOf(again.image()), PixelsOf(Checker().convertToFormat(QImage::Format_RGB32)));
}

TEST(Bitmap, FreshImageWithAlphaKeepsItThroughSaving) {
  QImage image(2, 1, QImage::Format_ARGB32);
  // The colour under zero alpha has to survive as well. Storing the pixel premultiplied would turn
  // 10, 20, 30 into black.
  image.setPixel(0, 0, qRgba(10, 20, 30, 0));
  image.setPixel(1, 0, qRgba(40, 50, 60, 200));
  auto bitmap = Bitmap::fromImage(image);
  EXPECT_TRUE(bitmap->hasAlpha());
  Bitmap again;
  again.loadFromBytes(bitmap->saveToBytes());
  EXPECT_EQ(PixelsOf(again.image()), PixelsOf(image));
}

// The format has an alpha channel but each value in it is 255. What counts is whether some pixel
// uses alpha, so the file is saved with 24 bits.
TEST(Bitmap, OpaqueArgbImageSavesWithoutAlpha) {
  auto bitmap = Bitmap::fromImage(Checker().convertToFormat(QImage::Format_ARGB32));
  EXPECT_FALSE(bitmap->hasAlpha());
  EXPECT_EQ(qFromLittleEndian<quint16>(bitmap->saveToBytes().constData() + 28), 24);
}

TEST(Bitmap, SetImageReplacesLoadedBytes) {
  Bitmap bitmap;
  const QByteArray file = MakeBmp({.width = 1, .height = 1, .bitCount = 24, .pixels = Bytes({0, 0, 255, 0})});
  bitmap.loadFromBytes(file);
  bitmap.setImage(Checker());
  // The bytes kept from loading must be dropped along with the old picture, or saving would write
  // out the file that was replaced.
  EXPECT_NE(bitmap.saveToBytes(), file);
  EXPECT_EQ(bitmap.size(), QSize(3, 2));
}

TEST(Bitmap, CloneIsIndependent) {
  auto bitmap = Bitmap::fromImage(Checker());
  bitmap->setTransparent(true);
  auto copy = bitmap->clone();
  // clone returns a pointer to a more general type, hence the cast to reach setImage. Both the
  // picture and the flag are changed in the copy, and neither change may show in the original.
  static_cast<Bitmap&>(*copy).setImage(QImage(5, 5, QImage::Format_RGB32));
  copy->setTransparent(false);
  EXPECT_EQ(bitmap->size(), QSize(3, 2));
  EXPECT_TRUE(bitmap->transparent());
}

QImage Canvas(int w, int h, QRgb fill) {
  QImage canvas(w, h, QImage::Format_ARGB32);
  canvas.fill(fill);
  return canvas;
}

// This colour does not occur in the checker picture, so finding it means that nothing was painted
// there.
const QRgb kBackdrop = qRgb(1, 2, 3);

TEST(Bitmap, StretchesOntoTheTarget) {
  auto bitmap = Bitmap::fromImage(Checker());
  QImage canvas = Canvas(6, 4, kBackdrop);
  {
    // The inner scope ends the painter before the canvas is read.
    QPainter p(&canvas);
    bitmap->draw(p, QRect(0, 0, 6, 4), false);
  }
  // Doubling gives each source pixel a block of 2 x 2, so (1,1) still shows source (0,0) and (3,3)
  // shows source (1,1). Exact colours here mean that stretching does not smooth.
  EXPECT_EQ(canvas.pixel(0, 0), R);
  EXPECT_EQ(canvas.pixel(1, 1), R);
  EXPECT_EQ(canvas.pixel(2, 0), G);
  EXPECT_EQ(canvas.pixel(5, 3), R);
  EXPECT_EQ(canvas.pixel(3, 3), K);
}

TEST(Bitmap, NegativeExtentMirrors) {
  auto bitmap = Bitmap::fromImage(Checker());
  QImage canvas = Canvas(3, 2, kBackdrop);
  {
    QPainter p(&canvas);
    // Starting at 3 with a width of -3, the rectangle covers columns 0 to 2 from right to left:
    // column 0 shows the source's column 2, blue.
    bitmap->draw(p, QRect(QPoint(3, 0), QSize(-3, 2)), false);
  }
  EXPECT_EQ(canvas.pixel(0, 0), B);
  EXPECT_EQ(canvas.pixel(2, 0), R);
  EXPECT_EQ(canvas.pixel(2, 1), W);
}

TEST(Bitmap, TransparentDrawingLeavesTheBottomLeftColourUnpainted) {
  // Bottom-left pixel is white: white pixels stay see-through.
  auto bitmap = Bitmap::fromImage(Checker());
  EXPECT_EQ(bitmap->transparentColor(), W);
  bitmap->setTransparent(true);
  QImage canvas = Canvas(3, 2, kBackdrop);
  {
    QPainter p(&canvas);
    bitmap->draw(p, QRect(0, 0, 3, 2), true);
  }
  EXPECT_EQ(canvas.pixel(0, 1), kBackdrop);
  EXPECT_EQ(canvas.pixel(0, 0), R);
  EXPECT_EQ(canvas.pixel(2, 1), R);

  // Without useTransparency, or with the flag off, everything is painted.
  for (bool flag : {true, false}) {
    bitmap->setTransparent(flag);
    QImage opaque = Canvas(3, 2, kBackdrop);
    QPainter p(&opaque);
    bitmap->draw(p, QRect(0, 0, 3, 2), !flag);
    p.end();
    EXPECT_EQ(opaque.pixel(0, 1), W);
  }
}

TEST(Bitmap, SetTransparentColourChoosesTheKey) {
  auto bitmap = Bitmap::fromImage(Checker());
  bitmap->setTransparent(true);
  // The key matches by colour, not by position, so both red pixels stay unpainted, while white,
  // the default key, is painted again.
  bitmap->setTransparentColor(bitmap->image().pixel(0, 0));  // red
  QImage canvas = Canvas(3, 2, kBackdrop);
  {
    QPainter p(&canvas);
    bitmap->draw(p, QRect(0, 0, 3, 2), true);
  }
  EXPECT_EQ(canvas.pixel(0, 0), kBackdrop);
  EXPECT_EQ(canvas.pixel(2, 1), kBackdrop);
  EXPECT_EQ(canvas.pixel(0, 1), W);
  // Resetting returns to the bottom-left pixel's colour.
  bitmap->resetTransparentColor();
  EXPECT_EQ(bitmap->transparentColor(), W);
}

// setTransparent is not called here: the draw argument alone decides whether alpha is used.
// Without it the pixel's stored red is painted in full, although its alpha is 0.
TEST(Bitmap, AlphaAppliesOnlyWithTransparency) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 0, 0, 0));
  auto bitmap = Bitmap::fromImage(image);
  QImage canvas = Canvas(1, 1, kBackdrop);
  {
    QPainter p(&canvas);
    bitmap->draw(p, QRect(0, 0, 1, 1), true);
  }
  EXPECT_EQ(canvas.pixel(0, 0), kBackdrop);
  {
    QPainter p(&canvas);
    bitmap->draw(p, QRect(0, 0, 1, 1), false);
  }
  EXPECT_EQ(canvas.pixel(0, 0), R);
}

TEST(Bitmap, CopyCutsAFrameOutOfAStrip) {
  auto bitmap = Bitmap::fromImage(Checker());
  // The rectangle takes the middle column: green above black.
  const QImage frame = bitmap->copy(QRect(1, 0, 1, 2));
  EXPECT_EQ(frame.size(), QSize(1, 2));
  EXPECT_EQ(frame.pixel(0, 0), G);
  EXPECT_EQ(frame.pixel(0, 1), K);
}

// A bitmap without a picture is a valid state: saving gives no bytes, and drawing leaves the
// canvas as it was.
TEST(Bitmap, EmptyBitmapDrawsAndSavesNothing) {
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.isEmpty());
  EXPECT_TRUE(bitmap.saveToBytes().isEmpty());
  QImage canvas = Canvas(2, 2, kBackdrop);
  QPainter p(&canvas);
  bitmap.draw(p, QRect(0, 0, 2, 2), true);
  p.end();
  EXPECT_EQ(canvas.pixel(1, 1), kBackdrop);
}

// ---- the shared corpus

// BMP Suite files whose rendering is left open; they only have to load or fail cleanly.
bool Questionable(const QString& name) {
  // Matched by file name without a folder. The list is built once and kept for later calls.
  static const QStringList names = {"pal1p1.bmp",       "pal4rletrns.bmp",   "pal8rletrns.bmp",
                                    "pal8offs.bmp",     "rgb24jpeg.bmp",     "rgb24png.bmp",
                                    "rgba32.bmp",       "rgba32abf.bmp",     "rgb32fakealpha.bmp",
                                    "rgba16-4444.bmp",  "pal4rlecut.bmp",    "rgb24rle24.bmp"};
  return names.contains(name);
}

TEST(BitmapCorpus, GoodFilesLoadSaveBackAndMatchTheReference) {
  MOLVEX_REQUIRE_CORPUS();
  const QDir dir(test::CorpusPath("bmp"));
  const QStringList files = dir.entryList({"*.bmp"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = test::ReadFileBytes(dir.filePath(name));
    Bitmap bitmap;
    if (Questionable(name)) {
      // Either outcome passes, with conditions: a loaded picture has sides from 1 to 4096 and
      // saves back unchanged, and a refusal carries a message. An exception of another type still
      // fails the test.
      try {
        bitmap.loadFromBytes(bytes);
        EXPECT_GT(bitmap.width(), 0);
        EXPECT_LE(bitmap.width(), 4096);
        EXPECT_GT(bitmap.height(), 0);
        EXPECT_LE(bitmap.height(), 4096);
        EXPECT_EQ(bitmap.saveToBytes(), bytes);
      } catch (const EGraphicError& e) {
        EXPECT_STRNE(e.what(), "");
      }
      continue;
    }
    ASSERT_NO_THROW(bitmap.loadFromBytes(bytes));
    EXPECT_EQ(bitmap.saveToBytes(), bytes);
    // The round trip above is checked on every machine; only the pixel comparison depends on
    // ImageMagick being installed.
    if (!test::HaveImageMagick()) continue;
    QImage reference = test::ReferenceDecode(dir.filePath(name));
    ASSERT_FALSE(reference.isNull());
    if (name.contains("_A1_")) {
      // ImageMagick widens a one-bit alpha to 128, not 255.
      for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x)
          if (qAlpha(reference.pixel(x, y))) reference.setPixel(x, y, reference.pixel(x, y) | 0xFF000000u);
    }
    // 16-bit channels may round differently when widened to 8 bits.
    EXPECT_EQ(test::CountPixelDifferences(bitmap.image(), reference, 4), 0);
  }
}

TEST(BitmapCorpus, QuestionableFilesWithAClearAnswer) {
  MOLVEX_REQUIRE_CORPUS();
  // Exceptions from loading pass through the lambda, which is what lets the EXPECT_THROW lines
  // below use it.
  auto load = [](const char* name) {
    Bitmap bitmap;
    bitmap.loadFromBytes(test::ReadFileBytes(test::CorpusPath(QString("bmp/") + name)));
    return bitmap;
  };
  // The unused fourth byte must not become alpha.
  EXPECT_FALSE(load("rgb32fakealpha.bmp").hasAlpha());
  // Its twin without the misleading byte serves as the reference for the colour.
  EXPECT_EQ(load("rgb32fakealpha.bmp").image().pixel(0, 0), load("rgb32.bmp").image().pixel(0, 0));
  // The pixel offset is honoured across the unused bytes.
  EXPECT_EQ(PixelsOf(load("pal8offs.bmp").image()), PixelsOf(load("pal8.bmp").image()));
  EXPECT_TRUE(load("rgba32.bmp").hasAlpha());
  EXPECT_TRUE(load("rgba32abf.bmp").hasAlpha());
  // OS/2 RLE24: five literal pixels, then a run of four of blue 0x33, green 0x2B.
  const QImage rle24 = load("rgb24rle24.bmp").image();
  // Row 63 is the bottom of 64 rows and thus the first one in the stream. Column 3 is one of the
  // five literals; columns 5 and 8 are the first and last pixel of the run of four, so both ends
  // of the run are checked.
  EXPECT_EQ(rle24.size(), QSize(127, 64));
  EXPECT_EQ(rle24.pixel(3, 63), qRgb(0, 0x2B, 0));
  EXPECT_EQ(rle24.pixel(5, 63), qRgb(0, 0x2B, 0x33));
  EXPECT_EQ(rle24.pixel(8, 63), qRgb(0, 0x2B, 0x33));
  EXPECT_THROW(load("rgb24jpeg.bmp"), EGraphicError);
  EXPECT_THROW(load("rgb24png.bmp"), EGraphicError);
}

TEST(BitmapCorpus, BadFilesAreRejected) {
  MOLVEX_REQUIRE_CORPUS();
  const QDir dir(test::CorpusPath("bad"));
  const QStringList files = dir.entryList({"bmp-*"}, QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    Bitmap bitmap;
    EXPECT_THROW(bitmap.loadFromBytes(test::ReadFileBytes(dir.filePath(name))), EGraphicError);
    // The bitmap was empty before the failed load and has to be empty after it, with no
    // half-decoded picture left behind.
    EXPECT_TRUE(bitmap.isEmpty());
  }
}

}  // namespace
}  // namespace molvex
