// Pictures and animated pictures: own image data and standard picture references, the
// "need" events, writing back what could not be resolved, transparency, the dashed
// placeholder, picture blinking and the strip's frame steps on a hand clock.

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "plan_objects/PlanPicture.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

constexpr QRgb kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kYellow = 0xFFFFFF00u;

class PictureTest : public HandClockPlanTest {
 protected:
  // Reads one object block of the kind with the given lines, in a plan of 500 x 400
  // units on 500 x 400 pixels.
  template <class T>
  T* Read(const char* kind, const QByteArray& lines, const QByteArray& before = {}) {
    plan.ParsePlanText("Scale 500,400\r\n" + before + "Object " + kind + "\r\n" + lines + "End\r\n");
    // The last top-level object: children are listed in the layer too.
    const QList<TPlanObject*>& objects = plan.Layers()[0]->ObjectList();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
      if (!(*it)->Parent()) return dynamic_cast<T*>(*it);
    return nullptr;
  }
  static QByteArray Own(const QByteArray& file, const char* type, bool transparent) {
    return "X1=10\r\nY1=10\r\nX2=110\r\nY2=60\r\nBrushStyle=0\r\nGraphic=" + StreamToHex(file) + "\r\nType=" + type +
           "\r\nTransparent=" + (transparent ? "1" : "0") + "\r\n";
  }
  QByteArray Written() { return JoinTextLines(plan.PlanStrings()); }
  QImage Paint(ColorValue background = 0x000000) {
    plan.SetColor(background);
    return plan.RenderImage();
  }
};

// ---- references and own data ----

TEST_F(PictureTest, ReferenceFindsTheStandardPictureIgnoringCaseAndWritesItUpperCase) {
  const QByteArray standard = "StandardPicture LOGO,Bitmap,0," + StreamToHex(BmpBytes(Bands(4, 4, {kRed}))) + "\r\n";
  auto* picture = Read<TPlanPicture>("Picture", "X1=10\r\nY1=10\r\nX2=50\r\nY2=50\r\nGraphic=%logo%\r\n"
                                                "Transparent=1\r\n", standard);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->StandardPictureName(), "LOGO");
  EXPECT_EQ(picture->GetPicture().width(), 4);
  EXPECT_TRUE(picture->GetTransparent());  // the block's flag over the standard picture's
  const QByteArray text = Written();
  EXPECT_TRUE(text.contains("Graphic=%LOGO%\r\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("Transparent=1\r\n"));
  EXPECT_FALSE(text.contains("Type="));
}

TEST_F(PictureTest, ShortOrBlankGraphicValues) {
  struct Case {
    const char* graphic;
    int needPicture;
  } cases[] = {{"%%", 0}, {"ab", 0}, {"x", 0}, {"   ", 1}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graphic);
    int asked = 0;
    plan.OnNeedPicture = [&](TMolvexPlan*, TPlanPicture*) { ++asked; };
    plan.OnNeedStdPicture = [&](TMolvexPlan*, const QByteArray&) { return ++asked, false; };
    auto* picture = Read<TPlanPicture>("Picture", QByteArray("Graphic=") + c.graphic + "\r\n");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->GetPicture().hasGraphic());
    EXPECT_EQ(asked, c.needPicture);
  }
}

TEST_F(PictureTest, WithoutSavePicturesTheImageIsLeftOutAndAskedForOnReading) {
  plan.SetOptions(kDefaultPlanOptions & ~poSavePictures);
  Read<TPlanPicture>("Picture", Own(BmpBytes(Bands(8, 8, {kGreen})), "Bitmap", true));
  const QByteArray text = Written();
  EXPECT_FALSE(text.contains("Graphic=")) << text.toStdString();
  EXPECT_TRUE(text.contains("Type=Bitmap\r\n"));
  EXPECT_TRUE(text.contains("Transparent=1\r\n"));

  TMolvexPlan second;
  TPlanPicture* asked = nullptr;
  second.OnNeedPicture = [&](TMolvexPlan*, TPlanPicture* object) {
    asked = object;
    Picture supplied;
    supplied.loadFromBytes(GraphicKind::Bitmap, BmpBytes(Bands(8, 8, {kBlue})));
    object->SetPicture(supplied);
  };
  second.ParsePlanText(text);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->GetPicture().width(), 8);
}

TEST_F(PictureTest, AMissingStandardPictureIsAskedForOnceAndRetriedOnce) {
  int calls = 0;
  // A handler that answers true without adding anything.
  plan.OnNeedStdPicture = [&](TMolvexPlan*, const QByteArray& name) {
    EXPECT_EQ(name, "TREE");
    return ++calls, true;
  };
  auto* picture = Read<TPlanPicture>("Picture", "Graphic=%Tree%\r\n");
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(picture->StandardPictureName().isEmpty());
  EXPECT_FALSE(picture->GetPicture().hasGraphic());
  // The reference stays in the block and goes back to the file.
  EXPECT_TRUE(Written().contains("Graphic=%Tree%\r\n"));

  // A handler that supplies it is taken at the retry.
  calls = 0;
  plan.OnNeedStdPicture = [&](TMolvexPlan* p, const QByteArray& name) {
    ++calls;
    Picture image;
    image.loadFromBytes(GraphicKind::Bitmap, BmpBytes(Bands(6, 3, {kRed})));
    p->AddStandardPicture(name, image);
    return true;
  };
  picture = Read<TPlanPicture>("Picture", "Graphic=%Tree%\r\n");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(picture->StandardPictureName(), "TREE");
  EXPECT_EQ(picture->GetPicture().width(), 6);
}

TEST_F(PictureTest, UndecodableDataShowsThePlaceholderSaysWhyAndIsWrittenBackUnchanged) {
  auto* picture = Read<TPlanPicture>("Picture", "X1=10\r\nY1=10\r\nX2=110\r\nY2=60\r\nBrushStyle=0\r\n"
                                                "Graphic=424D0102030405\r\nType=Bitmap\r\nTransparent=0\r\n");
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->GetPicture().hasGraphic());
  EXPECT_FALSE(picture->DecodeError().isEmpty());
  EXPECT_TRUE(Written().contains("  Graphic=424D0102030405\r\n  Type=Bitmap\r\n  Transparent=0\r\n"))
      << Written().toStdString();
  // The dashed placeholder in the plan's pen colour (white) on the black brush.
  const QImage image = Paint(0x808080);
  int white = 0;
  for (int x = 10; x < 110; ++x) white += image.pixel(x, 10) == 0xFFFFFFFFu;
  EXPECT_GT(white, 20);
  EXPECT_LT(white, 90);
  EXPECT_EQ(image.pixel(50, 30), 0xFF000000u);  // the brush inside
}

// ---- drawing ----

TEST_F(PictureTest, TransparentBitmapDropsItsTopLeftColour) {
  QImage image = Bands(4, 4, {kRed, kGreen});
  image.setPixel(0, 3, kGreen);  // the lower-left pixel, which a plain bitmap would key on
  Read<TPlanPicture>("Picture", Own(BmpBytes(image), "Bitmap", true));
  const QImage painted = Paint(0xFF0000);  // blue background
  EXPECT_EQ(painted.pixel(20, 30), kBlue);   // red was the top-left colour: see-through
  EXPECT_EQ(painted.pixel(100, 30), kGreen);
  // Opaque, both show.
  Read<TPlanPicture>("Picture", Own(BmpBytes(image), "Bitmap", false));
  EXPECT_EQ(Paint(0xFF0000).pixel(20, 30), kRed);
}

TEST_F(PictureTest, SwappedCornersMirrorTheImageAndMarksStayOnTheCorners) {
  auto* picture = Read<TPlanPicture>(
      "Picture", "X1=110\r\nY1=10\r\nX2=10\r\nY2=60\r\nGraphic=" + StreamToHex(BmpBytes(Bands(4, 4, {kRed, kGreen}))) +
                     "\r\nType=Bitmap\r\n");
  picture->Select();
  const TPlanContext::TScreenPaint screen(&plan.Document());  // marks are drawn on screen only
  const QImage painted = Paint();
  EXPECT_EQ(painted.pixel(30, 30), kGreen);  // the right half of the image on the left
  EXPECT_EQ(painted.pixel(90, 30), kRed);
  const QRgb mark = ToQColor(plan.SelectColor()).rgb();
  for (QPoint corner : {QPoint(110, 10), QPoint(10, 10), QPoint(10, 60), QPoint(110, 60)})
    EXPECT_EQ(painted.pixel(corner + QPoint(1, 1)), mark) << corner.x() << "," << corner.y();
}

TEST_F(PictureTest, ChildrenAreDrawnOverThePictureAndSelectColourFramesIt) {
  auto* picture = Read<TPlanPicture>("Picture", Own(BmpBytes(Bands(4, 4, {kRed})), "Bitmap", false) +
                                                    "  Object Box\r\n  X1=40\r\n  Y1=20\r\n  X2=60\r\n  Y2=40\r\n"
                                                    "  BrushStyle=0\r\n  BrushColor=Lime\r\n  End\r\n");
  ASSERT_EQ(picture->ChildCount(), 1);
  picture->SetSelectColor(0xFF0000);
  const QImage painted = Paint();
  EXPECT_EQ(painted.pixel(50, 30), kGreen);
  EXPECT_EQ(painted.pixel(80, 30), kRed);
  EXPECT_EQ(painted.pixel(80, 10), kBlue);  // the frame on the top edge
}

// ---- blinking ----

TEST_F(PictureTest, BlinkModeThreeAlternatesThePictureAndStopRestoresIt) {
  auto* picture = Read<TPlanPicture>("Picture", Own(BmpBytes(Bands(4, 4, {kRed})), "Bitmap", false));
  picture->BlinkPicture().loadFromBytes(GraphicKind::Bitmap, BmpBytes(Bands(4, 4, {kBlue})));
  picture->SetBlinkMode(3);
  picture->StartBlink(300);
  Advance(300);
  EXPECT_EQ(Paint().pixel(50, 30), kBlue);
  Advance(300);
  EXPECT_EQ(Paint().pixel(50, 30), kRed);
  Advance(300);
  picture->StopBlink();
  EXPECT_EQ(Paint().pixel(50, 30), kRed);
  EXPECT_EQ(picture->BlinkMode(), 0);
}

// ---- animated pictures ----

TEST_F(PictureTest, StripOfFourFramesStepsAndStopReturnsToTheFirst) {
  const QImage strip = Bands(400, 10, {kRed, kGreen, kBlue, kYellow});
  plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
  auto* ani = Read<TPlanAniPicture>("AniPicture", Own(BmpBytes(strip), "Bitmap", false) + "ImageCount=4\r\n"
                                                                                         "Interval=200\r\n");
  ASSERT_NE(ani, nullptr);
  EXPECT_EQ(ani->FrameSize(), QSize(100, 10));
  EXPECT_FALSE(ani->IsBlinking());
  int blinks = 0;
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject*) { ++blinks; };
  ani->StartBlink(ani->Interval());
  const QRgb expected[] = {kRed, kGreen, kBlue, kYellow, kRed, kGreen};
  for (int step = 0; step < 6; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(ani->FrameIndex(), step % 4);
    EXPECT_EQ(Paint().pixel(60, 35), expected[step]);
    Advance(200);
  }
  EXPECT_EQ(blinks, 6);
  ani->StopBlink();
  EXPECT_EQ(ani->FrameIndex(), 0);
  Advance(1000);
  EXPECT_EQ(ani->FrameIndex(), 0);
}

TEST_F(PictureTest, StripKeysEachFrameOnItsLowerLeftPixel) {
  QImage strip = Bands(8, 4, {kRed, kGreen});
  strip.setPixel(0, 3, kBlue);  // lower-left of frame 0
  strip.setPixel(4, 3, kGreen);  // lower-left of frame 1: the whole frame is see-through
  plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
  auto* ani = Read<TPlanAniPicture>("AniPicture", Own(BmpBytes(strip), "Bitmap", true) + "ImageCount=2\r\n");
  EXPECT_EQ(Paint(0x00FFFF).pixel(60, 20), kRed);           // frame 0 keeps its red
  EXPECT_EQ(Paint(0x00FFFF).pixel(14, 58), kYellow);        // its blue corner is dropped
  ani->SetFrameIndex(1);
  EXPECT_EQ(Paint(0x00FFFF).pixel(60, 20), kYellow);
}

TEST_F(PictureTest, StripsThatCannotAnimate) {
  plan.SetOptions(kDefaultPlanOptions);  // auto-animate
  struct Case {
    const char* name;
    QByteArray file;
    const char* type;
    const char* count;
  } cases[] = {
      {"jpeg strip", JpegBytes(Bands(40, 10, {kRed, kGreen})), "JPEG", "2"},
      {"gif strip", GifWithDelays({10}), "GIF", "2"},
      {"count above the width", BmpBytes(Bands(3, 3, {kRed})), "Bitmap", "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* ani = Read<TPlanAniPicture>("AniPicture", Own(c.file, c.type, false) + "ImageCount=" + c.count + "\r\n");
    ASSERT_NE(ani, nullptr);
    ASSERT_TRUE(ani->GetPicture().hasGraphic());
    Advance(300);
    EXPECT_EQ(ani->FrameIndex(), std::strcmp(c.type, "Bitmap") == 0 ? 3 : 0);
    // The dashed placeholder: white dashes on the top edge, the black brush inside.
    const QImage painted = Paint(0x808080);
    EXPECT_EQ(painted.pixel(60, 35), 0xFF000000u);
  }
}

TEST_F(PictureTest, AutoAnimateStartsStripsAndStartBlinkStoresTheInterval) {
  const QByteArray strip = Own(BmpBytes(Bands(20, 5, {kRed, kGreen})), "Bitmap", false);
  auto* ani = Read<TPlanAniPicture>("AniPicture", strip);  // no ImageCount, no Interval
  EXPECT_EQ(ani->ImageCount(), 1);
  EXPECT_EQ(ani->Interval(), 100);
  EXPECT_TRUE(ani->IsBlinking());
  ani->StartBlink(250);
  EXPECT_EQ(plan.TimerEventByHandle(ani->BlinkTimer())->Interval(), 250);
  EXPECT_TRUE(Written().contains("  ImageCount=1\r\n  Interval=250\r\n")) << Written().toStdString();
}

}  // namespace
}  // namespace molvex::test

namespace molvex::test {
namespace {

TEST_F(PictureTest, HostileCornersCountsAndIntervals) {
  const QByteArray strip = StreamToHex(BmpBytes(Bands(8, 4, {kRed, kGreen})));
  int steps = 0;
  plan.OnObjectBlink = [&](TMolvexPlan*, TPlanObject*) { ++steps; };
  // A huge strip with a negative interval, a huge mirrored picture, and a strip of more
  // frames than pixels ticking at interval 0.
  auto* ani = Read<TPlanAniPicture>(
      "AniPicture", "X1=0\r\nY1=0\r\nX2=10\r\nY2=10\r\nGraphic=" + strip + "\r\nImageCount=2147483647\r\nInterval=0\r\n",
      "Object AniPicture\r\nX1=-2000000000\r\nY1=300\r\nX2=2000000000\r\nY2=2000000000\r\nGraphic=" + strip +
          "\r\nImageCount=2\r\nInterval=-5\r\nEnd\r\n"
          "Object Picture\r\nX1=2000000000\r\nY1=-2000000000\r\nX2=-2000000000\r\nY2=290\r\nGraphic=" + strip +
          "\r\nEnd\r\n");
  ASSERT_NE(ani, nullptr);
  EXPECT_EQ(ani->ImageCount(), 2147483647);
  EXPECT_TRUE(ani->FrameSize().isEmpty());
  Advance(100);
  // Intervals of 0 and below tick no faster than the timer list's floor.
  EXPECT_LE(steps, 2 * (100 / TimerList::kMinimumInterval + 1));
  EXPECT_GT(steps, 0);
  const QImage painted = Paint();
  // The huge mirrored picture is centred on plan point 0: right of it, its left (red) half.
  EXPECT_EQ(painted.pixel(250, 200), kRed);
  auto* huge = dynamic_cast<TPlanAniPicture*>(plan.Layers()[0]->Objects(0));
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(painted.pixel(250, 350), huge->FrameIndex() == 0 ? kRed : kGreen);
}

}  // namespace
}  // namespace molvex::test
