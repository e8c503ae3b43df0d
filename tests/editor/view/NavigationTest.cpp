// Zoom and pan: Ctrl+wheel about the pointer, the wheel scrolls, middle and Space drags
// pan, fit to window, the zoom keys.

#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "editor/view/ViewFixture.h"
#include "editor/view/ZoomPreview.h"

namespace molvex::test {
namespace {

// Sends wheel, mouse and key events to the shown window and checks the plan widget's size, the
// scroll bar values and the plan point under a pixel. Zoom is the size of the plan widget itself:
// a 500 x 400 plan at 1500 x 1200 is drawn at 3x. Cases in a table share one window, so a loop
// puts size and scroll back, mostly through ZoomedAndScrolled, before it sends input. Positions
// are given in the viewport and mapped to the target widget, since the plan slides under the
// viewport as it scrolls.
class NavigationTest : public ViewTest {
 protected:
  // A plan larger than the view, scrolled away from home.
  void ZoomedAndScrolled(QSize size, QPoint scroll) {
    // The size goes first because the range of the bars depends on it, and a bar clamps a value
    // outside its range. The check at the end catches a view too large to scroll that far.
    Plan().resize(size);
    HBar()->setValue(scroll.x());
    VBar()->setValue(scroll.y());
    ASSERT_EQ(Scroll(), scroll);
  }
  // A drag by the pointer as the screen sees it: the plan widget moves under it while
  // the view scrolls, so its own positions are worked out event by event.
  void ViewportDrag(QWidget* target, QPoint from, QPoint to, Qt::MouseButton button) {
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton changed, Qt::MouseButtons held) {
      // The local position is mapped anew for each event, while the global one follows the
      // viewport, which stays put. For the viewport as target both mappings start from the same
      // point.
      QMouseEvent event(type, target->mapFrom(Viewport(), at), Viewport()->mapToGlobal(at), changed,
                        held, {});
      QApplication::sendEvent(target, &event);
    };
    send(QEvent::MouseButtonPress, from, button, button);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    send(QEvent::MouseMove, to, Qt::NoButton, button);
    // On release the button is the one that changed and no longer counts as held, as Qt reports
    // it.
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
  }
};

TEST_F(NavigationTest, CtrlWheelKeepsThePlanPointUnderThePointer) {
  struct Case {
    const char* Name;
    bool OverPlan;  // sent to the plan widget, else to the viewport
    QPoint At;      // in the viewport
    int Angle;
    QSize Result;
  };
  // A notch is 120. In multiplies by 1.2 (1200 to 1440, 960 to 1152) and out by 0.8 (1200 to 960).
  // Two notches in one event apply the step twice: 960 * 1.44 = 1382.4, kept as 1382.
  const Case cases[] = {
      {"in, over the plan", true, {150, 120}, 120, {1440, 1152}},
      {"out, over the plan", true, {300, 200}, -120, {960, 768}},
      {"in, near the top left", true, {20, 15}, 120, {1440, 1152}},
      {"two notches at once", true, {200, 100}, 240, {1728, 1382}},
      {"in, through the viewport", false, {250, 180}, 120, {1440, 1152}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ZoomedAndScrolled({1200, 960}, {200, 150});
    // Taken before the wheel turns, as the zoom changes both the size and the scroll that this
    // point depends on.
    const QPoint before = PlanPointAt(c.At);
    QWidget* target = c.OverPlan ? static_cast<QWidget*>(&Plan()) : Viewport();
    Wheel(target, target->mapFrom(Viewport(), c.At), {0, c.Angle}, Qt::ControlModifier);
    EXPECT_EQ(Plan().size(), c.Result);
    const QPoint after = PlanPointAt(c.At);
    // A pixel is less than a plan unit at these sizes.
    EXPECT_LE(std::abs(after.x() - before.x()), 1) << before.x() << " " << after.x();
    EXPECT_LE(std::abs(after.y() - before.y()), 1) << before.y() << " " << after.y();
    // Zooming changes the view only, so the plan must not count as edited.
    EXPECT_TRUE(Form->Saved());
  }
}

TEST_F(NavigationTest, TouchpadTurnsAddUpToAZoomStep) {
  ZoomedAndScrolled({1200, 960}, {0, 0});
  // Half a notch must be remembered rather than dropped or rounded up: 60 leaves the size alone,
  // and the second 60 completes 120 and zooms once.
  Wheel(&Plan(), {100, 100}, {0, 60}, Qt::ControlModifier);
  EXPECT_EQ(Plan().size(), QSize(1200, 960));
  Wheel(&Plan(), {100, 100}, {0, 60}, Qt::ControlModifier);
  EXPECT_EQ(Plan().size(), QSize(1440, 1152));
}

TEST_F(NavigationTest, WheelScrollsDownAndShiftWheelSideways) {
  struct Case {
    const char* Name;
    QPoint Angle;
    Qt::KeyboardModifiers Modifiers;
    QPoint Steps;  // notches along each bar
  };
  const Case cases[] = {
      {"down", {0, -120}, {}, {0, 1}},
      {"up", {0, 120}, {}, {0, -1}},
      {"shift: right", {0, -120}, Qt::ShiftModifier, {1, 0}},
      {"shift: left", {0, 120}, Qt::ShiftModifier, {-1, 0}},
      {"tilted wheel", {-120, 0}, {}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starting at 300 on both bars leaves room to move either way without clamping.
    ZoomedAndScrolled({1500, 1200}, {300, 300});
    Wheel(&Plan(), {100, 100}, c.Angle, c.Modifiers);
    // Lines per notch is a system setting, so it is read here. With 3 lines and a single step of
    // 20, one notch down would take the vertical bar from 300 to 360.
    const int lines = QApplication::wheelScrollLines();
    EXPECT_EQ(Scroll(), QPoint(300 + c.Steps.x() * lines * HBar()->singleStep(),
                               300 + c.Steps.y() * lines * VBar()->singleStep()));
    EXPECT_EQ(Plan().size(), QSize(1500, 1200));
  }
}

TEST_F(NavigationTest, MiddleAndSpaceDragsPanWithoutTouchingThePlan) {
  struct Case {
    const char* Name;
    Qt::MouseButton Button;
    bool Space;
    bool OverPlan;
  };
  const Case cases[] = {
      {"middle over the plan", Qt::MiddleButton, false, true},
      {"middle beside the plan", Qt::MiddleButton, false, false},
      {"space and left", Qt::LeftButton, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ZoomedAndScrolled({1500, 1200}, {300, 200});
    Plan().SelectedObjects().Clear();
    QWidget* target = c.OverPlan ? static_cast<QWidget*>(&Plan()) : Viewport();
    // Over the box (plan 150, 100 at 3x: pixel 450, 300), so a click would select it.
    const QPoint start = target->mapFrom(Viewport(), QPoint(150, 100));
    // A move with no button held puts the pointer over the view first; Space pans only from there,
    // as the next test shows.
    Mouse(target, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    if (c.Space) {
      Key(Form.get(), QEvent::KeyPress, Qt::Key_Space);
      ASSERT_TRUE(Form->Navigator().SpaceHeld());
      ASSERT_TRUE(QApplication::overrideCursor());
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::OpenHandCursor);
    }
    ViewportDrag(target, QPoint(150, 100), QPoint(90, 55), c.Button);
    // The plan follows the pointer, so the scroll goes the opposite way: the drag is (-60, -45),
    // and (300, 200) becomes (360, 245).
    EXPECT_EQ(Scroll(), QPoint(360, 245));
    // The drag began on the box, so an unmoved edge and an empty selection show that the plan did
    // not see the press as its own.
    EXPECT_EQ(Box()->X1(), 103);
    EXPECT_EQ(Plan().SelectedObjects().Count(), 0);
    EXPECT_FALSE(Form->Navigator().Dragging());
    if (c.Space) {
      Key(Form.get(), QEvent::KeyRelease, Qt::Key_Space);
      EXPECT_FALSE(Form->Navigator().SpaceHeld());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the cursor is the plan's again
  }
  // Without Space the left button is the plan's own again.
  Click(&Plan(), PixelOf({150, 100}));
  EXPECT_EQ(Plan().SelectedObjects().Count(), 1);
}

TEST_F(NavigationTest, SpaceOverThePlanPressesNoButtonAndTypesInTextFields) {
  // Widgets get the keyboard focus only in an active window, and the key handling here depends on
  // which one has it.
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  // Both widgets belong to the panel, which deletes them.
  auto* button = new QPushButton(QStringLiteral("Probe"), Form->BottomPanel);
  auto* field = new QLineEdit(Form->BottomPanel);
  button->show();
  field->show();
  QSignalSpy clicks(button, &QPushButton::clicked);
  // A push button clicks when Space is released, so the whole sequence is sent, with one
  // auto-repeat press as from a key held down.
  const auto space = [](QWidget* target) {
    Key(target, QEvent::KeyPress, Qt::Key_Space);
    Key(target, QEvent::KeyPress, Qt::Key_Space, {}, true);  // held
    Key(target, QEvent::KeyRelease, Qt::Key_Space);
  };

  Mouse(&Plan(), QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
  button->setFocus();
  space(button);
  // With the pointer over the plan the key goes to panning and never reaches the focused button.
  // After the release the hand cursor must be gone too.
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  QTest::keyClick(field, Qt::Key_Space);
  EXPECT_EQ(field->text(), QStringLiteral(" "));
  // The pointer is still over the plan, yet a focused text field comes first: the blank is typed
  // and panning does not start.
  EXPECT_FALSE(Form->Navigator().SpaceHeld());

  // Away from the plan the button has its key back.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Viewport(), &leave);
  button->setFocus();
  space(button);
  // The count is still running from above, where it stayed 0, so the single click comes from this
  // round and the auto-repeat adds none.
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(NavigationTest, FitToWindowShowsTheWholePlanWithItsAspect) {
  struct Case {
    const char* Name;
    QByteArray Scale;
  };
  const Case cases[] = {
      {"wide", "1000,200"},
      {"tall", "200,1000"},
      {"as the view", "500,400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->OpenPlanFile(WriteFile("fit.pln", BoxAndLinePlan(c.Scale)));
    // Three times the size and scrolled, so that fitting has to shrink the plan and also bring the
    // scroll home.
    ZoomedAndScrolled(Plan().size() * 3, {30, 30});
    Form->Actions().ViewFitToWindowItem->trigger();
    // The room is the viewport as it would be without scroll bars, because a fitted plan needs
    // none. Measuring the current viewport could give a smaller size while bars show.
    const QSize room = Form->PlanScrollBox->maximumViewportSize();
    const QSize size = Plan().size();
    EXPECT_LE(size.width(), room.width());
    EXPECT_LE(size.height(), room.height());
    // One side fills the room; the other keeps the plan's aspect.
    EXPECT_TRUE(size.width() == room.width() || size.height() == room.height())
        << size.width() << "x" << size.height() << " in " << room.width() << "x" << room.height();
    // Sides are whole pixels, so the ratio may be slightly off: 5 for the wide plan, 0.2 for the
    // tall one.
    EXPECT_NEAR(double(size.width()) / size.height(), double(Plan().ScaleX()) / Plan().ScaleY(), 0.02);
    EXPECT_EQ(Scroll(), QPoint(0, 0));
  }
}

TEST_F(NavigationTest, ZoomKeysZoomAboutTheMiddleOfTheView) {
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  struct Case {
    const char* Name;
    int Key;
    QSize Result;
  };
  const Case cases[] = {
      {"ctrl plus", Qt::Key_Plus, {1440, 1152}},
      {"ctrl equal", Qt::Key_Equal, {1440, 1152}},
      {"ctrl minus", Qt::Key_Minus, {960, 768}},
      {"ctrl I as before", Qt::Key_I, {1440, 1152}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ZoomedAndScrolled({1200, 960}, {250, 200});
    // Read once before the key and used again after it, so both plan points are taken at the same
    // spot of the view.
    const QPoint centre = Form->Navigator().ViewCentre();
    const QPoint before = PlanPointAt(centre);
    QTest::keyClick(Form.get(), Qt::Key(c.Key), Qt::ControlModifier);
    EXPECT_EQ(Plan().size(), c.Result);
    const QPoint after = PlanPointAt(centre);
    EXPECT_LE(std::abs(after.x() - before.x()), 1);
    EXPECT_LE(std::abs(after.y() - before.y()), 1);
  }
  Plan().resize(1500, 1200);
  QTest::keyClick(Form.get(), Qt::Key_0, Qt::ControlModifier);
  // Ctrl+0 fits to the window, so the expected size comes from the same room as in the fit test.
  EXPECT_EQ(Plan().size(), FittedSize(Plan(), Form->PlanScrollBox->maximumViewportSize()));
}

// A big plan follows zoom steps with a stretched picture and is painted for real once
// the steps stop, or at once when the user clicks or scrolls; a small one always is.
TEST_F(NavigationTest, BigPlansShowAStretchedPictureWhileZooming) {
  enum class Then { Nothing, Wait, Press, Scroll };
  struct Case {
    const char* Name;
    int Objects;
    Then After;
    bool Stretched;
  };
  // The big cases hold exactly the minimum count, so the limit itself must already give the
  // stretched picture.
  const Case cases[] = {
      {"big: during the steps", kZoomPreviewMinObjects, Then::Nothing, true},
      {"big: once they stop", kZoomPreviewMinObjects, Then::Wait, false},
      {"big: a click", kZoomPreviewMinObjects, Then::Press, false},
      {"big: a scroll", kZoomPreviewMinObjects, Then::Scroll, false},
      {"small", 50, Then::Nothing, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->OpenPlanFile(WriteFile("big.pln", LinePlan(c.Objects)));
    QApplication::processEvents();
    Wheel(&Plan(), {100, 100}, {0, 120}, Qt::ControlModifier);
    Wheel(&Plan(), {100, 100}, {0, 120}, Qt::ControlModifier);
    // The size follows the steps at once, stretched or not: 500 to 600 to 720 and 400 to 480 to
    // 576.
    EXPECT_EQ(Plan().size(), QSize(720, 576));
    switch (c.After) {
      case Then::Nothing: break;
      // The extra 150 ms give the settle timer time to fire on a slow machine.
      case Then::Wait: QTest::qWait(kZoomPreviewSettleMs + 150); break;
      case Then::Press:
        Mouse(&Plan(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        Mouse(&Plan(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        break;
      case Then::Scroll: Wheel(&Plan(), {100, 100}, {0, -120}); break;
    }
    EXPECT_EQ(Form->Navigator().Preview().Active(), c.Stretched);
    // Painted for real, the window shows what an export draws.
    if (!c.Stretched) EXPECT_TRUE(Plan().grab().toImage().convertToFormat(QImage::Format_RGB32) == Plan().RenderImage());
    // The first case ends with the picture still stretched; it is settled before the next plan
    // opens.
    Form->Navigator().Preview().Settle();
  }
}

}  // namespace
}  // namespace molvex::test
