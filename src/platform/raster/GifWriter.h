#pragma once
// GifWriter: an animated GIF made one frame at a time. Each frame gets its own colour
// table (GifQuantizer); a frame identical to the one before only lengthens that one's
// delay. Only the last frame is kept, so memory does not grow with the frame count
// beyond the compressed file itself.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

namespace molvex {

class GifWriter {
 public:
  // Opaque frames are drawn over each other and store only the rectangle that changed;
  // alpha is ignored. Transparent frames keep pixels with alpha below 128 see-through,
  // so each one is stored whole and the screen is cleared before the next.
  enum class Frames { Opaque, Transparent };

  // The longest delay one GIF frame holds: 16 bits of hundredths of a second. A longer
  // delay continues in a one-pixel frame that changes nothing.
  static constexpr qint64 kMaxFrameDelayMs = 655350;
  // A GIF coordinate is 16 bits.
  static constexpr int kMaxSide = 65535;

  // loopCount is the NETSCAPE2.0 loop count (0 plays forever), or -1 for no loop
  // extension (played once). Throws EGraphicError for an empty or too large screen or a
  // loop count outside -1 .. 65535.
  explicit GifWriter(QSize screen, int loopCount = 0, Frames frames = Frames::Opaque);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Appends a frame of the screen's size shown for delayMs (>= 0). Delays are summed in
  // milliseconds and stored rounded to hundredths of a second. Throws EGraphicError.
  void addFrame(const QImage& image, int delayMs);
  // Frames stored so far: identical frames in a row count once.
  int frameCount() const;
  QSize screenSize() const;
  // Ends the file and returns it; no frame can be added after. Throws EGraphicError
  // when no frame was added.
  QByteArray finish();

 private:
  struct State;
  std::unique_ptr<State> d_;
};

}  // namespace molvex
