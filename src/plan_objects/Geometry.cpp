// Plan units <-> pixels, and the program-wide white replacement colour.

#include <cmath>

#include "plan_objects/PlanObjects.h"

namespace molvex {

namespace {

ColorValue gWhiteReplacementColor = 0x000000;

int ClampToInt(long double value, long double limit) {
  if (std::isnan(value)) return 0;
  if (value > limit) return int(limit);
  if (value < -limit) return int(-limit);
  return int(value);  // truncates, as std::trunc did, without the library call
}

// Extended precision (long double) as the plan files' original arithmetic used. Painting
// maps every point of every object at one size and scale, and the division was most of
// the cost: the last factor is kept, one a thread (bands are painted side by side).
int ToPixel(int v, int size, int scale) {
  if (scale <= 0) return 0;
  thread_local int lastSize = 0, lastScale = 0;
  thread_local long double lastFactor = 0;
  if (size != lastSize || scale != lastScale) {
    lastFactor = static_cast<long double>(size) / scale;
    lastSize = size;
    lastScale = scale;
  }
  return ClampToInt(lastFactor * v, kPixelLimit);
}

int ToPlan(int px, int size, int scale) {
  if (size <= 0) return 0;
  const long double factor = static_cast<long double>(scale) / size;
  return ClampToInt(factor * px, 2147483647.0L);
}

}  // namespace

ColorValue WhiteReplacementColor() { return gWhiteReplacementColor; }
void SetWhiteReplacementColor(ColorValue color) { gWhiteReplacementColor = color; }

int PlanToPixelX(int x, int width, int scaleX) { return ToPixel(x, width, scaleX); }
int PlanToPixelY(int y, int height, int scaleY) { return ToPixel(y, height, scaleY); }
int PixelToPlanX(int px, int width, int scaleX) { return ToPlan(px, width, scaleX); }
int PixelToPlanY(int py, int height, int scaleY) { return ToPlan(py, height, scaleY); }

}  // namespace molvex
