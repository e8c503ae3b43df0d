#pragma once
// Metafile graphic: an enhanced metafile (EMF) or a Windows metafile (WMF,
// placeable or not). The file bytes are kept and saved unchanged; drawing plays
// the records onto a QPainter. Only what the records draw is painted, so the
// rest of the target shows through.

#include <QByteArray>
#include <QRectF>
#include <memory>
#include <vector>

#include "platform/images/Graphic.h"

namespace molvex {

namespace metafile {
struct MetafileData;
}

class Metafile : public Graphic {
 public:
  enum class Format { Enhanced, Windows };

  Metafile();
  ~Metafile() override;
  Metafile(const Metafile& other);
  Metafile& operator=(const Metafile& other);

  GraphicKind kind() const override { return GraphicKind::Metafile; }
  std::unique_ptr<Graphic> clone() const override;

  // Accepts an EMF (header record checked, every record validated), a placeable
  // WMF (key 0x9AC6CDD7) or a plain WMF; throws EGraphicError otherwise.
  void loadFromBytes(const QByteArray& bytes) override;
  QByteArray saveToBytes() const override;

  bool isEmpty() const override;
  // Pixels at 96 dpi: the EMF frame, or the placeable WMF box over its units per
  // inch.
  QSize size() const override;
  void draw(QPainter& painter, const QRect& target, bool useTransparency) const override;
  void drawF(QPainter& painter, const QRectF& target) const;
  // Rendered at size() on a transparent background; pictures over 64 Mpixel are
  // rendered scaled down to fit that.
  QImage toImage() const override;

  Format format() const;
  bool enhanced() const { return format() == Format::Enhanced; }
  // Records kept for playing (the header included); 0 when empty.
  int recordCount() const;

 private:
  std::shared_ptr<const metafile::MetafileData> data_;
};

}  // namespace molvex
