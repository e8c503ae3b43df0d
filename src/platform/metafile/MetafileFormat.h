#pragma once
// Internals shared by the metafile graphic and its two record players: the
// checked record index built at load time and a bounds-checked record reader.

#include <QByteArray>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QtEndian>
#include <cstring>
#include <memory>
#include <vector>

class QPainter;

namespace molvex::metafile {

// toImage renders no more pixels than this.
constexpr qint64 kMaxImagePixels = 64LL * 1024 * 1024;

struct MetafileData {
  QByteArray bytes;
  bool enhanced = true;
  // Offsets of the records to play, each already framed inside the file (and, for
  // EMF, passed libUEMF's record check).
  std::vector<quint32> records;
  QRectF deviceFrame;  // EMF: reference-device pixels; WMF: logical units of the box
  QSize size;          // pixels at 96 dpi
  double pxPerMmX = 96 / 25.4, pxPerMmY = 96 / 25.4;
};

std::shared_ptr<MetafileData> ParseEmf(const QByteArray& bytes);  // throws EGraphicError
std::shared_ptr<MetafileData> ParseWmf(const QByteArray& bytes);  // throws EGraphicError
bool LooksLikeEmf(const QByteArray& bytes);

void PlayEmf(const MetafileData& data, QPainter& painter, const QRectF& target);
void PlayWmf(const MetafileData& data, QPainter& painter, const QRectF& target);

// One record: every read checks the record's own size; a read outside gives 0
// and marks the reader as failed.
class RecordReader {
 public:
  RecordReader(const uchar* data, size_t size) : p_(data), size_(size) {}
  size_t size() const { return size_; }
  const uchar* data() const { return p_; }
  bool ok() const { return ok_; }
  bool has(quint64 offset, quint64 length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  quint32 u32(size_t off) { return get<quint32>(off); }
  qint32 i32(size_t off) { return get<qint32>(off); }
  quint16 u16(size_t off) { return get<quint16>(off); }
  qint16 i16(size_t off) { return get<qint16>(off); }
  quint8 u8(size_t off) { return get<quint8>(off); }
  float f32(size_t off) {
    const quint32 v = u32(off);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  QPointF point32(size_t off) { return QPointF(i32(off), i32(off + 4)); }
  QPointF point16(size_t off) { return QPointF(i16(off), i16(off + 2)); }
  // RECTL: left, top, right, bottom
  QRectF rect32(size_t off) {
    const double l = i32(off), t = i32(off + 4), r = i32(off + 8), b = i32(off + 12);
    return QRectF(QPointF(l, t), QPointF(r, b));
  }

 private:
  template <class T>
  T get(size_t off) {
    if (!has(off, sizeof(T))) {
      ok_ = false;
      return T{};
    }
    return qFromLittleEndian<T>(p_ + off);
  }
  const uchar* p_;
  size_t size_;
  bool ok_ = true;
};

inline QColor ColorRef(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

}  // namespace molvex::metafile
