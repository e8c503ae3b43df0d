#pragma once
// Picture files built in memory for the picture and GIF kinds' tests: bitmaps from
// images, and GIF files with chosen frames, delays and disposals.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QRect>
#include <vector>

#include "codecs/PlanUtils.h"
#include "platform/images/Bitmap.h"

namespace molvex::test {

// A BMP file of the image.
inline QByteArray BmpBytes(const QImage& image) { return Bitmap::fromImage(image)->saveToBytes(); }

// A JPEG file of the image, through Qt's writer.
inline QByteArray JpegBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.write(image);
  return bytes;
}

// An image of w x h pixels split into vertical bands of the given colours.
inline QImage Bands(int w, int h, const std::vector<QRgb>& colours) {
  QImage image(w, h, QImage::Format_RGB32);
  const int band = w / int(colours.size());
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) image.setPixel(x, y, colours[std::min<size_t>(x / band, colours.size() - 1)]);
  return image;
}

struct GifFrameSpec {
  QRect rect;                 // on the logical screen
  std::vector<int> indices;   // rect.width() x rect.height() indices into the global palette
  int delayCs = 10;           // hundredths of a second
  int disposal = 0;
  int transparentIndex = -1;
};

// A GIF of 4 global colours. Every pixel is coded after a clear code, so every code
// stays 3 bits wide: valid LZW without a compressor.
inline QByteArray GifBytes(int width, int height, const QList<QRgb>& palette,
                           const std::vector<GifFrameSpec>& frames, int loop = 0) {
  QByteArray b("GIF89a");
  auto le16 = [&](int v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
  };
  le16(width);
  le16(height);
  b += char(0xF1);  // global table of 4 colours
  b += char(0);
  b += char(0);
  for (int i = 0; i < 4; ++i) {
    const QRgb c = i < palette.size() ? palette[i] : 0;
    b += char(qRed(c));
    b += char(qGreen(c));
    b += char(qBlue(c));
  }
  b += QByteArray::fromHex("21FF0B") + "NETSCAPE2.0" + QByteArray::fromHex("0301");
  le16(loop);
  b += char(0);
  for (const GifFrameSpec& f : frames) {
    b += QByteArray::fromHex("21F904");
    b += char((f.disposal << 2) | (f.transparentIndex >= 0 ? 1 : 0));
    le16(f.delayCs);
    b += char(f.transparentIndex >= 0 ? f.transparentIndex : 0);
    b += char(0);
    b += char(0x2C);
    le16(f.rect.x());
    le16(f.rect.y());
    le16(f.rect.width());
    le16(f.rect.height());
    b += char(0);
    b += char(2);  // minimum code size
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
      acc |= quint32(code) << bits;
      bits += 3;
      while (bits >= 8) {
        data += char(acc & 0xFF);
        acc >>= 8;
        bits -= 8;
      }
    };
    for (size_t i = 0; i < f.indices.size(); ++i) {
      put(4);
      put(f.indices[i]);
    }
    put(5);
    if (bits > 0) data += char(acc & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
      const QByteArray part = data.mid(at, 255);
      b += char(part.size());
      b += part;
    }
    b += char(0);
  }
  b += char(0x3B);
  return b;
}

// A GIF of full-screen frames of one colour each (index i % 4), with the given delays.
inline QByteArray GifWithDelays(const std::vector<int>& delaysCs, int size = 4) {
  std::vector<GifFrameSpec> frames;
  for (size_t i = 0; i < delaysCs.size(); ++i)
    frames.push_back({QRect(0, 0, size, size), std::vector<int>(size_t(size * size), int(i % 4)), delaysCs[i]});
  return GifBytes(size, size, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)}, frames);
}

}  // namespace molvex::test
