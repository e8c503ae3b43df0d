/*
 * Paints on small in-memory images through a Canvas and compares single pixels, pixel counts or
 * painted bounds with the expected result. Pen, brush and font settings are made on the canvas
 * before the drawing call and belong to that canvas, so a test that opens a second one sets them
 * again. Region builders and colour conversions need no image and are checked by what they return.
 * Two colour layouts meet here: canvas colours hold red in the lowest byte, while the QRgb values
 * read back from an image hold blue there and carry an alpha of 0xFF.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/images/Bitmap.h"
#include "platform/drawing/Canvas.h"

using namespace molvex;

namespace {

// The alpha byte is part of these constants because pixel() reports an opaque 0xFF for an RGB32
// image; without it no comparison would match.
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;    // plan colour 0x0000FF
constexpr QRgb kGreen = 0xFF00FF00u;  // plan colour 0x00FF00

// The fill is a QRgb, not a canvas colour, so 0xFF123456 means red 0x12 and blue 0x56.
QImage BlackImage(int w, int h, QRgb fill = kBlack) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

// Bounding box of the pixels that differ from the background.
QRect PaintedBounds(const QImage& image, QRgb background = kBlack) {
  // The box starts as a null rectangle, and uniting that with a pixel gives just the pixel. If
  // nothing was painted the result stays null, which no rectangle contains, so the containment
  // checks below also fail on an empty drawing.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Walks the area by its inclusive right and bottom edges, adding 1 for each exact match. Blended,
// antialiased pixels do not count, and the area has to lie inside the image because pixel() is
// called without a bounds check.
int CountPixels(const QImage& image, QRgb colour, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

}  // namespace

// The right and bottom arguments are exclusive: (2, 3, 12, 9) paints columns 2 to 11 and rows 3 to
// 8. The expected box is built from two corner points, which QRect takes as inclusive.
TEST(CanvasShapes, RectangleCoversLeftToRightMinusOne) {
  QImage image = BlackImage(20, 20);
  {
    Canvas canvas(&image);
    canvas.Pen.color = 0xFFFFFF;
    canvas.Brush.color = 0x0000FF;
    canvas.Rectangle(2, 3, 12, 9);
  }
  EXPECT_EQ(PaintedBounds(image), QRect(QPoint(2, 3), QPoint(11, 8)));
  EXPECT_EQ(image.pixel(2, 3), kWhite);
  EXPECT_EQ(image.pixel(11, 8), kWhite);
  EXPECT_EQ(image.pixel(5, 5), kRed);
}

// With no outline the fill stops one pixel earlier on the right and bottom: the same arguments as
// above now reach only column 10 and row 7.
TEST(CanvasShapes, ClearPenFillsOnePixelLess) {
  QImage image = BlackImage(20, 20);
  {
    Canvas canvas(&image);
    canvas.Pen.style = psClear;
    canvas.Brush.color = 0x0000FF;
    canvas.Rectangle(2, 3, 12, 9);
  }
  EXPECT_EQ(PaintedBounds(image), QRect(QPoint(2, 3), QPoint(10, 7)));
}

TEST(CanvasShapes, CornersInWrongOrderDrawTheSameRectangle) {
  QImage a = BlackImage(20, 20), b = BlackImage(20, 20);
  {
    Canvas canvas(&a);
    canvas.Pen.color = 0xFFFFFF;
    canvas.Rectangle(2, 3, 12, 9);
  }
  {
    Canvas canvas(&b);
    canvas.Pen.color = 0xFFFFFF;
    canvas.Rectangle(12, 9, 2, 3);
  }
  // QImage compares by content, so this covers outline, fill and background in one check.
  EXPECT_EQ(a, b);
}

// The rectangles have even and odd sides and different positions, so rounding of the centre and
// radii shows up as a pixel outside the box.
TEST(CanvasShapes, EllipseStaysInsideItsRectangle) {
  for (const QRect& r : {QRect(QPoint(2, 2), QPoint(12, 9)), QRect(QPoint(1, 1), QPoint(20, 20)),
                         QRect(QPoint(5, 3), QPoint(9, 7))}) {
    QImage image = BlackImage(30, 30);
    {
      Canvas canvas(&image);
      canvas.Pen.color = 0xFFFFFF;
      canvas.Brush.color = 0x0000FF;
      // QRect's right and bottom are inclusive while Ellipse takes exclusive edges, hence the + 1:
      // the first case, columns 2 to 12, is passed as 2 and 13.
      canvas.Ellipse(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
    const QRect painted = PaintedBounds(image);
    EXPECT_TRUE(r.contains(painted)) << painted.x() << "," << painted.y() << " "
                                     << painted.width() << "x" << painted.height();
    // The outline may fall one pixel short of the box in either direction, but the check above
    // lets it never go beyond.
    EXPECT_GE(painted.width(), r.width() - 1);
    EXPECT_GE(painted.height(), r.height() - 1);
    EXPECT_EQ(image.pixel(r.center()), kRed);
  }
}

// The end point is excluded: a line from x = 2 to x = 10 paints 2 to 9. Tests that need a full row
// therefore pass the image width as the end.
TEST(CanvasShapes, PolylineLeavesOutItsLastPixel) {
  QImage image = BlackImage(20, 5);
  {
    Canvas canvas(&image);
    canvas.Pen.color = 0xFFFFFF;
    canvas.Polyline(QPolygon({QPoint(2, 2), QPoint(10, 2)}));
  }
  EXPECT_EQ(PaintedBounds(image), QRect(QPoint(2, 2), QPoint(9, 2)));
}

TEST(CanvasShapes, PolygonFillsByTheAlternateRule) {
  // A square drawn twice around: the alternate rule leaves the doubly covered inside
  // unfilled; a pentagram would do the same to its centre.
  QImage image = BlackImage(40, 40);
  {
    Canvas canvas(&image);
    canvas.Pen.style = psClear;
    canvas.Brush.color = 0x0000FF;
    // The outer square runs from 5 to 35 and the inner one from 15 to 25, both in the same
    // direction. The edge that joins them is walked out and back, so it encloses nothing. A ray to
    // the right from (20, 20) crosses x = 25 and x = 35, an even count, and the point stays
    // unfilled; from (8, 8) it crosses only x = 35.
    canvas.Polygon(QPolygon({QPoint(5, 5), QPoint(35, 5), QPoint(35, 35), QPoint(5, 35),
                             QPoint(5, 5), QPoint(15, 15), QPoint(25, 15), QPoint(25, 25),
                             QPoint(15, 25), QPoint(15, 15)}));
  }
  EXPECT_EQ(image.pixel(8, 8), kRed);
  EXPECT_EQ(image.pixel(20, 20), kBlack);
}

TEST(CanvasShapes, PenModesCombinePenAndDestination) {
  // Destination 0x336699 (RGB), pen 0x0F0FF0 (RGB); the expected colour by the mode's
  // bit operation on the 24-bit RGB values.
  const quint32 d = 0x336699, p = 0x0F0FF0, m = 0xFFFFFF;
  struct Case {
    quint8 mode;
    quint32 expected;
  };
  const Case cases[] = {
      {pmBlack, 0},           {pmWhite, m},
      {pmNop, d},             {pmNot, ~d & m},
      {pmCopy, p},            {pmNotCopy, ~p & m},
      {pmMergePenNot, p | (~d & m)}, {pmMaskPenNot, p & ~d},
      {pmMergeNotPen, (~p & m) | d}, {pmMaskNotPen, ~p & d},
      {pmMerge, p | d},       {pmNotMerge, ~(p | d) & m},
      {pmMask, p & d},        {pmNotMask, ~(p & d) & m},
      {pmXor, p ^ d},         {pmNotXor, ~(p ^ d) & m},
  };
  for (const Case& c : cases) {
    QImage image = BlackImage(10, 10, 0xFF000000u | d);
    {
      Canvas canvas(&image);
      // Raster operations depend on the canvas, so the test stops here if this one lacks them,
      // instead of reporting a mismatch for each mode.
      ASSERT_TRUE(canvas.SupportsRasterOps());
      // The pen value is written as RGB and has to be converted to the canvas layout: 0x0F0FF0
      // becomes 0xF00F0F. Assigning it directly would swap red and blue and break the expected
      // values.
      canvas.Pen.color = FromQColor(QColor::fromRgb(0xFF000000u | p));
      canvas.Pen.mode = c.mode;
      canvas.Brush.style = bsClear;
      canvas.Polyline(QPolygon({QPoint(0, 5), QPoint(10, 5)}));
    }
    EXPECT_EQ(image.pixel(4, 5) & 0xFFFFFF, c.expected) << "mode " << int(c.mode);
    // The row above the line must keep the destination colour, so a mode that touches the whole
    // image is caught.
    EXPECT_EQ(image.pixel(4, 4) & 0xFFFFFF, d) << "mode " << int(c.mode);
  }
}

TEST(CanvasShapes, XorTwiceRestoresAndAppliesToFillsToo) {
  QImage image = BlackImage(20, 20, 0xFF123456u);
  // QImage copies share their data until one is written to, so this keeps the original pixels
  // while the canvas paints on the other.
  const QImage before = image;
  {
    Canvas canvas(&image);
    canvas.Pen.color = 0x00FF00;
    canvas.Pen.mode = pmXor;
    canvas.Brush.color = 0x0000FF;
    canvas.Rectangle(2, 2, 10, 10);
    // Guards the final comparison: if the first drawing changed nothing, the image would equal its
    // original without any exclusive or taking place.
    EXPECT_NE(image, before);
  }
  // Exclusive or is its own inverse: drawing the same shape again restores everything.
  {
    Canvas canvas(&image);
    canvas.Pen.color = 0x00FF00;
    canvas.Pen.mode = pmXor;
    canvas.Brush.color = 0x0000FF;
    canvas.Rectangle(2, 2, 10, 10);
  }
  EXPECT_EQ(image, before);
}

// A dashed line leaves gaps, and the brush decides what they show: green from a solid brush, or
// the untouched black background when the brush is clear. The two last counts check that exactly
// one of these appears.
TEST(CanvasPen, DashGapsTakeTheSolidBrushColourOrStayTransparent) {
  for (const bool solidBrush : {true, false}) {
    QImage image = BlackImage(60, 3);
    {
      Canvas canvas(&image);
      canvas.Pen.color = 0xFFFFFF;
      canvas.Pen.style = psDash;
      canvas.Brush.color = 0x00FF00;
      canvas.Brush.style = solidBrush ? bsSolid : bsClear;
      canvas.Polyline(QPolygon({QPoint(0, 1), QPoint(60, 1)}));
    }
    const QRect row(0, 1, 60, 1);
    // More than half of the 60 pixels must be dash, so the pattern cannot be mostly gap.
    EXPECT_GT(CountPixels(image, kWhite, row), 30);
    EXPECT_EQ(CountPixels(image, kGreen, row) > 0, solidBrush);
    EXPECT_EQ(CountPixels(image, kBlack, row) > 0, !solidBrush);
  }
}

TEST(CanvasPen, StylesTable) {
  struct Case {
    quint8 style;
    int width;
    bool gaps;     // some pixels of the line stay unpainted
    bool painted;  // anything is drawn
  };
  const Case cases[] = {
      {psSolid, 1, false, true},      {psDash, 1, true, true},
      {psDot, 1, true, true},         {psDashDot, 1, true, true},
      {psDashDotDot, 1, true, true},  {psClear, 1, false, false},
      {psInsideFrame, 1, false, true}, {psDash, 3, false, true},  // wide pens draw solid
  };
  for (const Case& c : cases) {
    QImage image = BlackImage(60, 9);
    {
      Canvas canvas(&image);
      canvas.Pen.color = 0xFFFFFF;
      canvas.Pen.style = c.style;
      canvas.Pen.width = c.width;
      canvas.Brush.style = bsClear;
      canvas.Polyline(QPolygon({QPoint(0, 4), QPoint(60, 4)}));
    }
    // Counts columns 0 to 58 of the line's middle row, so a line without gaps gives exactly 59.
    // The wide pen also covers neighbouring rows, which are not counted.
    const int white = CountPixels(image, kWhite, QRect(0, 4, 59, 1));
    EXPECT_EQ(white > 0, c.painted) << "style " << int(c.style);
    // A clear pen paints nothing, so its count of 0 is below 59 although its row says there are no
    // gaps; the gap check is skipped for it.
    if (c.painted) {
      EXPECT_EQ(white < 59, c.gaps) << "style " << int(c.style);
    }
  }
}

TEST(CanvasBrush, StylesAndPatternBitmap) {
  struct Case {
    quint8 style;
    bool allFilled;
    bool anyFilled;
  };
  const Case cases[] = {{bsSolid, true, true},       {bsClear, false, false},
                        {bsHorizontal, false, true}, {bsVertical, false, true},
                        {bsFDiagonal, false, true},  {bsBDiagonal, false, true},
                        {bsCross, false, true},      {bsDiagCross, false, true}};
  // Covers 4 to 19 in both directions, 256 pixels, well within the filled rectangle, so its edges
  // cannot affect the result. A hatch must show both painted and unpainted pixels here.
  const QRect inside(4, 4, 16, 16);
  for (const Case& c : cases) {
    QImage image = BlackImage(30, 30);
    {
      Canvas canvas(&image);
      canvas.Pen.style = psClear;
      canvas.Brush.color = 0x0000FF;
      canvas.Brush.style = c.style;
      canvas.Rectangle(2, 2, 24, 24);
    }
    const int red = CountPixels(image, kRed, inside);
    EXPECT_EQ(red == inside.width() * inside.height(), c.allFilled) << int(c.style);
    EXPECT_EQ(red > 0, c.anyFilled) << int(c.style);
    EXPECT_EQ(CountPixels(image, kBlack, inside) > 0, !c.allFilled) << int(c.style);
  }

  QImage pattern(2, 2, QImage::Format_RGB32);
  pattern.fill(kGreen);
  // One white pixel at the tile's top-left corner makes the alignment visible. The 2 x 2 tile
  // repeats from the image origin, so (0, 0) and (2, 2) are white and (1, 0) is green.
  pattern.setPixel(0, 0, kWhite);
  QImage image = BlackImage(30, 30);
  {
    Canvas canvas(&image);
    canvas.Brush.bitmap = Bitmap::fromImage(pattern);
    canvas.FillRect(QRect(0, 0, 8, 8));
  }
  EXPECT_EQ(image.pixel(0, 0), kWhite);
  EXPECT_EQ(image.pixel(1, 0), kGreen);
  EXPECT_EQ(image.pixel(2, 2), kWhite);
  EXPECT_EQ(image.pixel(8, 8), kBlack);
}

TEST(CanvasBrush, FillRectIgnoresThePenMode) {
  QImage image = BlackImage(10, 10);
  {
    Canvas canvas(&image);
    // In this mode the pen leaves the destination as it is, so a fill that obeyed it would paint
    // nothing. The full 4 x 4 area must be filled, without the pixel that Rectangle drops for a
    // clear pen.
    canvas.Pen.mode = pmNop;
    canvas.Brush.color = 0x0000FF;
    canvas.FillRect(QRect(1, 1, 4, 4));
  }
  EXPECT_EQ(PaintedBounds(image), QRect(1, 1, 4, 4));
}

TEST(CanvasText, CellsAreOpaqueOnASolidBrushOnly) {
  for (const bool solid : {true, false}) {
    QImage image = BlackImage(120, 40);
    {
      Canvas canvas(&image);
      canvas.Font.color = 0xFFFFFF;
      canvas.Font.size = 12;
      canvas.Brush.color = 0x0000FF;
      canvas.Brush.style = solid ? bsSolid : bsClear;
      canvas.TextOut(2, 2, "Hi");
      canvas.TextRect(QRect(60, 2, 50, 30), "Ab");
    }
    // This pixel lies one in from the text's start at (2, 2), in the cell's background, and (61,
    // 3) does the same for the rectangle. Both turn red only when the brush is solid.
    EXPECT_EQ(image.pixel(3, 3) == kRed, solid);
    EXPECT_EQ(image.pixel(61, 3) == kRed, solid);
    EXPECT_EQ(image.pixel(115, 3), kBlack);  // beyond the text's own cell
    EXPECT_GT(CountPixels(image, kWhite, image.rect()), 0);
  }
}

TEST(CanvasText, RectTextIsClippedAndWrapped) {
  QImage image = BlackImage(200, 100);
  {
    Canvas canvas(&image);
    canvas.Font.color = 0xFFFFFF;
    canvas.Font.size = 12;
    canvas.Brush.style = bsClear;
    // Eight words are far too wide for 60 pixels, so they have to break into lines, and lines
    // beyond the 25-pixel height have to be cut off.
    canvas.TextRect(QRect(10, 10, 60, 25), "word word word word word word word word");
  }
  const QRect painted = PaintedBounds(image);
  EXPECT_TRUE(QRect(10, 10, 60, 25).contains(painted));
  // Wrapped: a second line starts below the first.
  EXPECT_GT(painted.height(), 16);
}

TEST(CanvasText, EscapementTurnsTheTextCounterClockwise) {
  QImage flat = BlackImage(120, 120), turned = BlackImage(120, 120);
  for (QImage* image : {&flat, &turned}) {
    Canvas canvas(image);
    canvas.Font.color = 0xFFFFFF;
    canvas.Font.size = 14;
    canvas.Brush.style = bsClear;
    // The value 900 asks for a quarter turn, so the same string that is wider than high when flat
    // becomes higher than wide.
    canvas.FontEscapement = image == &turned ? 900 : 0;
    canvas.TextOut(40, 100, "WWWWW");
  }
  const QRect a = PaintedBounds(flat), b = PaintedBounds(turned);
  EXPECT_GT(a.width(), a.height());
  EXPECT_GT(b.height(), b.width());
  // Turned upward from the start point: the text runs up from y = 100, right of x = 40.
  EXPECT_LE(b.bottom(), 100);
  EXPECT_GE(b.left(), 40);
}

TEST(CanvasClip, EllipticRegionsCombineAndRestore) {
  QImage image = BlackImage(40, 40);
  {
    Canvas canvas(&image);
    canvas.Brush.color = 0x0000FF;
    EXPECT_FALSE(canvas.HasClipRegion());
    canvas.SetClipRegion(CreateEllipticRegion(0, 0, 40, 40, image.rect()));
    // Keeps the upper half of the ellipse. ClipRect gives the bounds of what is left, here rows 0
    // to 19 over the full width.
    canvas.IntersectClipRect(QRect(0, 0, 40, 20));
    EXPECT_EQ(canvas.ClipRect(), QRect(0, 0, 40, 20));
    const auto saved = canvas.SaveClip();
    // Clearing drops both the ellipse and the rectangle, so the bounds grow back to the whole
    // image. The restore then has to bring back the shape itself, not just its bounds, which the
    // pixel at (1, 1) shows.
    canvas.ClearClipRegion();
    EXPECT_EQ(canvas.ClipRect(), QRect(0, 0, 40, 40));
    canvas.RestoreClip(saved);
    canvas.FillRect(QRect(0, 0, 40, 40));
  }
  EXPECT_EQ(image.pixel(20, 10), kRed);
  EXPECT_EQ(image.pixel(1, 1), kBlack);    // outside the ellipse
  EXPECT_EQ(image.pixel(20, 30), kBlack);  // outside the rectangle
}

TEST(CanvasClip, RegionPointTests) {
  const QRect visible(-100, -100, 200, 200);
  const QRegion ellipse = CreateEllipticRegion(0, 0, 20, 20, visible);
  EXPECT_TRUE(ellipse.contains(QPoint(10, 10)));
  EXPECT_FALSE(ellipse.contains(QPoint(0, 0)));
  // The right edge is exclusive, as with the drawing calls: an ellipse from 0 to 20 ends at column
  // 19 even in its middle row.
  EXPECT_FALSE(ellipse.contains(QPoint(20, 10)));
  const QRegion rect = CreateRectRegion(10, 10, 0, 0);  // corners in any order
  EXPECT_TRUE(rect.contains(QPoint(0, 0)));
  EXPECT_FALSE(rect.contains(QPoint(10, 10)));
  const QRegion both = ellipse.united(CreateRectRegion(30, 30, 40, 40));
  EXPECT_TRUE(both.contains(QPoint(35, 35)));
  // Left equals right, so the ellipse has no width and gives an empty region instead of a line.
  EXPECT_TRUE(CreateEllipticRegion(5, 5, 5, 9, visible).isEmpty());
  // The small visible area lies wholly inside the ellipse, so the region is cut down to exactly
  // that area.
  EXPECT_EQ(CreateEllipticRegion(0, 0, 20, 20, QRect(5, 5, 4, 4)).boundingRect(), QRect(5, 5, 4, 4));
  const QRegion polygon =
      CreatePolygonRegion(QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(0, 10)}), visible);
  EXPECT_TRUE(polygon.contains(QPoint(2, 2)));
  // The slanted side runs along x + y = 10, so (2, 2) is inside and (8, 8), though within the
  // triangle's bounding box, is not.
  EXPECT_FALSE(polygon.contains(QPoint(8, 8)));
}

// Shapes far bigger than the window (a hostile radius, a zoomed plan) are built only
// where they can be seen; Qt's own scan of the whole shape overflowed at ~100,000 px.
TEST(CanvasClip, HugeShapesGiveTheVisiblePartOfTheirRegion) {
  const QRect window(0, 0, 100, 100);
  const int r = 120000;
  // A circle centred left of the window: its right edge crosses the window at x = 50.
  const QRegion circle = CreateEllipticRegion(50 - 2 * r, 50 - r, 50, 50 + r, window);
  // The edge is almost straight here: 50 rows from the centre it has moved left by about 50² / (2
  // × 120000) = 0.01 px. Column 49, with its centre at 49.5, is therefore inside on all 100 rows.
  EXPECT_EQ(circle.boundingRect(), QRect(0, 0, 50, 100));
  EXPECT_TRUE(circle.contains(QPoint(49, 50)));
  EXPECT_FALSE(circle.contains(QPoint(50, 50)));
  // Near its top the outline curves: row 0 reaches sqrt(r - 1/4) = 346.0 px from the
  // centre (pixel centres up to 345.5), row 1 sqrt(3r - 9/4) = 599.9 px.
  const QRegion top = CreateEllipticRegion(-r, 0, r, 2 * r, QRect(300, 0, 100, 100));
  EXPECT_TRUE(top.contains(QPoint(345, 0)));
  EXPECT_FALSE(top.contains(QPoint(346, 0)));
  // Row 1 reaches nearly 600 px, so the last column of this window, with its centre at 399.5, is
  // covered although row 0 ends before it.
  EXPECT_TRUE(top.contains(QPoint(399, 1)));
  // Around its centre a huge ellipse covers the window whole.
  EXPECT_EQ(CreateEllipticRegion(-r, -r, r, r, window), QRegion(window));
  EXPECT_TRUE(CreateEllipticRegion(-3 * r, -3 * r, -2 * r, -2 * r, window).isEmpty());

  // Triangles whose corners lie far outside: the visible part is a half-plane cut.
  const int far = 1 << 27;
  // The long side is the line y = x and the third corner is at the bottom left, so inside the
  // window the region is the part where y is greater than x.
  const QPolygon triangle({QPoint(-far, -far), QPoint(far, far), QPoint(-far, far)});
  for (const QRegion& region : {CreatePolygonRegion(triangle, window),
                                CreateWindingPolygonRegion(triangle, window)}) {
    EXPECT_TRUE(region.contains(QPoint(10, 60)));
    EXPECT_FALSE(region.contains(QPoint(60, 10)));
    EXPECT_LE(region.boundingRect().right(), 99);
  }
  // Two overlapping windings around the window: filled by the winding rule, a hole for
  // the alternate rule.
  const QPolygon twice({QPoint(-far, -far), QPoint(far, -far), QPoint(far, far), QPoint(-far, far),
                        QPoint(-far, -far), QPoint(far, -far), QPoint(far, far), QPoint(-far, far)});
  // Both turns run the same way, so points in the window have winding number 2: not zero, hence
  // filled here, but even, hence empty under the alternate rule.
  EXPECT_EQ(CreateWindingPolygonRegion(twice, window), QRegion(window));
  EXPECT_TRUE(CreatePolygonRegion(twice, window).isEmpty());
}

// Values with a top byte of 0xFF carry an index into the system colours in the low byte, while
// plain colours pass through unchanged. An index without an entry, and -1, give black. The cast is
// needed because these literals do not fit a signed 32-bit value.
TEST(CanvasColours, SystemColoursResolveThroughTheClassicScheme) {
  struct Case {
    ColorValue value;
    ColorValue rgb;
  };
  const Case cases[] = {
      {0x00123456, 0x123456},
      {qint32(0xFF00000F), 0xC0C0C0},  // button face
      {qint32(0xFF000005), 0xFFFFFF},  // window
      {qint32(0xFF000001), 0x808000},  // desktop: RGB(0, 128, 128)
      {qint32(0xFF000018), 0xE1FFFF},  // info background
      {qint32(0xFF0000FF), 0},         // unknown index
      {-1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorToRGB(c.value), c.rgb) << c.value;
  EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
  // Red goes into the lowest byte and blue into the third, so (1, 2, 3) becomes 0x030201.
  EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
}

TEST(CanvasPictures, StretchDrawHonoursTransparencyAndCopyRectCopies) {
  QImage source(4, 4, QImage::Format_RGB32);
  source.fill(kGreen);
  source.setPixel(0, 3, kWhite);  // the bottom-left pixel is the key colour
  source.setPixel(1, 1, kWhite);
  auto bitmap = Bitmap::fromImage(source);
  // The key is white, from the bottom-left pixel set above, so the white pixel at (1, 1) is left
  // out as well when the bitmap is drawn transparently.
  bitmap->setTransparent(true);

  QImage image = BlackImage(20, 20);
  {
    Canvas canvas(&image);
    // Doubling the size puts source pixel (1, 1) on target pixels 2 to 3 in both directions, so
    // (2, 2) keeps the black background. The opaque copy, shifted by 10, shows the same pixel in
    // white at (12, 2).
    canvas.StretchDraw(QRect(0, 0, 8, 8), *bitmap);
    canvas.StretchDrawOpaque(QRect(10, 0, 8, 8), *bitmap);
    // Here the caller names the key, so the roles swap: green is skipped and white is drawn. The
    // size is unchanged, so source (1, 1) lands on (1, 11).
    canvas.StretchDrawTransparent(QRect(0, 10, 4, 4), source, kGreen);
  }
  EXPECT_EQ(image.pixel(0, 0), kGreen);
  EXPECT_EQ(image.pixel(2, 2), kBlack);   // transparent pixel, stretched
  EXPECT_EQ(image.pixel(12, 2), kWhite);  // opaque copy keeps it
  EXPECT_EQ(image.pixel(2, 10), kBlack);  // green was the key here
  EXPECT_EQ(image.pixel(1, 11), kWhite);

  QImage target = BlackImage(10, 10);
  {
    Canvas from(&image);
    Canvas to(&target);
    // Copies the top-left quarter of the opaque picture without scaling: (12, 2) in the source
    // goes to (2, 2), and pixels beyond the 4 x 4 area stay black.
    to.CopyRect(QRect(0, 0, 4, 4), from, QRect(10, 0, 4, 4));
  }
  EXPECT_EQ(target.pixel(0, 0), kGreen);
  EXPECT_EQ(target.pixel(2, 2), kWhite);
  EXPECT_EQ(target.pixel(5, 5), kBlack);
}
