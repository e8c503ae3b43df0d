#pragma once
// `molvex-plan animate IN.pln OUT.gif [--size WxH] [--duration MS] [--fps N]`: the plan
// played for a while on a simulated clock and written as a GIF that loops forever.

#include <QStringList>
#include <string>

#include "platform/raster/GifImage.h"

namespace molvex::cli {

// A mistake in the command line of animate; reported with the usage text.
struct AnimateUsageError {
  std::string message;
};

inline constexpr char kAnimateUsage[] =
    "       molvex-plan animate IN.pln OUT.gif [--size WxH] [--duration MS] [--fps N]\n"
    "                                            play a plan's animation into a looping GIF\n"
    "                                            (defaults: the plan's size, 10000 ms, 25 fps)\n";

inline constexpr int kDefaultAnimateFps = 25;
// Viewers show a GIF frame shorter than 20 ms for 100 ms: more frames a second would
// play slower, not smoother.
inline constexpr int kMaxAnimateFps = 50;
inline constexpr int kDefaultAnimateDurationMs = 10'000;
inline constexpr int kMaxAnimateDurationMs = 600'000;
// Limits that keep the GIF readable by the editor's own decoder and bound the work:
// the size of a frame, the frames taken and the pixels drawn over all of them.
inline constexpr int kMaxAnimateSide = 16'384;
inline constexpr qint64 kMaxAnimatePixels = GifImage::kMaxScreenPixels;
inline constexpr qint64 kMaxAnimateFrames = GifImage::kMaxFrames;
inline constexpr qint64 kMaxAnimateDrawnPixels = 1'000'000'000;

// The time between frames at `fps` frames a second: 1000 / fps rounded to the nearest
// multiple of 10 ms, as GIF delays are hundredths of a second (25 gives 40, 30 gives 30).
int AnimateFramePeriodMs(int fps);

// args[0] is "animate". Throws AnimateUsageError for usage mistakes and the plan's or
// the encoder's exception for everything else.
int CommandAnimate(const QStringList& args);

}  // namespace molvex::cli
