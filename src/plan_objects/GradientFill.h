#pragma once
// Gradient fills of plan objects: a rectangle painted as a row of solid colour bands.

#include <QRect>
#include <QRegion>

#include "codecs/PlanUtils.h"

namespace molvex {

class Canvas;

// Windows' MulDiv: number * numerator / denominator rounded to the nearest integer,
// halves away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);

// Paints q (built with GdiRect: right and bottom edges outside; corners in the wrong
// order make it empty) as bands from start to end colour. Directions: 0 top to bottom,
// 1 bottom to top, 2 left to right, 3 right to left; other values paint as 0. Fewer
// than 2 colours fill q with the start colour. The canvas pen is left solid, copy mode.
void GradientFill(Canvas& canvas, const QRect& q, ColorValue startColor, ColorValue endColor,
                  int direction, int colors);

// The same, painted only inside the region: the region replaces the canvas clip for the
// fill, and the clip the canvas had is restored afterwards.
void GradientFillRegion(Canvas& canvas, const QRect& q, const QRegion& region,
                        ColorValue startColor, ColorValue endColor, int direction,
                        int colors);

}  // namespace molvex
