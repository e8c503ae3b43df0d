// The status bar's pointer position in plan units and the selection's count and size.

#include <QLabel>

#include "editor/view/ViewFixture.h"

namespace molvex::test {
namespace {

// Moves the pointer, zooms, scrolls and selects, then compares the text of two status bar labels
// with values worked out from the plan's geometry. The position label turns widget pixels into
// plan units by the plan widget's current size; the selection label gives a count and the size of
// the box around everything selected, also in plan units.
class StatusReadoutTest : public ViewTest {
 protected:
  QString Pointer() const { return Form->PointerPanel->text(); }
  QString Selection() const { return Form->SelectionPanel->text(); }
  void MoveTo(QPoint pixel) { Mouse(&Plan(), QEvent::MouseMove, pixel, Qt::NoButton, Qt::NoButton); }
};

TEST_F(StatusReadoutTest, PointerPositionInPlanUnits) {
  struct Case {
    const char* Name;
    QSize Size;
    QPoint Pixel;
    QString Text;
  };
  // Each axis scales on its own: at half size, 100 * 500 / 250 = 200 and 150 * 400 / 200 = 300. In
  // the stretched case only X is doubled, so 500 gives 250 while Y stays 399.
  const Case cases[] = {
      {"actual size", {500, 400}, {123, 45}, "X: 123  Y: 45"},
      {"twice", {1000, 800}, {246, 90}, "X: 123  Y: 45"},
      {"half", {250, 200}, {100, 150}, "X: 200  Y: 300"},
      {"stretched", {1000, 400}, {500, 399}, "X: 250  Y: 399"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Plan().resize(c.Size);
    MoveTo(c.Pixel);
    EXPECT_EQ(Pointer(), c.Text);
  }
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&Plan(), &leave);
  EXPECT_EQ(Pointer(), QString());
}

TEST_F(StatusReadoutTest, PointerPositionFollowsZoomAndScroll) {
  Plan().resize(1000, 800);
  HBar()->setValue(100);
  VBar()->setValue(100);
  MoveTo({300, 200});
  ASSERT_EQ(Pointer(), "X: 150  Y: 100");
  // The pointer's place on the screen stays fixed from here on. No mouse move is sent after the
  // zoom or the scroll, so the label has to refresh itself from this place.
  const QPoint screen = Plan().mapToGlobal(QPoint(300, 200));
  const auto expected = [&] {
    const QPoint pixel = Plan().mapFromGlobal(screen);
    return QString("X: %1  Y: %2")
        .arg(PixelToPlanX(pixel.x(), Plan().width(), 500))
        .arg(PixelToPlanY(pixel.y(), Plan().height(), 400));
  };
  // The zoom keeps the middle of the view: another plan point comes under the pointer.
  Form->Actions().ScaleZoomItem->trigger();
  EXPECT_NE(Pointer(), "X: 150  Y: 100");
  EXPECT_EQ(Pointer(), expected());
  HBar()->setValue(HBar()->value() + 50);
  EXPECT_EQ(Pointer(), expected());
  Wheel(&Plan(), Plan().mapFromGlobal(screen), {0, -120}, Qt::ControlModifier);
  EXPECT_EQ(Pointer(), expected());
}

TEST_F(StatusReadoutTest, SelectionCountAndSize) {
  EXPECT_EQ(Selection(), QString());
  Click(&Plan(), PixelOf({150, 100}));
  EXPECT_EQ(Selection(), "1 selected, 100 x 100");
  // Ctrl adds to the selection. The point is the middle of the line, (300 + 420) / 2 = 360 and
  // (250 + 295) / 2 = 272.5.
  Click(&Plan(), PixelOf({360, 272}), Qt::ControlModifier);
  ASSERT_EQ(Plan().SelectedObjects().Count(), 2);
  // From the box's 103,52 to the line's 420,295.
  EXPECT_EQ(Selection(), "2 selected, 317 x 243");
  // A move keeps the size; a resize changes it.
  Drag(&Plan(), PixelOf({150, 100}), PixelOf({160, 100}));
  EXPECT_EQ(Selection(), "2 selected, 317 x 243");
  // The box has moved by 10 to 113-213, so this point is inside it, and a plain click drops the
  // line from the selection.
  Click(&Plan(), PixelOf({160, 100}));
  ASSERT_EQ(Selection(), "1 selected, 100 x 100");
  // Starts on the moved box's lower right corner and pulls it by 20 both ways: 100 + 20 = 120.
  Drag(&Plan(), PixelOf({213, 152}), PixelOf({233, 172}));
  EXPECT_EQ(Selection(), "1 selected, 120 x 120");
  Click(&Plan(), PixelOf({480, 20}));  // empty space
  EXPECT_EQ(Selection(), QString());
}

TEST_F(StatusReadoutTest, SelectionOfEveryKindHasASize) {
  struct Case {
    const char* Name;
    QByteArray Object;
    QPoint Inside;
    QString Text;
  };
  // Sizes come from the outermost points: a radius of 30 gives 60, and the polygon spans 150 - 50
  // = 100 by 140 - 60 = 80. Its click point is near the average of the three corners, well inside.
  const Case cases[] = {
      {"circle", "Object Circle\r\nName=C\r\nLayer=0\r\nX=100\r\nY=100\r\nRadius=30\r\nEnd\r\n",
       {100, 100}, "1 selected, 60 x 60"},
      {"polygon",
       "Object Polygon\r\nName=C\r\nLayer=0\r\nPointCount=3\r\nX1=50\r\nY1=60\r\nX2=150\r\nY2=80\r\n"
       "X3=90\r\nY3=140\r\nEnd\r\n",
       {97, 93}, "1 selected, 100 x 80"},
      {"ellipse", "Object Ellipse\r\nName=C\r\nLayer=0\r\nX1=40\r\nY1=50\r\nX2=140\r\nY2=90\r\nEnd\r\n",
       {90, 70}, "1 selected, 100 x 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->OpenPlanFile(WriteFile("kind.pln", "Scale 500,400\r\nNewLayer Default,1,0\r\n" + c.Object));
    Click(&Plan(), PixelOf(c.Inside));
    ASSERT_EQ(Plan().SelectedObjects().Count(), 1);
    EXPECT_EQ(Selection(), c.Text);
  }
}

}  // namespace
}  // namespace molvex::test
