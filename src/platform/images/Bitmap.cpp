/*
 * Keeps a BMP both as decoded pixels and as file bytes, and draws the pixels. The two are replaced
 * together: loading decodes through dib::Decode and keeps the bytes as read, while setting an
 * image encodes it and keeps both results. Either way a key colour set earlier is dropped. Drawing
 * changes alpha or key pixels in temporary copies and ends in StretchDrawImage, which also handles
 * mirrored targets.
 */
#include "platform/images/Bitmap.h"

#include <QPainter>
#include <QtEndian>
#include <limits>

#include "platform/images/Dib.h"

namespace molvex {

void StretchDrawImage(QPainter& painter, const QRect& target, const QImage& image) {
  if (image.isNull() || target.width() == 0 || target.height() == 0) return;
  const bool flipX = target.width() < 0, flipY = target.height() < 0;
  if (!flipX && !flipY) {
    painter.drawImage(target, image);
    return;
  }
  // A QRect with a negative extent spans its normalised rectangle, mirrored.
  const QRect plain = target.normalized();
  painter.save();
  // Scaling by -1 turns x into -x, and this shift brings the result back onto the same rectangle.
  // With x 5 and width 5 the shift is 15, so the edge at 5 lands on 10 and the edge at 10 on 5.
  painter.translate(flipX ? 2 * plain.x() + plain.width() : 0, flipY ? 2 * plain.y() + plain.height() : 0);
  painter.scale(flipX ? -1 : 1, flipY ? -1 : 1);
  painter.drawImage(plain, image);
  painter.restore();
}

std::unique_ptr<Bitmap> Bitmap::fromImage(const QImage& image) {
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->setImage(image);
  return bitmap;
}

std::unique_ptr<Graphic> Bitmap::clone() const { return std::make_unique<Bitmap>(*this); }

void Bitmap::loadFromBytes(const QByteArray& bytes) {
  // 18 bytes are the 14-byte file header plus the size field that opens the information header, so
  // the read at offset 10 stays inside the data.
  if (bytes.size() < 18 || !bytes.startsWith("BM"))
    throw EGraphicError("Bitmap image is not valid (not a BMP file)");
  const qint64 offBits = qFromLittleEndian<quint32>(bytes.constData() + 10);
  // The file size field is often wrong; only the pixel offset is trusted.
  if (offBits < 14) throw EGraphicError("Bitmap image is not valid (pixel data offset inside the header)");
  // Decode counts offsets from the information header, hence the 14 taken off both arguments. It
  // throws before a member changes, so a failed load keeps the old picture.
  dib::Decoded decoded =
      dib::Decode(QByteArrayView(bytes).sliced(14), offBits - 14, dib::Mode::File);
  image_ = std::move(decoded.image);
  bytes_ = bytes;
  transparentColor_.reset();
}

namespace {

void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

QByteArray EncodeBmp(const QImage& image) {
  if (image.isNull()) return QByteArray();
  const int w = image.width(), h = image.height();
  const bool alpha = image.hasAlphaChannel();
  const int headerSize = alpha ? 108 : 40;
  const int bits = alpha ? 32 : 24;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, giving (120 + 31) / 32 * 4 =
  // 16 bytes. The last byte stays zero from the array's initial fill.
  const qint64 stride = (qint64(w) * bits + 31) / 32 * 4;
  const qint64 offBits = 14 + headerSize;
  const qint64 total = offBits + stride * h;
  if (total > std::numeric_limits<qint32>::max())
    throw EGraphicError("Cannot write BMP image: the picture is too large (at most 2 GiB)");

  QByteArray b(total, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, quint32(total));
  Put32(b, 10, quint32(offBits));
  Put32(b, 14, quint32(headerSize));
  Put32(b, 18, quint32(w));
  Put32(b, 22, quint32(h));
  Put16(b, 26, 1);
  Put16(b, 28, quint16(bits));
  Put32(b, 30, alpha ? 3 : 0);  // BI_BITFIELDS carries the alpha mask; BI_RGB has none
  Put32(b, 34, quint32(stride * h));
  Put32(b, 38, 3780);  // 96 dpi
  Put32(b, 42, 3780);
  if (alpha) {
    Put32(b, 54, 0x00FF0000);
    Put32(b, 58, 0x0000FF00);
    Put32(b, 62, 0x000000FF);
    Put32(b, 66, 0xFF000000);
    Put32(b, 70, 0x73524742);  // 'sRGB'
  }
  const QImage src = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    // The header holds a positive height, which means bottom row first, so file row 0 comes from
    // the last image row.
    const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
    auto* out = reinterpret_cast<uchar*>(b.data() + offBits + stride * y);
    for (int x = 0; x < w; ++x) {
      *out++ = uchar(qBlue(in[x]));
      *out++ = uchar(qGreen(in[x]));
      *out++ = uchar(qRed(in[x]));
      if (alpha) *out++ = uchar(qAlpha(in[x]));
    }
  }
  return b;
}

bool HasTransparentPixel(const QImage& image) {
  if (!image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(row[x]) != 255) return true;
  }
  return false;
}

// An alpha channel that is opaque throughout is dropped here, so such an image takes the 24-bit
// form in EncodeBmp.
QImage ForEncoding(const QImage& image) {
  return image.isNull() ? QImage()
                        : image.convertToFormat(HasTransparentPixel(image) ? QImage::Format_ARGB32
                                                                           : QImage::Format_RGB32);
}

}  // namespace

QByteArray Bitmap::encodeImage(const QImage& image) { return EncodeBmp(ForEncoding(image)); }

void Bitmap::setImage(const QImage& image) {
  if (!image.isNull()) dib::CheckDimensions(image.width(), image.height());
  QImage converted = ForEncoding(image);
  // Both results are finished in locals first: if the size check or the encoding throws, pixels
  // and bytes still belong together.
  QByteArray bytes = EncodeBmp(converted);
  image_ = std::move(converted);
  bytes_ = std::move(bytes);
  transparentColor_.reset();
}

QByteArray Bitmap::saveToBytes() const { return bytes_; }

QRgb Bitmap::transparentColor() const {
  if (transparentColor_) return *transparentColor_;
  if (image_.isNull()) return qRgb(0, 0, 0);
  return image_.pixel(DefaultKeyPixel(image_.size())) | 0xFF000000u;
}

void Bitmap::draw(QPainter& painter, const QRect& target, bool useTransparency) const {
  if (image_.isNull()) return;
  if (!useTransparency) {
    StretchDrawImage(painter, target,
                     hasAlpha() ? image_.convertToFormat(QImage::Format_RGB32) : image_);
    return;
  }
  if (!transparent_) {
    StretchDrawImage(painter, target, image_);
    return;
  }
  // The key is compared without its alpha byte, so a pixel of that colour is cleared whatever its
  // own alpha is.
  const QRgb key = transparentColor() & 0x00FFFFFF;
  QImage keyed = image_.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x)
      if ((row[x] & 0x00FFFFFF) == key) row[x] = 0;
  }
  StretchDrawImage(painter, target, keyed);
}

QImage Bitmap::toImage() const { return image_.convertToFormat(QImage::Format_ARGB32); }

}  // namespace molvex
