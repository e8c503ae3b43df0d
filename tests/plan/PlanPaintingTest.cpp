// Drawing the plan: pixel mapping, layer order, visibility, gradients, handles,
// children clipping, printing and every export format read back.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPrinter>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include "PlanFixture.h"
#include "plan_objects/GradientFill.h"
#include "platform/images/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/raster/GifImage.h"
#include "platform/metafile/Metafile.h"

namespace molvex::test {
namespace {

// QRgb keeps red above green above blue under a full alpha byte, while plan colours keep red in
// the lowest byte: 0x0000FF handed to the plan is read back from an image as 0xFFFF0000.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;    // plan colour 0x0000FF
constexpr QRgb kGreen = 0xFF00FF00u;  // plan colour 0x00FF00

// For a pixel with equal channels qGray returns the channel itself, so the greys below compare
// directly with the gradient's shades.
int Grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

// ---- gradient bands ----

QImage Gradient(QSize size, ColorValue start, ColorValue end, int direction, int colors) {
  QImage image(size, QImage::Format_RGB32);
  // The blue ground has a grey value of 39, a shade no test expects, so a pixel the gradient
  // missed cannot pass as painted.
  image.fill(0xFF0000FFu);
  Canvas canvas(&image);
  // Directions as the tests below read them: 0 runs top to bottom, 1 bottom to top, 2 left to
  // right, 3 right to left.
  GradientFill(canvas, QRect(QPoint(0, 0), size), start, end, direction, colors);
  return image;
}

// With more colours than rows, each row is its own band and band i has the shade MulDiv(i, 255,
// 9): row 1 gives 28.33, so 28, and row 2 gives 56.67, so 57.
TEST(GradientFillTest, TenRowsOfBlackToWhite) {
  const QImage full = Gradient(QSize(3, 10), 0x000000, 0xFFFFFF, 0, 255);
  const int expected[] = {0, 28, 57, 85, 113, 142, 170, 198, 227, 255};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(Grey(full, 1, y), expected[y]) << y;

  // Four colours on ten rows make bands of 10 / 4 = 2 rows, with shades 255 / 3 = 85 apart. They
  // end at row 7; rows 8 and 9 are the rest strip, which has the last band's colour.
  const QImage four = Gradient(QSize(3, 10), 0x000000, 0xFFFFFF, 0, 4);
  const int rows[] = {0, 0, 85, 85, 170, 170, 255, 255, 255, 255};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(Grey(four, 1, y), rows[y]) << y;
}

TEST(GradientFillTest, SixHundredPixelsGiveBandsOfTwoAndARestStrip) {
  // 600 / 255 is 2 whole pixels per band, so 255 bands cover rows 0 to 509 and leave 90 rows over.
  const QImage down = Gradient(QSize(2, 600), 0x000000, 0xFFFFFF, 0, 255);
  EXPECT_EQ(Grey(down, 0, 0), 0);
  EXPECT_EQ(Grey(down, 0, 1), 0);
  EXPECT_EQ(Grey(down, 0, 2), 1);  // band 1: 255 / 254 rounds to 1
  EXPECT_EQ(Grey(down, 0, 508), 255);  // band 254, the last
  EXPECT_EQ(Grey(down, 0, 509), 255);
  EXPECT_EQ(Grey(down, 0, 510), 255);  // rest strip in the end colour
  EXPECT_EQ(Grey(down, 0, 599), 255);

  // Reversing swaps the colours but not the geometry: the rest strip is still at the bottom, next
  // to the band that ends in the start colour.
  const QImage up = Gradient(QSize(2, 600), 0x000000, 0xFFFFFF, 1, 255);
  EXPECT_EQ(Grey(up, 0, 0), 255);      // direction 1 starts from the end colour
  EXPECT_EQ(Grey(up, 0, 509), 0);
  EXPECT_EQ(Grey(up, 0, 510), 0);      // rest strip in the start colour
  EXPECT_EQ(Grey(up, 0, 599), 0);
}

TEST(GradientFillTest, EdgeCases) {
  // One row: no band fits, the row is the rest strip in the end colour.
  EXPECT_EQ(Grey(Gradient(QSize(4, 1), 0x000000, 0xFFFFFF, 0, 255), 0, 0), 255);
  // 0 or 1 colours: plain start colour, whatever the direction.
  for (int direction = 0; direction < 4; ++direction)
    for (int colors : {0, 1}) {
      // Red against a white end colour: both far corners staying pure red shows that nothing was
      // blended in.
      const QImage plain = Gradient(QSize(8, 8), 0x0000FF, 0xFFFFFF, direction, colors);
      EXPECT_EQ(plain.pixel(7, 7), kRed);
      EXPECT_EQ(plain.pixel(0, 0), kRed);
    }
  // Left to right and its mirror.
  const QImage across = Gradient(QSize(10, 2), 0x000000, 0xFFFFFF, 2, 255);
  // Ten columns give ten bands, so the outermost columns hold the two unmixed colours.
  EXPECT_EQ(Grey(across, 0, 0), 0);
  EXPECT_EQ(Grey(across, 9, 0), 255);
  const QImage back = Gradient(QSize(10, 2), 0x000000, 0xFFFFFF, 3, 255);
  EXPECT_EQ(Grey(back, 0, 0), 255);
  EXPECT_EQ(Grey(back, 9, 0), 0);
  // System colours resolve: button face is (192, 192, 192).
  EXPECT_EQ(Grey(Gradient(QSize(2, 2), qint32(0xFF00000F), 0, 0, 255), 0, 0), 192);
  // Corners in the wrong order paint nothing.
  QImage untouched(10, 10, QImage::Format_RGB32);
  // Black ground under a white gradient: had the corners been sorted, the rectangle would span 2
  // to 8 and pixel (5, 5) would turn white.
  untouched.fill(kBlack);
  {
    // The block destroys the canvas before the pixels are read.
    Canvas canvas(&untouched);
    GradientFill(canvas, GdiRect(8, 8, 2, 2), 0xFFFFFF, 0xFFFFFF, 0, 255);
  }
  EXPECT_EQ(untouched.pixel(5, 5), kBlack);
}

// The old clip covers rows 0 to 9 and the ellipse all 20. Pixel (10, 15) lies in the ellipse but
// outside the old clip, so it tells which of the two was in force during the fill; the clip must
// be back afterwards.
TEST(GradientFillTest, RegionFillKeepsTheCanvasClip) {
  QImage image(20, 20, QImage::Format_RGB32);
  image.fill(kBlack);
  {
    Canvas canvas(&image);
    canvas.SetClipRegion(QRegion(0, 0, 20, 10));
    GradientFillRegion(canvas, QRect(0, 0, 20, 20), CreateEllipticRegion(0, 0, 20, 20, QRect(0, 0, 20, 20)),
                       0xFFFFFF, 0xFFFFFF, 0, 255);
    EXPECT_EQ(canvas.ClipRegion(), QRegion(0, 0, 20, 10));
  }
  EXPECT_EQ(image.pixel(10, 15), kWhite);  // the region replaced the clip for the fill
  // The corner is inside both the old clip and the gradient's rectangle but outside the ellipse,
  // so black here shows that the region bounds the fill.
  EXPECT_EQ(image.pixel(0, 0), kBlack);
}

// The product is divided with rounding: 3 / 2 = 1.5 gives 2 and -1.5 gives -2. The two ninths are
// the shades of rows 1 and 2 in the ten-row gradient. A zero divisor yields -1 instead of a
// division fault.
TEST(GradientFillTest, MulDivRoundsHalvesAwayFromZero) {
  EXPECT_EQ(MulDiv(1, 3, 2), 2);
  EXPECT_EQ(MulDiv(-1, 3, 2), -2);
  EXPECT_EQ(MulDiv(1, 255, 9), 28);
  EXPECT_EQ(MulDiv(2, 255, 9), 57);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

// ---- the plan drawn ----

class PaintingTest : public PlanTest {
 protected:
  // Pen and brush are copied, changed and set back. The white pen matters to scripts that give no
  // PenColor, such as the second box of the gradient test, whose outline must come out white.
  void SetUp() override {
    PlanTest::SetUp();
    TPen pen = plan.Pen();
    pen.color = 0xFFFFFF;
    plan.SetPen(pen);
    TBrush brush = plan.Brush();
    brush.color = 0x0000FF;
    brush.style = bsSolid;
    plan.SetBrush(brush);
  }
  // The plan as a script: layers and objects.
  void Load(std::initializer_list<const char*> lines) { plan.ParsePlan(Lines(lines)); }
  // The image follows the control's current size, so tests that resize the plan look for their
  // pixels at scaled positions.
  QImage Render() { return plan.RenderImage(); }
  // The control's window as it paints itself: the only drawing with editing marks.
  QImage Screen() { return plan.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // GoogleTest builds a new fixture for each test, so each has its own folder, which is deleted
  // with its files when the fixture goes.
  QString Temp(const QString& name) { return dir.filePath(name); }
  QTemporaryDir dir;
};

TEST_F(PaintingTest, PlanUnitsMapToPixelsByTruncation) {
  struct Case {
    int scaleX, width, x, pixel;
  };
  // The pixel is width / scale * x without its fraction: 100 / 3 * 2 = 66.67 must give 66, where
  // rounding would give 67.
  const Case cases[] = {{500, 1000, 1, 2}, {500, 1000, 250, 500}, {3, 100, 1, 33}, {3, 100, 2, 66}};
  for (const Case& c : cases) {
    // Ten pixels high on a vertical scale of 10 keeps heights one to one, so the line crosses row
    // 0, where it is read.
    plan.resize(c.width, 10);
    plan.ClearPlan();
    const QByteArray x = QByteArray::number(c.x);
    plan.ParsePlan({"Scale " + QByteArray::number(c.scaleX) + ",10", "Object Line",
                    "PenColor=White", "X1=" + x, "Y1=0", "X2=" + x, "Y2=10", "End"});
    const QImage image = Render();
    EXPECT_EQ(image.pixel(c.pixel, 0), kWhite) << c.scaleX << " on " << c.width;
    // Black on both sides pins the line to exactly one column; a mapping off by one would light a
    // neighbour.
    EXPECT_EQ(image.pixel(c.pixel - 1, 0), kBlack) << c.scaleX << " on " << c.width;
    EXPECT_EQ(image.pixel(c.pixel + 1, 0), kBlack) << c.scaleX << " on " << c.width;
  }
}

// Mapping truncates the extended-precision product towards zero, however the conversion
// is done: against std::trunc of the same long double for sizes and scales where the
// product lands just below, on and just above whole pixels, both signs, and the clamp.
TEST(PlanToPixelMapping, TruncatesTheExtendedProductTowardsZero) {
  // The reference divides before it multiplies, since another order could round differently in the
  // last bits. It clamps before the cast because converting a value outside the range of int is
  // undefined.
  const auto expected = [](int v, int size, int scale) {
    const long double product = static_cast<long double>(size) / scale * v;
    if (product > kPixelLimit) return kPixelLimit;
    if (product < -kPixelLimit) return -kPixelLimit;
    return int(std::trunc(product));
  };
  // A fixed seed repeats the same 200000 cases in each run, so a failure can be reproduced and the
  // count checked at the end does not vary.
  QRandomGenerator random(11);
  int belowWhole = 0;
  for (int i = 0; i < 200000; ++i) {
    const int size = 1 + int(random.bounded(i % 3 == 0 ? 5000u : 100u));
    const int scale = 1 + int(random.bounded(i % 2 ? 1000u : 10u));
    // Multiples of the scale land on whole pixels or a hair either side of them.
    int v = i % 4 == 0 ? scale * (int(random.bounded(2001u)) - 1000) : int(random.bounded(200001u)) - 100000;
    // About one case in 97 takes a value of up to 2147483646 of either sign, to reach the clamp.
    // The bound stays within int, so negating v cannot overflow.
    if (i % 97 == 0) v = (i % 2 ? 1 : -1) * int(random.bounded(2147483647u));
    const long double product = static_cast<long double>(size) / scale * v;
    // Counts products that miss a whole number by less than 1e-9 on either side. There the last
    // bits decide: a hair below 100 must give 99, not 100.
    if (product != std::trunc(product) && std::abs(product - std::round(product)) < 1e-9L) ++belowWhole;
    ASSERT_EQ(PlanToPixelX(v, size, scale), expected(v, size, scale)) << v << " " << size << "/" << scale;
    // The point form must agree with the single-axis form; passing v and -v together also checks
    // that both signs truncate towards zero.
    ASSERT_EQ(TPlanToPixel(size, size, scale, scale)(QPoint(v, -v)), QPoint(expected(v, size, scale), expected(-v, size, scale)))
        << v << " " << size << "/" << scale;
  }
  // The cases that need the extended precision did come up.
  EXPECT_GT(belowWhole, 100);
}

TEST_F(PaintingTest, DoublingTheWidthDoublesHorizontalPositions) {
  Load({"Scale 500,400", "Object Box", "BrushStyle=0", "BrushColor=Lime", "X1=100", "Y1=100",
        "X2=200", "Y2=200", "End"});
  QImage image = Render();
  EXPECT_EQ(image.pixel(150, 150), kGreen);
  EXPECT_EQ(image.pixel(250, 150), 0xFF000000u);
  plan.resize(1000, 400);
  plan.Resize();
  image = Render();
  // At 1000 pixels the box spans columns 200 to 400 instead of 100 to 200, so column 250 enters it
  // and column 150 leaves it. Its rows still end at 200.
  EXPECT_EQ(image.pixel(250, 150), kGreen);
  EXPECT_EQ(image.pixel(150, 150), kBlack);
  EXPECT_EQ(image.pixel(250, 250), kBlack);  // heights are independent
}

TEST_F(PaintingTest, CurrentLayerIsOnTopAndHiddenLayersAreNotDrawn) {
  // Each reading starts the layers afresh: Bottom is layer 0, Top layer 1.
  Load({"Scale 500,400", "NewLayer Bottom,1,0", "NewLayer Top,1,0", "Object Box", "Layer=0",
        "BrushStyle=0", "BrushColor=Red", "X1=10", "Y1=10", "X2=50", "Y2=50", "End",
        "Object Box", "Layer=1", "BrushStyle=0", "BrushColor=Lime", "X1=10", "Y1=10", "X2=50",
        "Y2=50", "End"});
  // The next lines index layers 0 and 1, so a wrong count has to stop the test here.
  ASSERT_EQ(plan.Layers().Count(), 2);
  TPlanLayer* first = plan.Layers()[0];
  TPlanLayer* second = plan.Layers()[1];
  // Both boxes have the same corners, so the colour at (30, 30) tells which layer was drawn last.
  plan.SetCurrentLayer(second);
  EXPECT_EQ(Render().pixel(30, 30), kGreen);
  plan.SetCurrentLayer(first);
  EXPECT_EQ(Render().pixel(30, 30), kRed);  // the first layer, current, on top
  // The hidden layer is still the current one; being current does not make it show, and the green
  // box beneath appears.
  first->SetVisible(false);
  EXPECT_EQ(Render().pixel(30, 30), kGreen);
  second->SetVisible(false);
  EXPECT_EQ(Render().pixel(30, 30), kBlack);  // background still painted
}

TEST_F(PaintingTest, InvisibleObjectsShowOnlyWhileEditable) {
  Load({"Scale 500,400", "Object Box", "Visible=0", "BrushStyle=0", "BrushColor=Lime",
        "X1=10", "Y1=10", "X2=50", "Y2=50", "End"});
  // The plan is still writable here, so the box with Visible=0 is drawn; making the plan read-only
  // is enough to hide it.
  EXPECT_EQ(Render().pixel(30, 30), kGreen);
  plan.SetReadOnly(true);
  EXPECT_EQ(Render().pixel(30, 30), kBlack);
}

TEST_F(PaintingTest, BoxGradientFillsInsideThePen) {
  Load({"Scale 500,400", "Object Box", "PenColor=White", "PenWidth=1", "BrushStyle=0",
        "BrushColor=Red", "GradientStartColor=Lime", "GradientEndColor=Lime",
        "GradientActive=1", "X1=10", "Y1=10", "X2=50", "Y2=50", "End", "Object Box",
        "BrushStyle=0", "BrushColor=Red", "GradientStartColor=Lime", "GradientEndColor=Lime",
        "GradientActive=1", "X1=150", "Y1=10", "X2=110", "Y2=50", "End"});
  // Start and end colours are both lime, so a gradient pixel is pure green whatever its band,
  // while the red brush would show wherever it was used instead.
  const QImage image = Render();
  EXPECT_EQ(image.pixel(10, 10), kWhite);  // outline
  EXPECT_EQ(image.pixel(30, 30), kGreen);  // gradient, outline drawn with a clear brush
  EXPECT_EQ(image.pixel(11, 11), kGreen);
  // Second corner left of the first: only the outline, no gradient, no brush.
  EXPECT_EQ(image.pixel(130, 30), kBlack);
  EXPECT_EQ(image.pixel(110, 30), kWhite);
}

TEST_F(PaintingTest, CircleGradientStaysInsideTheOutline) {
  Load({"Scale 500,400", "Object Circle", "PenColor=White", "PenWidth=1", "BrushStyle=1",
        "GradientStartColor=Lime", "GradientEndColor=Lime", "GradientActive=1", "X=100",
        "Y=100", "Radius=40", "End"});
  const QImage image = Render();
  EXPECT_EQ(image.pixel(100, 100), kGreen);
  EXPECT_EQ(image.pixel(100, 61), kBlack);  // the ring between gradient and outline
  EXPECT_EQ(image.pixel(100, 60), kWhite);  // outline at the top
  // (62, 62) is inside the circle's bounding square but about 54 from the centre, beyond the
  // radius of 40. A gradient filling the square would colour it.
  EXPECT_EQ(image.pixel(62, 62), kBlack);   // outside the circle
}

TEST_F(PaintingTest, SelectionMarksShowUnlessSomethingIsReadOnly) {
  Load({"Scale 500,400", "Object Box", "BrushStyle=1", "X1=100", "Y1=100", "X2=200",
        "Y2=150", "End", "Object Ellipse", "BrushStyle=1", "X1=300", "Y1=100", "X2=400",
        "Y2=150", "End", "Object Circle", "BrushStyle=1", "X=100", "Y=300", "Radius=30", "End",
        "Object Line", "X1=300", "Y1=300", "X2=400", "Y2=350", "End"});
  // Nothing in the script is green, so a green pixel can only be a selection mark.
  plan.SetSelectColor(0x00FF00);
  TPlanLayer* layer = plan.CurrentLayer();
  // Selecting reorders the layer: select from a copy of the list.
  const QList<TPlanObject*> objects = layer->ObjectList();
  for (TPlanObject* object : objects) object->Select();
  struct Mark {
    int x, y;
  };
  // Two marks per object, in script order: the box just outside two opposite corners, the ellipse
  // at its top and left, the circle at its top and right, the line just past each end.
  const Mark marks[] = {{98, 98},  {201, 151}, {350, 99}, {299, 125}, {100, 270},
                        {129, 300}, {299, 299}, {401, 351}};
  QImage image = Screen();
  for (const Mark& m : marks) EXPECT_EQ(image.pixel(m.x, m.y), kGreen) << m.x << "," << m.y;
  plan.SetReadOnly(true);
  image = Screen();
  for (const Mark& m : marks) EXPECT_NE(image.pixel(m.x, m.y), kGreen) << m.x << "," << m.y;
  // The plan is made writable again so that the layer's own flag is the only thing left to hide
  // the marks.
  plan.SetReadOnly(false);
  layer->SetReadOnly(true);
  image = Screen();
  for (const Mark& m : marks) EXPECT_NE(image.pixel(m.x, m.y), kGreen) << m.x << "," << m.y;
}

TEST_F(PaintingTest, ChildrenAreClippedToTheirParentOnlyWithTheOption) {
  Load({"Scale 500,400", "Object Ellipse", "BrushStyle=1", "PenColor=Black", "X1=100",
        "Y1=100", "X2=200", "Y2=200", "  Object Box", "  BrushStyle=0", "  BrushColor=Lime",
        "  PenColor=Lime", "  X1=90", "  Y1=140", "  X2=210", "  Y2=160", "  End", "End"});
  QImage image = Render();
  // The child box runs from column 90 to 210 and the ellipse starts at 100, so column 95 belongs
  // to the child alone.
  EXPECT_EQ(image.pixel(95, 150), kGreen);  // outside the ellipse, drawn
  plan.SetOptions(plan.Options() | poChildrenClipping);
  image = Render();
  EXPECT_EQ(image.pixel(95, 150), kBlack);
  EXPECT_EQ(image.pixel(150, 150), kGreen);
  // Inside the ellipse but above the child, which starts at row 140: clipping limits the child and
  // fills nothing itself.
  EXPECT_EQ(image.pixel(150, 130), kBlack);
}

TEST_F(PaintingTest, WhiteIsReplacedWhilePrintingOnly) {
  Load({"Scale 500,400", "Object Line", "PenColor=White", "X1=10", "Y1=20", "X2=100",
        "Y2=20", "End"});
  // A red background separates the three outcomes: white line, replaced line and bare paper.
  plan.SetColor(0x0000FF);
  QImage image(500, 400, QImage::Format_RGB32);
  image.fill(kWhite);
  {
    Canvas canvas(&image);
    plan.PaintTo(canvas, 500, 400);
  }
  EXPECT_EQ(image.pixel(50, 20), kWhite);
  EXPECT_EQ(image.pixel(50, 50), kRed);  // background
  // The image is whitened again to stand for paper; otherwise the red of the first pass would
  // remain where printing paints no background.
  image.fill(kWhite);
  plan.SetPrinting(true);
  {
    Canvas canvas(&image);
    plan.PaintTo(canvas, 500, 400);
  }
  plan.SetPrinting(false);
  EXPECT_EQ(image.pixel(50, 20), kBlack);  // the replacement colour
  EXPECT_EQ(image.pixel(50, 50), kWhite);  // no background: the paper stays white
  SetWhiteReplacementColor(0x00FF00);
  image.fill(kWhite);
  plan.SetPrinting(true);
  {
    Canvas canvas(&image);
    plan.PaintTo(canvas, 500, 400);
  }
  plan.SetPrinting(false);
  // The replacement colour is set through a free function, not the plan, so it is put back to
  // black before the check rather than left to later tests.
  SetWhiteReplacementColor(0x000000);
  EXPECT_EQ(image.pixel(50, 20), kGreen);
}

TEST_F(PaintingTest, UpdateLockKeepsThePlanOutOfExports) {
  Load({"Scale 500,400", "Object Box", "BrushStyle=0", "BrushColor=Lime", "X1=10", "Y1=10",
        "X2=50", "Y2=50", "End"});
  plan.BeginUpdate();
  const QImage image = Render();
  plan.EndUpdate();
  // White rather than black: while the update lock holds, not even the plan's background reaches
  // the image.
  EXPECT_EQ(image.pixel(30, 30), kWhite);
  EXPECT_EQ(Render().pixel(30, 30), kGreen);
}

TEST_F(PaintingTest, WindowPaintingDrawsThePlanAndFiresAfterPaint) {
  Load({"Scale 500,400", "Object Box", "BrushStyle=0", "BrushColor=Lime", "X1=10", "Y1=10",
        "X2=50", "Y2=50", "End"});
  int fired = 0;
  plan.OnAfterPaint = [&](QObject* sender) {
    EXPECT_EQ(sender, &plan);
    ++fired;
  };
  // grab() makes the widget paint itself without being shown, which is what runs the handler.
  const QImage image = plan.grab().toImage();
  EXPECT_GE(fired, 1);
  // Forcing the alpha byte to full leaves just the colours to compare, whatever format the grabbed
  // image has.
  EXPECT_EQ(image.pixel(30, 30) | 0xFF000000u, kGreen);
  EXPECT_EQ(image.pixel(300, 300) | 0xFF000000u, kBlack);
}

TEST_F(PaintingTest, PrintingToPdfClearsPrintingAndWritesAPage) {
  Load({"Scale 500,400", "Object Box", "X1=10", "Y1=10", "X2=50", "Y2=50", "End"});
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Temp("plan.pdf"));
  plan.Print(printer);
  EXPECT_FALSE(plan.Printing());
  QFile pdf(Temp("plan.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");

  QPrinter fallback;
  TMolvexPlan::ChooseOutput(fallback, Temp("fallback.pdf"));
  // ChooseOutput may settle on something other than PDF. Printing is skipped then, so the test
  // sends no page to a device.
  if (fallback.outputFormat() == QPrinter::PdfFormat) {
    plan.Print(fallback);
    EXPECT_TRUE(QFile::exists(Temp("fallback.pdf")));
  }
}

TEST_F(PaintingTest, EveryExportFormatReadsBack) {
  Load({"Scale 500,400", "Object Box", "BrushStyle=0", "BrushColor=Lime", "PenColor=Lime",
        "X1=100", "Y1=100", "X2=300", "Y2=300", "End"});
  struct Format {
    const char* name;
    // A pointer to member lets one loop run all four raster exports through the same checks.
    void (TMolvexPlan::*save)(const QString&);
  };
  const Format raster[] = {{"plan.bmp", &TMolvexPlan::SaveToBitmap},
                           {"plan.jpg", &TMolvexPlan::SaveToJpeg},
                           {"plan.gif", &TMolvexPlan::SaveToGif},
                           {"plan.png", &TMolvexPlan::SaveToPng}};
  for (const Format& f : raster) {
    (plan.*f.save)(Temp(f.name));
    QImage image(Temp(f.name));
    ASSERT_FALSE(image.isNull()) << f.name;
    EXPECT_EQ(image.size(), QSize(500, 400)) << f.name;
    const QRgb inside = image.pixel(200, 200), outside = image.pixel(400, 50);
    // The margins allow for JPEG, which is lossy; exact colours are checked separately for BMP and
    // SVG.
    EXPECT_GT(qGreen(inside), 240) << f.name;
    EXPECT_LT(qRed(inside), 15) << f.name;
    EXPECT_LT(qGreen(outside), 15) << f.name;
  }
  // BMP through our own decoder as well.
  Bitmap bmp;
  QFile bmpFile(Temp("plan.bmp"));
  ASSERT_TRUE(bmpFile.open(QIODevice::ReadOnly));
  bmp.loadFromBytes(bmpFile.readAll());
  EXPECT_EQ(bmp.image().pixel(200, 200), kGreen);
  // JPEG: baseline (SOF0), not progressive.
  QFile jpg(Temp("plan.jpg"));
  ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
  const QByteArray jpegBytes = jpg.readAll();
  // FF C0 opens a baseline frame and FF C2 a progressive one. In the compressed scan an FF byte is
  // followed by 00 or a restart marker, so image data cannot produce either pair.
  EXPECT_TRUE(jpegBytes.contains(QByteArray("\xFF\xC0", 2)));
  EXPECT_FALSE(jpegBytes.contains(QByteArray("\xFF\xC2", 2)));

  plan.SaveToSvg(Temp("plan.svg"));
  QSvgRenderer svg(Temp("plan.svg"));
  ASSERT_TRUE(svg.isValid());
  QImage svgImage(500, 400, QImage::Format_RGB32);
  // The ground is white, so black at (400, 50) must come from the background stored in the SVG.
  svgImage.fill(kWhite);
  {
    QPainter painter(&svgImage);
    svg.render(&painter);
  }
  EXPECT_EQ(svgImage.pixel(200, 200), kGreen);
  EXPECT_EQ(svgImage.pixel(400, 50), kBlack);

  plan.SaveToPdf(Temp("plan.pdf"));
  QFile pdf(Temp("plan.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(PaintingTest, ExportToAnUnwritablePlaceRaises) {
  Load({"Scale 500,400"});
  const QString bad = Temp("missing-folder/plan.bmp");
  EXPECT_THROW(plan.SaveToBitmap(bad), EMolvexPlanException);
  EXPECT_THROW(plan.SaveToPng(Temp("missing-folder/plan.png")), EMolvexPlanException);
  EXPECT_THROW(plan.SaveToPdf(Temp("missing-folder/plan.pdf")), EMolvexPlanException);
  // The folder exists this time, so the exception comes from the plan having no pixels to save,
  // not from the path.
  plan.resize(0, 0);
  EXPECT_THROW(plan.SaveToBitmap(Temp("empty.bmp")), EMolvexPlanException);
}

}  // namespace
}  // namespace molvex::test
