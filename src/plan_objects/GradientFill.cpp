// Band-by-band gradient fill: at most 255 bands and one rest strip, each a solid fill.

#include "plan_objects/GradientFill.h"

#include <algorithm>
#include <cstdlib>

#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

// Works on magnitudes in 64 bits and puts the sign back last, so halves round away from zero both
// ways: 5 / 2 gives (10 + 2) / 4 = 3, and -5 / 2 gives -3.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  const qint64 product = qint64(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const qint64 p = std::llabs(product), d = std::llabs(qint64(denominator));
  const qint64 q = (2 * p + d) / (2 * d);
  return int(negative ? -q : q);
}

void GradientFill(Canvas& canvas, const QRect& q, ColorValue startColor, ColorValue endColor,
                  int direction, int colors) {
  const int left = q.x(), top = q.y();
  const int right = q.x() + q.width(), bottom = q.y() + q.height();
  if (right - left <= 0 || bottom - top <= 0) return;
  if (colors < 2) {
    canvas.FillRect(q, startColor);
    return;
  }
  if (direction < 0 || direction > 3) direction = 0;
  const ColorValue start = ColorToRGB(startColor);
  const ColorValue end = ColorToRGB(endColor);
  const bool reversed = direction == 1 || direction == 3;
  const bool vertical = direction == 0 || direction == 1;  // horizontal bands, stacked
  // Bands are laid from the top or left edge whatever the direction; a reversed one only swaps the
  // colours.
  const ColorValue base = reversed ? end : start;
  const ColorValue other = reversed ? start : end;
  int baseChannel[3], delta[3];
  for (int c = 0; c < 3; ++c) {
    baseChannel[c] = (base >> (8 * c)) & 0xFF;
    delta[c] = ((other >> (8 * c)) & 0xFF) - baseChannel[c];
  }
  const int extent = vertical ? bottom - top : right - left;
  // At least 2, so that n - 1 below is never zero. An extent of 10 with 4 colours gives 4 bands of
  // 2 and a rest of 2.
  const int n = std::max(2, std::min(colors, extent));
  const int s = extent / n;
  canvas.Pen.style = psSolid;
  canvas.Pen.mode = pmCopy;
  if (s > 0) {
    for (int k = 0; k < n; ++k) {
      // Band 0 has the base colour and band n - 1 exactly the other: a channel from 0 to 255 over
      // 4 bands goes 0, 85, 170, 255.
      ColorValue colour = 0;
      for (int c = 0; c < 3; ++c)
        colour |= (baseChannel[c] + MulDiv(k, delta[c], n - 1)) << (8 * c);
      const QRect band = vertical ? GdiRect(left, top + k * s, right, top + k * s + s)
                                  : GdiRect(left + k * s, top, left + k * s + s, bottom);
      canvas.FillRect(band, colour);
    }
  }
  // Pixels the whole bands leave over at the bottom or right edge. An extent of 1 has no bands, so
  // this strip is all that is painted.
  const int rest = extent % n;
  if (rest > 0) {
    const QRect strip = vertical ? GdiRect(left, bottom - rest, right, bottom)
                                 : GdiRect(right - rest, top, right, bottom);
    canvas.FillRect(strip, reversed ? startColor : endColor);
  }
}

void GradientFillRegion(Canvas& canvas, const QRect& q, const QRegion& region,
                        ColorValue startColor, ColorValue endColor, int direction,
                        int colors) {
  const auto saved = canvas.SaveClip();
  canvas.SetClipRegion(region);
  // A throwing fill must not leave the canvas clipped to the region, so both ways out restore the
  // clip.
  try {
    GradientFill(canvas, q, startColor, endColor, direction, colors);
  } catch (...) {
    canvas.RestoreClip(saved);
    throw;
  }
  canvas.RestoreClip(saved);
}

}  // namespace molvex
