#pragma once
// GIF pictures through giflib: every frame is kept as it is in the file (colour
// indices, palette, origin, transparency, disposal, delay), and whole screens are
// composed from them on demand. A GIF is never changed once loaded, so saving gives
// back the file bytes it came from.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <memory>

#include "platform/images/Graphic.h"

namespace molvex {

// One image of a GIF file as stored: its rectangle on the logical screen and its pixels
// as indices into its own colour table.
struct GifFrame {
  QRect rect;               // origin and size on the logical screen; may reach outside it
  QList<QRgb> palette;      // the local colour table, else the global one; opaque colours
  bool localPalette = false;
  int transparentIndex = -1;  // -1: no transparent colour
  int disposal = 0;           // 0 unspecified, 1 leave, 2 restore background, 3 restore previous
  int delayMs = 0;            // the file's hundredths of a second times 10
  bool interlaced = false;    // how the file stored the rows; indices are always top-down
  QByteArray indices;         // rect.width() x rect.height() bytes, row by row

  bool hasTransparency() const { return transparentIndex >= 0; }
  QColor transparentColor() const;  // invalid when the frame has none
  // The frame alone at its own size, ARGB32; the transparent index becomes alpha 0.
  QImage toImage() const;
};

// Decoded content shared by copies of one GIF (standard images are copied to many objects).
struct GifData;

// Builds the screens of an animation in playing order. Asking for the next frame
// costs one frame's area; other jumps restart from the nearest frame before the
// wanted one that does not depend on anything earlier.
class GifComposer {
 public:
  explicit GifComposer(std::shared_ptr<const GifData> data);

  // The logical screen showing frame `index` over whatever the earlier frames leave
  // visible (ARGB32 premultiplied); pixels no frame covers stay transparent. The
  // reference stays valid until the next call.
  const QImage& compose(int index);
  int composedIndex() const { return composed_; }
  qint64 cacheBytes() const { return canvas_.sizeInBytes() + saved_.sizeInBytes(); }

 private:
  void restart(int from);
  void disposeComposed();
  void drawFrame(int index);

  std::shared_ptr<const GifData> data_;
  QImage canvas_;
  QImage saved_;      // the area under the composed frame, kept for disposal 3
  int composed_ = -1;
  bool pendingDisposal_ = false;  // the composed frame is drawn and awaits its disposal
};

class GifImage final : public Graphic {
 public:
  // Decoding refuses files beyond these before allocating their pixels.
  static constexpr qint64 kMaxScreenPixels = 16 * 1024 * 1024;  // composed canvas: 64 MiB
  static constexpr qint64 kMaxTotalFramePixels = 128 * 1024 * 1024;  // all frames' indices
  static constexpr int kMaxFrames = 20000;

  GifImage();
  GifImage(const GifImage& other);
  GifImage& operator=(const GifImage& other);
  GifImage(GifImage&&) noexcept;
  GifImage& operator=(GifImage&&) noexcept;
  ~GifImage() override;

  // A single-frame GIF of the image, reduced to at most 256 colours (exact when the
  // image has no more, else median cut); pixels with alpha below 128 become a
  // transparent index and make the GIF transparent. Throws EGraphicError.
  static GifImage fromImage(const QImage& image);
  // The file fromImage would hold, made without reading it back: as large as the format
  // goes (65535 a side), beyond the screen reading accepts (exports). Throws EGraphicError.
  static QByteArray encodeImage(const QImage& image);

  GraphicKind kind() const override { return GraphicKind::Gif; }
  std::unique_ptr<Graphic> clone() const override;
  void loadFromBytes(const QByteArray& bytes) override;
  QByteArray saveToBytes() const override;
  bool isEmpty() const override;
  QSize size() const override;  // the logical screen
  // Draws the current frame as composed on the logical screen, stretched into target.
  void draw(QPainter& painter, const QRect& target, bool useTransparency) const override;
  // The composed current frame; transparent where drawing with transparency leaves
  // pixels unpainted, else filled with opaqueBackground().
  QImage toImage() const override;

  int frameCount() const;
  const GifFrame& frame(int index) const;  // 0 <= index < frameCount()
  int currentFrame() const { return current_; }
  // Ignored when index is outside 0 .. frameCount() - 1.
  void setCurrentFrame(int index);

  QSize screenSize() const { return size(); }
  const QList<QRgb>& globalPalette() const;  // empty when the file has no global table
  int backgroundIndex() const;               // -1 when the file names no usable one
  QColor backgroundColor() const;            // invalid when the GIF has none
  // NETSCAPE2.0 loop count: 0 plays forever, -1 when the file has no loop extension.
  int loopCount() const;
  // Whether any frame has a transparent colour (the initial transparent flag).
  bool hasTransparentFrame() const;

  // The logical screen showing frame `index` with what earlier frames leave visible;
  // transparent where nothing covers it. `index` is clamped to the frames.
  QImage composeFrame(int index) const;
  // What fills the uncovered pixels when a frame is drawn opaquely: the background
  // colour when the GIF has one and is transparent, else the window colour (white).
  QColor opaqueBackground() const;
  // Whether drawing frame `index` leaves its uncovered pixels unpainted.
  bool drawsTransparent(int index, bool useTransparency) const;
  // Draws frame `index` composed as composeFrame, stretched into target.
  void drawFrame(QPainter& painter, const QRect& target, int index, bool useTransparency) const;

  // Bytes of decoded pixel data held: the frames' indices and the composed screen.
  qint64 pixelBytes() const;

 private:
  const QImage& composed(int index) const;

  std::shared_ptr<const GifData> data_;
  int current_ = 0;
  mutable std::unique_ptr<GifComposer> composer_;  // cache of the last composed screen
};

}  // namespace molvex
