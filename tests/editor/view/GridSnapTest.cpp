// Snapping to the grid: a move goes by whole grid steps, a resize and a drawing take
// the nearest grid point, Alt suspends it, and the press still picks what is under the
// real pointer.

#include <QSignalSpy>
#include <cmath>

#include "editor/view/GridSnap.h"
#include "editor/view/ViewFixture.h"

namespace molvex::test {
namespace {

class GridSnapTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Form->Actions().ViewSnapToGridItem->trigger();
    ASSERT_TRUE(Form->Grid().Snaps());
    ASSERT_EQ(Form->Grid().Spacing(), 10);
  }
  // Plan points to plan widget pixels at the current zoom.
  QPoint At(QPoint planPoint) const { return PixelOf(planPoint); }

  static QRect Corners(const TPlanBox* box) {
    return QRect(QPoint(box->X1(), box->Y1()), QPoint(box->X2(), box->Y2()));
  }
  static QRect Ends(const TPlanLine* line) {
    return QRect(QPoint(line->X1(), line->Y1()), QPoint(line->X2(), line->Y2()));
  }
  // The editor's line tool: a click at the start, moves, a click at the end.
  void DrawLine(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers) {
    Form->Document().ArmTool(PlanClass<TPlanLine>());
    Click(&Plan(), from, modifiers);
    Mouse(&Plan(), QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::NoButton, modifiers);
    Mouse(&Plan(), QEvent::MouseMove, to, Qt::NoButton, Qt::NoButton, modifiers);
    Click(&Plan(), to, modifiers);
  }
};

// The grid is in plan units on both sides, whatever the pixels a unit takes on each.
struct Zoom {
  const char* Name;
  const char* Scale;  // of the plan
  QSize Size;         // of the plan widget
};
constexpr Zoom kZooms[] = {
    {"actual size", "500,400", {500, 400}},
    {"twice", "500,400", {1000, 800}},
    {"a unit is two pixels down, one across", "500,200", {500, 400}},
    {"a unit is two pixels across, one down", "250,400", {500, 400}},
};

TEST_F(GridSnapTest, MovingGoesByWholeGridSteps) {
  struct Case {
    const char* Name;
    QPoint By;  // plan units the pointer moves
    Qt::KeyboardModifiers Modifiers;
    QRect Result;
  };
  const Case cases[] = {
      {"snapped", {27, 14}, {}, QRect(QPoint(133, 62), QPoint(233, 162))},
      {"less than half a step stays", {4, -3}, {}, QRect(QPoint(103, 52), QPoint(203, 152))},
      {"backwards", {-16, -25}, {}, QRect(QPoint(83, 22), QPoint(183, 122))},
      {"alt: free", {27, 14}, Qt::AltModifier, QRect(QPoint(130, 66), QPoint(230, 166))},
  };
  for (const Zoom& zoom : kZooms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zoom.Name) + ", " + c.Name);
      Form->OpenPlanFile(WriteFile("snap.pln", BoxAndLinePlan(zoom.Scale)));
      Plan().resize(zoom.Size);
      QSignalSpy changes(&Form->Document(), &EditorDocument::ObjectsChanged);
      Drag(&Plan(), At({150, 100}), At(QPoint(150, 100) + c.By), Qt::LeftButton, c.Modifiers);
      EXPECT_EQ(Corners(Box()), c.Result);
      // The release is where the last move put the box: the document hears of a change
      // only when something moved.
      EXPECT_EQ(changes.count(), Corners(Box()) == QRect(QPoint(103, 52), QPoint(203, 152)) ? 0 : 1);
    }
  }
}

TEST_F(GridSnapTest, ResizingTakesTheNearestGridPoint) {
  struct Case {
    const char* Name;
    QPoint To;
    Qt::KeyboardModifiers Modifiers;
    QPoint Corner;
  };
  const Case cases[] = {
      {"snapped", {247, 188}, {}, {250, 190}},
      {"snapped down", {241, 184}, {}, {240, 180}},
      {"alt: free", {247, 188}, Qt::AltModifier, {247, 188}},
  };
  for (const Zoom& zoom : kZooms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zoom.Name) + ", " + c.Name);
      Form->OpenPlanFile(WriteFile("snap.pln", BoxAndLinePlan(zoom.Scale)));
      Plan().resize(zoom.Size);
      // Select the box, then pull its bottom right handle, which lies off the grid: the
      // press must find it where it is.
      Click(&Plan(), At({150, 100}));
      Drag(&Plan(), At({203, 152}), At(c.To), Qt::LeftButton, c.Modifiers);
      EXPECT_EQ(Corners(Box()), QRect(QPoint(103, 52), c.Corner));
    }
  }
}

TEST_F(GridSnapTest, DrawingTakesTheNearestGridPoints) {
  struct Case {
    const char* Name;
    QPoint From, To;
    Qt::KeyboardModifiers Modifiers;
    QRect Result;
  };
  const Case cases[] = {
      {"snapped", {33, 47}, {118, 92}, {}, QRect(QPoint(30, 50), QPoint(120, 90))},
      {"alt: free", {33, 47}, {118, 92}, Qt::AltModifier, QRect(QPoint(33, 47), QPoint(118, 92))},
  };
  for (const Zoom& zoom : kZooms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(zoom.Name) + ", " + c.Name);
      Form->OpenPlanFile(WriteFile("snap.pln", BoxAndLinePlan(zoom.Scale)));
      Plan().resize(zoom.Size);
      DrawLine(At(c.From), At(c.To), c.Modifiers);
      auto* line = dynamic_cast<TPlanLine*>(Plan().ActiveObject());
      ASSERT_TRUE(line);
      EXPECT_NE(line, Line());
      EXPECT_EQ(Plan().NewObject(), nullptr);
      EXPECT_EQ(Ends(line), c.Result);
    }
  }
}

TEST_F(GridSnapTest, SnapOffLeavesThePointerAlone) {
  Form->Actions().ViewSnapToGridItem->trigger();
  ASSERT_FALSE(Form->Grid().Snaps());
  Drag(&Plan(), At({150, 100}), At({177, 114}));
  EXPECT_EQ(Corners(Box()), QRect(QPoint(130, 66), QPoint(230, 166)));
}

// Whatever the zoom, the snapped pixel reads back as the grid value when a plan unit
// is a pixel or more, and within a pixel's worth of units otherwise.
TEST(GridSnapPixels, ReadBackAsTheNearestGridValue) {
  struct Case {
    int Size, Scale, Spacing;
  };
  const Case cases[] = {{500, 500, 10}, {600, 500, 10}, {1440, 500, 7}, {777, 300, 25},
                        {250, 500, 10}, {333, 1000, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 px for %2 units, spacing %3").arg(c.Size).arg(c.Scale).arg(c.Spacing).toStdString());
    const int slack = c.Size >= c.Scale ? 0 : (c.Scale + c.Size - 1) / c.Size;
    for (int pixel = 0; pixel < c.Size; pixel += 3) {
      const double units = double(pixel) * c.Scale / c.Size;
      const int nearest = int(std::lround(units / c.Spacing)) * c.Spacing;
      const int snapped = SnapPixelToGrid(pixel, c.Size, c.Scale, c.Spacing);
      ASSERT_LE(std::abs(PixelToPlanX(snapped, c.Size, c.Scale) - nearest), slack) << pixel;
    }
  }
}

}  // namespace
}  // namespace molvex::test
