/*
 * Splits an icon or cursor file into its images, each converted to ARGB32, and answers size and
 * drawing requests from that list. Loading reads the directory, then sends each image to the PNG
 * reader or to the bitmap decoder by its first bytes. Drawing goes through bestEntry, while size
 * and toImage use largest.
 */
#include "platform/images/Icon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>

#include "platform/images/Bitmap.h"
#include "platform/images/Dib.h"

namespace molvex {

namespace {

[[noreturn]] void Fail(const std::string& why) { throw EGraphicError("Icon image is not valid (" + why + ")"); }

// A PNG opens with an 8-byte signature, a 4-byte chunk length and the type IHDR at 12; width and
// height follow at 16 and 20, so 24 bytes are the least that can be checked.
Icon::Entry DecodePng(QByteArrayView data) {
  // Check the declared size before the PNG reader allocates anything.
  if (data.size() < 24 || data.sliced(12, 4) != "IHDR") Fail("PNG image without header");
  const qint64 w = qFromBigEndian<quint32>(data.data() + 16);
  const qint64 h = qFromBigEndian<quint32>(data.data() + 20);
  try {
    dib::CheckDimensions(w, h);
  } catch (const EGraphicError& e) {
    Fail(std::string("PNG image: ") + e.what());
  }
  QByteArray bytes = data.toByteArray();
  // The buffer refers to the array without owning it, so bytes must live until the read is done.
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "png");
  QImage image;
  if (!reader.read(&image) || image.isNull()) Fail("PNG image cannot be read");
  return {image.convertToFormat(QImage::Format_ARGB32), 32, true};
}

}  // namespace

// All images go into a local list first. One bad image throws and the icon keeps its old entries
// and bytes.
void Icon::loadFromBytes(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
  const qint64 n = bytes.size();
  if (n < 6 || qFromLittleEndian<quint16>(p) != 0) Fail("not an icon file");
  const int type = qFromLittleEndian<quint16>(p + 2);
  if (type != 1 && type != 2) Fail("not an icon file");
  const int count = qFromLittleEndian<quint16>(p + 4);
  if (count == 0) Fail("no images");
  if (6 + 16LL * count > n) Fail("directory cut short");

  std::vector<Entry> entries;
  entries.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const uchar* e = p + 6 + 16 * i;
    const qint64 length = qFromLittleEndian<quint32>(e + 8);
    const qint64 offset = qFromLittleEndian<quint32>(e + 12);
    // Both fields are 32-bit and added as 64-bit, so the sum cannot wrap round and slip past the
    // size test.
    if (offset + length > n || length < 4) Fail("image " + std::to_string(i + 1) + " outside the file");
    const QByteArrayView data = QByteArrayView(bytes).sliced(offset, length);
    if (data.startsWith("\x89PNG\r\n\x1A\n")) {
      entries.push_back(DecodePng(data));
    } else {
      try {
        dib::Decoded d = dib::Decode(data, -1, dib::Mode::Icon);
        entries.push_back({d.image.convertToFormat(QImage::Format_ARGB32), d.bitCount, false});
      } catch (const EGraphicError& err) {
        Fail("image " + std::to_string(i + 1) + ": " + err.what());
      }
    }
  }
  entries_ = std::move(entries);
  bytes_ = bytes;
}

// On equal area only deeper colour replaces the earlier pick: of two 32x32 images with 8 and 32
// bits the second wins, while at equal depth the first stays.
const Icon::Entry* Icon::largest() const {
  const Entry* best = nullptr;
  for (const Entry& e : entries_) {
    const qint64 area = qint64(e.image.width()) * e.image.height();
    if (!best || area > qint64(best->image.width()) * best->image.height() ||
        (area == qint64(best->image.width()) * best->image.height() && e.bitCount > best->bitCount))
      best = &e;
  }
  return best;
}

QSize Icon::size() const {
  const Entry* e = largest();
  return e ? e->image.size() : QSize(0, 0);
}

// With images of 16, 32 and 48 pixels a 20x20 target takes 32, and a 64x64 target, which none
// covers, takes 48. Absolute values let a mirrored target with negative sides choose alike.
const Icon::Entry* Icon::bestEntry(QSize target) const {
  const QSize want(std::abs(target.width()), std::abs(target.height()));
  const Entry* best = nullptr;
  for (const Entry& e : entries_) {
    if (e.image.width() < want.width() || e.image.height() < want.height()) continue;
    const qint64 area = qint64(e.image.width()) * e.image.height();
    const qint64 bestArea = best ? qint64(best->image.width()) * best->image.height() : 0;
    if (!best || area < bestArea || (area == bestArea && e.bitCount > best->bitCount)) best = &e;
  }
  return best ? best : largest();
}

void Icon::draw(QPainter& painter, const QRect& target, bool useTransparency) const {
  const Entry* e = bestEntry(target.size());
  if (!e) return;
  StretchDrawImage(painter, target,
                   useTransparency ? e->image : e->image.convertToFormat(QImage::Format_RGB32));
}

QImage Icon::toImage() const {
  const Entry* e = largest();
  return e ? e->image : QImage();
}

}  // namespace molvex
