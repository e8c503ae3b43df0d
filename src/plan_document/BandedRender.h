#pragma once
// Drawing a plan onto an image in horizontal bands, one thread a band: copies, exports
// and big window paints.

#include <QImage>
#include <QSize>

namespace molvex {

class TPlanDocument;

// How many bands an image of this size is drawn in: one a core, or one where threads
// would cost more than they save.
int RenderBandCount(QSize size);

// The plan at its control's size on an RGB32 image, in `bands` bands (1 .. the height)
// drawn side by side; every band draws the objects in the same order as one band would,
// so the pixels are the same whatever the count. Raises on an empty size, on lack of
// memory, or what drawing raised.
QImage RenderPlanImage(TPlanDocument& plan, int bands);
// The same onto an RGB32 image of the control's size that the caller holds: every pixel
// is painted, whatever the image held before.
void RenderPlanInto(TPlanDocument& plan, QImage& image, int bands);

}  // namespace molvex
