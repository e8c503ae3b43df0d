#pragma once
// What a plan view keeps beside the document it shows: the pointer, painting and printing
// state, and the connections to its document. The view's sources only.

#include <QImage>
#include <QMargins>
#include <QMetaObject>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QThread>
#include <exception>

#include <memory>
#include <utility>
#include <vector>

#include "plan_control/MolvexPlan.h"
#include "plan_document/AlarmLooks.h"

namespace molvex {

struct TMolvexPlan::TPrivate {
  std::unique_ptr<TPlanDocument> FOwnDocument;
  std::vector<QMetaObject::Connection> FConnections;
  QPoint FPointerPos;
  bool FDragArmed = false;
  bool FDoubleBuffered = true;
  bool FSelectionMoved = false;
  bool FDestroying = false;
  int FPaintBands = 0;
  QMargins FPrintMargins{50, 50, 50, 50};
  bool FPrintStretched = false;
  // The area the running paint event repaints; null outside paint events.
  QRect FPaintArea;
  int FPointerCursor = 0;

  // ---- the layers under the current one, kept as a picture (PlanPainting.cpp) ----
  // A big window paint draws the current layer over this picture when nothing under it
  // changed since it was taken: a nudge, a drag or a change of the selection repaints
  // one layer instead of all. What it was taken of: the document's count of changes
  // under the current layer, its structure, the current layer and the sizes.
  struct TLowerKey {
    quint64 Changes = 0;
    quint64 Structure = 0;
    const void* Top = nullptr;
    QSize Widget;
    QSize Pixels;
    QRect Area;  // the widget pixels the picture holds
    bool operator==(const TLowerKey&) const = default;
  };
  QImage FLowerPicture;
  QImage FLowerFrame;  // the picture with the current layer over it, the view's size
  TLowerKey FLowerKey;
  static TLowerKey LowerKeyNow(const TMolvexPlan& plan, const QRect& area);
  // Paints the area over the kept picture (taking it first when it is out of date and
  // the area is most of the view); false when the area is left to the other ways.
  static bool PaintOverLowerLayers(TMolvexPlan& plan, QPainter& painter, const QRect& area, int bands);

  // ---- alarms ----
  // The blinking objects' keys of the document the alarm calls last worked on: what
  // IsObjectBlinking answers from on other threads.
  mutable QMutex FAlarmKeysMutex;
  std::shared_ptr<const TAlarmLooks::TBlinkingKeys> FAlarmKeys;

  // ---- host signals and failing handlers (HostSignals.cpp) ----
  // The object the host last heard of through objectHovered. FHoverGone: that object
  // went (or the document was replaced) before the host heard the pointer leave it.
  TPlanObject* FHoverHeard = nullptr;
  bool FHoverGone = false;
  // While handlerFailed is signalled, a failure of its own listeners is not reported.
  bool FReportingFailure = false;
  // Signals objectHovered when the object under the pointer differs from what the
  // host last heard.
  void HostHover(TMolvexPlan& plan, TPlanObject* object);
  void ForgetHover(const TPlanObject* removed);
  // Host code (the On... hooks, slots connected directly to the widget's signals) runs
  // inside the event loop: what it throws stops at the widget and is reported through
  // handlerFailed rather than unwinding through Qt. Widget events are guarded in event();
  // what reaches the widget otherwise (document signals, blink ticks, reading progress,
  // image requests) runs through RunHandler, which returns false when f threw.
  template <class F>
  static bool RunHandler(TMolvexPlan& plan, const char* what, F&& f) {
    try {
      std::forward<F>(f)();
      return true;
    } catch (...) {
      ReportFailure(plan, QString::fromLatin1(what), std::current_exception());
      return false;
    }
  }
  // Reports the exception through handlerFailed, naming what was being done.
  static void ReportFailure(TMolvexPlan& plan, const QString& what, std::exception_ptr error);

  // ---- viewer mode: the aspect, zoom and pan of the view's own document ----
  // The own document is then laid out at the fitted size times the zoom and painted at
  // FViewOffset; a shown document of another view stays stretched as before.
  bool FViewerMode = false;
  bool FKeepAspect = false;
  bool FZoomPan = false;
  double FZoom = 1.0;
  QPoint FViewOffset;  // the document's (0, 0) in the widget's pixels
  // A left press that turns into a pan once it moves far enough; its release is no click.
  bool FPanPressed = false;
  bool FPanning = false;
  bool FPanned = false;
  QPoint FPanPress;
  QPoint FPanOrigin;

  bool LaidOut() const { return FKeepAspect || FZoom != 1.0; }
  static bool ViewLaidOut(const TMolvexPlan& plan) {
    return plan.OwnsDocument() && plan.FImpl->LaidOut();
  }
  // Sizes the own document for the widget, keeping the document point at fraction
  // `point` of it under the widget pixel `anchor`; true when the document's size changed.
  static bool Layout(TMolvexPlan& plan, QPointF anchor, QPointF point);
  // Layout about the widget's centre, after a change of size or of the settings.
  static bool Relayout(TMolvexPlan& plan);
  static void PaintLaidOut(TMolvexPlan& plan, QPainter& painter, const QRect& area);
  // The pan part of the pointer events: false when the event goes on to the handlers.
  static void ArmPan(TMolvexPlan& plan, const QMouseEvent* event);
  static bool PanMove(TMolvexPlan& plan, const QMouseEvent* event);
  static void PanRelease(TMolvexPlan& plan);
};

// How many window paints of this process drew over a kept picture of the lower layers,
// and how many times such a picture was taken.
int PaintsOverKeptLayers();
int KeptLayersTaken();

// The message of a host call naming an object the plan does not have.
QString NoObjectMessage(const TObjectKey& key);

// A host call on the object a key names, callable from any thread: on the widget's thread
// the object is looked up and the call made at once; from another thread both are queued
// there and a failure is signalled through errorOccurred, since no one waits for the answer.
// call(object, error) returns false with a message in error (when given) on failure.
template <class Call>
bool CallForObject(TMolvexPlan& plan, const TObjectKey& key, QString* error, Call call) {
  auto run = [&plan, key, call](QString* error) {
    TPlanObject* object = plan.FindObject(key);
    if (!object) {
      if (error) *error = NoObjectMessage(key);
      return false;
    }
    return call(object, error);
  };
  if (QThread::currentThread() == plan.thread()) return run(error);
  QMetaObject::invokeMethod(
      &plan,
      [&plan, run] {
        QString message;
        if (!run(&message)) emit plan.errorOccurred(message);
      },
      Qt::QueuedConnection);
  return true;
}

}  // namespace molvex
