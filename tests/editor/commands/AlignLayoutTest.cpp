// Where aligned and distributed boxes go: one table of boxes, every alignment.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "editor/commands/AlignLayout.h"

namespace molvex::test {
namespace {

QRect Span(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// A at the origin, B overlapping the others' rows, C above and to the right; all three
// boxes together span x 0..70 and y -10..25.
const std::vector<QRect> kBoxes = {Span(0, 0, 10, 10), Span(14, 5, 34, 25), Span(50, -10, 70, 0)};

struct TCase {
  TAlignment Alignment;
  std::vector<QPoint> Offsets;
};

TEST(AlignLayoutTest, EachAlignmentMovesTheBoxesToTheSharedEdgeOrGap) {
  const TCase cases[] = {
      {TAlignment::Left, {{0, 0}, {-14, 0}, {-50, 0}}},
      {TAlignment::Right, {{60, 0}, {36, 0}, {0, 0}}},
      {TAlignment::Centers, {{30, 0}, {11, 0}, {-25, 0}}},
      {TAlignment::Top, {{0, -10}, {0, -15}, {0, 0}}},
      {TAlignment::Bottom, {{0, 15}, {0, 0}, {0, 25}}},
      // Half units round down, below zero too.
      {TAlignment::Middles, {{0, 2}, {0, -8}, {0, 12}}},
      // Ordered by middles A, B, C: the 20 units of gap split 10 and 10.
      {TAlignment::DistributeHorizontally, {{0, 0}, {6, 0}, {0, 0}}},
      // Ordered C, A, B; they overlap by 5 units, so each gap is -2.5, rounded down.
      {TAlignment::DistributeVertically, {{0, -3}, {0, 0}, {0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Alignment));
    EXPECT_EQ(AlignOffsets(kBoxes, c.Alignment), c.Offsets);
  }
}

TEST(AlignLayoutTest, DistributingManyBoxesLeavesEqualGaps) {
  const std::vector<QRect> boxes = {Span(0, 0, 10, 0), Span(90, 0, 100, 0), Span(12, 0, 42, 0),
                                    Span(13, 0, 18, 0), Span(60, 0, 61, 0)};
  const std::vector<QPoint> offsets = AlignOffsets(boxes, TAlignment::DistributeHorizontally);
  std::vector<std::pair<int, int>> placed;
  for (size_t i = 0; i < boxes.size(); ++i)
    placed.push_back({boxes[i].left() + offsets[i].x(), boxes[i].right() + offsets[i].x()});
  std::sort(placed.begin(), placed.end());
  EXPECT_EQ(placed.front(), std::make_pair(0, 10));
  EXPECT_EQ(placed.back(), std::make_pair(90, 100));
  // 100 units hold 10 + 30 + 5 + 1 + 10 = 56 of boxes: four gaps of 11.
  for (size_t i = 1; i < placed.size(); ++i) EXPECT_EQ(placed[i].first - placed[i - 1].second, 11) << i;
}

TEST(AlignLayoutTest, TooFewBoxesStayWhereTheyAre) {
  const std::vector<QRect> one = {Span(5, 5, 10, 10)};
  const std::vector<QRect> two = {Span(0, 0, 10, 10), Span(40, 40, 60, 60)};
  EXPECT_EQ(AlignOffsets(one, TAlignment::Left), std::vector<QPoint>(1));
  EXPECT_EQ(AlignOffsets(two, TAlignment::DistributeHorizontally), std::vector<QPoint>(2));
  EXPECT_EQ(AlignOffsets({}, TAlignment::Top), std::vector<QPoint>());
  EXPECT_NE(AlignOffsets(two, TAlignment::Left), std::vector<QPoint>(2));
}

TEST(AlignLayoutTest, BoxesAtTheCoordinateLimitsDoNotOverflow) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const std::vector<QRect> boxes = {Span(kMin, 0, kMin + 10, 0), Span(kMax - 10, 0, kMax, 0)};
  const std::vector<QPoint> centred = AlignOffsets(boxes, TAlignment::Centers);
  EXPECT_EQ(centred[0].x(), kMax - 5);  // from the middle kMin + 5 to the middle -1, rounded down
  EXPECT_EQ(centred[1].x(), kMin + 5);
  // A move past what a coordinate holds stops at the limit.
  EXPECT_EQ(AlignOffsets(boxes, TAlignment::Right)[0].x(), kMax);
}

}  // namespace
}  // namespace molvex::test
