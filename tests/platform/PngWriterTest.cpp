// PNG files compressed in parts: every chunk's checksum, one zlib stream whose checksum
// covers all rows, and the pixels read back by Qt, for any number of parts.

#include "platform/raster/PngWriter.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QtEndian>
#include <zlib.h>

namespace molvex {
namespace {

// Noise defeats deflate, so the output buffers must grow; a drawing is what plans are.
QImage noise(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // The fixed seed gives the same noise on every run.
  QRandomGenerator random(7);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Format_RGB32 stores 0xffRRGGBB, so the top byte is forced to ff.
    for (int x = 0; x < size.width(); ++x) row[x] = random.generate() | 0xFF000000u;
  }
  return image;
}

QImage drawing(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::darkBlue, 3));
  painter.setBrush(QColor(200, 120, 40));
  // The remainders keep each centre inside the image: at 333 x 517, i = 10 gives (37, 13), and in
  // a one-pixel image all centres are (0, 0).
  for (int i = 0; i < 40; ++i) painter.drawEllipse(QPoint(i * 37 % size.width(), i * 53 % size.height()), 9, 6);
  return image;
}

struct TParsed {
  QByteArray header;  // IHDR's data
  QByteArray zlib;    // all IDAT data joined
  // Starts true; one bad chunk clears it for good.
  bool crcsHold = true;
  // True when IEND ends exactly where the file does, with nothing behind it.
  bool ended = false;
};

TParsed parse(const QByteArray& png) {
  TParsed parsed;
  EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
  qsizetype at = 8;
  // A chunk takes 12 bytes besides its data: length, type and CRC, 4 bytes each. IHDR with its 13
  // bytes of data spans 25, so the chunk after it starts at 33.
  while (at + 12 <= png.size()) {
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    const QByteArray type = png.mid(at + 4, 4);
    const QByteArray data = png.mid(at + 8, length);
    const quint32 stored = qFromBigEndian<quint32>(png.constData() + at + 8 + length);
    const auto* checked = reinterpret_cast<const Bytef*>(png.constData() + at + 4);
    // The CRC covers the type and the data but not the length field, hence 4 bytes more than the
    // data, counted from the type.
    if (stored != quint32(crc32(0, checked, uInt(length + 4)))) parsed.crcsHold = false;
    if (type == "IHDR") parsed.header = data;
    // The IDAT chunks together hold one zlib stream that may be cut anywhere, so their data is
    // joined in file order before it is unpacked.
    if (type == "IDAT") parsed.zlib += data;
    if (type == "IEND") parsed.ended = at + 12 == png.size();
    at += 12 + length;
  }
  return parsed;
}

TEST(PngWriter, EveryPartCountGivesOneValidStreamAndTheSamePixels) {
  const struct {
    const char* name;
    QImage image;
  } images[] = {
      {"one pixel", drawing(QSize(1, 1))},
      {"odd width", drawing(QSize(7, 3))},
      {"drawing", drawing(QSize(333, 517))},
      {"noise", noise(QSize(401, 300))},
  };
  for (const auto& [name, image] : images) {
    // 100000 is more than the rows of any image here, so asking for more parts than there are rows
    // must work too.
    for (const int parts : {1, 2, 3, 7, 100000}) {
      SCOPED_TRACE(testing::Message() << name << ", " << parts << " parts");
      const QByteArray png = EncodeOpaquePng(image, parts);
      ASSERT_FALSE(png.isEmpty());
      const TParsed parsed = parse(png);
      EXPECT_TRUE(parsed.crcsHold);
      EXPECT_TRUE(parsed.ended);
      // Width and height are read from the first eight of these bytes, so the size is settled
      // first.
      ASSERT_EQ(parsed.header.size(), 13);
      EXPECT_EQ(qFromBigEndian<quint32>(parsed.header.constData()), quint32(image.width()));
      EXPECT_EQ(qFromBigEndian<quint32>(parsed.header.constData() + 4), quint32(image.height()));

      // zlib checks the stream's Adler-32 against the rows; a wrong join of the parts'
      // checksums fails here even where an image reader lets it pass.
      const uLong rowBytes = 1 + 3 * uLong(image.width());
      // A row is one filter byte and three bytes a pixel: 7 x 3 pixels give 22 * 3 = 66 bytes.
      // With one byte to spare, a stream that is a byte too long shows up as a wrong length below.
      QByteArray rows(qsizetype(rowBytes * image.height()) + 1, '\0');
      uLongf length = uLongf(rows.size());
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rows.data()), &length,
                           reinterpret_cast<const Bytef*>(parsed.zlib.constData()), uLong(parsed.zlib.size())),
                Z_OK);
      EXPECT_EQ(length, rowBytes * image.height());

      const QImage back = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
      EXPECT_EQ(back, image);
    }
  }
}

TEST(PngWriter, AlphaIsLeftOutAndOtherFormatsAreConverted) {
  QImage translucent(20, 10, QImage::Format_ARGB32);
  translucent.fill(qRgba(10, 200, 30, 40));
  const QImage back = QImage::fromData(EncodeOpaquePng(translucent, 2), "PNG");
  EXPECT_FALSE(back.hasAlphaChannel());
  // The colour comes back as it was stored, neither blended with a background nor scaled by the
  // alpha of 40.
  EXPECT_EQ(back.pixel(19, 9), qRgb(10, 200, 30));

  // The palette may already have changed the drawing's colours, so the expected pixels come from
  // the indexed image and not from the drawing.
  const QImage indexed = drawing(QSize(50, 40)).convertToFormat(QImage::Format_Indexed8);
  EXPECT_EQ(QImage::fromData(EncodeOpaquePng(indexed, 2), "PNG").convertToFormat(QImage::Format_RGB32),
            indexed.convertToFormat(QImage::Format_RGB32));

  EXPECT_TRUE(EncodeOpaquePng(QImage(), 2).isEmpty());
}

}  // namespace
}  // namespace molvex
