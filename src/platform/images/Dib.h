#pragma once
// Decoder of device-independent bitmaps, the pixel format shared by BMP files and the
// bitmap images inside ICO files. Every size is checked against the limits below and
// against the bytes present before anything is allocated.

#include <QByteArrayView>
#include <QImage>

namespace molvex::dib {

// Largest width or height accepted, and largest pixel count (64 Mpixel, 256 MB decoded).
inline constexpr int kMaxSide = 32768;
inline constexpr qint64 kMaxPixels = 64LL * 1024 * 1024;
// Run-length data may claim at most this many pixels per byte of compressed data; a
// run gives at most 255 pixels for two bytes, so only skips can go further.
inline constexpr qint64 kMaxPixelsPerCompressedByte = 1024;

// Throws EGraphicError unless width and height are within the limits.
void CheckDimensions(qint64 width, qint64 height);

enum class Mode {
  File,  // a BMP file's bitmap
  Icon,  // an icon image: height counts the image and its AND mask; 32-bit pixels carry alpha
};

struct Decoded {
  QImage image;  // RGB32, or ARGB32 when the bitmap has an alpha channel
  int bitCount = 0;
};

// dib begins at the bitmap header; pixelOffset is where the pixels begin, counted from
// the header, or -1 for directly after the colour table. Throws EGraphicError.
Decoded Decode(QByteArrayView dib, qint64 pixelOffset, Mode mode);

}  // namespace molvex::dib
