// GifWriter: frames, delays and loop count read back by GifImage and by ImageMagick;
// identical frames merged, changed rectangles, long delays, transparency, misuse.

#include "platform/raster/GifWriter.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <vector>

#include "PictureFixtures.h"
#include "platform/raster/GifImage.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

// Expectations below are worked out for 40 by 30, down to the noisy frame's colours, which stay
// under 256 (39 * 6 + 7 = 241).
const QSize kScreen(40, 30);

// A white screen with one coloured box per entry.
QImage drawing(std::initializer_list<std::pair<QRect, QColor>> boxes) {
  // QImage equality compares the format too, so this must be the RGB32 that screen() converts to.
  QImage image(kScreen, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (const auto& [rect, color] : boxes) painter.fillRect(rect, color);
  return image;
}

const QImage kRed = drawing({{QRect(2, 3, 10, 8), Qt::red}});
const QImage kRedBlue = drawing({{QRect(2, 3, 10, 8), Qt::red}, {QRect(20, 10, 5, 4), Qt::blue}});
const QImage kGreen = drawing({{QRect(0, 0, 40, 30), Qt::green}});

GifImage decode(const QByteArray& bytes) {
  GifImage gif;
  gif.loadFromBytes(bytes);
  return gif;
}

std::vector<int> delays(const GifImage& gif) {
  std::vector<int> out;
  for (int i = 0; i < gif.frameCount(); ++i) out.push_back(gif.frame(i).delayMs);
  return out;
}

// The composed screen as opaque RGB32, for comparing with the frames given.
QImage screen(const GifImage& gif, int index) {
  return gif.composeFrame(index).convertToFormat(QImage::Format_RGB32);
}

// Frame 0 has no predecessor and covers the screen, frame 1 shrinks to the changed box, and frame
// 2 is whole again because green alters every pixel. Composing each index must still give the full
// picture.
TEST(GifWriter, FramesStoreWhatChangedAndComposeBackExactly) {
  GifWriter writer(kScreen);
  writer.addFrame(kRed, 40);
  writer.addFrame(kRedBlue, 120);
  writer.addFrame(kGreen, 2000);
  EXPECT_EQ(writer.frameCount(), 3);
  const GifImage gif = decode(writer.finish());
  ASSERT_EQ(gif.frameCount(), 3);
  EXPECT_EQ(gif.size(), kScreen);
  EXPECT_EQ(gif.loopCount(), 0);
  EXPECT_EQ(delays(gif), (std::vector<int>{40, 120, 2000}));
  EXPECT_EQ(gif.frame(0).rect, QRect(QPoint(0, 0), kScreen));
  EXPECT_EQ(gif.frame(1).rect, QRect(20, 10, 5, 4));  // only the blue box is new
  EXPECT_EQ(gif.frame(2).rect, QRect(QPoint(0, 0), kScreen));
  EXPECT_EQ(screen(gif, 0), kRed);
  EXPECT_EQ(screen(gif, 1), kRedBlue);
  EXPECT_EQ(screen(gif, 2), kGreen);
}

// Only neighbours merge: three reds give 40 + 40 + 40 = 120 ms, two greens 40 + 30 = 70 ms, and
// the last red stays a frame of its own although its picture appeared before.
TEST(GifWriter, IdenticalFramesInARowBecomeOneLongerFrame) {
  // A deep copy has its own buffer, so merging has to compare pixels, not shared data.
  const QImage sameAsRed = kRed.copy();  // equal pixels, not shared
  GifWriter writer(kScreen);
  for (const auto& [image, delay] : std::vector<std::pair<QImage, int>>{
           {kRed, 40}, {sameAsRed, 40}, {kRed, 40}, {kGreen, 40}, {kGreen, 30}, {kRed, 40}})
    writer.addFrame(image, delay);
  EXPECT_EQ(writer.frameCount(), 3);
  const GifImage gif = decode(writer.finish());
  EXPECT_EQ(delays(gif), (std::vector<int>{120, 70, 40}));
  EXPECT_EQ(screen(gif, 0), kRed);
  EXPECT_EQ(screen(gif, 1), kGreen);
  EXPECT_EQ(screen(gif, 2), kRed);
}

TEST(GifWriter, LoopCountAndDelayRounding) {
  struct Case {
    int loopCount;
    std::vector<int> given;  // delays of identical frames
    int stored;              // the one frame's delay read back
  };
  // -1 and 65535 are the ends of the accepted loop range. GIF stores delays in hundredths of a
  // second: 15 ms is 1.5 units and becomes 2, read back as 20, while 15 + 15 is exactly 3 units,
  // or 30; rounding each part first would give 40. 4 ms falls to 0.
  const Case cases[] = {
      {0, {40}, 40}, {-1, {40}, 40}, {5, {40}, 40}, {65535, {40}, 40},
      {0, {15}, 20},      // rounded to the nearest hundredth
      {0, {15, 15}, 30},  // summed before rounding
      {0, {4}, 0},        {0, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    GifWriter writer(kScreen, c.loopCount);
    for (int d : c.given) writer.addFrame(kRed, d);
    const GifImage gif = decode(writer.finish());
    ASSERT_EQ(gif.frameCount(), 1) << c.loopCount;
    EXPECT_EQ(gif.loopCount(), c.loopCount);
    EXPECT_EQ(gif.frame(0).delayMs, c.stored) << c.given.size();
  }
}

// A GIF delay is a 16-bit count of hundredths, at most 65535, or 655350 ms. The equal frames sum
// to 1400000 ms, which splits into 655350 + 655350 + 89300; the extra frames repeat the picture
// only to carry time.
TEST(GifWriter, DelaysBeyondOneFrameContinueInFramesThatChangeNothing) {
  for (const GifWriter::Frames kind : {GifWriter::Frames::Opaque, GifWriter::Frames::Transparent}) {
    GifWriter writer(kScreen, 0, kind);
    writer.addFrame(kRedBlue, 700'000);
    writer.addFrame(kRedBlue, 700'000);
    writer.addFrame(kGreen, 10);
    const GifImage gif = decode(writer.finish());
    // 1400 s of one picture: two full frames and the rest, then the green one.
    EXPECT_EQ(delays(gif), (std::vector<int>{655350, 655350, 89300, 10}));
    int total = 0;
    for (int d : delays(gif)) total += d;
    EXPECT_EQ(total, 1'400'010);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(screen(gif, i), kRedBlue) << i;
    EXPECT_EQ(screen(gif, 3), kGreen);
    // Nothing changed, yet a frame needs some area, so a single pixel at the origin is expected.
    if (kind == GifWriter::Frames::Opaque) {
      EXPECT_EQ(gif.frame(1).rect, QRect(0, 0, 1, 1));
    }
  }
}

// Disposal 2 clears a frame's area before the next one is drawn. Without it, the hole in the
// second frame would show the green of the first. After clearing, storing only the changes would
// lose the rest, hence the full rectangle.
TEST(GifWriter, TransparentFramesAreWholeAndClearTheScreenForTheNext) {
  // The hole spans x 0 to 5 and y 0 to 4 and overlaps the red box: (3, 3) lies in both, (5, 5) is
  // red just below the hole, and (30, 20) is plain white.
  QImage holed = kRed.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) holed.setPixel(x, y, qRgba(0, 0, 0, 0));
  GifWriter writer(kScreen, 0, GifWriter::Frames::Transparent);
  writer.addFrame(kGreen, 100);
  writer.addFrame(holed, 100);
  const GifImage gif = decode(writer.finish());
  ASSERT_EQ(gif.frameCount(), 2);
  EXPECT_EQ(gif.frame(1).rect, QRect(QPoint(0, 0), kScreen));
  EXPECT_EQ(gif.frame(0).disposal, 2);
  const QImage second = gif.composeFrame(1).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(second.pixel(3, 3)), 0);  // the green under the hole is gone
  EXPECT_EQ(second.pixel(5, 5), qRgb(255, 0, 0));
  EXPECT_EQ(second.pixel(30, 20), qRgb(255, 255, 255));

  // Opaque frames keep a see-through pixel's colour and never get a transparent index.
  GifWriter opaque(kScreen);
  QImage faded = kRed.convertToFormat(QImage::Format_ARGB32);
  // Red with zero alpha: the opaque writer has to use the colour and ignore the alpha.
  faded.setPixel(5, 5, qRgba(255, 0, 0, 0));
  opaque.addFrame(faded, 100);
  const GifImage opaqueGif = decode(opaque.finish());
  EXPECT_FALSE(opaqueGif.frame(0).hasTransparency());
  EXPECT_EQ(screen(opaqueGif, 0), kRed);
}

TEST(GifWriter, FramesOfManyColoursStayClose) {
  // Up to 1200 different colours, more than the 256 a GIF palette holds, so the writer has to
  // reduce them. The fixed seed makes runs repeatable.
  QImage noisy(kScreen, QImage::Format_RGB32);
  QRandomGenerator rng(7);
  for (int y = 0; y < noisy.height(); ++y)
    for (int x = 0; x < noisy.width(); ++x)
      noisy.setPixel(x, y, qRgb(x * 6 + int(rng.bounded(8u)), y * 8 + int(rng.bounded(8u)), int(rng.bounded(256u))));
  GifWriter writer(kScreen);
  writer.addFrame(kRed, 40);
  writer.addFrame(noisy, 40);
  const GifImage gif = decode(writer.finish());
  EXPECT_LE(gif.frame(1).palette.size(), 256);
  const QImage back = screen(gif, 1);
  qint64 error = 0;
  for (int y = 0; y < noisy.height(); ++y)
    for (int x = 0; x < noisy.width(); ++x) {
      const QRgb a = noisy.pixel(x, y), b = back.pixel(x, y);
      error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  // An average over 40 * 30 * 3 = 3600 channel values, so the total error must stay below 43200.
  EXPECT_LT(double(error) / (kScreen.width() * kScreen.height() * 3), 12.0);
}

// Another decoder reads the same frames, offsets and delays.
TEST(GifWriter, ImageMagickReadsTheAnimation) {
  if (!test::HaveImageMagick()) GTEST_SKIP() << "ImageMagick convert not installed";
  GifWriter writer(kScreen);
  writer.addFrame(kRed, 40);
  writer.addFrame(kRedBlue, 120);
  // Merges with the frame before: 120 + 80 = 200 ms, which %T prints as 20 hundredths.
  writer.addFrame(kRedBlue, 80);
  writer.addFrame(kGreen, 2000);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("anim.gif"));
  test::WriteFileBytes(path, writer.finish());
  EXPECT_EQ(test::RunConvert({path, "-format", "%T %w %h %X %Y|", "info:"}),
            "4 40 30 +0 +0|20 5 4 +20 +10|200 40 30 +0 +0|");
  // Coalescing makes each frame a full screen, so both pixels can be probed: (22, 11) goes white,
  // blue, green, and (5, 5) goes red, red, green.
  EXPECT_EQ(test::RunConvert({path, "-coalesce", "-format", "%[pixel:p{22,11}] %[pixel:p{5,5}]|", "info:"}),
            "srgb(255,255,255) srgb(255,0,0)|srgb(0,0,255) srgb(255,0,0)|srgb(0,255,0) srgb(0,255,0)|");
}

TEST(GifWriter, MisuseIsRefused) {
  EXPECT_THROW(GifWriter(QSize(0, 5)), EGraphicError);
  EXPECT_THROW(GifWriter(QSize(5, -1)), EGraphicError);
  EXPECT_THROW(GifWriter(QSize(70000, 1)), EGraphicError);
  EXPECT_THROW(GifWriter(kScreen, -2), EGraphicError);
  EXPECT_THROW(GifWriter(kScreen, 65536), EGraphicError);

  GifWriter writer(kScreen);
  EXPECT_THROW(writer.finish(), EGraphicError);  // no frame yet
  // The three rejected calls must leave the writer usable for a valid frame. finish() works once;
  // after it both adding and finishing throw.
  GifWriter sized(kScreen);
  EXPECT_THROW(sized.addFrame(QImage(10, 10, QImage::Format_RGB32), 40), EGraphicError);
  EXPECT_THROW(sized.addFrame(QImage(), 40), EGraphicError);
  EXPECT_THROW(sized.addFrame(kRed, -1), EGraphicError);
  sized.addFrame(kRed, 40);
  EXPECT_FALSE(sized.finish().isEmpty());
  EXPECT_THROW(sized.addFrame(kRed, 40), EGraphicError);
  EXPECT_THROW(sized.finish(), EGraphicError);
}

}  // namespace
}  // namespace molvex
