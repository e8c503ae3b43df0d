#pragma once
// The period the animate command asks for, in milliseconds.

#include <QString>

namespace molvex {

inline constexpr int kDefaultAnimationPeriod = 500;
// A shorter period would only repaint the object without anyone seeing it blink; a
// longer one (an hour) looks like an animation that never started.
inline constexpr int kMinAnimationPeriod = 50;
inline constexpr int kMaxAnimationPeriod = 3600000;

// The answer as a whole number of milliseconds within the limits above; text that is no
// whole number gives the default.
int AnimationPeriodFromText(const QString& text);

}  // namespace molvex
