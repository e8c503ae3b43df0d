#pragma once
// Where copies land: Duplicate puts its copies one grid step off the originals, and a
// pasted object that would cover an object just like it steps on until it covers none.

namespace molvex {

class PlanGrid;
class TPlanObject;

// One grid step in plan units while the grid is shown or snaps; the default step else.
int CopyOffset(const PlanGrid& grid);
// Moves the object by `step` right and down while another object of its kind in its
// layer has its very coordinates.
void StepOffLikeObjects(TPlanObject* object, int step);

}  // namespace molvex
