#pragma once
// A drawing read into a document of its own joins the plan as new layers: each layer of
// the drawing becomes a layer of the plan after its own ones, named as in the drawing
// (" (2)", " (3)", ... when the plan has the name), with the drawing's objects in it,
// children, pens, brushes, texts and pictures as they were. Standard images the drawing
// holds and the plan lacks come with it. Coordinates keep the drawing's units, and the
// plan's coordinate space grows to hold a larger drawing: the importers write exact
// plan units, which a second scaling would round again.

#include <QByteArray>
#include <functional>

namespace molvex {

class TPlanDocument;
class TPlanLayers;

// The name itself when no layer of `layers` has it, else the name with the first free
// " (n)" from 2 on.
QByteArray FreeLayerName(const TPlanLayers& layers, const QByteArray& name);

// Objects moved before the next report.
inline constexpr int kMergeReportEvery = 256;

// Moves the drawing's layers and objects into the plan (the drawing is left emptied or
// unusable). `proceed` hears how many top-level objects are in (of how many) every
// kMergeReportEvery objects; false from it stops the merge and takes out what came in,
// so the plan is as it was, and the merge returns false.
bool MergeDrawing(TPlanDocument& plan, TPlanDocument& drawing,
                  const std::function<bool(int done, int total)>& proceed);

}  // namespace molvex
