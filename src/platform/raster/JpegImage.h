#pragma once
// JPEG pictures through libjpeg-turbo. The file bytes are kept and saved unchanged;
// the pixels are decoded once. JPEG has no transparency: the flag is kept for the
// plan script, drawing is always opaque.

#include <QByteArray>
#include <QImage>

#include "platform/images/Graphic.h"

namespace molvex {

class JpegImage final : public Graphic {
 public:
  // Refused before any pixel is allocated.
  static constexpr qint64 kMaxPixels = 50 * 1000 * 1000;   // decoded: at most 200 MB
  static constexpr int kMaxDimension = 65500;               // the format's own limit
  static constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;  // libjpeg's work arrays
  static constexpr int kMaxScans = 1000;  // progressive files: bounds the decoding time

  JpegImage() = default;

  // A colour baseline JPEG of the image (alpha is flattened onto white). Throws EGraphicError.
  static JpegImage fromImage(const QImage& image, int quality = 90);

  GraphicKind kind() const override { return GraphicKind::Jpeg; }
  std::unique_ptr<Graphic> clone() const override;
  // Decodes baseline, extended, progressive and arithmetic-coded 8-bit files in
  // grey, YCbCr, RGB, CMYK and YCCK. Anything libjpeg reports as corrupt (a cut
  // file included) is refused.
  void loadFromBytes(const QByteArray& bytes) override;
  QByteArray saveToBytes() const override { return bytes_; }
  bool isEmpty() const override { return bytes_.isEmpty(); }
  QSize size() const override { return size_; }
  void draw(QPainter& painter, const QRect& target, bool useTransparency) const override;
  QImage toImage() const override;

  // The decoded pixels: Format_RGB32, or Format_Grayscale8 for a grey file.
  const QImage& image() const;
  bool isGrayscale() const { return grayscale_; }
  bool isProgressive() const { return progressive_; }
  // Bytes of decoded pixel data held.
  qint64 pixelBytes() const { return image_.sizeInBytes(); }

 private:
  QByteArray bytes_;
  QSize size_;
  bool grayscale_ = false;
  bool progressive_ = false;
  // Decoded on load; an encoded picture decodes its own bytes on first use, so what
  // is shown is what is saved.
  mutable QImage image_;
};

}  // namespace molvex
