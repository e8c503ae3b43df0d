#pragma once
// The zoom steps: zoom is the plan widget's size (the plan's scale stays). The View
// menu, the speed bar, the keys and the wheel all zoom by these steps and limits.

#include <QSize>

namespace molvex {

class EditorActions;
class TMolvexPlan;

// Zoom out stops below this side; the largest side keeps to what window systems draw.
inline constexpr int kMinZoomSide = 100;
inline constexpr int kMaxPlanSide = 32767;

// x 1.2 in whole parts; enables zooming out again.
void ZoomIn(TMolvexPlan& plan, EditorActions& actions);
// x 0.8 in whole parts; refused (and zooming out disabled) below kMinZoomSide.
void ZoomOut(TMolvexPlan& plan, EditorActions& actions);
// One pixel a plan unit.
void ActualSize(TMolvexPlan& plan);
// The largest size with the plan's own aspect (ScaleX : ScaleY, or the widget's when the
// plan has no scale) that fits in `room`.
QSize FittedSize(const TMolvexPlan& plan, QSize room);

}  // namespace molvex
