/*
 * Swallows pointer events on the plan from Start() until the left button is released or pressed
 * anew; events from other sites pass.
 */
#include "editor/view/CancelledDrag.h"

#include <QMouseEvent>

namespace molvex {

CancelledDrag::CancelledDrag(QObject* parent) : QObject(parent) {}

bool CancelledDrag::Press(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan) return false;
  if (event.button() != Qt::LeftButton) return FIgnoring;
  FIgnoring = false;
  return false;
}

bool CancelledDrag::Move(ToolSite site, QMouseEvent&) { return site == ToolSite::Plan && FIgnoring; }

bool CancelledDrag::Release(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan || !FIgnoring) return false;
  // The left release that ends the ignoring is itself still swallowed, as the result below is
  // fixed.
  if (event.button() == Qt::LeftButton) FIgnoring = false;
  return true;
}

}  // namespace molvex
