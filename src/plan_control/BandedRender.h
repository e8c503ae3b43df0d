#pragma once
// Drawing a plan onto an image in horizontal bands, one thread a band: copies, exports
// and (through PaintInBands) big window paints.

#include <QImage>
#include <QSize>
#include <functional>

namespace molvex {

class TMolvexPlan;

// How many bands an image of this size is drawn in: one a core, or one where threads
// would cost more than they save.
int RenderBandCount(QSize size);

// The plan at its control's size on an RGB32 image, in `bands` bands (1 .. the height)
// drawn side by side; every band draws the objects in the same order as one band would,
// so the pixels are the same whatever the count. Raises on an empty size, on lack of
// memory, or what drawing raised.
QImage RenderPlanImage(TMolvexPlan& plan, int bands);

// Calls paint(0) .. paint(bands - 1), each once, on this thread and on helpers from the
// global thread pool, and returns when all are done; then rethrows what the first
// failing band raised.
void PaintInBands(int bands, const std::function<void(int)>& paint);

}  // namespace molvex
