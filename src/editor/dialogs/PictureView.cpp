/*
 * Paints a stored copy of a picture, asking for a repaint whenever the copy or its transparency
 * changes.
 */
#include "editor/dialogs/PictureView.h"

#include <QPainter>

namespace molvex {

QRect CentredImageRect(QSize size, const QRect& area) {
  if (size.isEmpty() || area.isEmpty()) return {};
  // A 400x200 image in a 100x100 area becomes 100x50. A 1000x1 image would scale to 100x0, so each
  // side is kept at one pixel or more.
  if (size.width() > area.width() || size.height() > area.height())
    size = size.scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  QRect target(QPoint(0, 0), size);
  target.moveCenter(area.center());
  return target;
}

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetPicture(const Picture& picture) {
  FPicture = picture;
  update();
}

void PictureView::Clear() {
  FPicture.clear();
  update();
}

void PictureView::SetDrawsTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (FPicture.isEmpty()) return;
  QPainter painter(this);
  // A picture that cannot draw itself leaves the view blank rather than ending the dialog.
  try {
    FPicture.draw(painter, CentredImageRect(FPicture.size(), rect()), FTransparent);
  } catch (const std::exception&) {
  }
}

}  // namespace molvex
