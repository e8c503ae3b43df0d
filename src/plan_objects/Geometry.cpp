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
  // Within the limits the conversion truncates as std::trunc does, without its library
  // call, which was most of the cost of mapping a point (painting maps every point).
  return int(value);
}

// Extended precision (long double) as the plan files' original arithmetic used.
long double PixelFactor(int size, int scale) { return static_cast<long double>(size) / scale; }

int ToPixel(int v, int size, int scale) {
  if (scale <= 0) return 0;
  return ClampToInt(PixelFactor(size, scale) * v, kPixelLimit);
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
TPlanToPixel::TPlanToPixel(int width, int height, int scaleX, int scaleY)
    : FX(scaleX > 0 ? PixelFactor(width, scaleX) : 0),
      FY(scaleY > 0 ? PixelFactor(height, scaleY) : 0),
      FXValid(scaleX > 0),
      FYValid(scaleY > 0) {}

QPoint TPlanToPixel::operator()(QPoint plan) const {
  return QPoint(FXValid ? ClampToInt(FX * plan.x(), kPixelLimit) : 0,
                FYValid ? ClampToInt(FY * plan.y(), kPixelLimit) : 0);
}

int PixelToPlanX(int px, int width, int scaleX) { return ToPlan(px, width, scaleX); }
int PixelToPlanY(int py, int height, int scaleY) { return ToPlan(py, height, scaleY); }

}  // namespace molvex
