#include "platform/metafile/Metafile.h"

#include <QPainter>
#include <cmath>

#include "platform/metafile/MetafileFormat.h"

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
}

namespace molvex {
namespace metafile {
namespace {

constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kEmfMinHeader = 88;
constexpr size_t kPlaceableSize = 22;
constexpr size_t kWmfHeaderSize = 18;
// Sizes are measured with a 96 dpi screen, as the recording device uses.
constexpr double kScreenDpi = 96.0;

// Record types the EMF player acts on; the others are neither checked nor kept.
bool IsPlayedEmfRecord(quint32 type) {
  switch (type) {
    case U_EMR_SETBRUSHORGEX: case U_EMR_SETMAPPERFLAGS: case U_EMR_SETSTRETCHBLTMODE:
    case U_EMR_SETCOLORADJUSTMENT: case U_EMR_SETMETARGN: case U_EMR_SELECTPALETTE:
    case U_EMR_CREATEPALETTE: case U_EMR_SETPALETTEENTRIES: case U_EMR_RESIZEPALETTE:
    case U_EMR_REALIZEPALETTE: case U_EMR_EXTFLOODFILL: case U_EMR_COMMENT:
    case U_EMR_FRAMERGN: case U_EMR_PLGBLT: case U_EMR_UNDEF69:
      return false;
    default:
      return (type >= U_EMR_POLYBEZIER && type <= U_EMR_CREATEDIBPATTERNBRUSHPT + 1) ||
             type == U_EMR_SMALLTEXTOUT || type == U_EMR_ALPHABLEND ||
             type == U_EMR_TRANSPARENTBLT;
  }
}

[[noreturn]] void Fail(const char* what) { throw EGraphicError(what); }

}  // namespace

bool LooksLikeEmf(const QByteArray& bytes) {
  if (bytes.size() < qsizetype(kEmfMinHeader)) return false;
  RecordReader r(reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()));
  return r.u32(0) == U_EMR_HEADER && r.u32(40) == kEmfSignature;
}

std::shared_ptr<MetafileData> ParseEmf(const QByteArray& bytes) {
  if (!LooksLikeEmf(bytes)) Fail("Not an enhanced metafile");
  const uchar* base = reinterpret_cast<const uchar*>(bytes.constData());
  const size_t total = size_t(bytes.size());
  RecordReader h(base, total);
  const quint32 headerSize = h.u32(4);
  if (headerSize < kEmfMinHeader || headerSize % 4 != 0 || headerSize > total)
    Fail("Invalid enhanced metafile header");
  if (!U_emf_record_safe(reinterpret_cast<const char*>(base)))
    Fail("Invalid enhanced metafile header");

  auto data = std::make_shared<MetafileData>();
  data->bytes = bytes;
  data->enhanced = true;
  // Records must each fit in what is left of the file; the first that does not
  // ends the list (a truncated file plays what it has). A record whose contents
  // fail libUEMF's check is left out.
  size_t off = 0;
  while (off + 8 <= total) {
    RecordReader r(base + off, total - off);
    const quint32 type = r.u32(0);
    const quint32 size = r.u32(4);
    if (size < 8 || size % 4 != 0 || size > total - off) break;
    if (off == 0 || (type != U_EMR_HEADER && IsPlayedEmfRecord(type))) {
      // libUEMF demands a Dx array in text records, which many writers leave
      // out; the text player checks string and Dx bounds itself.
      const bool text = type == U_EMR_EXTTEXTOUTA || type == U_EMR_EXTTEXTOUTW ||
                        type == U_EMR_SMALLTEXTOUT;
      if (text || U_emf_record_safe(reinterpret_cast<const char*>(base + off)))
        data->records.push_back(quint32(off));
    }
    off += size;
    if (type == U_EMR_EOF) break;
  }
  if (data->records.empty()) Fail("Invalid enhanced metafile");

  const QRectF bounds = h.rect32(8);
  const QRectF frame = h.rect32(24);
  const double devX = h.i32(72), devY = h.i32(76), mmX = h.i32(80), mmY = h.i32(84);
  if (devX > 0 && devY > 0 && mmX > 0 && mmY > 0) {
    data->pxPerMmX = devX / mmX;
    data->pxPerMmY = devY / mmY;
  }
  if (frame.width() > 0 && frame.height() > 0) {
    // The frame is in whole 0.01 mm: an edge within half of that of a whole device
    // pixel is put on it, else a picture recorded in pixels plays back scaled by a
    // hair and its right and bottom edges fall a pixel short.
    const auto pixels = [](double hundredthsMm, double pxPerMm) {
      const double px = hundredthsMm * pxPerMm / 100, whole = std::round(px);
      return std::abs(px - whole) <= pxPerMm / 200 ? whole : px;
    };
    const double left = pixels(frame.left(), data->pxPerMmX), top = pixels(frame.top(), data->pxPerMmY);
    data->deviceFrame = QRectF(QPointF(left, top), QPointF(pixels(frame.right(), data->pxPerMmX),
                                                           pixels(frame.bottom(), data->pxPerMmY)));
    data->size = QSize(int(std::lround(frame.width() / 2540.0 * kScreenDpi)),
                       int(std::lround(frame.height() / 2540.0 * kScreenDpi)));
  } else if (bounds.width() >= 0 && bounds.height() >= 0) {
    // Bounds are inclusive device pixels.
    data->deviceFrame = bounds.adjusted(0, 0, 1, 1);
    data->size = QSize(int(std::lround(data->deviceFrame.width() / data->pxPerMmX / 25.4 * kScreenDpi)),
                       int(std::lround(data->deviceFrame.height() / data->pxPerMmY / 25.4 * kScreenDpi)));
  }
  return data;
}

std::shared_ptr<MetafileData> ParseWmf(const QByteArray& bytes) {
  const uchar* base = reinterpret_cast<const uchar*>(bytes.constData());
  const size_t total = size_t(bytes.size());
  RecordReader r(base, total);
  auto data = std::make_shared<MetafileData>();
  data->bytes = bytes;
  data->enhanced = false;
  size_t off = 0;
  bool placeable = false;
  QRectF box;
  double inch = 1440;
  if (r.u32(0) == kPlaceableKey) {
    // The placeable checksum is not enforced: writers often get it wrong and
    // nothing depends on it.
    placeable = true;
    const double l = r.i16(6), t = r.i16(8), rr = r.i16(10), b = r.i16(12);
    box = QRectF(QPointF(l, t), QPointF(rr, b)).normalized();
    if (r.u16(14) != 0) inch = r.u16(14);
    off = kPlaceableSize;
  }
  if (!r.has(off, kWmfHeaderSize)) Fail("Not a Windows metafile");
  const quint16 type = r.u16(off), headerWords = r.u16(off + 2), version = r.u16(off + 4);
  if ((type != 1 && type != 2) || headerWords != 9 || (!placeable && version != 0x0100 && version != 0x0300))
    Fail("Not a Windows metafile");
  off += kWmfHeaderSize;

  const char* limit = bytes.constData() + total;
  bool haveOrg = false, haveExt = false;
  QPointF windowOrg;
  QSizeF windowExt;
  while (off + 6 <= total) {
    RecordReader rec(base + off, total - off);
    const quint64 bytesInRecord = quint64(rec.u32(0)) * 2;
    const quint16 function = rec.u16(4);
    if (bytesInRecord < 6 || bytesInRecord > total - off) break;
    if (U_WMRRECSAFE_get(reinterpret_cast<const char*>(base + off), limit) == 0) break;
    if (function == 0) break;  // META_EOF
    data->records.push_back(quint32(off));
    if (!placeable && bytesInRecord >= 10) {
      if (function == 0x020B && !haveOrg) {  // SETWINDOWORG: y, x
        windowOrg = QPointF(rec.i16(8), rec.i16(6));
        haveOrg = true;
      } else if (function == 0x020C && !haveExt) {  // SETWINDOWEXT: y, x
        windowExt = QSizeF(rec.i16(8), rec.i16(6));
        haveExt = true;
      }
    }
    off += size_t(bytesInRecord);
  }
  if (placeable) {
    data->deviceFrame = box;
    data->size = QSize(int(std::lround(box.width() * kScreenDpi / inch)),
                       int(std::lround(box.height() * kScreenDpi / inch)));
  } else {
    // A plain WMF has no physical size: its window, taken as pixels, is its size
    // (very large windows are scaled to 1024 pixels on the longer side).
    QRectF win = haveExt ? QRectF(windowOrg, windowExt).normalized() : QRectF(0, 0, 640, 480);
    if (win.isEmpty()) win = QRectF(windowOrg, QSizeF(640, 480));
    data->deviceFrame = win;
    double w = win.width(), hgt = win.height();
    const double longer = std::max(w, hgt);
    if (longer > 4096) {
      w = w * 1024 / longer;
      hgt = hgt * 1024 / longer;
    }
    data->size = QSize(int(std::lround(w)), int(std::lround(hgt)));
  }
  return data;
}

}  // namespace metafile

Metafile::Metafile() = default;
Metafile::~Metafile() = default;
Metafile::Metafile(const Metafile& other) : Graphic(other), data_(other.data_) {}
Metafile& Metafile::operator=(const Metafile& other) {
  Graphic::operator=(other);
  data_ = other.data_;
  return *this;
}

std::unique_ptr<Graphic> Metafile::clone() const { return std::make_unique<Metafile>(*this); }

void Metafile::loadFromBytes(const QByteArray& bytes) {
  if (metafile::LooksLikeEmf(bytes))
    data_ = metafile::ParseEmf(bytes);
  else
    data_ = metafile::ParseWmf(bytes);
}

QByteArray Metafile::saveToBytes() const { return data_ ? data_->bytes : QByteArray(); }

bool Metafile::isEmpty() const { return !data_ || data_->size.isEmpty(); }

QSize Metafile::size() const { return data_ ? data_->size : QSize(0, 0); }

Metafile::Format Metafile::format() const {
  return !data_ || data_->enhanced ? Format::Enhanced : Format::Windows;
}

int Metafile::recordCount() const { return data_ ? int(data_->records.size()) : 0; }

void Metafile::draw(QPainter& painter, const QRect& target, bool /*useTransparency*/) const {
  // A metafile has no key colour or alpha: it is always drawn as what its records
  // paint, whatever the transparency flag says.
  drawF(painter, QRectF(target));
}

void Metafile::drawF(QPainter& painter, const QRectF& target) const {
  if (!data_ || data_->deviceFrame.isEmpty() || target.isEmpty()) return;
  if (data_->enhanced)
    metafile::PlayEmf(*data_, painter, target);
  else
    metafile::PlayWmf(*data_, painter, target);
}

QImage Metafile::toImage() const {
  if (isEmpty()) return {};
  QSizeF s = size();
  const double pixels = s.width() * s.height();
  if (pixels > double(metafile::kMaxImagePixels)) s *= std::sqrt(double(metafile::kMaxImagePixels) / pixels);
  QImage image(std::max(1, int(s.width())), std::max(1, int(s.height())), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  QPainter painter(&image);
  drawF(painter, QRectF(0, 0, image.width(), image.height()));
  painter.end();
  return image;
}

}  // namespace molvex
