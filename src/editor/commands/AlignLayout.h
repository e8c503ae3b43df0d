#pragma once
// Where aligned and distributed objects go: the offsets that move each box of a
// selection, in plan units. Boxes are inclusive spans (left..right, top..bottom), as
// the status bar measures them; the arithmetic is 64-bit, so boxes near the coordinate
// limits do not overflow.

#include <QPoint>
#include <QRect>
#include <vector>

namespace molvex {

enum class TAlignment {
  Left,
  Centers,
  Right,
  Top,
  Middles,
  Bottom,
  // Equal gaps between neighbours; the outermost two stay where they are.
  DistributeHorizontally,
  DistributeVertically,
};

// The fewest boxes the alignment does anything with.
int MinimumBoxes(TAlignment alignment);

// One offset a box, in the boxes' order; all zero when there are too few boxes.
std::vector<QPoint> AlignOffsets(const std::vector<QRect>& boxes, TAlignment alignment);

}  // namespace molvex
