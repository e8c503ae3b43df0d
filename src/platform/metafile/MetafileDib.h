#pragma once
// Device-independent bitmaps as metafile records carry them: a BITMAPINFO
// (header and colour table) and the pixel bits, decoded with every size checked
// against the bytes actually present.

#include <QByteArray>
#include <QImage>
#include <cstddef>

namespace molvex::metafile {

// A bitmap in a record larger than this is not decoded (the record is skipped).
constexpr qint64 kMaxDibPixels = 64LL * 1024 * 1024;
// Run-length data expands; its output is capped lower.
constexpr qint64 kMaxRleDibPixels = 16LL * 1024 * 1024;

// Decodes a DIB whose info block and bits lie apart (EMF records). With alpha,
// the fourth byte of 32-bit pixels is alpha (premultiplied, as for AlphaBlend);
// otherwise pixels are opaque. Undefined pixels of run-length data stay
// transparent. Returns a null image when the data is inconsistent or too big.
QImage DecodeDib(const uchar* info, size_t infoSize, const uchar* bits, size_t bitsSize,
                 bool alpha = false);

// Decodes a packed DIB: info block, colour table and bits in one run (WMF records,
// pattern brushes).
QImage DecodePackedDib(const uchar* data, size_t size, bool alpha = false);

// A 32-bit BI_RGB DIB of the image, bottom-up: the 40-byte BITMAPINFOHEADER in
// info, the pixel rows in bits. The fourth byte holds alpha, premultiplied into
// the colour channels when asked (as AlphaBlend wants it).
void EncodeDib32(const QImage& image, QByteArray& info, QByteArray& bits,
                 bool premultiplied = false);
// A 24-bit BI_RGB packed DIB (header then rows), as WMF readers widely accept.
QByteArray EncodePackedDib24(const QImage& image);

}  // namespace molvex::metafile
