#pragma once
// Picture: holds at most one graphic, like a picture frame that can be empty.

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/images/Graphic.h"

namespace molvex {

class Picture {
 public:
  Picture() = default;
  Picture(const Picture& other);
  Picture& operator=(const Picture& other);
  Picture(Picture&&) noexcept = default;
  Picture& operator=(Picture&&) noexcept = default;
  ~Picture() = default;

  Graphic* graphic() const { return graphic_.get(); }
  void setGraphic(std::unique_ptr<Graphic> graphic) { graphic_ = std::move(graphic); }
  std::unique_ptr<Graphic> takeGraphic() { return std::move(graphic_); }

  bool hasGraphic() const { return graphic_ != nullptr; }
  // No graphic, or a graphic without content.
  bool isEmpty() const { return !graphic_ || graphic_->isEmpty(); }
  QSize size() const { return graphic_ ? graphic_->size() : QSize(0, 0); }
  int width() const { return size().width(); }
  int height() const { return size().height(); }

  bool transparent() const { return graphic_ && graphic_->transparent(); }
  void setTransparent(bool value) {
    if (graphic_) graphic_->setTransparent(value);
  }

  void clear() { graphic_.reset(); }
  void assign(const Picture& other) { *this = other; }

  // Loads a file of the given class; throws EGraphicError and keeps the picture on failure.
  void loadFromBytes(GraphicKind kind, const QByteArray& bytes);
  // Loads a picture file, choosing the class by its content; throws EGraphicError. A
  // format only the image plugins read becomes a bitmap (ForeignImage.h).
  void loadFromFile(const QString& path);
  // The graphic's file bytes; empty without a graphic.
  QByteArray saveToBytes() const;

  void draw(QPainter& painter, const QRect& target, bool useTransparency) const {
    if (graphic_) graphic_->draw(painter, target, useTransparency);
  }

 private:
  std::unique_ptr<Graphic> graphic_;
};

}  // namespace molvex
