// A band canvas draws only inside its band, whatever clip the drawing code sets or
// clears: other threads are painting the rows around it at the same time.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

struct TBandDrawing {
  const char* name;
  std::function<void(Canvas&)> draw;  // each covers the whole 40 x 40 image
};

class CanvasBandTest : public ::testing::TestWithParam<TBandDrawing> {};

// The body runs once for each drawing listed below. Brush, pen and font are all black on a white
// image, so any pixel that is no longer white was painted by the drawing.
TEST_P(CanvasBandTest, NothingOutsideTheBand) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  // QRect counts 15 rows from row 10, so the band is rows 10 to 24; rows 0 to 9 and 25 to 39 have
  // to stay white.
  const QRect band(0, 10, 40, 15);
  {
    Canvas canvas(&image, band);
    ASSERT_TRUE(canvas.IsBand());
    EXPECT_EQ(canvas.ClipRect(), band);
    canvas.Brush.color = 0x000000;
    canvas.Brush.style = bsSolid;
    canvas.Pen.color = 0x000000;
    canvas.Font.color = 0x000000;
    canvas.Font.size = 30;
    GetParam().draw(canvas);
  }
  int inside = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (image.pixel(x, y) != 0xFFFFFFFFu) ++(band.contains(x, y) ? inside : outside);
  // Without this check a canvas that drew nothing at all would pass, since its outside count is
  // zero too.
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, CanvasBandTest,
    ::testing::Values(
        TBandDrawing{"Fill", [](Canvas& c) { c.FillRect(QRect(0, 0, 40, 40)); }},
        TBandDrawing{"ClipSetWider", [](Canvas& c) {
                       c.SetClipRegion(QRegion(0, 0, 40, 40));
                       c.FillRect(QRect(0, 0, 40, 40));
                     }},
        TBandDrawing{"ClipCleared", [](Canvas& c) {
                       // This rectangle covers rows 0 to 4 and misses the band, so the clip is
                       // empty until the next call. Clearing must bring back the band, not the
                       // whole image.
                       c.IntersectClipRect(QRect(0, 0, 5, 5));
                       c.ClearClipRegion();
                       c.Rectangle(0, 0, 40, 40);
                     }},
        TBandDrawing{"ClipRestored", [](Canvas& c) {
                       const auto saved = c.SaveClip();
                       c.SetClipRegion(QRegion(0, 0, 40, 40));
                       c.RestoreClip(saved);
                       c.Ellipse(0, 0, 40, 40);
                     }},
        TBandDrawing{"TextInRect", [](Canvas& c) { c.TextRect(QRect(0, 0, 40, 40), "MMMM MMMM MMMM"); }}),
    [](const ::testing::TestParamInfo<TBandDrawing>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace molvex::test
