// Views of one document: an edit through any view shows in every view (the same pixels,
// and a repaint of the changed area), a view of another size shows the plan scaled, and
// a view handed back its own document lets go of the other.

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <gtest/gtest.h>

#include "plan/PlanFixture.h"

namespace molvex::test {
namespace {

// Colours are written blue, green, red: $0000FF is the red that the pixel checks expect as
// qRgb(255, 0, 0). The boxes do not overlap, and (300, 100) lies in neither, which gives the tests
// a background point.
const QByteArray kPlan =
    "Scale 500,400\r\n"
    "Object Box\r\n  Name=Red\r\n  BrushStyle=0\r\n  BrushColor=$0000FF\r\n  PenColor=$0000FF\r\n"
    "  X1=10\r\n  Y1=10\r\n  X2=110\r\n  Y2=110\r\nEnd\r\n"
    "Object Box\r\n  Name=Green\r\n  BrushStyle=0\r\n  BrushColor=$00FF00\r\n  PenColor=$00FF00\r\n"
    "  X1=200\r\n  Y1=200\r\n  X2=400\r\n  Y2=360\r\nEnd\r\n";

// Collects the regions of the paint events a widget gets.
class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* widget) { widget->installEventFilter(this); }
  // Regions only accumulate, so a test that wants to ignore earlier repaints has to create its spy
  // after them.
  QRegion painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
    // Returning false passes the event on, so the watched widget still paints itself.
    return false;
  }
};

// Sets the alpha byte to 255 so that the result compares equal to qRgb(), which is always opaque,
// whatever the image format stores there.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

class DocumentViewsTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plan.ParsePlanText(kPlan);
    // The same size as the plan's scale, so images of both views can be compared pixel for pixel.
    second.resize(500, 400);
    second.SetDocument(&plan.Document());
    for (TMolvexPlan* view : {&plan, &second}) {
      view->show();
      view->setAttribute(Qt::WA_DontShowOnScreen);
    }
    Settle();
  }
  static void Settle() {
    // Repaints arrive as posted events, and handling one can post another, hence several rounds.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  // A member of the derived fixture, so it is destroyed before the inherited plan whose document
  // it shows.
  TMolvexPlan second;
};

TEST_F(DocumentViewsTest, AnEditThroughEitherViewShowsInBoth) {
  struct Case {
    const char* what;
    TMolvexPlan* through;
  } cases[] = {{"the owner", &plan}, {"the second view", &second}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlanObject* red = c.through->FindObjectByName("Red");
    ASSERT_NE(red, nullptr);
    // grab() paints the widget itself, so this image is taken before the spies exist, and the
    // later ones only after the spies have been checked.
    const QImage before = plan.grab().toImage();
    PaintSpy ownerPaints(&plan), secondPaints(&second);
    const QRect old = red->GetBoundsRect();
    // The first case moves Red from X 10..110 to 110..210 and the second moves it back, so each
    // starts where the previous one ended.
    red->MoveBy(c.through == &plan ? 100 : -100, 0);
    Settle();
    for (PaintSpy* spy : {&ownerPaints, &secondPaints}) {
      EXPECT_TRUE(spy->painted.contains(old.center())) << "the old place was not repainted";
      EXPECT_TRUE(spy->painted.contains(red->GetBoundsRect().center())) << "the new place was not repainted";
    }
    const QImage shown = plan.grab().toImage();
    EXPECT_NE(shown, before);
    EXPECT_EQ(second.grab().toImage(), shown);
  }
}

TEST_F(DocumentViewsTest, AViewOfAnotherSizeShowsThePlanScaled) {
  TMolvexPlan half;
  half.resize(250, 200);
  half.SetDocument(&plan.Document());
  EXPECT_EQ(plan.Document().PixelSize(), QSize(500, 400)) << "a view that does not own the document sized it";
  const QImage image = half.grab().toImage();
  ASSERT_EQ(image.size(), QSize(250, 200));
  // View points count double in the plan: (30, 30) is (60, 60), inside Red; (150, 140) is (300,
  // 280), inside Green; (150, 50) is (300, 100), which is empty.
  EXPECT_EQ(At(image, 30, 30), qRgb(255, 0, 0));
  EXPECT_EQ(At(image, 150, 140), qRgb(0, 255, 0));
  EXPECT_EQ(At(image, 150, 50), qRgb(0, 0, 0));
  // Green now covers X 50..250 and Y 50..210. Its former point (300, 280) is bare, and (75, 65) in
  // the view is (150, 130), inside Green and right of Red.
  plan.FindObjectByName("Green")->MoveBy(-150, -150);
  const QImage moved = half.grab().toImage();
  EXPECT_EQ(At(moved, 150, 140), qRgb(0, 0, 0));
  EXPECT_EQ(At(moved, 75, 65), qRgb(0, 255, 0));
}

TEST_F(DocumentViewsTest, APressOnAScaledViewHitsWhatItShowsThere) {
  TMolvexPlan half;
  half.resize(250, 200);
  half.SetDocument(&plan.Document());
  half.show();
  half.setAttribute(Qt::WA_DontShowOnScreen);
  Settle();
  struct Case {
    QPoint at;  // in the half-size view
    const char* hit;
  } cases[] = {{{150, 140}, "Green"}, {{30, 30}, "Red"}, {{150, 50}, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit ? c.hit : "nothing");
    // Cleared for each case, so an object hit by the previous click cannot pass for this one's
    // result.
    plan.SetActiveObject(nullptr);
    QTest::mouseClick(&half, Qt::LeftButton, {}, c.at);
    // The click goes to the half-size view but the result is read through the owner, so this also
    // checks that the active object belongs to the document.
    TPlanObject* active = plan.ActiveObject();
    if (c.hit) {
      ASSERT_NE(active, nullptr);
      EXPECT_EQ(active->Name(), c.hit);
    } else {
      EXPECT_EQ(active, nullptr);
    }
  }
}

TEST_F(DocumentViewsTest, AnObjectAViewFreesInItsBlinkEventReachesNoLaterView) {
  int later = 0;
  // This view hears of the blink first and deletes the object while the document is still passing
  // the event round; the second view must then not be called with it.
  plan.OnObjectBlink = [](TMolvexPlan*, TPlanObject* object) { object->Delete(); };
  second.OnObjectBlink = [&](TMolvexPlan*, TPlanObject* object) {
    ++later;
    EXPECT_FALSE(object->Name().isEmpty());  // under the sanitizers: no freed object
  };
  plan.Document().ObjectBlinked(plan.FindObjectByName("Red"));
  EXPECT_EQ(later, 0);
  EXPECT_EQ(plan.FindObjectByName("Red"), nullptr);
  // With nobody deleting the object, the same call has to get through to the second view, which
  // shows that the zero above was not just a handler that never runs.
  plan.OnObjectBlink = nullptr;
  plan.Document().ObjectBlinked(plan.FindObjectByName("Green"));
  EXPECT_EQ(later, 1) << "a blink nobody freed reaches every view";
  EXPECT_EQ(plan.Document().BlinkingObject(), nullptr);
}

TEST_F(DocumentViewsTest, AViewGivenItsOwnDocumentBackFollowsTheOtherNoLonger) {
  // A null document makes the view fall back on one of its own, which starts out empty.
  second.SetDocument(nullptr);
  EXPECT_TRUE(second.OwnsDocument());
  EXPECT_EQ(second.ObjectCount(), 0);
  Settle();
  // Created after Settle(), so the repaint caused by switching documents is not counted against
  // the move below.
  PaintSpy secondPaints(&second);
  plan.FindObjectByName("Red")->MoveBy(50, 50);
  Settle();
  EXPECT_TRUE(secondPaints.painted.isEmpty());
  EXPECT_EQ(plan.ObjectCount(), 2);
}

TEST_F(DocumentViewsTest, TheOwnersHostAnswersTheDocumentsRequestsWhoeverComesAndGoes) {
  int ownerHeard = 0, secondHeard = 0;
  // Counts only calls that name the owner as the view, so a call passing the second view would
  // leave the count at zero.
  plan.OnParseProgress = [&](TMolvexPlan* view, int) { ownerHeard += view == &plan; };
  second.OnParseProgress = [&](TMolvexPlan*, int) { ++secondHeard; };
  // The read is started through the second view, yet the progress must go to the owner's handler.
  second.ParsePlanText(kPlan);
  EXPECT_GT(ownerHeard, 0);
  EXPECT_EQ(secondHeard, 0);
  second.SetDocument(nullptr);  // leaving must not take the owner's answers along
  // Reset so that the second read has to prove itself without the calls counted for the first.
  ownerHeard = 0;
  plan.ParsePlanText(kPlan);
  EXPECT_GT(ownerHeard, 0);
  EXPECT_EQ(secondHeard, 0);
}

TEST_F(DocumentViewsTest, AViewGoneBeforeItsDocumentLeavesTheDocumentWorking) {
  TPlanDocument shared;
  // No view owns this document, so its size is set by hand.
  shared.SetPixelSize(QSize(100, 100));
  {
    TMolvexPlan view;
    view.SetDocument(&shared);
    int deleted = 0;
    view.OnDeleteObject = [&](TMolvexPlan*, TPlanObject*) { ++deleted; };
    shared.ParsePlanText(kPlan);
    shared.ClearPlan();
    // One call for each of the two boxes in kPlan, heard by a view that merely shows the document.
    EXPECT_EQ(deleted, 2);
  }
  // The view is destroyed by now; reading and recolouring would reach it if the document still had
  // it on its list.
  shared.ParsePlanText(kPlan);
  shared.SetColor(0x808080);
  EXPECT_EQ(shared.ObjectCount(), 2);
}

}  // namespace
}  // namespace molvex::test
