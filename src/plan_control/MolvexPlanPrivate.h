#pragma once
// What a plan view keeps beside the document it shows: the pointer, painting and printing
// state, and the connections to its document. The view's sources only.

#include <QMargins>
#include <QMetaObject>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <memory>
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
  // The area the running paint event repaints; null outside paint events.
  QRect FPaintArea;
  int FPointerCursor = 0;

  // ---- alarms ----
  // The blinking objects' keys of the document the alarm calls last worked on: what
  // IsObjectBlinking answers from on other threads.
  mutable QMutex FAlarmKeysMutex;
  std::shared_ptr<const TAlarmLooks::TBlinkingKeys> FAlarmKeys;
};

}  // namespace molvex
