/*
 * Turns typed text into a usable period: "20" gives 50, "abc" gives 500, and "3000000000", too big
 * for an int, still parses and gives 3600000.
 */
#include "editor/commands/AnimationPeriod.h"

#include <algorithm>

namespace molvex {

int AnimationPeriodFromText(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return kDefaultAnimationPeriod;
  return int(std::clamp<qint64>(value, kMinAnimationPeriod, kMaxAnimationPeriod));
}

}  // namespace molvex
