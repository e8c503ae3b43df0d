/*
 * Builds a small plan text, opens it in a visible window and offers helpers to read the view and
 * to send input. Set-up shows the window first and opens the plan after; tests then turn plan
 * points into widget pixels, send events at those pixels and read back scroll, size or objects.
 * Events are delivered directly and handled before the helper returns, so a test can check the
 * result on the next line. The caller picks the receiving widget, as no search by position takes
 * place.
 */
#pragma once
// A shown editor window over a 500 x 400 plan with one box (plan units 103,52 -
// 203,152) and one line, and real pointer, wheel and key events sent to its widgets.

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "editor/EditorFixture.h"
#include "editor/view/PlanGrid.h"
#include "editor/view/PlanNavigator.h"
#include "editor/view/ZoomSteps.h"

namespace molvex::test {

// Only the scale varies; the objects keep their coordinates whatever the scale is.
inline QByteArray BoxAndLinePlan(const QByteArray& scale = "500,400") {
  return "Scale " + scale + "\r\nSetPenColor White\r\nSetBrushColor Black\r\n"
         "NewLayer Default,1,0\r\n"
         "Object Box\r\n  Name=B\r\n  Layer=0\r\n  ID=1\r\n  X1=103\r\n  Y1=52\r\n"
         "  X2=203\r\n  Y2=152\r\nEnd\r\n"
         "Object Line\r\n  Name=L\r\n  Layer=0\r\n  ID=2\r\n  X1=300\r\n  Y1=250\r\n"
         "  X2=420\r\n  Y2=295\r\nEnd\r\n";
}

class ViewTest : public EditorTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, since ShowPlan uses the form.
    EditorTest::SetUp();
    ShowPlan(BoxAndLinePlan());
  }

  void ShowPlan(const QByteArray& text) {
    Form->show();
    // Waits until the window is really on the screen, so that sizes and scroll ranges are laid out
    // before a test relies on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    Form->OpenPlanFile(WriteFile("view.pln", text));
  }

  TMolvexPlan& Plan() const { return *Form->Plan; }
  QWidget* Viewport() const { return Form->PlanScrollBox->viewport(); }
  QScrollBar* HBar() const { return Form->PlanScrollBox->horizontalScrollBar(); }
  QScrollBar* VBar() const { return Form->PlanScrollBox->verticalScrollBar(); }
  QPoint Scroll() const { return QPoint(HBar()->value(), VBar()->value()); }
  TPlanBox* Box() const { return Plan().FindObjectByName<TPlanBox>("B"); }
  TPlanLine* Line() const { return Plan().FindObjectByName<TPlanLine>("L"); }

  // The plan point (plan units) under a point of the viewport.
  QPoint PlanPointAt(QPoint viewportPoint) const {
    // mapFrom takes the scroll into account: with the plan 1500 wide and scrolled by 300, viewport
    // x 150 is pixel 450, which is plan x 150 at a scale of 500.
    const QPoint pixel = Plan().mapFrom(Viewport(), viewportPoint);
    return QPoint(PixelToPlanX(pixel.x(), Plan().width(), Plan().ScaleX()),
                  PixelToPlanY(pixel.y(), Plan().height(), Plan().ScaleY()));
  }
  // The plan widget's pixel of a plan point.
  QPoint PixelOf(QPoint planPoint) const {
    return QPoint(PlanToPixelX(planPoint.x(), Plan().width(), Plan().ScaleX()),
                  PlanToPixelY(planPoint.y(), Plan().height(), Plan().ScaleY()));
  }

  static void Mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    // `button` is the one that changed and `buttons` those held after the event. A move therefore
    // passes NoButton with the held ones, and a release leaves its own button out.
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
  }
  // Press at `from`, moves in two steps, release at `to`.
  static void Drag(QWidget* target, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = {}) {
    Mouse(target, QEvent::MouseButtonPress, from, button, button, modifiers);
    // The halfway move makes the drag arrive in steps, as from a real pointer, rather than in one
    // jump.
    Mouse(target, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button, modifiers);
    Mouse(target, QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    Mouse(target, QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
  }
  static void Click(QWidget* target, QPoint at, Qt::KeyboardModifiers modifiers = {}) {
    Mouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    Mouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
  }
  static void Wheel(QWidget* target, QPoint pos, QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
    // The angle is in eighths of a degree, 120 for a usual notch. The pixel delta stays empty, so
    // a receiver has only the angle to go by.
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }
  static void Key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {},
                  bool autoRepeat = false) {
    // Space carries its text as a real key press would; other keys get none, so they cannot type
    // into a field through this helper.
    QKeyEvent event(type, key, modifiers, key == Qt::Key_Space ? QStringLiteral(" ") : QString(),
                    autoRepeat);
    QApplication::sendEvent(target, &event);
  }
};

}  // namespace molvex::test
