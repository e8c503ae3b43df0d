#pragma once
// A Windows bitmap (BMP file). Decoded pixels are kept as a QImage (RGB32, or ARGB32
// when the file has an alpha channel) beside the file bytes, which are saved back
// unchanged until the pixels are replaced.

#include <optional>

#include "platform/images/Graphic.h"

namespace molvex {

// Draws image stretched over target; a target with a negative width or height mirrors
// the image, as stretching onto swapped corners does.
void StretchDrawImage(QPainter& painter, const QRect& target, const QImage& image);

class Bitmap : public Graphic {
 public:
  Bitmap() = default;
  // A bitmap of the image's pixels, encoded afresh when saved.
  static std::unique_ptr<Bitmap> fromImage(const QImage& image);
  // The file saveToBytes gives for such a bitmap, without the size limits of reading
  // (exports): anything under 2 GiB. Throws EGraphicError.
  static QByteArray encodeImage(const QImage& image);

  GraphicKind kind() const override { return GraphicKind::Bitmap; }
  std::unique_ptr<Graphic> clone() const override;
  void loadFromBytes(const QByteArray& bytes) override;
  // The loaded file, or for pixels set by the program a 24-bit BMP with a
  // BITMAPINFOHEADER (32-bit with a BITMAPV4HEADER alpha mask when the image has
  // transparent pixels).
  QByteArray saveToBytes() const override;
  bool isEmpty() const override { return image_.isNull(); }
  QSize size() const override { return image_.size(); }
  // With useTransparency and the transparent flag, pixels of the transparent colour
  // are left unpainted; with useTransparency an alpha channel applies as well.
  void draw(QPainter& painter, const QRect& target, bool useTransparency) const override;
  QImage toImage() const override;

  // The decoded pixels (RGB32 or ARGB32); a null image when empty.
  QImage image() const { return image_; }
  void setImage(const QImage& image);
  // A rectangle of the pixels (for instance one frame of a strip), clipped to the image.
  QImage copy(const QRect& rect) const { return image_.copy(rect); }
  bool hasAlpha() const { return image_.hasAlphaChannel(); }

  // The colour drawn see-through when transparent: the bottom-left pixel unless set.
  QRgb transparentColor() const;
  // The pixel that gives the transparent colour unless one is set.
  static QPoint DefaultKeyPixel(QSize size) { return QPoint(0, size.height() - 1); }
  void setTransparentColor(QRgb color) { transparentColor_ = color | 0xFF000000u; }
  void resetTransparentColor() { transparentColor_.reset(); }

 private:
  QImage image_;
  QByteArray bytes_;
  std::optional<QRgb> transparentColor_;
};

}  // namespace molvex
