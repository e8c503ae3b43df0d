/*
 * Converts between Windows device-independent bitmaps in memory and QImage. Decoding runs
 * ParseHeader first, which fills a DibHeader with dimensions, palette and channel masks; the pixel
 * loops then read that header rather than the raw info block. DecodeDib takes header and pixels as
 * separate buffers, while DecodePackedDib finds where the pixels start in a single buffer and
 * hands both parts to DecodeDib. Input that cannot be decoded gives a null QImage, but pixel data
 * cut short still gives a picture with the missing part transparent. The two encoders write
 * uncompressed bottom-up bitmaps with a 40-byte header.
 */
#include "platform/metafile/MetafileDib.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <climits>
#include <limits>
#include <cstring>
#include <vector>

namespace molvex::metafile {
namespace {

// These readers accept unaligned pointers but check no bounds, so the caller must have compared
// the offset with the buffer size first.
quint32 U32(const uchar* p) { return qFromLittleEndian<quint32>(p); }
qint32 I32(const uchar* p) { return qFromLittleEndian<qint32>(p); }
quint16 U16(const uchar* p) { return qFromLittleEndian<quint16>(p); }

enum : quint32 { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3, kBiJpeg = 4, kBiPng = 5,
                 kBiAlphaBitfields = 6 };

// One colour channel of a 16- or 32-bit pixel, described by its bit mask and scaled to 0..255. For
// mask 0x7C00 the shift is 10 and max is 31, so a stored 16 becomes 16 * 255 / 31 = 131.
struct Channel {
  quint32 mask = 0;
  int shift = 0;
  quint32 max = 0;
  void set(quint32 m) {
    mask = m;
    // A zero mask must stop here: countr_zero would give 32, and shifting a 32-bit value by that
    // much is undefined.
    if (m == 0) return;
    shift = std::countr_zero(m);
    const int bits = std::popcount(m >> shift);
    max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
  }
  int value(quint32 pixel, int fallback) const {
    // A channel without a mask yields the caller's fallback: 0 for colours, 255 for alpha, so
    // pixels with no alpha mask come out opaque.
    if (mask == 0 || max == 0) return fallback;
    const quint64 v = (pixel & mask) >> shift;
    return int(v * 255 / max);
  }
};

// What ParseHeader learned from the info block. The pixel data of a packed DIB starts at
// headerSize + paletteSize, so both must count the bytes really occupied.
struct DibHeader {
  qint64 width = 0;
  qint64 height = 0;  // negative: top-down
  int bitCount = 0;
  quint32 compression = kBiRgb;
  size_t headerSize = 0;    // header plus masks that follow a 40-byte header
  size_t paletteSize = 0;   // bytes of the colour table
  std::vector<QRgb> palette;
  Channel r, g, b, a;
};

// Reads the info block; false when it is not a DIB we can trust.
bool ParseHeader(const uchar* info, size_t size, DibHeader& h) {
  if (!info || size < 12) return false;
  const quint32 hs = U32(info);
  bool core = false;
  // The 12-byte core header has 16-bit dimensions, no compression field and 3-byte palette entries
  // instead of 4-byte ones.
  if (hs == 12) {
    core = true;
    h.width = U16(info + 4);
    h.height = qint16(U16(info + 6));
    h.bitCount = U16(info + 10);
  } else if (hs >= 40 && hs <= size) {
    h.width = I32(info + 4);
    h.height = I32(info + 8);
    h.bitCount = U16(info + 14);
    h.compression = U32(info + 16);
  } else {
    return false;
  }
  h.headerSize = hs;
  // The smallest 32-bit height is refused because its magnitude does not fit the int that
  // DecodeDib later casts it to.
  if (h.width <= 0 || h.height == 0 || h.height == std::numeric_limits<qint32>::min()) return false;
  // Computed in 64 bits, so two 32-bit dimensions cannot overflow before the limit is tested.
  const qint64 pixels = h.width * std::abs(h.height);
  if (pixels > kMaxDibPixels) return false;

  if (h.compression == kBiBitfields || h.compression == kBiAlphaBitfields) {
    const size_t masks = h.compression == kBiAlphaBitfields ? 4 : 3;
    const uchar* m = info + 40;
    // With a 40-byte header the masks follow it and lengthen headerSize; longer headers hold them
    // inside, at the same offset 40.
    if (hs == 40) {
      if (size < 40 + masks * 4) return false;
      h.headerSize = 40 + masks * 4;
    } else if (hs < 40 + masks * 4) {
      return false;
    }
    h.r.set(U32(m));
    h.g.set(U32(m + 4));
    h.b.set(U32(m + 8));
    // A header of 56 bytes or more has room for a fourth mask at offset 52, even when the
    // compression value promises only three.
    if (masks == 4 || hs >= 56) h.a.set(U32(m + 12));
  } else if (h.bitCount == 16) {
    h.r.set(0x7C00);
    h.g.set(0x03E0);
    h.b.set(0x001F);
  } else if (h.bitCount == 32) {
    h.r.set(0x00FF0000);
    h.g.set(0x0000FF00);
    h.b.set(0x000000FF);
  }

  quint64 colours = 0;
  // A table may also accompany pixels deeper than 8 bits. Its entries are not loaded then, but its
  // size still counts towards the pixel offset.
  if (!core) colours = U32(info + 32);
  if (colours > 65536) return false;
  if (h.bitCount <= 8 && h.bitCount > 0) {
    // Zero means a full table, such as 256 entries for 8 bits.
    if (colours == 0) colours = 1u << h.bitCount;
  }
  const size_t entry = core ? 3 : 4;
  h.paletteSize = size_t(colours) * entry;
  if (h.headerSize + h.paletteSize > size) {
    // A colour table cut short: use the entries that are there.
    colours = (size - std::min(size, h.headerSize)) / entry;
    h.paletteSize = size_t(colours) * entry;
  }
  if (h.bitCount <= 8) {
    const uchar* p = info + h.headerSize;
    // Sized for every index the bit depth can express, so entries missing from the file read as
    // black.
    h.palette.resize(size_t(1) << std::max(1, h.bitCount), qRgb(0, 0, 0));
    for (quint64 i = 0; i < colours && i < h.palette.size(); ++i)
      h.palette[i] = qRgb(p[i * entry + 2], p[i * entry + 1], p[i * entry]);
  }
  switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    case 0: return h.compression == kBiJpeg || h.compression == kBiPng;
    default: return false;
  }
  return true;
}

QRgb PaletteColour(const DibHeader& h, unsigned index) {
  return index < h.palette.size() ? h.palette[index] : qRgb(0, 0, 0);
}

// Expands run-length data into an image that starts transparent, so pixels the stream skips stay
// transparent. Each pass consumes at least two bytes, which guarantees the loop ends; data that
// stops early leaves what was drawn so far.
QImage DecodeRle(const DibHeader& h, const uchar* bits, size_t size) {
  if (h.height < 0) return {};  // run-length bitmaps are always bottom-up
  if (h.width * h.height > kMaxRleDibPixels) return {};
  const int w = int(h.width), hh = int(h.height);
  QImage image(w, hh, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  const bool four = h.compression == kBiRle4;
  qint64 x = 0, y = 0;  // y counts rows from the bottom
  size_t i = 0;
  // Advances x even when the pixel lies outside the image, so positions stay in step with the
  // stream while nothing is written out of bounds.
  auto put = [&](unsigned index) {
    if (x >= 0 && x < w && y >= 0 && y < hh)
      image.setPixel(int(x), hh - 1 - int(y), PaletteColour(h, index));
    ++x;
  };
  while (i + 1 < size && y < hh) {
    const unsigned n = bits[i], c = bits[i + 1];
    i += 2;
    if (n > 0) {
      // A 4-bit run alternates the two nibbles of c, high one first: count 5 with byte 0x12 paints
      // 1, 2, 1, 2, 1.
      for (unsigned k = 0; k < n && x < w; ++k) put(four ? ((k & 1) ? (c & 0x0F) : (c >> 4)) : c);
      continue;
    }
    // After a zero count the second byte is an escape: 0 ends the row, 1 ends the bitmap, 2 moves
    // the position by two unsigned offsets, and larger values announce that many literal pixels.
    if (c == 0) {
      x = 0;
      ++y;
    } else if (c == 1) {
      break;
    } else if (c == 2) {
      if (i + 1 >= size) break;
      x += bits[i];
      y += bits[i + 1];
      i += 2;
    } else {
      const size_t bytes = four ? (c + 1) / 2 : c;
      if (i + bytes > size) break;
      for (unsigned k = 0; k < c; ++k) {
        const unsigned byte = bits[i + (four ? k / 2 : k)];
        put(four ? ((k & 1) ? (byte & 0x0F) : (byte >> 4)) : byte);
      }
      // Literal data is padded to an even length: five 4-bit pixels take 3 bytes, so 4 are
      // skipped.
      i += (bytes + 1) & ~size_t(1);
    }
  }
  return image;
}

}  // namespace

// The alpha flag says that 32-bit pixels carry premultiplied alpha in their top byte; the result
// is then a premultiplied image, otherwise plain ARGB32.
QImage DecodeDib(const uchar* info, size_t infoSize, const uchar* bits, size_t bitsSize,
                 bool alpha) {
  DibHeader h;
  if (!ParseHeader(info, infoSize, h)) return {};
  if (!bits) return {};
  if (h.compression == kBiJpeg || h.compression == kBiPng) {
    QImage image = QImage::fromData(bits, int(std::min<size_t>(bitsSize, INT_MAX)));
    // The embedded picture has its own dimensions, which need not match those ParseHeader checked,
    // so the limit is applied again.
    if (image.isNull() || qint64(image.width()) * image.height() > kMaxDibPixels) return {};
    return image.convertToFormat(QImage::Format_ARGB32);
  }
  if (h.compression == kBiRle8 || h.compression == kBiRle4) {
    if ((h.compression == kBiRle8) != (h.bitCount == 8) &&
        (h.compression == kBiRle4) != (h.bitCount == 4))
      return {};
    return DecodeRle(h, bits, bitsSize);
  }
  if (h.compression != kBiRgb && h.compression != kBiBitfields &&
      h.compression != kBiAlphaBitfields)
    return {};

  const int w = int(h.width);
  const int hh = int(std::abs(h.height));
  // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
  // bytes.
  const size_t stride = size_t((h.width * h.bitCount + 31) / 32) * 4;
  // Only rows wholly present in the data are read. In a bottom-up bitmap the absent ones are at
  // the top of the picture.
  const size_t rows = std::min<size_t>(size_t(hh), stride ? bitsSize / stride : 0);
  if (rows == 0) return {};
  const bool useAlpha = alpha || h.a.mask != 0;
  QImage image(w, hh, useAlpha && alpha ? QImage::Format_ARGB32_Premultiplied
                                        : QImage::Format_ARGB32);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  const bool topDown = h.height < 0;
  for (size_t r = 0; r < rows; ++r) {
    const uchar* src = bits + r * stride;
    QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(topDown ? int(r) : hh - 1 - int(r)));
    for (int x = 0; x < w; ++x) {
      QRgb c;
      switch (h.bitCount) {
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        case 1: c = PaletteColour(h, (src[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: c = PaletteColour(h, (x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)); break;
        case 8: c = PaletteColour(h, src[x]); break;
        case 24: c = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
        case 16: {
          const quint32 p = U16(src + x * 2);
          c = qRgba(h.r.value(p, 0), h.g.value(p, 0), h.b.value(p, 0), h.a.value(p, 255));
          break;
        }
        default: {  // 32
          const quint32 p = U32(src + x * 4);
          // Without the flag or an alpha mask the top byte is ignored and the pixel is opaque.
          const int a = alpha ? int(p >> 24) : h.a.value(p, 255);
          if (alpha) {
            // premultiplied source: keep the channels consistent with alpha
            c = qRgba(std::min(a, h.r.value(p, 0)), std::min(a, h.g.value(p, 0)),
                      std::min(a, h.b.value(p, 0)), a);
          } else {
            c = qRgba(h.r.value(p, 0), h.g.value(p, 0), h.b.value(p, 0), a);
          }
        }
      }
      dst[x] = c;
    }
  }
  return image;
}

// Parses the header once to find the offset and again inside DecodeDib. Passing offset as the info
// size makes the second pass see the same, possibly shortened, colour table.
QImage DecodePackedDib(const uchar* data, size_t size, bool alpha) {
  DibHeader h;
  if (!ParseHeader(data, size, h)) return {};
  const size_t offset = h.headerSize + h.paletteSize;
  if (offset >= size) return {};
  return DecodeDib(data, offset, data + offset, size - offset, alpha);
}

// Replaces info and bits with a header and 32-bit pixels. Output made with premultiplied set is
// what DecodeDib expects when its alpha flag is true.
void EncodeDib32(const QImage& source, QByteArray& info, QByteArray& bits, bool premultiplied) {
  const QImage image = source.convertToFormat(premultiplied ? QImage::Format_ARGB32_Premultiplied
                                                            : QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  // Zero filling also sets the fields not written below, giving uncompressed data and no colour
  // table.
  info = QByteArray(40, '\0');
  uchar* p = reinterpret_cast<uchar*>(info.data());
  qToLittleEndian<quint32>(40, p);
  qToLittleEndian<qint32>(w, p + 4);
  qToLittleEndian<qint32>(h, p + 8);
  qToLittleEndian<quint16>(1, p + 12);
  qToLittleEndian<quint16>(32, p + 14);
  qToLittleEndian<quint32>(quint32(w) * quint32(h) * 4, p + 20);
  qToLittleEndian<qint32>(3780, p + 24);  // 96 dpi
  qToLittleEndian<qint32>(3780, p + 28);
  bits = QByteArray(qsizetype(w) * h * 4, '\0');
  uchar* out = reinterpret_cast<uchar*>(bits.data());
  for (int y = 0; y < h; ++y) {
    // A positive height means bottom-up storage, so the last image row is written first.
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
    uchar* row = out + qsizetype(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      row[x * 4] = uchar(qBlue(src[x]));
      row[x * 4 + 1] = uchar(qGreen(src[x]));
      row[x * 4 + 2] = uchar(qRed(src[x]));
      row[x * 4 + 3] = uchar(qAlpha(src[x]));
    }
  }
}

// Builds one buffer of header and pixels, the layout DecodePackedDib reads. Alpha is not stored.
QByteArray EncodePackedDib24(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  // Unlike 32-bit rows, these can need padding: 3 pixels use 9 bytes and the stride is 12. The
  // padding stays zero from the initial fill.
  const int stride = ((w * 24 + 31) / 32) * 4;
  QByteArray out(40 + qsizetype(stride) * h, '\0');
  uchar* p = reinterpret_cast<uchar*>(out.data());
  qToLittleEndian<quint32>(40, p);
  qToLittleEndian<qint32>(w, p + 4);
  qToLittleEndian<qint32>(h, p + 8);
  qToLittleEndian<quint16>(1, p + 12);
  qToLittleEndian<quint16>(24, p + 14);
  qToLittleEndian<quint32>(quint32(stride) * quint32(h), p + 20);
  qToLittleEndian<qint32>(3780, p + 24);
  qToLittleEndian<qint32>(3780, p + 28);
  for (int y = 0; y < h; ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
    uchar* row = p + 40 + qsizetype(y) * stride;
    for (int x = 0; x < w; ++x) {
      row[x * 3] = uchar(qBlue(src[x]));
      row[x * 3 + 1] = uchar(qGreen(src[x]));
      row[x * 3 + 2] = uchar(qRed(src[x]));
    }
  }
  return out;
}

}  // namespace molvex::metafile
