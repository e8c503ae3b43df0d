// Animated GIFs: frame delays within bounds, playing on a hand clock with each frame's
// own delay, frame composition against the expected frames of known GIFs, references to
// standard animated GIFs, writing without pictures, and hostile GIFs.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "plan_objects/PlanAniGif.h"
#include "platform/drawing/Canvas.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Each test has the plan parse a short text holding an AniGif object and checks what comes out:
// its frames, the pictures composed from them, the drawing, and the text written back. Time moves
// by hand: Play raises the fixture's clock in single milliseconds and runs the due timers, while
// Advance takes a longer stretch. Under the default options an object starts playing as soon as it
// is read, so the tests that need a still frame clear poAutoAnimate before reading.
class AniGifTest : public HandClockPlanTest {
 protected:
  // The caller's lines land inside the object block, after its frame of 10 to 50, so the last must
  // end with a line break or End would run into it. The object is taken from the end of the first
  // layer's list; the cast gives null if another kind stands there.
  TPlanAniGif* Read(const QByteArray& lines, const QByteArray& before = {}) {
    plan.ParsePlanText("Scale 500,400\r\n" + before + "Object AniGif\r\nX1=10\r\nY1=10\r\nX2=50\r\nY2=50\r\nBrushStyle=0\r\n" + lines +
                       "End\r\n");
    return dynamic_cast<TPlanAniGif*>(plan.Layers()[0]->ObjectList().last());
  }
  // The GIF travels as hex in the object's own Graphic value, unlike the %name% form that points
  // to a standard GIF.
  TPlanAniGif* ReadOwn(const QByteArray& gif) { return Read("Graphic=" + StreamToHex(gif) + "\r\n"); }
  // The times at which the frame changed while playing for `ms` milliseconds.
  std::vector<std::pair<qint64, int>> Play(TPlanAniGif* gif, int ms) {
    std::vector<std::pair<qint64, int>> changes;
    int last = gif->FrameIndex();
    for (int i = 0; i < ms; ++i) {
      // Steps of one millisecond make the recorded time the exact moment of a change; a longer
      // stride would note it late and could skip a frame.
      ++now;
      plan.Timers().ProcessDue();
      // The assignment inside the call updates last while the pair is stored, so each change is
      // recorded once.
      if (gif->FrameIndex() != last) changes.emplace_back(now, last = gif->FrameIndex());
    }
    return changes;
  }
};

TEST_F(AniGifTest, EveryFrameIsShownForItsOwnDelayWithinBounds) {
  auto* gif = ReadOwn(GifWithDelays({0, 3, 20, 2000}));  // 0, 30, 200, 20000 ms
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(gif->FrameCount(), 4);
  EXPECT_TRUE(gif->IsBlinking());  // auto-animate
  EXPECT_EQ(gif->FrameDelay(), 50);
  int blinks = 0;
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject*) { ++blinks; };
  // Delays below 50 ms are raised to 50 and those above 10000 are cut to 10000, so the four frames
  // last 50, 50, 200 and 10000 ms. The changes therefore fall at 50, 100, 300 and 10300, and the
  // last 50 ms show frame 0 giving way once more at 10350.
  const auto changes = Play(gif, 50 + 50 + 200 + 10000 + 50);
  const std::vector<std::pair<qint64, int>> expected{{50, 1}, {100, 2}, {300, 3}, {10300, 0}, {10350, 1}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(blinks, 5);
}

TEST_F(AniGifTest, StopShowsTheFirstFrameAndSetFrameIndexWaitsUntilStopped) {
  auto* gif = ReadOwn(GifWithDelays({10, 10, 10}));
  Advance(100);
  EXPECT_EQ(gif->FrameIndex(), 1);
  gif->SetFrameIndex(2);  // ignored while playing
  EXPECT_EQ(gif->FrameIndex(), 1);
  Advance(100);
  EXPECT_EQ(gif->FrameIndex(), 2);
  Advance(100);
  EXPECT_EQ(gif->FrameIndex(), 0);
  // The fourth step shows frame 1 again, so the 0 expected next can only come from StopBlink.
  Advance(100);
  gif->StopBlink();
  EXPECT_EQ(gif->FrameIndex(), 0);
  gif->SetFrameIndex(2);
  EXPECT_EQ(gif->FrameIndex(), 2);
  gif->SetFrameIndex(3);  // beyond the frames
  EXPECT_EQ(gif->FrameIndex(), 2);
}

TEST_F(AniGifTest, ASingleFrameNeverChangesAndFiresNothing) {
  auto* gif = ReadOwn(GifWithDelays({10}));
  EXPECT_TRUE(gif->IsBlinking());
  // With one frame there is nothing to change to: the stored 100 ms are reported as 0, although
  // the object still counts as blinking.
  EXPECT_EQ(gif->FrameDelay(), 0);
  int blinks = 0;
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject*) { ++blinks; };
  EXPECT_TRUE(Play(gif, 2000).empty());
  EXPECT_EQ(blinks, 0);
}

// The expected frames of the corpus GIFs are raw RGBA; transparent pixels there are
// where ComposeFrame reports its transparent colour or the GIF's background.
TEST_F(AniGifTest, ComposeFrameMatchesTheExpectedFramesOfDisposalGifs) {
  struct Case {
    const char* gif;
    const char* expected;  // with %1 for the frame number
    int frames;
  } cases[] = {
      {"gif/pygif/dispose-none.gif", "gif/pygif/animation-fill.%1.rgba", 4},
      {"gif/pygif/dispose-keep.gif", "gif/pygif/animation-fill.%1.rgba", 4},
      {"gif/pygif/dispose-restore-background.gif", "gif/pygif/animation-erase.%1.rgba", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gif);
    QFile file(CorpusPath(c.gif));
    MOLVEX_REQUIRE_CORPUS();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The option has to be cleared before the read, because reading is what starts the playing.
    plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
    auto* gif = ReadOwn(file.readAll());
    ASSERT_EQ(gif->FrameCount(), c.frames);
    for (int i = 0; i < c.frames; ++i) {
      SCOPED_TRACE(i);
      QFile expectedFile(CorpusPath(QString::fromLatin1(c.expected).arg(i)));
      ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly));
      const QByteArray rgba = expectedFile.readAll();
      ColorValue transparent = 0;
      const QImage screen = gif->ComposeFrame(i, transparent);
      // Four bytes per pixel; a file of another size ends the test here, before the loop could
      // read past its end.
      ASSERT_EQ(rgba.size(), screen.width() * screen.height() * 4);
      for (int p = 0; p < screen.width() * screen.height(); ++p) {
        // The file runs row by row: in a screen 10 pixels wide, p = 23 is x 3, y 2.
        const QRgb got = screen.pixel(p % screen.width(), p / screen.width());
        const auto* e = reinterpret_cast<const uchar*>(rgba.constData()) + 4 * p;
        if (e[3] == 0) continue;  // uncovered: the background, whatever its colour
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(got & 0xFFFFFF, qRgb(e[0], e[1], e[2]) & 0xFFFFFF) << "pixel " << p;
      }
    }
  }
}

TEST_F(AniGifTest, ComposeFrameFillsUncoveredPixelsWithTheTransparentColour) {
  // Frame 0 covers the left column with a transparent index; frame 1 the right one.
  const QList<QRgb> palette{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(9, 9, 9)};
  // Two frames, each one pixel wide and two high. In the left one index 0 gives red and index 3 is
  // transparent; the right one is green in both pixels.
  const QByteArray bytes = GifBytes(2, 2, palette,
                                    {{QRect(0, 0, 1, 2), {0, 3}, 10, 1, 3}, {QRect(1, 0, 1, 2), {1, 1}, 10, 1, 3}});
  plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
  auto* gif = ReadOwn(bytes);
  ColorValue transparent = 0;
  const QImage first = gif->ComposeFrame(0, transparent);
  EXPECT_EQ(transparent, FromQColor(QColor(9, 9, 9)));
  EXPECT_EQ(first.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(first.pixel(0, 1), qRgb(9, 9, 9));  // the frame's transparent pixel
  EXPECT_EQ(first.pixel(1, 0), qRgb(9, 9, 9));  // nothing covers it yet
  const QImage second = gif->ComposeFrame(1, transparent);
  EXPECT_EQ(second.pixel(0, 0), qRgb(255, 0, 0));  // frame 0 stays (disposal 1)
  EXPECT_EQ(second.pixel(1, 1), qRgb(0, 255, 0));
  // Drawn, the transparent pixels show what lies under the GIF.
  plan.SetColor(0xFF0000);  // blue
  // The 2 x 2 picture fills the frame from 10 to 50, 20 pixels to each of its own. Point (15, 45)
  // thus lies in the lower left pixel, which is transparent and lets the plan's blue through, and
  // (15, 15) in the red one above it.
  const QImage painted = plan.RenderImage();
  EXPECT_EQ(painted.pixel(15, 45), qRgb(0, 0, 255));
  EXPECT_EQ(painted.pixel(15, 15), qRgb(255, 0, 0));
}

TEST_F(AniGifTest, StandardReferencesKeepTheCaseTheyWereGiven) {
  Picture standard;
  standard.loadFromBytes(GraphicKind::Gif, GifWithDelays({10, 10}));
  plan.AddStandardAniGif("Cat", standard);
  auto* gif = Read("Graphic=%cat%\r\n");
  // The lookup ignores case, and a name read from plan text comes back in capitals. A name given
  // through the setter below keeps its spelling, even where it differs from the registered Dog.
  EXPECT_EQ(gif->StandardAniGifName(), "CAT");
  EXPECT_EQ(gif->FrameCount(), 2);
  EXPECT_TRUE(JoinTextLines(plan.PlanStrings()).contains("Graphic=%CAT%\r\n"));
  plan.AddStandardAniGif("Dog", standard);
  gif->SetStandardAniGifName("DoG");
  EXPECT_TRUE(gif->IsBlinking());  // it was playing, so it plays on
  EXPECT_TRUE(JoinTextLines(plan.PlanStrings()).contains("Graphic=%DoG%\r\n"));
}

TEST_F(AniGifTest, WithoutSavePicturesTheGifIsLeftOutAndAskedForOnReading) {
  plan.SetOptions(kDefaultPlanOptions & ~poSavePictures);
  ReadOwn(GifWithDelays({10, 10}));
  const StringList written = plan.PlanStrings();
  EXPECT_FALSE(JoinTextLines(written).contains("Graphic="));
  TMolvexPlan second;
  int asked = 0;
  // The block carries no Graphic line, so the second plan has to ask its handler for the GIF. The
  // handler supplies three frames where the first plan had two, which shows whose picture ended up
  // in the object.
  second.OnNeedAniGif = [&](TMolvexPlan*, TPlanAniGif* object) {
    ++asked;
    Picture supplied;
    supplied.loadFromBytes(GraphicKind::Gif, GifWithDelays({10, 10, 10}));
    object->SetGif(supplied);
  };
  second.ParsePlan(written);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dynamic_cast<TPlanAniGif*>(second.Layers()[0]->Objects(0))->FrameCount(), 3);
}

TEST_F(AniGifTest, BadGifsShowThePlaceholderAndAreKept) {
  // The truncated GIF ends 5 bytes after its colour table (6 + 7 + 12 = 25 bytes), before any
  // frame. The long one is well formed, with 20000 frames of a single pixel, and must decode.
  struct Case {
    const char* name;
    QByteArray graphic;
    bool decodes;
  } cases[] = {
      {"truncated", StreamToHex(GifWithDelays({10, 10}).left(30)), false},
      {"not a gif", "00112233445566", false},
      {"twenty thousand frames", StreamToHex(GifWithDelays(std::vector<int>(20000, 1), 1)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* gif = Read("Graphic=" + c.graphic + "\r\n");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->FrameCount() > 0, c.decodes);
    EXPECT_EQ(gif->DecodeError().isEmpty(), c.decodes);
    Advance(200);
    const QImage painted = plan.RenderImage();
    if (!c.decodes) {
      EXPECT_EQ(painted.pixel(30, 30), qRgb(0, 0, 0));  // the black brush inside the frame
      // Graphic data that cannot be decoded is written back unchanged, so saving a plan does not
      // lose it.
      EXPECT_TRUE(JoinTextLines(plan.PlanStrings()).contains("Graphic=" + c.graphic + "\r\n"));
    }
  }
}

}  // namespace
}  // namespace molvex::test
