#include "platform/images/ForeignImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/images/Dib.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

constexpr QRgb kPreferredKey = 0xFF00FF;
constexpr int kOpaqueFrom = 128;

// One bit for each of the 2^24 colours: 2 MiB whatever the picture's size.
class ColourSet {
 public:
  ColourSet() : bits_(std::size_t(1) << 18) {}
  void add(QRgb rgb) {
    const quint32 c = rgb & 0xFFFFFFu;
    bits_[c >> 6] |= quint64(1) << (c & 63);
  }
  bool has(quint32 c) const { return bits_[c >> 6] >> (c & 63) & 1; }

 private:
  std::vector<quint64> bits_;
};

// A colour no opaque pixel has; false when the picture uses all of them.
bool FreeColour(const ColourSet& used, QRgb& key) {
  for (quint32 step = 0; step < (1u << 24); ++step) {
    const quint32 c = (kPreferredKey + step) & 0xFFFFFFu;
    if (!used.has(c)) {
      key = c | 0xFF000000u;
      return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<Bitmap> BitmapFromAlphaImage(const QImage& source) {
  if (source.isNull()) throw EGraphicError("The picture has no pixels");
  if (!source.hasAlphaChannel()) return Bitmap::fromImage(source.convertToFormat(QImage::Format_RGB32));

  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  ColourSet used;
  bool anyClear = false;
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) >= kOpaqueFrom) used.add(line[x]);
      else anyClear = true;
    }
  }
  QRgb key = 0;
  // Without see-through pixels, or with every colour taken, the picture is flattened:
  // the half-clear pixels keep their colour, which is what an alpha-blind reader shows.
  const bool keyed = anyClear && FreeColour(used, key);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = keyed && qAlpha(line[x]) < kOpaqueFrom ? key : (line[x] | 0xFF000000u);
  }
  auto bitmap = Bitmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
  if (keyed) {
    bitmap->setTransparentColor(key);
    bitmap->setTransparent(true);
  }
  return bitmap;
}

std::unique_ptr<Bitmap> BitmapFromForeignImage(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  if (!reader.canRead()) throw EGraphicError("The file is not a picture of a known format");
  // The header's size, before the pixels are decoded (Bitmap checks the pixels again).
  if (size.isValid()) dib::CheckDimensions(size.width(), size.height());
  QImage image;
  if (!reader.read(&image))
    throw EGraphicError("The " + reader.format().toUpper().toStdString() +
                        " picture cannot be read: " + reader.errorString().toStdString());
  return BitmapFromAlphaImage(image);
}

bool FitTransparencyToKeyPixels(Picture& picture, const std::vector<QPoint>& keyPixels) {
  if (!picture.transparent() || picture.graphic()->kind() != GraphicKind::Bitmap) return true;
  const auto* bitmap = static_cast<const Bitmap*>(picture.graphic());
  QImage image = bitmap->image();
  if (image.isNull()) return true;
  const QRgb key = bitmap->transparentColor();
  const bool kept = std::all_of(keyPixels.begin(), keyPixels.end(), [&](QPoint at) {
    return !image.rect().contains(at) || (image.pixel(at) | 0xFF000000u) == key;
  });
  if (kept) return true;
  // White as on the page a plan is drawn on by default: the corner's own colour would
  // be a colour of the drawing, often an outline's, and blot out the holes.
  image = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((line[x] | 0xFF000000u) == key) line[x] = 0xFFFFFFFFu;
  }
  picture.setGraphic(Bitmap::fromImage(image));
  return false;
}

QStringList ForeignImagePatterns() {
  static const QSet<QByteArray> ours{"bmp", "dib", "ico", "cur", "gif", "jpg", "jpeg", "wmf", "emf"};
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    if (!ours.contains(format.toLower())) patterns.append(QStringLiteral("*.") + QString::fromLatin1(format.toLower()));
  return patterns;
}

}  // namespace molvex
