// PNG files of opaque images, compressed in parts on several threads.

#include "platform/raster/PngWriter.h"

#include <QThread>
#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace molvex {

namespace {

// Below this many rows a part's thread costs more than it saves.
constexpr int kMinPartRows = 128;
// Rows handed to deflate at a time: a few hundred kilobytes at most for wide images.
constexpr int kSliceRows = 32;
// zlib's level 4: on plans of 100,000 objects about half the time of its default
// level 6, for files a few percent bigger.
constexpr int kLevel = 4;
// IDAT chunks are cut at this size; a chunk holds at most 2^31 - 1 bytes.
constexpr qsizetype kMaxChunk = qsizetype(1) << 20;

constexpr char kSignature[] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1A), '\n'};

void AppendBigEndian(QByteArray& out, quint32 value) {
  const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  out.append(bytes, 4);
}

void AppendChunk(QByteArray& out, const char* type, const char* data, qsizetype size) {
  AppendBigEndian(out, quint32(size));
  const qsizetype start = out.size();
  out.append(type, 4);
  out.append(data, size);
  const auto* checked = reinterpret_cast<const Bytef*>(out.constData() + start);
  AppendBigEndian(out, quint32(crc32(crc32(0, nullptr, 0), checked, uInt(size + 4))));
}

// One part of the rows, deflated as raw data ending on a byte boundary (or, for the last
// part, ending the stream).
struct TPart {
  int firstRow = 0;
  int endRow = 0;
  std::vector<Bytef> deflated;
  uLong adler = 0;    // of the part's uncompressed rows
  qint64 length = 0;  // uncompressed bytes
  bool ok = false;
};

bool Deflate(z_stream& stream, std::vector<Bytef>& out, size_t& used, int flush) {
  int result = Z_OK;
  do {
    if (out.size() - used < 65536) out.resize(std::max(out.size() * 2, used + 65536));
    stream.next_out = out.data() + used;
    stream.avail_out = uInt(out.size() - used);
    result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) return false;
    used = out.size() - stream.avail_out;
  } while (stream.avail_out == 0);
  return flush != Z_FINISH || result == Z_STREAM_END;
}

void CompressPart(const QImage& image, TPart& part, bool last) {
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  try {
    const int width = image.width();
    const size_t rowBytes = 1 + size_t(width) * 3;
    std::vector<Bytef> rows(rowBytes * kSliceRows);
    part.deflated.resize(std::max<size_t>(65536, rowBytes * (part.endRow - part.firstRow) / 4));
    size_t used = 0;
    part.adler = adler32(0, nullptr, 0);
    bool ok = true;
    for (int y = part.firstRow; ok && y < part.endRow; y += kSliceRows) {
      const int count = std::min(kSliceRows, part.endRow - y);
      Bytef* to = rows.data();
      for (int row = y; row < y + count; ++row) {
        *to++ = 0;  // filter type None
        const auto* from = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < width; ++x, to += 3) {
          to[0] = Bytef(qRed(from[x]));
          to[1] = Bytef(qGreen(from[x]));
          to[2] = Bytef(qBlue(from[x]));
        }
      }
      const uInt bytes = uInt(rowBytes * count);
      part.adler = adler32(part.adler, rows.data(), bytes);
      part.length += bytes;
      stream.next_in = rows.data();
      stream.avail_in = bytes;
      const bool end = y + count == part.endRow;
      ok = Deflate(stream, part.deflated, used, end ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH);
    }
    part.deflated.resize(used);
    part.ok = ok;
  } catch (const std::bad_alloc&) {
    part.ok = false;
  }
  deflateEnd(&stream);
}

}  // namespace

int PngPartCount(const QImage& image) {
  return std::clamp(QThread::idealThreadCount(), 1, std::max(1, image.height() / kMinPartRows));
}

QByteArray EncodeOpaquePng(const QImage& source, int parts) {
  if (source.isNull()) return {};
  const QImage image = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return {};
  const int height = image.height();
  std::vector<TPart> split(std::clamp(parts, 1, height));
  for (size_t i = 0; i < split.size(); ++i) {
    split[i].firstRow = int(qint64(height) * i / split.size());
    split[i].endRow = int(qint64(height) * (i + 1) / split.size());
  }
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < split.size(); ++i) {
    try {
      helpers.emplace_back(CompressPart, std::cref(image), std::ref(split[i]), i + 1 == split.size());
    } catch (const std::system_error&) {
      CompressPart(image, split[i], i + 1 == split.size());  // no thread to be had: here
    }
  }
  CompressPart(image, split[0], split.size() == 1);
  for (std::thread& helper : helpers) helper.join();

  QByteArray out;
  try {
    qsizetype deflated = 0;
    for (const TPart& part : split) {
      if (!part.ok) return {};
      deflated += qsizetype(part.deflated.size());
    }
    out.reserve(deflated + (deflated / kMaxChunk + qsizetype(split.size())) * 12 + 160);
    out.append(kSignature, sizeof kSignature);
    QByteArray header;
    AppendBigEndian(header, quint32(image.width()));
    AppendBigEndian(header, quint32(height));
    header.append("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter set, no interlace
    AppendChunk(out, "IHDR", header.constData(), header.size());
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
      QByteArray density;
      AppendBigEndian(density, quint32(image.dotsPerMeterX()));
      AppendBigEndian(density, quint32(image.dotsPerMeterY()));
      density.append('\x01');  // per metre
      AppendChunk(out, "pHYs", density.constData(), density.size());
    }
    // The zlib stream, which IDAT chunks split anywhere: its header, the parts straight
    // from their buffers, and the checksum of all the rows.
    const char zlibHeader[] = {0x78, 0x5E};  // deflate, 32 KB window, "default" level
    AppendChunk(out, "IDAT", zlibHeader, 2);
    uLong adler = adler32(0, nullptr, 0);
    for (const TPart& part : split) {
      const auto* data = reinterpret_cast<const char*>(part.deflated.data());
      const qsizetype size = qsizetype(part.deflated.size());
      for (qsizetype at = 0; at < size; at += kMaxChunk)
        AppendChunk(out, "IDAT", data + at, std::min(kMaxChunk, size - at));
      adler = adler32_combine(adler, part.adler, z_off_t(part.length));
    }
    QByteArray checksum;
    AppendBigEndian(checksum, quint32(adler));
    AppendChunk(out, "IDAT", checksum.constData(), checksum.size());
    AppendChunk(out, "IEND", nullptr, 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  return out;
}

}  // namespace molvex
