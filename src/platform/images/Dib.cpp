/*
 * Turns a device-independent bitmap, with or without a file header before it, into a QImage.
 * Decode drives the work: ReadHeader brings the header variants into one checked Header, then the
 * colour table and channel masks are read and the data length is tested before the image is
 * allocated. DecodeRows or DecodeRuns fills the pixels, and a last pass settles alpha and, for
 * icons, applies the mask. The pixel loops rely on those earlier checks for their bounds, so the
 * order matters. Input that is refused leaves through Fail as an EGraphicError.
 */
#include "platform/images/Dib.h"

#include <array>
#include <bit>
#include <string>
#include <vector>

#include "platform/images/Graphic.h"

namespace molvex::dib {

namespace {

[[noreturn]] void Fail(const std::string& why) {
  throw EGraphicError("Bitmap image is not valid (" + why + ")");
}

quint16 Le16(const uchar* p) { return quint16(p[0] | p[1] << 8); }
quint32 Le32(const uchar* p) {
  // Each byte is widened before the shift, because a top byte of 0x80 or more shifted by 24 would
  // not fit a signed int. Reading by bytes also works at odd addresses.
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

enum Compression : quint32 {
  kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kJpeg = 4, kPng = 5, kAlphaBitfields = 6,
  kRle24 = 0x1000  // OS/2 2.x, stored there as 4; renumbered so it cannot be taken for JPEG
};

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
  quint32 mask = 0;
  int shift = 0;
  quint32 max = 0;

  explicit Channel(quint32 m = 0) : mask(m) {
    if (m) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }
  bool present() const { return mask != 0; }
  int value(quint32 pixel) const {
    if (!mask) return 0;
    // Scales with rounding so that the full mask gives 255. For mask 0x7C00 the shift is 10 and
    // max is 31, so a field of 16 gives (16 * 255 + 15) / 31 = 132. The 64-bit value keeps the
    // product from overflowing with wide masks.
    const quint64 v = (pixel & mask) >> shift;
    return int((v * 255 + max / 2) / max);
  }
};

struct Header {
  quint32 size = 0;
  qint64 width = 0, height = 0;
  int bitCount = 0;
  quint32 compression = kRgb;
  quint32 colorsUsed = 0;
  bool core = false;  // 12-byte OS/2 1.x header: 3-byte colour table entries
  bool topDown = false;
  std::array<quint32, 4> masks{};  // red, green, blue, alpha
  bool masksGiven = false;
  qint64 tableStart = 0;  // first byte after the header and any separate masks
};

Header ReadHeader(QByteArrayView dib, Mode mode) {
  const auto* p = reinterpret_cast<const uchar*>(dib.data());
  const qint64 n = dib.size();
  Header h;
  if (n < 4) Fail("header missing");
  h.size = Le32(p);
  // Later reads at fixed offsets rest on this: once the header size is known to fit the data, a
  // field inside that size can be read without another check.
  if (h.size > n) Fail("truncated header");

  const bool windows = h.size == 40 || h.size == 52 || h.size == 56 || h.size == 108 || h.size == 124;
  // The lower bound of 16 covers the width, height and bit count read below without the field
  // helper, since the bit count ends at byte 16.
  const bool os2v2 = !windows && h.size >= 16 && h.size <= 64;
  if (h.size == 12) {
    h.core = true;
    h.width = Le16(p + 4);
    h.height = Le16(p + 6);
    h.bitCount = Le16(p + 10);
  } else if (windows || os2v2) {
    // OS/2 2.x headers may stop after any field; the missing ones are zero.
    auto field = [&](quint32 at) { return at + 4 <= h.size ? Le32(p + at) : 0u; };
    // Width and height are signed here, unlike in the 12-byte header: a negative height marks rows
    // stored from the top.
    h.width = qint32(Le32(p + 4));
    h.height = qint32(Le32(p + 8));
    h.bitCount = Le16(p + 14);
    h.compression = field(16);
    h.colorsUsed = field(32);
    if (os2v2) {
      if (h.compression == 3) Fail("Huffman-compressed OS/2 bitmaps are not supported");
      if (h.compression == 4) h.compression = kRle24;
    }
  } else {
    Fail("unknown header size " + std::to_string(h.size));
  }
  h.tableStart = h.size;

  if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
    const int count = h.compression == kAlphaBitfields ? 4 : 3;
    if (h.size >= 52) {
      // The masks lie at offset 40 in both cases: inside the longer headers, or right behind a
      // 40-byte one. Only in the second case do they push the colour table back, by 12 or 16
      // bytes.
      for (int i = 0; i < 3; ++i) h.masks[i] = Le32(p + 40 + 4 * i);
      if (h.size >= 56) h.masks[3] = Le32(p + 52);
    } else if (h.size == 40) {
      if (n < 40 + 4 * count) Fail("colour masks missing");
      for (int i = 0; i < count; ++i) h.masks[i] = Le32(p + 40 + 4 * i);
      h.tableStart += 4 * count;
    } else {
      Fail("bit-field masks missing");
    }
    h.masksGiven = true;
  }

  switch (h.compression) {
    case kRgb:
      if (h.bitCount != 1 && h.bitCount != 2 && h.bitCount != 4 && h.bitCount != 8 &&
          h.bitCount != 16 && h.bitCount != 24 && h.bitCount != 32)
        Fail("bit count " + std::to_string(h.bitCount));
      break;
    case kRle8:
      if (h.bitCount != 8) Fail("RLE8 needs 8 bits a pixel");
      break;
    case kRle4:
      if (h.bitCount != 4) Fail("RLE4 needs 4 bits a pixel");
      break;
    case kRle24:
      if (h.bitCount != 24) Fail("RLE24 needs 24 bits a pixel");
      break;
    case kBitfields:
    case kAlphaBitfields:
      if (h.bitCount != 16 && h.bitCount != 32) Fail("bit fields need 16 or 32 bits a pixel");
      break;
    case kJpeg:
      Fail("JPEG-compressed bitmaps are not supported");
    case kPng:
      Fail("PNG-compressed bitmaps are not supported");
    default:
      Fail("unknown compression " + std::to_string(h.compression));
  }
  // Tested after the switch, so the run-length formats and the four-mask variant pass there for
  // files but are refused for icons.
  if (mode == Mode::Icon && h.compression != kRgb && h.compression != kBitfields)
    Fail("compressed icon images are not supported");

  if (h.width <= 0) Fail("width " + std::to_string(h.width));
  if (h.height < 0) {
    if (h.compression != kRgb && h.compression != kBitfields && h.compression != kAlphaBitfields)
      Fail("compressed bitmaps cannot be top-down");
    h.topDown = true;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated.
    h.height = -h.height;
  }
  // An icon's height counts the colour rows and the mask rows together: 64 stands for a picture 32
  // rows high. A height of 1 becomes 0 and is refused next.
  if (mode == Mode::Icon) h.height /= 2;
  if (h.height == 0) Fail("height 0");
  CheckDimensions(h.width, h.height);
  return h;
}

QRgb Opaque(int r, int g, int b) { return qRgb(r, g, b); }

// Uncompressed rows, 1 to 32 bits a pixel.
void DecodeRows(const Header& h, const uchar* data, qint64 stride, const std::vector<QRgb>& table,
                const std::array<Channel, 4>& ch, QImage& image) {
  const int w = int(h.width), ht = int(h.height);
  const int bits = h.bitCount;
  for (int r = 0; r < ht; ++r) {
    const uchar* row = data + stride * r;
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(h.topDown ? r : ht - 1 - r));
    if (bits <= 8) {
      const int perByte = 8 / bits, mask = (1 << bits) - 1;
      for (int x = 0; x < w; ++x) {
        // The leftmost pixel sits in the highest bits. With 4 bits a pixel, x = 0 gives shift 4
        // and x = 1 gives shift 0; with 1 bit a pixel, x = 0 gives shift 7.
        const int shift = 8 - bits * (x % perByte + 1);
        const unsigned index = (row[x / perByte] >> shift) & mask;
        // The table can be shorter than the bit count allows, so an index has to be checked for
        // each pixel.
        if (index >= table.size()) Fail("pixel index beyond the colour table");
        out[x] = table[index];
      }
    } else if (bits == 24) {
      for (int x = 0; x < w; ++x) out[x] = Opaque(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    } else {
      for (int x = 0; x < w; ++x) {
        const quint32 v = bits == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
        out[x] = qRgba(ch[0].value(v), ch[1].value(v), ch[2].value(v),
                       ch[3].present() ? ch[3].value(v) : 255);
      }
    }
  }
}

// Run-length data (RLE4, RLE8, OS/2 RLE24). Pixels that skips and early line or bitmap
// ends leave unwritten keep the fill colour the image was cleared with.
void DecodeRuns(const Header& h, const uchar* d, qint64 n, const std::vector<QRgb>& table,
                QImage& image) {
  const int w = int(h.width), ht = int(h.height);
  int x = 0, y = 0;  // y counts rows from the bottom, as the data does
  auto colour = [&](unsigned index) {
    if (index >= table.size()) Fail("pixel index beyond the colour table");
    return table[index];
  };
  // Writes at the current position and moves x on. It checks nothing itself, so room must have
  // been called for the whole run first.
  auto put = [&](QRgb c) { reinterpret_cast<QRgb*>(image.scanLine(ht - 1 - y))[x++] = c; };
  auto room = [&](int count) {
    if (y >= ht) Fail("run-length data beyond the last row");
    if (count > w - x) Fail("run beyond the end of a row");
  };

  qint64 pos = 0;
  // Codes come in pairs of bytes; a single byte left at the end is ignored.
  while (pos + 1 < n) {
    const int count = d[pos], value = d[pos + 1];
    pos += 2;
    if (count > 0) {  // a run of one value (two alternating nibbles for RLE4)
      room(count);
      if (h.compression == kRle24) {
        // The colour is three bytes, blue (already read as value), green, red.
        if (pos + 2 > n) Fail("run-length data cut short");
        const QRgb c = Opaque(d[pos + 1], d[pos], value);
        pos += 2;
        for (int i = 0; i < count; ++i) put(c);
      } else if (h.compression == kRle8) {
        const QRgb c = colour(value);
        for (int i = 0; i < count; ++i) put(c);
      } else {
        const QRgb hi = colour(value >> 4);
        // A run of one pixel never looks up the low nibble, so an index there beyond the table
        // does no harm. A count of 5 with value 0x12 gives the indexes 1, 2, 1, 2, 1.
        const QRgb lo = count > 1 ? colour(value & 15) : hi;
        for (int i = 0; i < count; ++i) put(i % 2 ? lo : hi);
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // skip right and up
      if (pos + 2 > n) return;
      x += d[pos];
      y += d[pos + 1];
      pos += 2;
      // Landing exactly on the right edge or just past the last row is allowed, since an end mark
      // may follow; room refuses pixels written from there.
      if (x > w || y > ht) Fail("skip beyond the image");
    } else {  // literal pixels, padded to an even byte count
      room(value);
      const qint64 bytes = h.compression == kRle8    ? value
                           : h.compression == kRle4  ? (value + 1) / 2
                                                     : 3LL * value;
      if (pos + bytes > n) Fail("run-length data cut short");
      for (int i = 0; i < value; ++i) {
        if (h.compression == kRle8) {
          put(colour(d[pos + i]));
        } else if (h.compression == kRle4) {
          const int b = d[pos + i / 2];
          put(colour(i % 2 ? b & 15 : b >> 4));
        } else {
          const uchar* px = d + pos + 3 * i;
          put(Opaque(px[2], px[1], px[0]));
        }
      }
      // Five RLE8 pixels take 5 bytes and one of padding, five RLE4 pixels 3 bytes and one of
      // padding. The padding is not part of the length check above, so data may end without it.
      pos += bytes + (bytes & 1);
    }
  }
  // Data that stops without an end-of-bitmap mark leaves the rest unwritten.
}

}  // namespace

void CheckDimensions(qint64 width, qint64 height) {
  if (width <= 0 || height <= 0) Fail("empty size");
  // The sides are tested before the product, so the multiplication is reached only with sides
  // within the limit.
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
    Fail("size " + std::to_string(width) + " x " + std::to_string(height) + " is beyond the limit");
}

// A pixelOffset of zero or more counts from the start of the header; a negative one means that the
// pixels follow directly after the colour table.
Decoded Decode(QByteArrayView dib, qint64 pixelOffset, Mode mode) {
  const Header h = ReadHeader(dib, mode);
  const auto* p = reinterpret_cast<const uchar*>(dib.data());
  const qint64 n = dib.size();

  if (pixelOffset >= 0 && pixelOffset < h.tableStart) Fail("pixel data offset inside the header");
  if (pixelOffset > n) Fail("pixel data offset beyond the end of the file");

  // Colour table: its entries end where the pixels begin, so a short table is fine.
  const int entrySize = h.core ? 3 : 4;
  std::vector<QRgb> table;
  qint64 pixelStart = pixelOffset;
  if (h.colorsUsed > 256) Fail("colour table of " + std::to_string(h.colorsUsed) + " entries");
  if (h.bitCount <= 8) {
    qint64 count = 1LL << h.bitCount;
    if (!h.core && h.colorsUsed != 0 && h.colorsUsed < count) count = h.colorsUsed;
    const qint64 limit = pixelOffset >= 0 ? pixelOffset : n;
    // The table gives way to the pixels: with a 40-byte header and pixels at offset 104 there is
    // room for (104 - 40) / 4 = 16 entries, even if 256 were declared.
    if (pixelOffset >= 0) count = std::min(count, (limit - h.tableStart) / entrySize);
    else if (h.tableStart + count * entrySize > n) Fail("colour table cut short");
    table.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
      const uchar* e = p + h.tableStart + i * entrySize;
      table.push_back(Opaque(e[2], e[1], e[0]));
    }
    if (pixelOffset < 0) pixelStart = h.tableStart + count * entrySize;
  } else if (pixelOffset < 0) {
    // Deeper bitmaps may still carry a colour table. It is not used for decoding, but its bytes
    // must be skipped to reach the pixels.
    pixelStart = h.tableStart + qint64(h.colorsUsed) * entrySize;
  }
  if (pixelStart > n) Fail("pixel data missing");
  const qint64 available = n - pixelStart;
  const uchar* data = p + pixelStart;
  const int w = int(h.width), ht = int(h.height);

  std::array<Channel, 4> ch;
  bool alpha = false;
  if (h.bitCount == 16 || h.bitCount == 32) {
    std::array<quint32, 4> m = h.masks;
    if (!h.masksGiven) {
      // Without masks of its own, a 16-bit pixel has five bits for each colour and its top bit is
      // ignored.
      m = h.bitCount == 16 ? std::array<quint32, 4>{0x7C00, 0x03E0, 0x001F, 0}
                           : std::array<quint32, 4>{0xFF0000, 0xFF00, 0xFF, 0};
      // Icons keep alpha in the fourth byte; a BMP file's fourth byte means nothing.
      if (mode == Mode::Icon && h.bitCount == 32) m[3] = 0xFF000000;
    }
    for (int i = 0; i < 4; ++i) ch[i] = Channel(m[i]);
    alpha = ch[3].present();
  }

  Decoded out;
  out.bitCount = h.bitCount;
  const bool runs = h.compression == kRle4 || h.compression == kRle8 || h.compression == kRle24;
  const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
  if (runs) {
    // Run-length data has no fixed size to compare with, so the declared area is held against the
    // bytes at hand before memory is taken for it.
    if (h.width * h.height > std::max<qint64>(available, 1) * kMaxPixelsPerCompressedByte)
      Fail("compressed data too short for the declared size");
  } else if (available < stride * (h.height - 1) + (h.width * h.bitCount + 7) / 8) {
    Fail("pixel data shorter than the image");
  }

  out.image = QImage(w, ht, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (out.image.isNull()) Fail("not enough memory");
  if (runs) {
    // Unwritten pixels show colour 0 of the table (black without one), as on a
    // zero-filled device-independent bitmap.
    out.image.fill(table.empty() ? qRgb(0, 0, 0) : table[0]);
    DecodeRuns(h, data, available, table, out.image);
  } else {
    DecodeRows(h, data, stride, table, ch, out.image);
  }

  if (alpha) {
    bool anyAlpha = false;
    for (int y = 0; y < ht && !anyAlpha; ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(out.image.constScanLine(y));
      for (int x = 0; x < w; ++x)
        if (qAlpha(row[x])) {
          anyAlpha = true;
          break;
        }
    }
    // An alpha channel that is zero everywhere was left unfilled by its writer: opaque.
    if (!anyAlpha) {
      // Clearing the flag as well lets an icon fall through to its mask below, which a real alpha
      // channel would bypass.
      out.image = out.image.convertToFormat(QImage::Format_RGB32);
      alpha = false;
    }
  }

  if (mode == Mode::Icon && !alpha) {
    // The AND mask follows the colour pixels: a set bit is a transparent pixel.
    const qint64 maskStride = (h.width + 31) / 32 * 4;
    const qint64 maskStart = stride * h.height;
    // The mask must be complete to be used. A 32-bit icon without one stays opaque, while at other
    // depths it is required.
    if (available - maskStart >= maskStride * h.height) {
      out.image = out.image.convertToFormat(QImage::Format_ARGB32);
      for (int r = 0; r < ht; ++r) {
        const uchar* row = data + maskStart + maskStride * r;
        // Mask rows run in the same direction as the colour rows, so the same flip applies. Pixel
        // 10 is tested in byte 1 with 0x80 >> 2 = 0x20; a set bit clears only the alpha and keeps
        // the colour.
        auto* line = reinterpret_cast<QRgb*>(out.image.scanLine(h.topDown ? r : ht - 1 - r));
        for (int x = 0; x < w; ++x)
          if (row[x / 8] & (0x80 >> (x % 8))) line[x] &= 0x00FFFFFF;
      }
    } else if (h.bitCount != 32) {
      Fail("icon mask missing");
    }
  }
  return out;
}

}  // namespace molvex::dib
