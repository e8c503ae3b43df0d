#include "editor/panels/ColorBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/drawing/Canvas.h"

namespace molvex {

TColorBox::TColorBox(QWidget* parent) : QFrame(parent) {
  setFocusPolicy(Qt::NoFocus);
}

void TColorBox::SetColor(ColorValue color) {
  if (color == FColor) return;
  FColor = color;
  update();
}

void TColorBox::paintEvent(QPaintEvent* event) {
  {
    QPainter painter(this);
    painter.fillRect(contentsRect(), ToQColor(FColor));
  }
  QFrame::paintEvent(event);  // the frame, if any, over the colour
}

void TColorBox::mousePressEvent(QMouseEvent* event) {
  FPressed = event->button() == Qt::LeftButton;
  event->accept();
}

// A click is a left press and release over the box, as a button's.
void TColorBox::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  FPressed = false;
  event->accept();
  if (click) emit Clicked();
}

void TColorBox::mouseDoubleClickEvent(QMouseEvent* event) {
  FPressed = false;
  event->accept();
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

}  // namespace molvex
