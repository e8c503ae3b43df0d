/*
 * Checks GIF reading, frame composition, drawing and encoding from several sides. Small drawings
 * go through fromImage and back, while ImageMagick output, animations written with giflib,
 * hand-assembled bytes and corpus files go through loadFromBytes. The results are compared with
 * the source picture, with a plain reference composition or with raw RGBA from another decoder.
 * Composition tests ask for frames forwards, backwards and by direct jump, because the screen of a
 * frame must not depend on what was composed before it. Refused input must throw EGraphicError and
 * leave the object as it was. Comparisons with ImageMagick are left out where it is not installed.
 */
#include "platform/raster/GifImage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <vector>

#include <gif_lib.h>

#include "PictureFixtures.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

using test::CorpusPath;
using test::HaveImageMagick;
using test::RunConvert;
using test::ReadFileBytes;

// A refused file throws EGraphicError out of here, so the calling test fails by the exception and
// needs no check of its own.
GifImage loadGif(const QString& path) {
  GifImage gif;
  gif.loadFromBytes(ReadFileBytes(path));
  return gif;
}

// The screen as raw 8-bit RGBA, straight (not premultiplied) alpha.
QByteArray rgbaBytes(const QImage& image) {
  // RGBA8888 fixes the byte order as R, G, B, A on every machine, whereas the bytes of ARGB32
  // depend on endianness. It is also the order of ImageMagick's rgba: output.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  QByteArray out;
  // Appending row by row takes exactly width * 4 bytes from each scan line, so the result has no
  // padding whatever the stride of the image.
  for (int y = 0; y < rgba.height(); ++y)
    out.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
  return out;
}

// Straight-alpha pixels where fully transparent pixels compare equal whatever their colour.
QList<quint32> normalisedPixels(const QByteArray& rgba) {
  QList<quint32> pixels;
  // The bound drops an incomplete pixel at the end: 10 bytes give two pixels, since i = 8 would
  // need byte 11.
  for (qsizetype i = 0; i + 3 < rgba.size(); i += 4) {
    const auto* p = reinterpret_cast<const uchar*>(rgba.constData() + i);
    // Red goes into the top byte and alpha into the lowest, so opaque red is 0xFF0000FF. The
    // background colour in CompositionAgreesWithImageMagick is packed the same way and must follow
    // any change here.
    pixels.append(p[3] == 0 ? 0u : (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]));
  }
  return pixels;
}

// Gives names relative to the corpus root, such as "gif/pygif/x.gif", which is what CorpusPath
// takes. Both directories are named because entryList does not descend into subdirectories.
// Without a corpus the list is empty, so a loop over it checks nothing.
QStringList goodGifs() {
  QStringList files;
  const QString dir = test::CorpusDir();
  if (dir.isEmpty()) return files;
  for (const QString& sub : {QStringLiteral("gif"), QStringLiteral("gif/pygif")})
    for (const QString& name : QDir(dir + QLatin1Char('/') + sub).entryList({QStringLiteral("*.gif")}, QDir::Files))
      files.append(sub + QLatin1Char('/') + name);
  return files;
}

// --- Encoder and own fixtures ------------------------------------------------------

QImage flatDrawing() {
  // White and three rectangle colours make four in all, far below the 256 a GIF palette holds, so
  // the encoder has no reason to approximate and tests may compare pixels exactly.
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(QColor(255, 255, 255));
  QPainter p(&image);
  p.fillRect(QRect(2, 3, 10, 8), QColor(255, 0, 0));
  p.fillRect(QRect(20, 10, 15, 15), QColor(0, 0, 128));
  p.fillRect(QRect(5, 20, 3, 3), QColor(12, 200, 7));
  return image;
}

// A gradient with noise, giving far more colours than a palette can hold. Red follows x, green
// follows y and blue follows their sum.
QImage photoLike(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  // The fixed seed makes each call with the same size return the same picture, so the error bounds
  // of the tests do not vary from run to run.
  QRandomGenerator rng(42);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The noise runs from -8 to 7. At x = 64 of 128 the red value is 127 before noise and 119 to
      // 134 after it; at x = 0 it could fall below zero, hence the clamping.
      const int n = int(rng.bounded(16u)) - 8;
      image.setPixel(x, y, qRgb(std::clamp(x * 255 / w + n, 0, 255), std::clamp(y * 255 / h + n, 0, 255),
                                std::clamp((x + y) * 127 / (w + h) + 64 + n, 0, 255)));
    }
  return image;
}

TEST(GifImageEncoder, FewColoursRoundTripExactly) {
  const QImage source = flatDrawing();
  const GifImage gif = GifImage::fromImage(source);
  ASSERT_EQ(gif.frameCount(), 1);
  EXPECT_EQ(gif.size(), source.size());
  // An RGB32 source has no alpha, so the encoder must not set the transparency flag.
  EXPECT_FALSE(gif.transparent());
  EXPECT_TRUE(gif.saveToBytes().startsWith("GIF8"));
  const QImage back = gif.toImage();
  ASSERT_EQ(back.size(), source.size());
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x)
      ASSERT_EQ(back.pixel(x, y), source.pixel(x, y)) << x << "," << y;
  // The bytes are a complete file: another decoder reads the same picture.
  GifImage again;
  again.loadFromBytes(gif.saveToBytes());
  EXPECT_EQ(again.toImage(), back);
}

TEST(GifImageEncoder, ManyColoursStayClose) {
  const QImage source = photoLike(128, 96);
  const GifImage gif = GifImage::fromImage(source);
  // 256 is the most a GIF colour table can hold, because pixel indices are at most 8 bits wide.
  EXPECT_LE(gif.frame(0).palette.size(), 256);
  const QImage back = gif.toImage();
  ASSERT_EQ(back.size(), source.size());
  qint64 total = 0;
  int worst = 0;
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) {
      const QRgb a = source.pixel(x, y), b = back.pixel(x, y);
      for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
        total += std::abs(d);
        worst = std::max(worst, std::abs(d));
      }
    }
  // The mean error per channel must stay below 8 levels. For 128 x 96 pixels there are 36864
  // channel values, so the total has to be under 294912.
  EXPECT_LT(double(total) / (source.width() * source.height() * 3), 8.0);
  // The largest single error is bounded too, as one badly mapped pixel would vanish in the mean.
  EXPECT_LT(worst, 64);
  // Deterministic: the same picture gives the same file.
  EXPECT_EQ(GifImage::fromImage(source).saveToBytes(), gif.saveToBytes());
}

TEST(GifImageEncoder, TransparentPixelsGetATransparentIndex) {
  // One base has four colours and the other has many, so a transparent index must be found both
  // when the palette has room and when the colours have to be reduced.
  for (const QImage& base : {flatDrawing(), photoLike(64, 48)}) {
    QImage source = base.convertToFormat(QImage::Format_ARGB32);
    // Clears x 0 to 6 and y 0 to 4. The probe at (3, 3) lies inside this corner, where flatDrawing
    // was red, and the probe at (20, 20) lies outside it and must stay opaque.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) source.setPixel(x, y, qRgba(0, 0, 0, 0));
    const GifImage gif = GifImage::fromImage(source);
    EXPECT_TRUE(gif.transparent());
    EXPECT_TRUE(gif.frame(0).hasTransparency());
    const QImage back = gif.toImage();
    EXPECT_EQ(qAlpha(back.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(back.pixel(20, 20)), 255);
  }
}

TEST(GifImageEncoder, RefusesEmptyPicture) {
  EXPECT_THROW(GifImage::fromImage(QImage()), EGraphicError);
}

TEST(GifImage, EmptyGraphic) {
  GifImage gif;
  EXPECT_TRUE(gif.isEmpty());
  EXPECT_EQ(gif.frameCount(), 0);
  EXPECT_EQ(gif.size(), QSize(0, 0));
  EXPECT_TRUE(gif.saveToBytes().isEmpty());
  EXPECT_TRUE(gif.composeFrame(0).isNull());
  EXPECT_THROW(gif.loadFromBytes(QByteArray()), EGraphicError);
  // A bare signature is refused as well: the screen descriptor that must follow it is absent.
  EXPECT_THROW(gif.loadFromBytes(QByteArray("GIF89a")), EGraphicError);
}

TEST(GifImage, FailedLoadKeepsThePicture) {
  GifImage gif = GifImage::fromImage(flatDrawing());
  const QByteArray before = gif.saveToBytes();
  // Half a file still starts with a valid header, so the failure comes after reading has begun.
  // The old bytes and frame must survive, which means a load may replace the picture only once it
  // has succeeded.
  EXPECT_THROW(gif.loadFromBytes(before.left(before.size() / 2)), EGraphicError);
  EXPECT_EQ(gif.saveToBytes(), before);
  EXPECT_EQ(gif.frameCount(), 1);
}

TEST(GifImage, CopiesAreIndependent) {
  GifImage gif = GifImage::fromImage(flatDrawing());
  std::unique_ptr<Graphic> copy = gif.clone();
  // The flag is not part of the file data: after this change the copy still reports false, yet
  // both objects save identical bytes.
  gif.setTransparent(true);
  EXPECT_FALSE(copy->transparent());
  EXPECT_EQ(copy->saveToBytes(), gif.saveToBytes());
  EXPECT_EQ(copy->kind(), GraphicKind::Gif);
}

// An animation written by ImageMagick: frames at offsets, interlaced, own delays and loop.
class GifImageMagickFixture : public ::testing::Test {
 protected:
  // Skipping or failing here keeps the test body from running, so the tests can rely on path_
  // naming a written file.
  void SetUp() override {
    if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick convert not installed";
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("anim.gif"));
    // The values come back in ReadsFramesTimingAndLoop. Delays are in hundredths of a second, so 7
    // reads as 70 ms and 25 as 250 ms. A repage of 8x6+4+3 puts the 3x2 frame at (4, 3) on the 8x6
    // screen.
    const QByteArray out = RunConvert({"-size", "8x6", "xc:red", "-dispose", "none", "-delay", "7",
                                       "(", "-size", "3x2", "xc:blue", "-repage", "8x6+4+3", ")",
                                       "-dispose", "background", "-delay", "25", "(", "-size", "2x2",
                                       "xc:lime", "-repage", "8x6+1+1", ")", "-interlace", "GIF", "-loop",
                                       "3", path_});
    ASSERT_FALSE(out.isNull()) << "convert failed";
  }
  // Owns the directory that path_ points into and removes it with the fixture, so the file lasts
  // for one test.
  QTemporaryDir dir_;
  QString path_;
};

TEST_F(GifImageMagickFixture, ReadsFramesTimingAndLoop) {
  GifImage gif = loadGif(path_);
  ASSERT_EQ(gif.frameCount(), 3);
  EXPECT_EQ(gif.size(), QSize(8, 6));
  EXPECT_EQ(gif.loopCount(), 2);  // the file's repeat count: ImageMagick writes -loop N as N - 1
  EXPECT_EQ(gif.frame(1).rect, QRect(4, 3, 3, 2));
  EXPECT_EQ(gif.frame(2).rect, QRect(1, 1, 2, 2));
  EXPECT_EQ(gif.frame(1).delayMs, 70);
  EXPECT_EQ(gif.frame(2).delayMs, 250);
  EXPECT_EQ(gif.frame(1).disposal, 1);
  EXPECT_EQ(gif.frame(2).disposal, 2);
  EXPECT_TRUE(gif.frame(0).interlaced);
  // The blue frame covers x 4 to 6 and y 3 to 4, so (5, 4) is inside it while (0, 0) still shows
  // the red first frame.
  const QImage second = gif.composeFrame(1);
  EXPECT_EQ(second.pixel(5, 4), qRgb(0, 0, 255));
  EXPECT_EQ(second.pixel(0, 0), qRgb(255, 0, 0));
  // Frame 1 is left in place when frame 2 is drawn. (1, 1) is the corner of the lime frame, and
  // (7, 0) lies outside both small frames and stays red.
  const QImage third = gif.composeFrame(2);
  EXPECT_EQ(third.pixel(1, 1), qRgb(0, 255, 0));
  EXPECT_EQ(third.pixel(7, 0), qRgb(255, 0, 0));
}

// Interlacing stores rows 0, 8, 16, then 4, 12, then 2, 6, 10, 14, 18, then the odd ones: 3 + 2 +
// 5 + 9 = 19. As the ramp changes from top to bottom, a row put in the wrong place shows up in the
// comparison.
TEST_F(GifImageMagickFixture, InterlacedRowsComeOutInOrder) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ramp.gif"));
  // A vertical ramp of 19 rows: every interlace pass is used and partial.
  ASSERT_FALSE(RunConvert({"-size", "3x19", "gradient:black-white", "-colors", "32", "-interlace", "GIF", path})
                   .isNull());
  const GifImage gif = loadGif(path);
  ASSERT_TRUE(gif.frame(0).interlaced);
  const QByteArray expected = RunConvert({path, "rgba:-"});
  // 228 bytes. The size check also stops the test when convert returned nothing.
  ASSERT_EQ(expected.size(), 3 * 19 * 4);
  EXPECT_EQ(rgbaBytes(gif.composeFrame(0)), expected);
}

// --- Drawing ----------------------------------------------------------------------

TEST(GifImage, DrawsCurrentFrameStretchedWithOrWithoutTransparency) {
  // 2x2 screen: frame 0 fills it red; frame 1 is a single blue pixel at (1,1) over a
  // transparent rest, disposal "leave", so frame 1 shows red with a blue corner.
  QImage first(2, 2, QImage::Format_ARGB32);
  // One opaque red pixel at (0, 0) and three clear ones. Stretched tenfold, red covers target
  // pixels 0 to 9 both ways, so (2, 2) probes the red part and (15, 15) a clear one.
  first.fill(qRgba(0, 0, 0, 0));
  first.setPixel(0, 0, qRgb(255, 0, 0));
  const GifImage gif = GifImage::fromImage(first);
  ASSERT_TRUE(gif.transparent());

  QImage target(20, 20, QImage::Format_RGB32);
  target.fill(qRgb(0, 255, 0));
  {
    // The inner scope ends the painter before the pixels of the target are read.
    QPainter p(&target);
    gif.draw(p, QRect(0, 0, 20, 20), true);
  }
  EXPECT_EQ(target.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(target.pixel(15, 15), qRgb(0, 255, 0)) << "transparent pixels are left unpainted";
  {
    QPainter p(&target);
    gif.draw(p, QRect(0, 0, 20, 20), false);
  }
  EXPECT_EQ(target.pixel(15, 15), qRgb(255, 255, 255)) << "opaque drawing fills with the window colour";
  // A copy is changed because gif is const. With the flag off, the clear pixels are filled even
  // though draw is asked for transparency: both the flag and the argument must be true to leave
  // them unpainted.
  GifImage opaque(gif);
  opaque.setTransparent(false);
  // The previous drawing left white at (15, 15). Without a fresh green ground the last check would
  // pass even if nothing were drawn.
  target.fill(qRgb(0, 255, 0));
  {
    QPainter p(&target);
    opaque.draw(p, QRect(0, 0, 20, 20), true);
  }
  EXPECT_EQ(target.pixel(15, 15), qRgb(255, 255, 255)) << "the flag switches transparency off";
}

// --- Composition of made-up animations -----------------------------------------------

// One frame of a made-up animation: its rectangle filled with one colour index, with
// an optional patch (frame coordinates) of another.
struct MadeUpFrame {
  // In screen coordinates, unlike patch, which counts from the top-left corner of the frame.
  QRect rect;
  int fill;
  // The disposal code as the format stores it: 1 leaves the frame, 2 clears its area, 3 puts back
  // what was under it. It takes effect before the next frame is drawn.
  int disposal;
  // -1 means no transparent index, both to giflib and to ReferenceComposition, where no colour
  // index can equal it.
  int transparentIndex = -1;
  // The default rectangle is empty and contains no point, so patchIndex has no effect unless a
  // patch is given.
  QRect patch = {};
  int patchIndex = 0;
};

// The enumerators are positions in kAnimationPalette, so the two lists must keep the same order.
enum : int { kBlack, kRed, kBlue, kGreen, kYellow, kWhite, kMagenta, kGrey };
const QRgb kAnimationPalette[8] = {qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 0, 255),
                                   qRgb(0, 255, 0),   qRgb(255, 255, 0), qRgb(255, 255, 255),
                                   qRgb(255, 0, 255), qRgb(128, 128, 128)};
constexpr QSize kAnimationScreen(8, 8);

// The output callback of giflib, with UserData being the pointer handed to EGifOpen. Returning the
// full length reports success; a shorter count would be taken as a write error.
int WriteToByteArray(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// The animation written with giflib's encoder.
QByteArray EncodeAnimation(const std::vector<MadeUpFrame>& frames) {
  QByteArray out;
  int error = 0;
  // giflib keeps the address of out and writes through it until EGifCloseFile, so out must stay in
  // place until then.
  GifFileType* gif = EGifOpen(&out, WriteToByteArray, &error);
  if (!gif) return {};
  GifColorType colors[8];
  for (int i = 0; i < 8; ++i)
    colors[i] = GifColorType{GifByteType(qRed(kAnimationPalette[i])), GifByteType(qGreen(kAnimationPalette[i])),
                             GifByteType(qBlue(kAnimationPalette[i]))};
  ColorMapObject* map = GifMakeMapObject(8, colors);
  // Selects the GIF89a signature, which the graphic control extensions belong to. It has to come
  // before EGifPutScreenDesc, which writes the signature.
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, kAnimationScreen.width(), kAnimationScreen.height(), 3, 0, map) == GIF_OK;
  // giflib has taken its own copy of the colour map by now, so this one is freed at once, on
  // failure too.
  GifFreeMapObject(map);
  for (const MadeUpFrame& f : frames) {
    // Leaves the loop instead of returning, so that the handle is still closed below.
    if (!ok) break;
    GraphicsControlBlock control{};
    control.DisposalMode = f.disposal;
    // Ten hundredths of a second, so 100 ms for each frame.
    control.DelayTime = 10;
    control.TransparentColor = f.transparentIndex;
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    // The control extension applies to the image that follows it, so it must be written before the
    // image descriptor. The null colour map makes the frame use the global palette.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), block) == GIF_OK &&
         EGifPutImageDesc(gif, f.rect.x(), f.rect.y(), f.rect.width(), f.rect.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < f.rect.height(); ++y) {
      // Each row starts as the fill colour and the patch is then laid over it.
      // ReferenceComposition picks its colours by the same rule, and the two must stay in step.
      std::vector<GifPixelType> row(size_t(f.rect.width()), GifPixelType(f.fill));
      for (int x = 0; x < f.rect.width(); ++x)
        if (f.patch.contains(x, y)) row[size_t(x)] = GifPixelType(f.patchIndex);
      ok = EGifPutLine(gif, row.data(), f.rect.width()) == GIF_OK;
    }
  }
  // Closing writes the trailer and releases the handle, so it is done after an earlier failure as
  // well and its own result counts.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  // An empty array stands for any failure, never a half-written file.
  return ok ? out : QByteArray();
}

// Frame `index` composed the plain way: every frame from the first, each disposed of
// before the next is drawn (restore-previous puts back what was under it).
QImage ReferenceComposition(const std::vector<MadeUpFrame>& frames, int index) {
  QImage canvas(kAnimationScreen, QImage::Format_ARGB32);
  // Zero is fully transparent, the state the screen has before the first frame.
  canvas.fill(0);
  QImage under;
  for (int i = 0; i <= index; ++i) {
    // The frame before is disposed of only when a later one is drawn, so the frame asked for is
    // returned as it looks while shown.
    if (i > 0) {
      const MadeUpFrame& prev = frames[size_t(i - 1)];
      // Clipped to the screen, since setPixel must not be called outside the image.
      const QRect area = prev.rect & canvas.rect();
      if (prev.disposal == 2) {
        for (int y = area.top(); y <= area.bottom(); ++y)
          for (int x = area.left(); x <= area.right(); ++x) canvas.setPixel(x, y, 0);
      } else if (prev.disposal == 3) {
        // For frame 3 of the first case this drops the green of frame 2 and brings back red with
        // the blue square. If the very first frame has this disposal, the canvas becomes fully
        // transparent again.
        canvas = under;
      }
    }
    const MadeUpFrame& f = frames[size_t(i)];
    // Taken after the previous frame was disposed of and before this one is painted. Earlier it
    // would hold pixels already due for removal; later it would hold this frame itself.
    under = canvas.copy();
    for (int y = 0; y < f.rect.height(); ++y)
      for (int x = 0; x < f.rect.width(); ++x) {
        const int colour = f.patch.contains(x, y) ? f.patchIndex : f.fill;
        const QPoint at = f.rect.topLeft() + QPoint(x, y);
        // A pixel with the transparent index leaves the canvas untouched. In "full-screen frame
        // with holes" the magenta fill paints nothing and only the 3 x 3 green patch, nine pixels,
        // appears.
        if (colour != f.transparentIndex && canvas.rect().contains(at)) canvas.setPixel(at, kAnimationPalette[colour]);
      }
  }
  return canvas;
}

struct AnimationCase {
  const char* what;
  std::vector<MadeUpFrame> frames;
};

const QRect kFullScreen(QPoint(0, 0), kAnimationScreen);

// The first case must stay first and keep its four frames:
// RestorePreviousFullScreenFrameBringsBackWhatWasUnder takes it with front() and checks its
// colours at fixed points.
std::vector<AnimationCase> AnimationCases() {
  return {
      // Frame 2 covers the screen but is restored afterwards: frame 3 shows red and blue.
      {"full-screen restore-previous",
       {{kFullScreen, kRed, 1}, {QRect(1, 1, 3, 3), kBlue, 1}, {kFullScreen, kGreen, 3}, {QRect(5, 5, 2, 2), kYellow, 1}}},
      {"two full-screen restore-previous in a row",
       {{kFullScreen, kRed, 1}, {QRect(0, 0, 2, 2), kBlue, 1}, {kFullScreen, kGreen, 3}, {kFullScreen, kGrey, 3},
        {QRect(6, 0, 2, 2), kYellow, 1}}},
      // A full-screen restore-background frame does erase everything before it.
      {"full-screen restore-background",
       {{kFullScreen, kRed, 1}, {QRect(1, 1, 3, 3), kBlue, 1}, {kFullScreen, kGreen, 2}, {QRect(5, 5, 2, 2), kYellow, 1}}},
      // A full-screen frame with transparent pixels hides nothing it does not paint.
      {"full-screen frame with holes",
       {{kFullScreen, kRed, 1}, {QRect(1, 1, 3, 3), kBlue, 1},
        {kFullScreen, kMagenta, 1, kMagenta, QRect(4, 4, 3, 3), kGreen}, {QRect(0, 6, 2, 2), kWhite, 1}}},
      {"restore-previous on the first frame",
       {{kFullScreen, kRed, 3}, {QRect(2, 2, 3, 3), kBlue, 1}, {QRect(0, 0, 1, 1), kYellow, 1}}},
      {"small restore-previous frames",
       {{kFullScreen, kGrey, 1}, {QRect(0, 0, 4, 4), kRed, 3}, {QRect(4, 4, 4, 4), kBlue, 3}, {QRect(2, 2, 4, 4), kGreen, 1}}},
  };
}

// Jumping straight to a frame, playing up to it and jumping back must all give the
// screen the frames build when played from the first.
TEST(GifImageComposition, JumpsAndPlayingMatchThePlainComposition) {
  for (const AnimationCase& c : AnimationCases()) {
    SCOPED_TRACE(c.what);
    const QByteArray file = EncodeAnimation(c.frames);
    ASSERT_FALSE(file.isEmpty());
    GifImage played;
    played.loadFromBytes(file);
    ASSERT_EQ(played.frameCount(), int(c.frames.size()));
    const int count = played.frameCount();
    for (int i = 0; i < count; ++i) {
      const QImage expected = ReferenceComposition(c.frames, i);
      // Both sides are brought to ARGB32 because QImage's comparison also looks at the format.
      EXPECT_EQ(played.composeFrame(i).convertToFormat(QImage::Format_ARGB32), expected) << "playing to frame " << i;
      // A newly loaded object has composed nothing yet, so frame i must be built without the help
      // of earlier calls, while played has just shown frame i - 1.
      GifImage fresh;
      fresh.loadFromBytes(file);
      EXPECT_EQ(fresh.composeFrame(i).convertToFormat(QImage::Format_ARGB32), expected) << "jump to frame " << i;
    }
    // Goes on with the same object, which has reached the last frame. Each further request lies
    // before the one just composed, so a screen kept from a later frame must not be built upon.
    for (int i = count - 1; i >= 0; --i)
      EXPECT_EQ(played.composeFrame(i).convertToFormat(QImage::Format_ARGB32), ReferenceComposition(c.frames, i))
          << "jump back to frame " << i;
  }
}

// What restore-previous leaves, pixel by pixel: frame 3 of the first animation shows
// frame 0's red and frame 1's blue under its own yellow, nothing of frame 2's green.
TEST(GifImageComposition, RestorePreviousFullScreenFrameBringsBackWhatWasUnder) {
  const std::vector<MadeUpFrame> frames = AnimationCases().front().frames;
  GifImage gif;
  gif.loadFromBytes(EncodeAnimation(frames));
  ASSERT_EQ(gif.frameCount(), 4);
  const QImage screen = gif.composeFrame(3).convertToFormat(QImage::Format_ARGB32);
  // (0, 0) and (7, 7) lie outside both small rectangles, (2, 2) is inside the blue one, which
  // spans 1 to 3, and (5, 5) is the corner of the yellow one.
  EXPECT_EQ(screen.pixel(0, 0), kAnimationPalette[kRed]);
  EXPECT_EQ(screen.pixel(7, 7), kAnimationPalette[kRed]);
  EXPECT_EQ(screen.pixel(2, 2), kAnimationPalette[kBlue]);
  EXPECT_EQ(screen.pixel(5, 5), kAnimationPalette[kYellow]);
  // While frame 2 itself is shown it still covers everything, even when it is asked for after
  // frame 3.
  EXPECT_EQ(gif.composeFrame(2).convertToFormat(QImage::Format_ARGB32).pixel(2, 2), kAnimationPalette[kGreen]);
}

// --- Hostile input ------------------------------------------------------------------

QByteArray gifHeader(int screenW, int screenH) {
  QByteArray b("GIF89a");
  // Sizes are 16-bit with the low byte first, so 8192 is written as 00 20.
  b.append(char(screenW & 0xFF)).append(char(screenW >> 8)).append(char(screenH & 0xFF)).append(char(screenH >> 8));
  b.append(char(0x80)).append('\0').append('\0');  // global table of 2 colours
  // The explicit length is needed because the data starts with zero bytes, which would end a plain
  // C string. The header comes to 19 bytes.
  b.append(QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6));
  return b;
}

// One 1x1 frame at (x, y) showing colour index 0, declared w x h.
QByteArray tinyFrame(int x, int y, int w = 1, int h = 1) {
  // The length is given because of the zero bytes inside.
  QByteArray b("\x21\xF9\x04\x00\x01\x00\x00\x00", 8);  // delay 10 ms
  b.append(',');
  for (int v : {x, y, w, h}) b.append(char(v & 0xFF)).append(char(v >> 8));
  b.append('\0');
  // This data is the same whatever w and h say, so a frame takes 23 bytes of file however large it
  // claims to be.
  b.append(QByteArray("\x02\x02\x44\x01\x00", 5));
  return b;
}

TEST(GifImageLimits, TenThousandFramesOfATinyScreenAreHandled) {
  QByteArray file = gifHeader(1, 1);
  for (int i = 0; i < 10000; ++i) file.append(tinyFrame(0, 0));
  file.append(';');
  GifImage gif;
  gif.loadFromBytes(file);
  EXPECT_EQ(gif.frameCount(), 10000);
  // One MiB over 10000 frames leaves about 104 bytes each, so the pixel storage of a 1x1 frame
  // must stay small.
  EXPECT_LT(gif.pixelBytes(), 1024 * 1024);
  EXPECT_EQ(gif.composeFrame(9999).pixel(0, 0), qRgb(0, 0, 0));
}

TEST(GifImageLimits, RefusesBeforeAllocating) {
  struct Case {
    const char* what;
    QByteArray file;
  };
  QByteArray tooManyFrames = gifHeader(1, 1);
  // The loop includes kMaxFrames and so writes one frame more than that.
  for (int i = 0; i <= GifImage::kMaxFrames; ++i) tooManyFrames.append(tinyFrame(0, 0));
  tooManyFrames.append(';');
  // The second case declares 33,554,432 screen pixels. In the fourth the frame would reach x =
  // 65634, past what a 16-bit coordinate can hold.
  const Case cases[] = {
      {"screen of 65535 x 65535", gifHeader(65535, 65535) + tinyFrame(0, 0) + ";"},
      {"screen of 8192 x 4096", gifHeader(8192, 4096) + tinyFrame(0, 0) + ";"},
      {"frame of 65535 x 65535 on a tiny screen", gifHeader(1, 1) + tinyFrame(0, 0, 65535, 65535) + ";"},
      {"frame beyond the coordinate range", gifHeader(1, 1) + tinyFrame(65535, 0, 100, 1) + ";"},
      {"too many frames", tooManyFrames},
  };
  for (const Case& c : cases) {
    GifImage gif;
    EXPECT_THROW(gif.loadFromBytes(c.file), EGraphicError) << c.what;
    EXPECT_TRUE(gif.isEmpty()) << c.what;
  }
}

TEST(GifImageLimits, ManyLargeFramesExceedTheTotal) {
  // 40 full frames of 2048 x 2048 declare 160 Mpixel of indices.
  QByteArray file = gifHeader(2048, 2048);
  // The whole file is only 939 bytes, so its size gives no hint of the memory it asks for.
  for (int i = 0; i < 40; ++i) file.append(tinyFrame(0, 0, 2048, 2048));
  GifImage gif;
  EXPECT_THROW(gif.loadFromBytes(file), EGraphicError);
}

TEST(GifImage, TruncatedFilesNeverCrash) {
  const QByteArray file = GifImage::fromImage(photoLike(40, 30)).saveToBytes();
  // Each prefix lacks at least the last two bytes. It may either load with its single frame or be
  // refused and leave the object empty; an exception of another type fails the test.
  for (qsizetype n = 0; n < file.size() - 1; n += 7) {
    GifImage gif;
    try {
      gif.loadFromBytes(file.left(n));
      EXPECT_EQ(gif.frameCount(), 1);  // only a missing trailer can be forgiven
    } catch (const EGraphicError&) {
      EXPECT_TRUE(gif.isEmpty());
    }
  }
}

// --- Corpus ---------------------------------------------------------------------------

TEST(GifImageCorpus, EveryFileLoadsAndSavesByteIdentical) {
  MOLVEX_REQUIRE_CORPUS();
  const QStringList files = goodGifs();
  // Guards against a listing that is empty or far too short, with which the loop below would pass
  // without checking much.
  ASSERT_GE(files.size(), 20);
  for (const QString& name : files) {
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = ReadFileBytes(CorpusPath(name));
    GifImage gif;
    ASSERT_NO_THROW(gif.loadFromBytes(bytes));
    EXPECT_GT(gif.frameCount(), 0);
    EXPECT_FALSE(gif.isEmpty());
    // Saving has to return the bytes that were loaded and not a new encoding of the picture, and a
    // clone must do the same.
    EXPECT_EQ(gif.saveToBytes(), bytes);
    EXPECT_EQ(gif.clone()->saveToBytes(), bytes);
  }
}

struct GifFacts {
  const char* file;
  QSize screen;
  int frames;
  // 0 repeats without end and -1 marks a file that does not loop; other values are the count
  // stored in the file.
  int loop;
  QList<int> delaysMs;  // first frames only
  bool transparent;
};

TEST(GifImageCorpus, FramesTimingLoopAndTransparency) {
  MOLVEX_REQUIRE_CORPUS();
  const GifFacts table[] = {
      {"gif/wuffs-animated-red-blue.gif", {64, 48}, 4, 2, {100, 200, 300, 400}, true},
      {"gif/giflib-fire.gif", {30, 60}, 33, 0, {50, 50}, false},
      {"gif/giflib-welcome2.gif", {290, 48}, 6, 1000, {}, true},
      {"gif/peterdn-animated_noloop.gif", {100, 100}, 4, -1, {}, false},
      {"gif/pillow-transparent_dispose.gif", {3, 1}, 3, -1, {100, 500, 500}, true},
      {"gif/giflib-treescap.gif", {40, 40}, 1, -1, {0}, false},
      {"gif/pygif/invalid-transparent.gif", {2, 2}, 1, -1, {}, false},
  };
  for (const GifFacts& f : table) {
    SCOPED_TRACE(f.file);
    const GifImage gif = loadGif(CorpusPath(QString::fromLatin1(f.file)));
    EXPECT_EQ(gif.size(), f.screen);
    EXPECT_EQ(gif.frameCount(), f.frames);
    EXPECT_EQ(gif.loopCount(), f.loop);
    // Only the delays listed are compared, so an empty list leaves the timing of that file
    // unchecked.
    for (int i = 0; i < f.delaysMs.size(); ++i) EXPECT_EQ(gif.frame(i).delayMs, f.delaysMs[i]) << "frame " << i;
    EXPECT_EQ(gif.transparent(), f.transparent);
    EXPECT_EQ(gif.hasTransparentFrame(), f.transparent);
  }
  EXPECT_TRUE(loadGif(CorpusPath("gif/giflib-fire.gif")).frame(5).interlaced);
  const GifImage wuffs = loadGif(CorpusPath("gif/wuffs-animated-red-blue.gif"));
  EXPECT_TRUE(wuffs.frame(0).localPalette);
  EXPECT_FALSE(wuffs.frame(1).localPalette);
  const GifImage background = loadGif(CorpusPath("gif/wuffs-background-color.gif"));
  EXPECT_EQ(background.backgroundIndex(), 3);
  EXPECT_TRUE(background.backgroundColor().isValid());
  EXPECT_EQ(background.frame(0).disposal, 2);
  EXPECT_TRUE(loadGif(CorpusPath("gif/pillow-missing_background.gif")).globalPalette().isEmpty());
}

// pygif's .conf files give the composed screen of every frame as raw RGBA.
TEST(GifImageCorpus, CompositionMatchesPygifExpectedFrames) {
  MOLVEX_REQUIRE_CORPUS();
  const QString dir = CorpusPath("gif/pygif");
  const QStringList confs = QDir(dir).entryList({QStringLiteral("*.conf")}, QDir::Files);
  ASSERT_EQ(confs.size(), 6);
  for (const QString& confName : confs) {
    SCOPED_TRACE(confName.toStdString());
    QSettings conf(dir + QLatin1Char('/') + confName, QSettings::IniFormat);
    conf.beginGroup(QStringLiteral("config"));
    const GifImage gif = loadGif(dir + QLatin1Char('/') + conf.value("input").toString());
    EXPECT_EQ(gif.size(), QSize(conf.value("width").toInt(), conf.value("height").toInt()));
    const QString loop = conf.value("loop-count").toString();
    EXPECT_EQ(gif.loopCount(), loop == QLatin1String("infinite") ? 0 : -1) << loop.toStdString();
    QStringList frames = conf.value("frames").toStringList();
    // Groups nest in QSettings, so this one must be closed before the group of a frame is opened,
    // or the frame's keys would be looked up beneath "config".
    conf.endGroup();
    // pygif counts shown frames: an image without a control extension (delay 0) is
    // merged into the frame after it.
    const int skipped = gif.frameCount() - int(frames.size());
    ASSERT_GE(skipped, 0);
    for (int i = 0; i < skipped; ++i) EXPECT_EQ(gif.frame(i).delayMs, 0);
    for (int i = 0; i < frames.size(); ++i) {
      conf.beginGroup(frames[i]);
      const QByteArray expected = ReadFileBytes(dir + QLatin1Char('/') + conf.value("pixels").toString());
      if (conf.contains("delay")) {
        // The .conf file counts hundredths of a second and delayMs milliseconds.
        EXPECT_EQ(gif.frame(i + skipped).delayMs, conf.value("delay").toInt() * 10);
      }
      conf.endGroup();
      EXPECT_EQ(normalisedPixels(rgbaBytes(gif.composeFrame(i + skipped))), normalisedPixels(expected))
          << "frame " << i;
    }
  }
}

TEST(GifImageCorpus, TransparentDisposeFramesPixelByPixel) {
  MOLVEX_REQUIRE_CORPUS();
  // 3x1: frame 0 (leave) draws all three pixels, frame 1 (restore background) one
  // opaque pixel, frame 2 a single pixel at x=1 after frame 1's area was erased.
  const GifImage gif = loadGif(CorpusPath("gif/pillow-transparent_dispose.gif"));
  QList<QList<int>> alpha;
  for (int i = 0; i < 3; ++i) {
    const QImage screen = gif.composeFrame(i).convertToFormat(QImage::Format_ARGB32);
    alpha.append({qAlpha(screen.pixel(0, 0)), qAlpha(screen.pixel(1, 0)), qAlpha(screen.pixel(2, 0))});
  }
  EXPECT_EQ(gif.frame(0).disposal, 1);
  EXPECT_EQ(gif.frame(1).disposal, 2);
  // What every decoder that follows the format shows (checked against ImageMagick's -coalesce).
  const QByteArray coalesced = !HaveImageMagick()
                                   ? QByteArray()
                                   : RunConvert({CorpusPath("gif/pillow-transparent_dispose.gif"), "-coalesce", "rgba:-"});
  if (!coalesced.isEmpty()) {
    ASSERT_EQ(coalesced.size(), 3 * 3 * 4);
    // Alpha is the last byte of each pixel and a frame takes 12 bytes: frame 2 at x = 1 is byte 24
    // + 4 + 3 = 31. The cast keeps 0xFF from becoming -1 where char is signed.
    for (int i = 0; i < 3; ++i)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(alpha[i][x], uchar(coalesced[i * 12 + x * 4 + 3])) << "frame " << i << " x " << x;
  }
}

// ImageMagick's -coalesce composes every frame the way the format says; our
// composition must agree on every animation of the corpus. ImageMagick starts from
// the background colour where we (like pygif and browsers) start transparent.
TEST(GifImageCorpus, CompositionAgreesWithImageMagick) {
  MOLVEX_REQUIRE_CORPUS();
  if (!HaveImageMagick()) GTEST_SKIP() << "ImageMagick convert not installed";
  for (const QString& name : goodGifs()) {
    SCOPED_TRACE(name.toStdString());
    const GifImage gif = loadGif(CorpusPath(name));
    const QByteArray coalesced = RunConvert({CorpusPath(name), "-coalesce", "-depth", "8", "rgba:-"});
    if (coalesced.isEmpty()) continue;  // ImageMagick refuses frames far off the screen; see FramesOffTheScreen
    const qsizetype frameBytes = qsizetype(gif.width()) * gif.height() * 4;
    // Also proves that both sides have the same number of frames, without which the offsets below
    // would pair the wrong ones.
    ASSERT_EQ(coalesced.size(), frameBytes * gif.frameCount());
    const QColor bg = gif.backgroundColor();
    // Without a valid background colour this is 0, the value of a clear pixel, so the exception
    // below then excuses nothing.
    const quint32 background = bg.isValid() ? (quint32(bg.red()) << 24 | quint32(bg.green()) << 16 | quint32(bg.blue()) << 8 | 0xFF) : 0;
    for (int i = 0; i < gif.frameCount(); ++i) {
      const QList<quint32> ours = normalisedPixels(rgbaBytes(gif.composeFrame(i)));
      const QList<quint32> theirs = normalisedPixels(coalesced.mid(i * frameBytes, frameBytes));
      int mismatches = 0;
      // One difference is accepted: our pixel is clear and theirs has the background colour. The
      // reverse, a pixel of ours painted where theirs is clear, counts as a mismatch.
      for (qsizetype p = 0; p < ours.size(); ++p)
        if (ours[p] != theirs[p] && !(ours[p] == 0 && theirs[p] == background)) ++mismatches;
      EXPECT_EQ(mismatches, 0) << "frame " << i;
    }
  }
}

TEST(GifImageCorpus, FramesOffTheScreenAreClipped) {
  MOLVEX_REQUIRE_CORPUS();
  const GifImage gif = loadGif(CorpusPath("gif/peterdn-animated_transparent_loop_frames_out_of_bounds.gif"));
  ASSERT_EQ(gif.size(), QSize(100, 100));
  // The frame starts at or beyond the right edge of the 100-pixel screen, so nothing of it may be
  // visible. The samples at 0, 9 and so on up to 99 include the last row and column.
  EXPECT_GE(gif.frame(0).rect.left(), 100);
  const QImage first = gif.composeFrame(0);
  for (int y = 0; y < 100; y += 9)
    for (int x = 0; x < 100; x += 9) EXPECT_EQ(qAlpha(first.pixel(x, y)), 0);
  const int last = gif.frameCount() - 1;
  const GifFrame& f = gif.frame(last);
  // The frame reaches to 109 but the screen ends at 99, so its top-left 40 x 40 pixels are visible
  // and its pixel (39, 39) falls on screen pixel (99, 99).
  ASSERT_EQ(f.rect, QRect(60, 60, 50, 50));
  const QImage own = f.toImage();
  const QImage screen = gif.composeFrame(last).convertToFormat(QImage::Format_ARGB32);
  // Compared only if that pixel is opaque, because a clear one would show what earlier frames left
  // there.
  if (qAlpha(own.pixel(39, 39)) == 255) {
    EXPECT_EQ(screen.pixel(99, 99), own.pixel(39, 39));
  }
}

// Jumping to a frame must give the same screen as playing up to it.
TEST(GifImageCorpus, RandomAccessEqualsPlaying) {
  MOLVEX_REQUIRE_CORPUS();
  for (const QString& name : goodGifs()) {
    SCOPED_TRACE(name.toStdString());
    const GifImage gif = loadGif(CorpusPath(name));
    QList<QImage> played;
    for (int i = 0; i < gif.frameCount(); ++i) played.append(gif.composeFrame(i));
    // Steps of two make each jump pass over a frame: with five frames the order is 4, 2, 0.
    for (int i = gif.frameCount() - 1; i >= 0; i -= 2) {
      GifImage fresh(gif);
      EXPECT_EQ(fresh.composeFrame(i), played[i]) << "fresh jump to " << i;
      EXPECT_EQ(gif.composeFrame(i), played[i]) << "backward jump to " << i;
    }
  }
}

TEST(GifImageCorpus, BadFilesAreRefused) {
  MOLVEX_REQUIRE_CORPUS();
  const QStringList bad = QDir(CorpusPath("bad")).entryList({QStringLiteral("*.gif")}, QDir::Files);
  // The exact count makes a file added to or missing from the directory show up here, since each
  // must be refused apart from the one named below.
  ASSERT_EQ(bad.size(), 7);
  for (const QString& name : bad) {
    GifImage gif;
    if (name == QLatin1String("gif-wuffs-pixel-data-too-much-bad-lzw.gif")) {
      // Its bad code comes after the 4 pixels the frame needs; giflib stops there, so
      // the picture degrades to those pixels.
      ASSERT_NO_THROW(gif.loadFromBytes(ReadFileBytes(CorpusPath("bad/" + name))));
      EXPECT_EQ(gif.frameCount(), 1);
      EXPECT_EQ(gif.size(), QSize(2, 2));
      continue;
    }
    EXPECT_THROW(gif.loadFromBytes(ReadFileBytes(CorpusPath("bad/" + name))), EGraphicError) << name.toStdString();
    // A load that throws must leave no partly read frames behind.
    EXPECT_TRUE(gif.isEmpty());
  }
}

}  // namespace
}  // namespace molvex
