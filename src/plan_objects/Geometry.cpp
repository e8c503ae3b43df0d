// Plan units <-> pixels, and the program-wide white replacement colour.

#include <cmath>

#include "plan_objects/PlanObjects.h"

namespace molvex {

namespace {

ColorValue gWhiteReplacementColor = 0x000000;

// Adding and taking away 1.5 * 2^63 rounds a long double below 2^62 to the nearest
// integer: the sum keeps no bit below the units in the x87's 64-bit significand.
constexpr long double kToNearestInteger = 0x3p62L;

// Inlined: it runs for every point mapped.
[[gnu::always_inline]] inline int ClampToInt(long double value, long double limit) {
  if (std::isnan(value)) return 0;
  if (value > limit) return int(limit);
  if (value < -limit) return int(-limit);
  // Truncates as std::trunc does. A plain int(value) switches the x87 rounding mode to
  // truncation and back around every conversion, and those switches stall the pipeline:
  // they were most of the cost of mapping a point, which painting does for every point.
  // So: the nearest integer, a step back towards zero where that went past the value,
  // then a conversion of that integer (exact in a double) by SSE, which truncates as is.
  long double nearest = (value + kToNearestInteger) - kToNearestInteger;
  if (value >= 0 && nearest > value) nearest -= 1;
  if (value < 0 && nearest < value) nearest += 1;
  return int(double(nearest));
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
