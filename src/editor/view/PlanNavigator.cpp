/*
 * Turns wheel, mouse and Space key events into zooming and scrolling of the plan. An event filter
 * on the plan and the viewport passes them to Wheel and Mouse, while KeyWatch, a filter on the
 * application, feeds SpaceKey. Zoom steps go through ZoomAbout, which resizes the plan between two
 * calls to the preview and then corrects the scroll bars. FSpaceHeld and FDragButton hold the
 * panning state, and ShowPanCursor must run after each change to either so that the cursor
 * matches.
 */
#include "editor/view/PlanNavigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "editor/EditorActions.h"
#include "editor/view/ZoomPreview.h"
#include "editor/view/ZoomSteps.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

constexpr int kWheelNotch = 120;  // QWheelEvent::angleDelta of one notch

}  // namespace

// Key events go to the focused widget, which is rarely the plan: the Space key is watched
// for the whole program, and taken only while the pointer is over the plan.
class PlanNavigator::KeyWatch : public QObject {
 public:
  explicit KeyWatch(PlanNavigator& navigator) : QObject(&navigator), FNavigator(navigator) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return FNavigator.SpaceKey(watched, static_cast<QKeyEvent*>(event));
      case QEvent::ApplicationStateChange:
        // The Space release may go to another program.
        if (QGuiApplication::applicationState() != Qt::ApplicationActive) FNavigator.EndSpace();
        return false;
      case QEvent::WindowDeactivate:
        // The release of Space would go to the newly active window, so the hold ends here.
        if (watched == FNavigator.FPlan.window()) FNavigator.EndSpace();
        return false;
      default:
        return false;
    }
  }

 private:
  PlanNavigator& FNavigator;
};

PlanNavigator::PlanNavigator(TMolvexPlan& plan, QScrollArea& box, EditorActions& actions,
                             QObject* parent)
    : QObject(parent), FPlan(plan), FBox(box), FActions(actions) {
  FPreview = new ZoomPreview(plan, this);
  FPlan.installEventFilter(this);
  FBox.viewport()->installEventFilter(this);
  FKeyWatch = new KeyWatch(*this);
  qApp->installEventFilter(FKeyWatch);
}

PlanNavigator::~PlanNavigator() {
  // KeyWatch is a child, deleted only in the QObject destructor, when this object's own members
  // are already gone. Taking the filter off now keeps events from reaching them in between.
  qApp->removeEventFilter(FKeyWatch);
  // Override cursors form a stack for the whole program: one left behind would outlive the
  // navigator.
  if (FCursorShown) QApplication::restoreOverrideCursor();
}

// ---- zoom ----

void PlanNavigator::ZoomAbout(QPoint viewportPoint, const std::function<void()>& resize) {
  // The point is taken before the resize and scaled after it. With the plan at the box widget's
  // origin, plan pixel 100 under viewport x 50 moves to 200 when the width goes from 400 to 800,
  // and the bar is set to 200 - 50 = 150.
  const QPoint before = FPlan.mapFrom(FBox.viewport(), viewportPoint);
  const QSize oldSize = FPlan.size();
  FPreview->BeforeZoom();
  resize();
  const QSize newSize = FPlan.size();
  if (newSize != oldSize) FPreview->AfterZoom();
  // An empty old size would divide by zero below.
  if (newSize == oldSize || oldSize.isEmpty() || !FBox.widget()) return;
  const QPoint after(int(std::lround(double(before.x()) * newSize.width() / oldSize.width())),
                     int(std::lround(double(before.y()) * newSize.height() / oldSize.height())));
  const QPoint inBox = FPlan.mapTo(FBox.widget(), after);
  FBox.horizontalScrollBar()->setValue(inBox.x() - viewportPoint.x());
  FBox.verticalScrollBar()->setValue(inBox.y() - viewportPoint.y());
}

void PlanNavigator::ZoomInAt(QPoint viewportPoint) {
  ZoomAbout(viewportPoint, [this] { ZoomIn(FPlan, FActions); });
}

void PlanNavigator::ZoomOutAt(QPoint viewportPoint) {
  ZoomAbout(viewportPoint, [this] { ZoomOut(FPlan, FActions); });
}

QPoint PlanNavigator::ViewCentre() const { return FBox.viewport()->rect().center(); }

void PlanNavigator::FitToWindow() {
  FPreview->BeforeZoom();
  // maximumViewportSize is the room there would be without scroll bars, so bars showing now do not
  // make the fitted plan smaller.
  FPlan.resize(FittedSize(FPlan, FBox.maximumViewportSize()));
  FPreview->AfterZoom();
  FBox.horizontalScrollBar()->setValue(0);
  FBox.verticalScrollBar()->setValue(0);
  // The size was set here and not by a zoom step, so the commands for going back are enabled here
  // too.
  FActions.ScaleUnzoomItem->setEnabled(true);
  FActions.ZoomOutButton->setEnabled(true);
}

// ---- events ----

bool PlanNavigator::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel:
      return Wheel(watched, static_cast<QWheelEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      // Mouse events count as being inside too: a pointer already over the plan when the filter
      // was installed may have sent no Enter.
      FPointerInside = true;
      return Mouse(static_cast<QMouseEvent*>(event));
    case QEvent::Enter:
      FPointerInside = true;
      return false;
    case QEvent::Leave:
      // The viewport holds the plan: leaving the plan for the viewport is no leave.
      if (watched == FBox.viewport()) FPointerInside = false;
      return false;
    default:
      return false;
  }
}

bool PlanNavigator::Wheel(QObject* watched, QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    // Turns add up until they fill a notch: three touchpad events of 40 make one step, and a
    // single 150 makes one step and leaves 30 for the next event.
    FWheelZoom += angle.y() != 0 ? angle.y() : angle.x();
    // The position is relative to the watched widget, which may be the scrolled plan, while the
    // zoom needs it relative to the viewport.
    const QPoint at =
        static_cast<QWidget*>(watched)->mapTo(FBox.viewport(), event->position().toPoint());
    for (; FWheelZoom >= kWheelNotch; FWheelZoom -= kWheelNotch) ZoomInAt(at);
    for (; FWheelZoom <= -kWheelNotch; FWheelZoom += kWheelNotch) ZoomOutAt(at);
    event->accept();
    return true;
  }
  // The stretched picture covers only what was shown: a scroll shows the plan for real.
  FPreview->Settle();
  // Shift turns the wheel sideways; a tilting wheel or a touchpad scrolls sideways itself.
  const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (angle.y() == 0 && angle.x() != 0);
  QScrollBar* bar = sideways ? FBox.horizontalScrollBar() : FBox.verticalScrollBar();
  // With Shift a plain wheel still reports its turn in y, so x is used only when y is 0.
  auto along = [sideways](QPoint p) { return sideways && p.y() == 0 ? p.x() : p.y(); };
  int pixels = 0;
  // Devices that report pixels are followed exactly. Otherwise one notch at 3 lines and a single
  // step of 20 scrolls 60 pixels.
  if (!event->pixelDelta().isNull())
    pixels = along(event->pixelDelta());
  else
    pixels = int(std::lround(double(along(angle)) / kWheelNotch * QApplication::wheelScrollLines() *
                             bar->singleStep()));
  bar->setValue(bar->value() - pixels);
  event->accept();
  return true;
}

bool PlanNavigator::Mouse(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  const QEvent::Type type = event->type();
  // The second press of a quick pair arrives as a double click and has to start a drag as well.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    if (Dragging()) return true;  // a second button during a drag changes nothing
    const bool middle = event->button() == Qt::MiddleButton;
    const bool spaceLeft = FSpaceHeld && event->button() == Qt::LeftButton;
    if (!middle && !spaceLeft) return false;
    FPreview->Settle();
    FDragButton = event->button();
    // Global positions are used because the plan moves under the pointer during the drag, which
    // would shift local ones.
    FDragStart = global;
    FScrollStart = QPoint(FBox.horizontalScrollBar()->value(), FBox.verticalScrollBar()->value());
    ShowPanCursor();
    return true;
  }
  if (type == QEvent::MouseMove) {
    if (!Dragging()) return FSpaceHeld;  // no hover effects while Space is held
    // Each move is measured from the press, not from the last move: 30 pixels to the right takes a
    // bar from 200 to 170. Distance lost at the end of the scroll range thus does not add up.
    const QPoint moved = global - FDragStart;
    FBox.horizontalScrollBar()->setValue(FScrollStart.x() - moved.x());
    FBox.verticalScrollBar()->setValue(FScrollStart.y() - moved.y());
    return true;
  }
  // A release
  if (!Dragging()) return false;
  // Only the button that began the drag ends it; the release of another is swallowed.
  if (event->button() == FDragButton) EndDrag();
  return true;
}

bool PlanNavigator::SpaceMayPan(QObject* receiver) const {
  // Key events are also sent to the window object behind the widgets, which is no widget itself;
  // the cast below relies on this check.
  if (!FPointerInside || !receiver->isWidgetType()) return false;
  if (static_cast<QWidget*>(receiver)->window() != FPlan.window()) return false;
  // Text fields keep their blanks, wherever the pointer is.
  const QWidget* focus = QApplication::focusWidget();
  return !(focus && focus->testAttribute(Qt::WA_InputMethodEnabled));
}

bool PlanNavigator::SpaceKey(QObject* receiver, QKeyEvent* event) {
  if (event->key() != Qt::Key_Space) return false;
  if (event->type() == QEvent::KeyPress) {
    if (FSpaceHeld) return true;  // repeats
    if (!SpaceMayPan(receiver)) return false;
    FSpaceHeld = true;
    ShowPanCursor();
    return true;
  }
  // The press was not taken, so its release goes on to the widget that got the press.
  if (!FSpaceHeld) return false;
  // A key held down may repeat as pairs of release and press; only the real release ends the hold.
  if (!event->isAutoRepeat()) EndSpace();
  return true;
}

// A drag begun with Space goes on after this until its button is released, as Dragging looks at
// the button alone.
void PlanNavigator::EndSpace() {
  if (!FSpaceHeld) return;
  FSpaceHeld = false;
  ShowPanCursor();
}

void PlanNavigator::EndDrag() {
  FDragButton = Qt::NoButton;
  ShowPanCursor();
}

// An open hand while Space is held, a closed one while dragging, else what was shown.
void PlanNavigator::ShowPanCursor() {
  const bool wanted = FSpaceHeld || Dragging();
  const Qt::CursorShape shape = Dragging() ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
  // setOverrideCursor pushes onto the stack and is called only when nothing of ours is there;
  // later shapes replace that entry, so one restore is enough.
  if (wanted && !FCursorShown)
    QApplication::setOverrideCursor(shape);
  else if (wanted)
    QApplication::changeOverrideCursor(shape);
  else if (FCursorShown)
    QApplication::restoreOverrideCursor();
  FCursorShown = wanted;
}

}  // namespace molvex
