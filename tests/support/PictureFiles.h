#pragma once
// Small pictures in the formats that only Qt's image plugins read, made by the tests:
// alpha of every kind (clear, half clear, nearly opaque), a palette with a clear entry.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <vector>

namespace molvex::test {

constexpr QRgb kMagenta = 0xFFFF00FFu;

// 8 x 6: the left column and the bottom-left pixel of the right half clear (so every
// reader of a plan takes the key colour from a clear pixel, strips of two frames too),
// one pixel of alpha 100 (less than half), one of 200, the rest opaque and all of other
// colours; with magenta, one opaque magenta pixel.
inline QImage AlphaSample(bool withMagenta) {
  QImage image(8, 6, QImage::Format_ARGB32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgba(30 * x, 40 * y, 90, 255));
  for (int y = 0; y < 6; ++y) image.setPixel(0, y, qRgba(10, 20, 30, 0));
  image.setPixel(4, 5, qRgba(10, 20, 30, 0));
  image.setPixel(3, 2, qRgba(200, 10, 10, 100));
  image.setPixel(4, 2, qRgba(10, 200, 10, 200));
  if (withMagenta) image.setPixel(5, 5, kMagenta);
  return image;
}

// 8 x 6 of opaque colours, all different and none white, with two clear pixels and
// one of alpha 100 inside; clear as well where asked: the top-left pixel, the
// bottom-left one and the bottom-left one of the right half.
inline QImage CornerSample(bool topLeft, bool bottomLeft, bool rightHalfBottomLeft) {
  QImage image(8, 6, QImage::Format_ARGB32);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, qRgba(30 * x, 40 * y, 90, 255));
  for (const QPoint clear : {QPoint(6, 1), QPoint(2, 4)}) image.setPixel(clear, qRgba(0, 0, 0, 0));
  image.setPixel(3, 2, qRgba(200, 10, 10, 100));
  if (topLeft) image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  if (bottomLeft) image.setPixel(0, 5, qRgba(0, 0, 0, 0));
  if (rightHalfBottomLeft) image.setPixel(4, 5, qRgba(0, 0, 0, 0));
  return image;
}

// 4 x 3 of a four-entry palette whose first entry is clear, as are the pixels every
// reader of a plan takes the key colour from (strips of two frames too).
inline QImage PalettedSample() {
  QImage image(4, 3, QImage::Format_Indexed8);
  image.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, x % 2 == 0 && y % 2 == 0 ? 0 : 1 + (x + y) % 3);
  return image;
}

inline bool PluginReads(const char* format) {
  return QImageReader::supportedImageFormats().contains(QByteArray(format));
}

// The image in the format, lossless where the format has a choice.
inline QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return bytes;
}

// What a plan's bitmap must show for a source pixel: opaque pixels keep their colour,
// those less than half opaque take the key.
inline QRgb ExpectedPixel(QRgb source, QRgb key) {
  return qAlpha(source) < 128 ? key : (source | 0xFF000000u);
}

// Whether every one of the pixels is less than half opaque.
inline bool AllClear(const QImage& image, const std::vector<QPoint>& pixels) {
  const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
  for (const QPoint at : pixels)
    if (qAlpha(plain.pixel(at)) >= 128) return false;
  return true;
}

}  // namespace molvex::test

// Skips the test, naming the missing plugin (scripts/setup.sh installs it).
#define MOLVEX_REQUIRE_IMAGE_PLUGIN(format)                                                   \
  do {                                                                                         \
    if (!::molvex::test::PluginReads(format))                                                  \
      GTEST_SKIP() << "no Qt image plugin reads " format " (qt6-image-formats-plugins missing)"; \
  } while (0)
