// The widget as a monitoring host shows a plan: fitted with its aspect kept, zoomed by
// the wheel, panned by a drag, and read-only clicks that leave the plan as it was.

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "plan_control/MolvexPlanPrivate.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

constexpr double kMinZoom = 1.0 / 8, kMaxZoom = 64.0;
constexpr double kWheelStep = 1.25;  // per notch
// A press that moves no further than this is still a click.
constexpr int kPanSlop = 4;
// ZoomToObject leaves a margin round the object.
constexpr double kObjectFill = 0.8;

// Within the widget when the document is smaller on that axis (centred), otherwise
// covering it: the plan cannot be panned out of sight.
int ClampOffset(int offset, int document, int widget) {
  if (document <= widget) return (widget - document) / 2;
  return std::clamp(offset, widget - document, 0);
}

QPoint Clamped(QPoint offset, QSize document, QSize widget) {
  return QPoint(ClampOffset(offset.x(), document.width(), widget.width()),
                ClampOffset(offset.y(), document.height(), widget.height()));
}

// The plan's whole area in the widget at zoom 1: its scale's aspect kept, or stretched.
QSize FittedSize(const TMolvexPlan& plan, bool keepAspect) {
  const QSize widget = plan.size();
  if (!keepAspect || plan.ScaleX() <= 0 || plan.ScaleY() <= 0 || widget.isEmpty()) return widget;
  return QSize(plan.ScaleX(), plan.ScaleY()).scaled(widget, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

}  // namespace

// ---- layout ----

bool TMolvexPlan::TPrivate::Layout(TMolvexPlan& plan, QPointF anchor, QPointF point) {
  TPrivate& d = *plan.FImpl;
  if (!plan.OwnsDocument()) return false;
  const QSize before = plan.FDocument->PixelSize();
  if (!d.LaidOut()) {
    d.FViewOffset = QPoint();
    plan.FDocument->SetPixelSize(plan.size());
  } else {
    const QSize fitted = FittedSize(plan, d.FKeepAspect);
    const QSize size = fitted.isEmpty()
                           ? QSize()
                           : QSize(std::max(1, int(std::lround(fitted.width() * d.FZoom))),
                                   std::max(1, int(std::lround(fitted.height() * d.FZoom))));
    const QPoint offset(int(std::lround(anchor.x() - point.x() * size.width())),
                        int(std::lround(anchor.y() - point.y() * size.height())));
    d.FViewOffset = Clamped(offset, size, plan.size());
    plan.FDocument->SetPixelSize(size);
  }
  plan.QWidget::update();
  return plan.FDocument->PixelSize() != before;
}

bool TMolvexPlan::TPrivate::Relayout(TMolvexPlan& plan) {
  const QPointF centre = QRectF(plan.rect()).center();
  const QSize size = plan.FDocument->PixelSize();
  const QPointF point = size.isEmpty() || !plan.FImpl->LaidOut()
                            ? QPointF(0.5, 0.5)
                            : QPointF((centre.x() - plan.FImpl->FViewOffset.x()) / size.width(),
                                      (centre.y() - plan.FImpl->FViewOffset.y()) / size.height());
  return Layout(plan, centre, point);
}

// Only the exposed part is drawn, through an image of its size: the document may be far
// bigger than the widget when zoomed in.
void TMolvexPlan::TPrivate::PaintLaidOut(TMolvexPlan& plan, QPainter& painter, const QRect& area) {
  const QPoint offset = plan.FImpl->FViewOffset;
  const QSize size = plan.FDocument->PixelSize();
  const QRect shown(offset, size);
  const QRegion bars = QRegion(area) - QRegion(shown);
  const QColor page = ToQColor(plan.Color());
  for (const QRect& bar : bars) painter.fillRect(bar, page);
  const QRect exposed = area & shown;
  if (exposed.isEmpty()) return;
  QImage image(exposed.size(), QImage::Format_RGB32);
  if (image.isNull()) {
    painter.fillRect(exposed, page);
    return;
  }
  image.setDotsPerMeterX(qRound(plan.logicalDpiX() / 0.0254));
  image.setDotsPerMeterY(qRound(plan.logicalDpiY() / 0.0254));
  const QRect inDocument = exposed.translated(-offset);
  {
    Canvas canvas(&image, inDocument.topLeft(), inDocument);
    plan.PaintTo(canvas, size.width(), size.height());
  }
  painter.drawImage(exposed.topLeft(), image);
}

// ---- pan ----

void TMolvexPlan::TPrivate::ArmPan(TMolvexPlan& plan, const QMouseEvent* event) {
  TPrivate& d = *plan.FImpl;
  // A press that started dragging an object or placing a point belongs to the editing.
  d.FPanPressed = d.FZoomPan && event->button() == Qt::LeftButton && !d.FDragArmed &&
                  !plan.FDocument->NewObject();
  d.FPanning = false;
  d.FPanPress = event->position().toPoint();
  d.FPanOrigin = d.FViewOffset;
}

bool TMolvexPlan::TPrivate::PanMove(TMolvexPlan& plan, const QMouseEvent* event) {
  TPrivate& d = *plan.FImpl;
  if (!d.FPanPressed || !(event->buttons() & Qt::LeftButton)) return false;
  const QPoint delta = event->position().toPoint() - d.FPanPress;
  if (!d.FPanning && delta.manhattanLength() <= kPanSlop) return false;
  d.FPanning = true;
  if (ViewLaidOut(plan)) {
    const QPoint offset = Clamped(d.FPanOrigin + delta, plan.FDocument->PixelSize(), plan.size());
    if (offset != d.FViewOffset) {
      d.FViewOffset = offset;
      plan.QWidget::update();
    }
  }
  return true;
}

void TMolvexPlan::TPrivate::PanRelease(TMolvexPlan& plan) {
  TPrivate& d = *plan.FImpl;
  d.FPanned = d.FPanning;
  d.FPanPressed = d.FPanning = false;
}

void TMolvexPlan::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (!FImpl->FZoomPan || delta == 0) {
    QWidget::wheelEvent(event);
    return;
  }
  SetZoom(FImpl->FZoom * std::pow(kWheelStep, delta / 120.0), event->position());
  event->accept();
}

// ---- the host's calls ----

void TMolvexPlan::SetViewerMode(bool on) {
  constexpr TPlanOptions viewer = poKeepOrderOnClick | poHitAllLayers;
  FImpl->FViewerMode = on;
  SetReadOnly(on);
  SetOptions(on ? TPlanOptions(Options() | viewer) : TPlanOptions(Options() & ~viewer));
  FImpl->FKeepAspect = on;
  FImpl->FZoomPan = on;
  FImpl->FPanPressed = FImpl->FPanning = false;
  Fit();
}

bool TMolvexPlan::ViewerMode() const { return FImpl->FViewerMode; }

void TMolvexPlan::SetKeepAspect(bool keep) {
  if (keep == FImpl->FKeepAspect) return;
  FImpl->FKeepAspect = keep;
  TPrivate::Relayout(*this);
}

bool TMolvexPlan::KeepAspect() const { return FImpl->FKeepAspect; }

void TMolvexPlan::SetZoomPanEnabled(bool enabled) {
  FImpl->FZoomPan = enabled;
  if (!enabled) FImpl->FPanPressed = FImpl->FPanning = false;
}

bool TMolvexPlan::ZoomPanEnabled() const { return FImpl->FZoomPan; }

double TMolvexPlan::Zoom() const { return FImpl->FZoom; }

void TMolvexPlan::SetZoom(double factor, QPointF anchor) {
  if (!std::isfinite(factor) || !OwnsDocument()) return;
  factor = std::clamp(factor, kMinZoom, kMaxZoom);
  if (anchor.isNull()) anchor = QRectF(rect()).center();
  const QSize size = FDocument->PixelSize();
  const QPointF point = size.isEmpty()
                            ? QPointF(0.5, 0.5)
                            : QPointF((anchor.x() - FImpl->FViewOffset.x()) / size.width(),
                                      (anchor.y() - FImpl->FViewOffset.y()) / size.height());
  FImpl->FZoom = factor;
  TPrivate::Layout(*this, anchor, point);
}

void TMolvexPlan::Fit() {
  FImpl->FZoom = 1.0;
  TPrivate::Layout(*this, QRectF(rect()).center(), QPointF(0.5, 0.5));
}

bool TMolvexPlan::ZoomToObject(const TPlanObject* object) {
  if (!object || !OwnsDocument() || !object->Layer() ||
      object->Layer()->Plan() != static_cast<TPlanContext*>(FDocument))
    return false;
  const QSize fitted = FittedSize(*this, FImpl->FKeepAspect);
  if (fitted.isEmpty()) return false;
  // The bounds keep a margin of pixels (handles, pen) that does not grow with the zoom:
  // a second step corrects the first one's guess.
  for (int step = 0; step < 2; ++step) {
    const QSize now = FDocument->PixelSize();
    if (now.isEmpty()) return false;
    const QRect bounds = object->GetBoundsRect().normalized();
    // The object's size in the widget at zoom 1; a line along an axis counts as a pixel.
    const double w = std::max(1.0, double(bounds.width()) * fitted.width() / now.width());
    const double h = std::max(1.0, double(bounds.height()) * fitted.height() / now.height());
    FImpl->FZoom = std::clamp(std::min(width() * kObjectFill / w, height() * kObjectFill / h),
                              kMinZoom, kMaxZoom);
    const QPointF centre = QRectF(bounds).center();
    TPrivate::Layout(*this, QRectF(rect()).center(),
                     QPointF(centre.x() / now.width(), centre.y() / now.height()));
  }
  return true;
}

QRect TMolvexPlan::ObjectViewRect(const TPlanObject* object) const {
  if (!object) return QRect();
  const QRect bounds = object->GetBoundsRect().normalized();
  if (TPrivate::ViewLaidOut(*this)) return bounds.translated(FImpl->FViewOffset);
  const QSize from = FDocument->PixelSize();
  if (from == size() || from.isEmpty()) return bounds;
  const double sx = double(width()) / from.width(), sy = double(height()) / from.height();
  return QRectF(bounds.x() * sx, bounds.y() * sy, bounds.width() * sx, bounds.height() * sy)
      .toAlignedRect();
}

bool TMolvexPlan::ShowObject(const TObjectKey& key, QString* error) {
  return CallForObject(*this, key, error, [this](TPlanObject* object, QString*) {
    if (TPlanLayer* layer = object->Layer(); layer && !layer->Visible()) layer->SetVisible(true);
    ZoomToObject(object);
    return true;
  });
}

}  // namespace molvex
