// Copies and exports are drawn in bands side by side; whatever the number of bands, the
// pixels must be those of one band, on plans of every kind.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSet>
#include <functional>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "plan_control/MolvexPlanPrivate.h"
#include "plan_document/BandedRender.h"

namespace molvex::test {
namespace {

QByteArray Num(int v) { return QByteArray::number(v); }

// Every kind piled up over a plan of 700 x 560 units: pens up to 9 pixels, dashes, hatch
// and gradient brushes, xor pens (which show any change of order), turned texts on solid
// cells, pictures of three types, children reaching beyond their parents, selection marks.
QByteArray PiledUpPlan(int objects) {
  QByteArray text = "Scale 700,560\r\nNewLayer Main,1,0\r\nNewLayer Over,1,0\r\n";
  text += "StandardPicture P,Bitmap,1," + StreamToHex(BmpBytes(Bands(8, 4, {0xFFFF0000u, 0xFF00FF00u}))) + "\r\n";
  text += "StandardPicture J,JPEG,0," + StreamToHex(JpegBytes(Bands(16, 16, {0xFF2040A0u, 0xFFE0C020u}))) + "\r\n";
  text += "StandardAniGif G," + StreamToHex(GifWithDelays({10, 10})) + "\r\n";
  const char* kinds[] = {"Box", "Ellipse", "Circle", "Line", "Polygon", "PolyLine", "TraceLine",
                         "Picture", "Composite", "AniGif", "AniPicture", "Text"};
  constexpr int kKinds = 12;
  QRandomGenerator random(5);
  for (int i = 0; i < objects; ++i) {
    const int x = random.bounded(760) - 30, y = random.bounded(620) - 30, s = 4 + random.bounded(90);
    const int kind = i % kKinds;
    text += QByteArray("Object ") + kinds[kind] + "\r\nPenColor=" + Num(random.bounded(0xFFFFFF)) +
            "\r\nPenWidth=" + Num(i % 5 == 0 ? random.bounded(10) : 1) + "\r\nPenStyle=" + Num(i % 7 % 5) +
            "\r\nBrushColor=" + Num(random.bounded(0xFFFFFF)) + "\r\nBrushStyle=" + Num(i % 8) + "\r\n";
    if (i % 13 == 0) text += "PenMode=14\r\n";
    if (i % 11 == 0)
      text += "GradientActive=1\r\nGradientStartColor=Red\r\nGradientEndColor=Blue\r\nGradientDirection=" +
              Num(i % 4) + "\r\nGradientColors=" + Num(2 + i % 254) + "\r\n";
    if (kind == 11)
      text += "Caption=Room " + Num(i) + " has a caption that wraps\r\nFontSize=" + Num(6 + i % 20) +
              "\r\nFontName=" + (i % 2 ? "DejaVu Sans" : "DejaVu Serif") + "\r\nStyle=" +
              (i % 3 == 0 ? "BI" : i % 3 == 1 ? "U" : "") + "\r\nAlignment=" + Num(i % 3) +
              "\r\nEscapement=" + Num((i / kKinds) % 8 * 45) + "\r\n";
    if (kind >= 7 && kind <= 10) {
      const char* graphic = kind == 9 ? "G" : i % 2 ? "J" : "P";
      text += "Graphic=%" + QByteArray(graphic) + "%\r\nImageCount=2\r\n";
      if (i % 3 == 0) text += "SelectColor=Red\r\n";
    }
    if (kind == 2) {
      text += "X=" + Num(x) + "\r\nY=" + Num(y) + "\r\nRadius=" + Num(s / 2) + "\r\n";
    } else if (kind >= 4 && kind <= 6) {
      text += "PointCount=4\r\nX1=" + Num(x) + "\r\nY1=" + Num(y) + "\r\nX2=" + Num(x + 2 * s) +
              "\r\nY2=" + Num(y + s / 3) + "\r\nX3=" + Num(x + s / 2) + "\r\nY3=" + Num(y + s) +
              "\r\nX4=" + Num(x + s) + "\r\nY4=" + Num(y - s / 2) + "\r\n";
    } else {
      text += "X1=" + Num(x) + "\r\nY1=" + Num(y) + "\r\nX2=" + Num(x + s) + "\r\nY2=" + Num(y + s) + "\r\n";
    }
    if (i % 17 == 0)
      text += "  Object Ellipse\r\n  BrushStyle=0\r\n  BrushColor=Lime\r\n  X1=" + Num(x + 60) +
              "\r\n  Y1=" + Num(y + 50) + "\r\n  X2=" + Num(x + 90) + "\r\n  Y2=" + Num(y + 70) +
              "\r\n    Object Text\r\n    Caption=child\r\n    BrushStyle=0\r\n    X1=" + Num(x + 80) +
              "\r\n    Y1=" + Num(y + 60) + "\r\n    X2=" + Num(x - 40) + "\r\n    Y2=" + Num(y + 120) +
              "\r\n    End\r\n  End\r\n";
    text += "End\r\n";
  }
  return text;
}

struct TBandCase {
  const char* name;
  const char* sample;  // a file of samples/, or none for the piled-up plan
  int objects;
  TPlanOptions extraOptions;
  QSize size;  // of the control
};

class BandedRenderTest : public ::testing::TestWithParam<TBandCase> {};

// A colour no plan here paints: a pixel still holding it was never drawn.
constexpr QRgb kSentinel = qRgb(0x12, 0xFE, 0x34);

// Drawn onto an image of the sentinel, so that rows a band left alone cannot pass for
// drawn ones with what an earlier picture left in the memory.
QImage RenderOntoSentinel(TMolvexPlan& plan, int bands) {
  QImage image(plan.size(), QImage::Format_RGB32);
  image.fill(kSentinel);
  RenderPlanInto(plan, image, bands);
  return image;
}

// Rows that hold a pixel of the sentinel.
int UndrawnRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000u) == kSentinel) {
        ++rows;
        break;
      }
  }
  return rows;
}

int WrongPixels(const QImage& banded, const QImage& one, QPoint& first) {
  int wrong = 0;
  for (int y = 0; y < one.height(); ++y)
    for (int x = 0; x < one.width(); ++x)
      if (banded.pixel(x, y) != one.pixel(x, y) && wrong++ == 0) first = QPoint(x, y);
  return wrong;
}

TEST_P(BandedRenderTest, EveryBandCountGivesTheOneBandPixels) {
  const TBandCase& c = GetParam();
  TMolvexPlan plan;
  // Frames stay put between paints.
  plan.SetOptions((kDefaultPlanOptions & ~poAutoAnimate) | c.extraOptions);
  if (c.sample)
    plan.LoadFromFile(QDir(QStringLiteral(MOLVEX_SAMPLES_DIR)).filePath(QString::fromLatin1(c.sample)));
  else
    plan.ParsePlanText(PiledUpPlan(c.objects));
  plan.resize(c.size);
  plan.Resize();
  for (int l = 0; l < plan.Layers().Count(); ++l) {
    TPlanLayer* layer = plan.Layers()[l];
    for (int i = 1; i < layer->Count(); i += 29) layer->Objects(i)->Select();
  }

  const QImage one = RenderOntoSentinel(plan, 1);
  ASSERT_EQ(one.size(), c.size);
  ASSERT_EQ(UndrawnRows(one), 0);
  // A blank picture would match whatever the bands did.
  QSet<QRgb> colours;
  for (int y = 0; y < one.height(); y += 3)
    for (int x = 0; x < one.width(); x += 3) colours.insert(one.pixel(x, y));
  ASSERT_GT(colours.size(), 12);

  const int H = c.size.height();
  for (int bands : {2, 3, 7, 64, H}) {
    const QImage banded = RenderOntoSentinel(plan, bands);
    ASSERT_EQ(banded.size(), one.size()) << bands;
    QPoint first(-1, -1);
    EXPECT_EQ(WrongPixels(banded, one, first), 0)
        << bands << " bands, first at " << first.x() << "," << first.y();
  }
  // What copies and exports use, with the bands chosen for the size and the machine.
  EXPECT_EQ(plan.RenderImage(), one);
  EXPECT_EQ(RenderPlanImage(plan, 5), one);
}

// Heights that the bands do not divide: the rows left over after equal shares are drawn
// too, by some band, and the same as one band draws them.
TEST(BandedRenderRows, EveryRowIsDrawnWhateverTheHeight) {
  for (const QSize size : {QSize(600, 1001), QSize(333, 997)}) {
    TMolvexPlan plan;
    plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
    plan.ParsePlanText(PiledUpPlan(300));
    plan.resize(size);
    plan.Resize();
    const QImage one = RenderOntoSentinel(plan, 1);
    ASSERT_EQ(UndrawnRows(one), 0) << size.height();
    for (int bands : {2, 3, 4, 6, 10, 64, 200, size.height() - 1}) {
      SCOPED_TRACE(std::to_string(size.height()) + " rows in " + std::to_string(bands) + " bands");
      const QImage banded = RenderOntoSentinel(plan, bands);
      EXPECT_EQ(UndrawnRows(banded), 0);
      QPoint first(-1, -1);
      EXPECT_EQ(WrongPixels(banded, one, first), 0) << "first at " << first.x() << "," << first.y();
    }
  }
}

TEST(BandedRenderRows, AnImageThatDoesNotFitIsRefused) {
  TMolvexPlan plan;
  plan.resize(QSize(40, 30));
  QImage small(39, 30, QImage::Format_RGB32);
  EXPECT_THROW(RenderPlanInto(plan, small, 2), EMolvexPlanException);
  QImage other(40, 30, QImage::Format_ARGB32);
  EXPECT_THROW(RenderPlanInto(plan, other, 2), EMolvexPlanException);
}

INSTANTIATE_TEST_SUITE_P(
    Plans, BandedRenderTest,
    ::testing::Values(
        TBandCase{"Kinds", "kinds.pln", 0, 0, QSize(800, 600)},
        TBandCase{"OfficeScaledUp", "office.pln", 0, 0, QSize(1000, 800)},
        // Past the count at which a layer paints through its spatial index.
        TBandCase{"PiledUp", nullptr, 2 * TLayerIndex::kMinObjects, 0, QSize(700, 560)},
        TBandCase{"PiledUpChildrenClipped", nullptr, 300, poChildrenClipping, QSize(900, 720)}),
    [](const ::testing::TestParamInfo<TBandCase>& info) { return std::string(info.param.name); });

// A host's screen aid under the layers, across most of a 900 x 720 view.
void DrawHostAid(TMolvexPlan*, QPainter& painter, const QRect&) {
  painter.fillRect(QRect(100, 90, 333, 211), QColor(250, 240, 200));
  painter.setPen(Qt::blue);
  painter.drawLine(0, 0, 899, 719);
}

// What the window shows of the area, painted in that many bands.
QImage WindowPaint(TMolvexPlan& plan, const QRect& area, int bands) {
  plan.SetPaintBands(bands);
  return plan.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The window of a big plan is painted in bands too, into an image of the painted area
// alone; under the layers (the host's part) first, on the GUI thread. Areas that start
// off the origin show a band drawn at the wrong place; the host's fill and line show
// one drawn over the layers or not at all.
TEST(BandedWindowPaint, EveryBandCountGivesTheOneThreadPixelsOfAnyArea) {
  TMolvexPlan plan;
  plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
  plan.ParsePlanText(PiledUpPlan(2400));
  plan.resize(QSize(900, 720));
  plan.Resize();
  TPlanLayer* layer = plan.Layers()[0];
  for (int i = 1; i < layer->Count(); i += 31) layer->Objects(i)->Select();
  plan.OnPaintUnderLayers = DrawHostAid;
  const auto paint = [&plan](const QRect& area, int bands) { return WindowPaint(plan, area, bands); };
  for (const QRect& area : {QRect(0, 0, 900, 720), QRect(37, 55, 601, 533), QRect(0, 400, 900, 320)}) {
    const QImage one = paint(area, 1);
    ASSERT_EQ(one.size(), area.size());
    // The host's line shows where no object covers it.
    int hostPixels = 0;
    for (int y = 0; y < one.height(); ++y)
      for (int x = 0; x < one.width(); ++x)
        if (one.pixel(x, y) == qRgb(0, 0, 255)) ++hostPixels;
    ASSERT_GT(hostPixels, 20);
    for (int bands : {0, 2, 5}) {
      const QImage banded = paint(area, bands);
      ASSERT_EQ(banded.size(), one.size());
      int wrong = 0;
      QPoint first(-1, -1);
      for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x)
          if (banded.pixel(x, y) != one.pixel(x, y) && wrong++ == 0) first = QPoint(x, y);
      EXPECT_EQ(wrong, 0) << bands << " bands over " << area.x() << "," << area.y() << " " << area.width()
                          << "x" << area.height() << ", first at " << first.x() << "," << first.y();
    }
  }
}

// ---- the layers under the current one kept as a picture ----

// A step between two window paints, and whether the picture of the lower layers taken by
// the first may serve the second.
enum class TKept { Picture, TakenAgain, NoPicture };
struct TKeptLayersCase {
  const char* name;
  std::function<void(TMolvexPlan&)> step;
  TKept after;
};

class KeptLayersPaint : public ::testing::TestWithParam<TKeptLayersCase> {};

// Objects of the lower layer, and of the current one (the second layer).
TPlanObject* LowerObject(TMolvexPlan& plan) { return plan.Layers()[0]->Objects(7); }
QList<TPlanObject*> CurrentObjects(TMolvexPlan& plan) { return plan.Layers()[1]->ObjectList(); }

// A big window paint draws the current layer over a picture of everything under it,
// taken at the paint before; whatever happened between, the pixels must be those of the
// plain one-thread paint, and the picture is taken again only when something under the
// current layer changed. The plan: every kind, a third on the current layer, children,
// selection marks on both layers, the host's drawing under the layers.
TEST_P(KeptLayersPaint, GivesThePlainPixelsAndIsTakenAgainOnlyWhenTheLowerLayersChange) {
  const TKeptLayersCase& c = GetParam();
  TMolvexPlan plan;
  plan.SetOptions(kDefaultPlanOptions & ~poAutoAnimate);
  plan.ParsePlanText(PiledUpPlan(2400));
  plan.resize(QSize(900, 720));
  plan.Resize();
  // Shown, as a window is: a widget drawn unshown is sent its size again at every grab.
  plan.show();
  TPlanLayer* lower = plan.Layers()[0];
  TPlanLayer* current = plan.Layers()[1];
  QList<TPlanObject*> moved;
  for (int i = 0; i < lower->Count(); i += 3)
    if (!lower->Objects(i)->Parent()) moved.append(lower->Objects(i));
  for (TPlanObject* object : moved) object->SetLayer(current);
  plan.SetCurrentLayer(current);
  ASSERT_GT(current->Count(), 500);
  for (int i = 1; i < lower->Count(); i += 29) lower->Objects(i)->Select();
  for (int i = 2; i < current->Count(); i += 13) current->Objects(i)->Select();
  plan.OnPaintUnderLayers = DrawHostAid;
  const auto paint = [&plan](const QRect& area, int bands) { return WindowPaint(plan, area, bands); };
  // The part is compared with the same part of the whole view painted plainly, which is
  // what the window shows (it paints a part onto the whole window, clipped).
  const auto expectPlain = [&](const QRect& area, const char* when) {
    const QImage kept = paint(area, 4);
    // Without a picture a part is drawn onto an image of its own size.
    const QImage one = c.after == TKept::NoPicture ? paint(area, 1) : paint(plan.rect(), 1).copy(area);
    ASSERT_EQ(kept.size(), one.size());
    QPoint first(-1, -1);
    EXPECT_EQ(WrongPixels(kept, one, first), 0)
        << c.name << ", " << when << ": first at " << first.x() << "," << first.y();
  };
  const QRect whole = plan.rect();
  const int paints = PaintsOverKeptLayers(), taken = KeptLayersTaken();
  expectPlain(whole, "the picture taken");
  ASSERT_EQ(PaintsOverKeptLayers(), paints + 1) << "the big paint did not keep the lower layers";
  ASSERT_EQ(KeptLayersTaken(), taken + 1);
  c.step(plan);
  // Most of the view (a paint that may take the picture again), then a part of it.
  expectPlain(whole, "after the step");
  expectPlain(QRect(37, 55, 601, 533), "a part after the step");
  EXPECT_EQ(PaintsOverKeptLayers(), paints + (c.after == TKept::NoPicture ? 1 : 3)) << c.name;
  EXPECT_EQ(KeptLayersTaken(), taken + (c.after == TKept::TakenAgain ? 2 : 1)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KeptLayersPaint,
    ::testing::Values(
        TKeptLayersCase{"Nothing", [](TMolvexPlan&) {}, TKept::Picture},
        TKeptLayersCase{"NudgeOfTheCurrentLayer",
                        [](TMolvexPlan& p) {
                          for (TPlanObject* object : CurrentObjects(p))
                            if (!object->Parent() && object->Selected()) object->MoveBy(3, -2);
                        },
                        TKept::Picture},
        TKeptLayersCase{"SelectAllOnTheCurrentLayer",
                        [](TMolvexPlan& p) {
                          QList<TPlanObject*> all;
                          for (TPlanObject* object : CurrentObjects(p))
                            if (!object->Parent()) all.append(object);
                          p.SelectObjects(all);
                        },
                        TKept::Picture},
        TKeptLayersCase{"SelectionCleared", [](TMolvexPlan& p) { p.SelectedObjects().Clear(); }, TKept::TakenAgain},
        TKeptLayersCase{"LowerObjectMoved", [](TMolvexPlan& p) { LowerObject(p)->MoveBy(40, 30); }, TKept::TakenAgain},
        TKeptLayersCase{"LowerObjectRecoloured",
                        [](TMolvexPlan& p) { LowerObject(p)->SetPen(TPen{0x0000FF, psSolid, 6, pmCopy}); }, TKept::TakenAgain},
        TKeptLayersCase{"LowerLayerHidden", [](TMolvexPlan& p) { p.Layers()[0]->SetVisible(false); }, TKept::NoPicture},
        TKeptLayersCase{"OtherLayerCurrent", [](TMolvexPlan& p) { p.SetCurrentLayer(p.Layers()[0]); }, TKept::TakenAgain},
        TKeptLayersCase{"Zoomed",
                        [](TMolvexPlan& p) {
                          p.resize(QSize(990, 792));
                          p.Resize();
                        },
                        TKept::TakenAgain},
        TKeptLayersCase{"BackgroundColour", [](TMolvexPlan& p) { p.SetColor(0x80C0E0); }, TKept::TakenAgain},
        TKeptLayersCase{"Hovered", [](TMolvexPlan& p) { p.SetHoverObject(CurrentObjects(p).value(5)); }, TKept::Picture}),
    [](const ::testing::TestParamInfo<TKeptLayersCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvex::test
