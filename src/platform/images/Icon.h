#pragma once
// A Windows icon (ICO file; cursor files are read the same way). All images of the
// file are kept; drawing picks the one that suits the target size best. Icons are
// transparent by nature: their masks and alpha channels always apply when drawn with
// transparency, and the transparent flag starts set.

#include <vector>

#include "platform/images/Graphic.h"

namespace molvex {

class Icon : public Graphic {
 public:
  struct Entry {
    QImage image;      // ARGB32
    int bitCount = 0;  // colour depth of the entry (32 for PNG entries)
    bool png = false;
  };

  Icon() { transparent_ = true; }

  GraphicKind kind() const override { return GraphicKind::Icon; }
  std::unique_ptr<Graphic> clone() const override { return std::make_unique<Icon>(*this); }
  void loadFromBytes(const QByteArray& bytes) override;
  // Icons are not changed in the program: this is always the loaded file.
  QByteArray saveToBytes() const override { return bytes_; }
  bool isEmpty() const override { return entries_.empty(); }
  // The size of the largest image (by area; the first of equal ones).
  QSize size() const override;
  void draw(QPainter& painter, const QRect& target, bool useTransparency) const override;
  // The largest image.
  QImage toImage() const override;

  const std::vector<Entry>& entries() const { return entries_; }
  // The image to draw at a size: the smallest that covers it (deepest colour among
  // equal sizes), or the largest when none does.
  const Entry* bestEntry(QSize target) const;

 private:
  const Entry* largest() const;

  std::vector<Entry> entries_;
  QByteArray bytes_;
};

}  // namespace molvex
