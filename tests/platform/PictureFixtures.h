#pragma once
// Small picture files built in memory for the picture tests, and ImageMagick as an
// independent reference decoder.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>
#include <vector>

namespace molvex::test {

inline void AppendLe16(QByteArray& b, quint32 v) {
  b.append(char(v & 0xFF));
  b.append(char((v >> 8) & 0xFF));
}
inline void AppendLe32(QByteArray& b, quint32 v) {
  AppendLe16(b, v & 0xFFFF);
  AppendLe16(b, v >> 16);
}

// A BMP file put together field by field, so tests can build any header variant.
struct BmpLayout {
  int headerSize = 40;  // 12 core, 16..64 OS/2 2.x, 40, 52, 56, 108, 124
  int width = 1;
  int height = 1;       // negative: top-down
  int bitCount = 24;
  quint32 compression = 0;
  quint32 colorsUsed = 0;
  std::vector<QRgb> palette;      // written as BGR(0) quads, or BGR triples for core headers
  std::vector<quint32> masks;     // inside the header (52+) or after a 40-byte header
  QByteArray pixels;              // exactly as stored
  int gapBeforePixels = 0;        // unused bytes between the table and the pixels
};

inline QByteArray MakeBmp(const BmpLayout& s) {
  QByteArray header;
  AppendLe32(header, quint32(s.headerSize));
  if (s.headerSize == 12) {
    AppendLe16(header, quint32(s.width));
    AppendLe16(header, quint32(s.height));
    AppendLe16(header, 1);
    AppendLe16(header, quint32(s.bitCount));
  } else {
    AppendLe32(header, quint32(s.width));
    AppendLe32(header, quint32(s.height));
    AppendLe16(header, 1);
    AppendLe16(header, quint32(s.bitCount));
    AppendLe32(header, s.compression);
    AppendLe32(header, quint32(s.pixels.size()));
    AppendLe32(header, 2835);
    AppendLe32(header, 2835);
    AppendLe32(header, s.colorsUsed);
    AppendLe32(header, 0);
    if (s.headerSize >= 52)
      for (size_t i = 0; i < 4; ++i)
        if (header.size() + 4 <= s.headerSize) AppendLe32(header, i < s.masks.size() ? s.masks[i] : 0);
    if (s.headerSize >= 108 && header.size() < 60) AppendLe32(header, 0x73524742);
    header.append(QByteArray(std::max<qsizetype>(0, s.headerSize - header.size()), '\0'));
    header.truncate(s.headerSize);
  }
  QByteArray table;
  if (s.headerSize == 40)
    for (quint32 m : s.masks) AppendLe32(table, m);
  for (QRgb c : s.palette) {
    table.append(char(qBlue(c)));
    table.append(char(qGreen(c)));
    table.append(char(qRed(c)));
    if (s.headerSize != 12) table.append('\0');
  }
  table.append(QByteArray(s.gapBeforePixels, '\x55'));
  const quint32 offBits = quint32(14 + header.size() + table.size());
  QByteArray file("BM");
  AppendLe32(file, offBits + quint32(s.pixels.size()));
  AppendLe32(file, 0);
  AppendLe32(file, offBits);
  return file + header + table + s.pixels;
}

// Rows of bytes, each padded to four bytes.
inline QByteArray Rows(std::initializer_list<QByteArray> rows) {
  QByteArray out;
  for (const QByteArray& r : rows) {
    out += r;
    out.append(QByteArray((4 - r.size() % 4) % 4, '\0'));
  }
  return out;
}

// An ICO file of the given images; each image is a DIB (header, table, pixels, mask)
// or a PNG file.
struct IcoImage {
  int width, height, bitCount;
  QByteArray data;
};

inline QByteArray MakeIco(const std::vector<IcoImage>& images, int type = 1) {
  QByteArray file;
  AppendLe16(file, 0);
  AppendLe16(file, quint32(type));
  AppendLe16(file, quint32(images.size()));
  quint32 offset = quint32(6 + 16 * images.size());
  for (const IcoImage& im : images) {
    file.append(char(im.width >= 256 ? 0 : im.width));
    file.append(char(im.height >= 256 ? 0 : im.height));
    file.append('\0');
    file.append('\0');
    AppendLe16(file, 1);
    AppendLe16(file, quint32(im.bitCount));
    AppendLe32(file, quint32(im.data.size()));
    AppendLe32(file, offset);
    offset += quint32(im.data.size());
  }
  for (const IcoImage& im : images) file += im.data;
  return file;
}

// The DIB of an icon image from ARGB pixels: 32-bit with alpha, or 24-bit with an AND
// mask made from alpha 0.
inline QByteArray MakeIconDib(const QImage& source, int bitCount) {
  const QImage img = source.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  QByteArray dib;
  AppendLe32(dib, 40);
  AppendLe32(dib, quint32(w));
  AppendLe32(dib, quint32(2 * h));
  AppendLe16(dib, 1);
  AppendLe16(dib, quint32(bitCount));
  for (int i = 0; i < 6; ++i) AppendLe32(dib, 0);
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row;
    for (int x = 0; x < w; ++x) {
      const QRgb c = img.pixel(x, y);
      row.append(char(qBlue(c)));
      row.append(char(qGreen(c)));
      row.append(char(qRed(c)));
      if (bitCount == 32) row.append(char(qAlpha(c)));
    }
    dib += Rows({row});
  }
  for (int y = h - 1; y >= 0; --y) {
    QByteArray row((w + 7) / 8, '\0');
    for (int x = 0; x < w; ++x)
      if (qAlpha(img.pixel(x, y)) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
    dib += Rows({row});
  }
  return dib;
}

inline QByteArray EncodeWithQt(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// The classic 1x1 white GIF.
inline QByteArray TinyGif() {
  return QByteArray::fromHex(
      "474946383961010001008000"
      "00ffffff0000002c00000000010001000002024401003b");
}

inline QString ConvertTool() { return QStandardPaths::findExecutable(QStringLiteral("convert")); }
inline bool HaveImageMagick() { return !ConvertTool().isEmpty(); }

// Runs ImageMagick's convert; its standard output (empty, not null, when it printed
// nothing), or a null array when it failed.
inline QByteArray RunConvert(const QStringList& args) {
  QProcess process;
  process.start(ConvertTool(), args);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return QByteArray();
  QByteArray out = process.readAllStandardOutput();
  if (out.isNull()) out = QByteArray("");
  return out;
}

// ImageMagick's decoding of a file (frame `index`) as ARGB32; a null image when it fails.
inline QImage ReferenceDecode(const QString& path, int index = -1) {
  const QString input = index >= 0 ? QStringLiteral("%1[%2]").arg(path).arg(index) : path;
  const QByteArray info = RunConvert({input, "-format", "%w %h", "info:"});
  if (info.isNull()) return QImage();
  const QList<QByteArray> wh = info.trimmed().split(' ');
  if (wh.size() != 2) return QImage();
  const int w = wh[0].toInt(), h = wh[1].toInt();
  const QByteArray raw = RunConvert({input, "-depth", "8", "rgba:-"});
  if (w <= 0 || h <= 0 || raw.size() != qsizetype(w) * h * 4) return QImage();
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto* p = reinterpret_cast<const uchar*>(raw.constData()) + (qsizetype(y) * w + x) * 4;
      image.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
    }
  return image;
}

// Number of pixels whose channels differ by more than `tolerance`; fully transparent
// pixels compare equal whatever their colour.
inline int CountPixelDifferences(const QImage& a, const QImage& b, int tolerance = 0) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  if (x.size() != y.size()) return -1;
  int count = 0;
  for (int j = 0; j < x.height(); ++j)
    for (int i = 0; i < x.width(); ++i) {
      const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
      if (qAlpha(p) == 0 && qAlpha(q) == 0) continue;
      if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
          std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
        ++count;
    }
  return count;
}

}  // namespace molvex::test
