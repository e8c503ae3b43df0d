/*
 * Keeps a picture of the plan's visible part through a run of zoom steps and paints it, stretched,
 * in place of the plan. BeforeZoom must come before the resize and AfterZoom after it, because the
 * picture is scaled by the ratio of the new size to the old. While the preview is active Notice
 * takes the plan's paint events, until Settle drops the picture.
 */
#include "editor/view/ZoomPreview.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "plan_control/MolvexPlan.h"

namespace molvex {

ZoomPreview::ZoomPreview(TMolvexPlan& plan, QObject* parent) : QObject(parent), FPlan(plan) {
  FSettle.setSingleShot(true);
  FSettle.setInterval(kZoomPreviewSettleMs);
  connect(&FSettle, &QTimer::timeout, this, &ZoomPreview::Settle);
}

void ZoomPreview::BeforeZoom() {
  if (FActive) return;  // a run of steps stretches the picture taken before the first
  // Cleared first, so each early return below leaves a null picture, which AfterZoom reads as no
  // preview.
  FPicture = QImage();
  if (!FPlan.isVisible() || FPlan.ObjectCount() < kZoomPreviewMinObjects) return;
  const QRect visible = FPlan.visibleRegion().boundingRect();
  QWidget* window = FPlan.window();
  QScreen* screen = window->screen();
  if (visible.isEmpty() || !screen) return;
  // What the window shows now, without painting the plan again.
  const QPoint at = FPlan.mapTo(window, visible.topLeft());
  const QPixmap shown =
      screen->grabWindow(window->winId(), at.x(), at.y(), visible.width(), visible.height());
  if (shown.isNull()) return;  // a platform that cannot: every step paints for real
  FPicture = shown.toImage();
  FPictureArea = visible;
  FPictureSize = FPlan.size();
}

void ZoomPreview::AfterZoom() {
  if (FPicture.isNull() || FPictureSize.isEmpty()) return;
  FActive = true;
  // Starting a running timer restarts it, so the delay counts from the last step.
  FSettle.start();
}

void ZoomPreview::Settle() {
  FSettle.stop();
  if (!FActive) return;
  // Cleared before the repaint is asked for, otherwise Notice would take that paint too.
  FActive = false;
  FPicture = QImage();
  TMolvexPlan::TKnownChanges known(&FPlan);  // no object changed
  FPlan.InvalidateAll();
}

bool ZoomPreview::Press(ToolSite site, QMouseEvent&) {
  if (site == ToolSite::Plan) Settle();
  return false;
}

bool ZoomPreview::DoubleClick(ToolSite site, QMouseEvent& event) { return Press(site, event); }

bool ZoomPreview::Key(QObject& receiver, QKeyEvent& event) {
  if (&receiver == &FPlan && event.type() == QEvent::KeyPress) Settle();
  return false;
}

bool ZoomPreview::Notice(ToolSite site, QObject&, QEvent& event) {
  if (site != ToolSite::Plan || !FActive || event.type() != QEvent::Paint) return false;
  PaintPreview(static_cast<QPaintEvent&>(event).rect());
  return true;
}

void ZoomPreview::PaintPreview(const QRect& area) {
  QPainter painter(&FPlan);
  const ColorValue c = FPlan.Color();
  painter.fillRect(area, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  // A plan that grew from 1000 to 1200 wide has fx 1.2: a picture of 500 pixels at x 200 is drawn
  // 600 wide at x 240.
  const double fx = double(FPlan.width()) / FPictureSize.width();
  const double fy = double(FPlan.height()) / FPictureSize.height();
  const QRectF target(FPictureArea.x() * fx, FPictureArea.y() * fy, FPictureArea.width() * fx,
                      FPictureArea.height() * fy);
  painter.drawImage(target, FPicture, QRectF(FPicture.rect()));
}

}  // namespace molvex
