#pragma once
// A graphic is one decoded picture file (BMP, ICO, EMF/WMF, GIF or JPEG). Each
// graphic keeps the exact file bytes it was loaded from, so saving an unchanged
// graphic gives those bytes back; a graphic built or changed in the program is
// encoded afresh.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <memory>
#include <stdexcept>
#include <string>

class QPainter;

namespace molvex {

// A picture file that cannot be decoded or encoded; the message is fit to show to a user.
class EGraphicError : public std::runtime_error {
 public:
  explicit EGraphicError(const std::string& message) : std::runtime_error(message) {}
};

enum class GraphicKind { Bitmap, Icon, Metafile, Gif, Jpeg };

class Graphic {
 public:
  virtual ~Graphic() = default;

  virtual GraphicKind kind() const = 0;
  virtual std::unique_ptr<Graphic> clone() const = 0;

  // Replaces the content with the decoded file; throws EGraphicError and leaves the
  // graphic unchanged when the bytes are not a readable file of this class.
  virtual void loadFromBytes(const QByteArray& bytes) = 0;
  // The graphic in its own file format: the loaded bytes while unchanged.
  virtual QByteArray saveToBytes() const = 0;

  virtual bool isEmpty() const = 0;
  virtual QSize size() const = 0;
  int width() const { return size().width(); }
  int height() const { return size().height(); }

  bool transparent() const { return transparent_; }
  virtual void setTransparent(bool value) { transparent_ = value; }

  // Draws the graphic stretched into target; with useTransparency the graphic's
  // transparency applies (key colour or alpha), otherwise it is drawn opaquely.
  virtual void draw(QPainter& painter, const QRect& target, bool useTransparency) const = 0;

  // The graphic rendered at its own size (ARGB32); for previews, clipboard and export.
  virtual QImage toImage() const = 0;

 protected:
  bool transparent_ = false;
};

// A fresh empty graphic of a class.
std::unique_ptr<Graphic> CreateGraphic(GraphicKind kind);

}  // namespace molvex
