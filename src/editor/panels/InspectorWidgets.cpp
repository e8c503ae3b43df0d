/*
 * Adds a clicked signal to a label and a spin box, emitted when the left button is released inside
 * the widget.
 */
#include "editor/panels/InspectorWidgets.h"

#include <QLineEdit>
#include <QMouseEvent>

namespace molvex {

namespace {

// Qt sends the release to the widget that took the press, so the position test is what drops a
// press dragged off it.
bool IsClick(const QMouseEvent* event, const QWidget* widget) {
  return event->button() == Qt::LeftButton && widget->rect().contains(event->position().toPoint());
}

}  // namespace

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (IsClick(event, this)) emit clicked();
}

TClickSpinEdit::TClickSpinEdit(QWidget* parent) : QSpinBox(parent) {
  // Clicks on the text land on the inner line edit, not on the spin box.
  lineEdit()->installEventFilter(this);
}

void TClickSpinEdit::mouseReleaseEvent(QMouseEvent* event) {
  QSpinBox::mouseReleaseEvent(event);
  if (IsClick(event, this)) emit clicked();
}

bool TClickSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
      IsClick(static_cast<QMouseEvent*>(event), lineEdit()))
    emit clicked();
  // The event is passed on after the signal, so the line edit still handles its own release.
  return QSpinBox::eventFilter(watched, event);
}

}  // namespace molvex
