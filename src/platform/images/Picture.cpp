/*
 * Loads, copies and saves the one graphic a picture owns. A file is matched by its first bytes to
 * a class; without a match each class is tried in turn, and then Qt's image plugins. Each route
 * sets the graphic only once decoding has succeeded, so a failed load leaves the old one in place.
 */
#include "platform/images/Picture.h"

#include <QFile>
#include <array>

#include "platform/images/ForeignImage.h"

namespace molvex {

Picture::Picture(const Picture& other)
    : graphic_(other.graphic_ ? other.graphic_->clone() : nullptr) {}

// The clone is complete before the old graphic is released, so a clone that throws leaves this
// picture as it was.
Picture& Picture::operator=(const Picture& other) {
  if (this != &other) graphic_ = other.graphic_ ? other.graphic_->clone() : nullptr;
  return *this;
}

namespace {

QByteArray KindName(GraphicKind kind) {
  switch (kind) {
    case GraphicKind::Bitmap: return "bitmap";
    case GraphicKind::Icon: return "icon";
    case GraphicKind::Metafile: return "metafile";
    case GraphicKind::Gif: return "GIF image";
    case GraphicKind::Jpeg: return "JPEG image";
  }
  return "picture";
}

// Reads little-endian, so 01 00 00 00 gives 1. The quint8 casts keep bytes from 0x80 up from being
// sign-extended; the caller must make sure that four bytes exist at the position.
quint32 Le32(const QByteArray& b, int at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
         quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

// The class a file's first bytes announce; false when they announce none.
bool KindFromContent(const QByteArray& b, GraphicKind& kind) {
  // An icon begins 00 00 and an enhanced metafile 01 00 00 00, so those two tests cannot both
  // match. The metafile also needs its mark at offset 40, as a leading 1 alone says too little.
  if (b.startsWith("BM")) kind = GraphicKind::Bitmap;
  else if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) kind = GraphicKind::Gif;
  else if (b.startsWith("\xFF\xD8\xFF")) kind = GraphicKind::Jpeg;
  else if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0)
    kind = GraphicKind::Icon;
  else if (b.startsWith("\xD7\xCD\xC6\x9A")) kind = GraphicKind::Metafile;  // placeable WMF
  else if (b.size() >= 44 && Le32(b, 0) == 1 && b.mid(40, 4) == " EMF") kind = GraphicKind::Metafile;
  else
    return false;
  return true;
}

}  // namespace

void Picture::loadFromBytes(GraphicKind kind, const QByteArray& bytes) {
  std::unique_ptr<Graphic> fresh = CreateGraphic(kind);
  if (!fresh) throw EGraphicError("Pictures of the class " + KindName(kind).toStdString() +
                                  " cannot be read");
  fresh->loadFromBytes(bytes);  // throws, leaving this picture as it was
  graphic_ = std::move(fresh);
}

void Picture::loadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicError("Cannot open file \"" + path.toStdString() + "\"");
  const QByteArray bytes = file.readAll();
  // readAll has no failure result of its own and may return part of the file, so the error state
  // is asked afterwards.
  if (file.error() != QFileDevice::NoError)
    throw EGraphicError("Cannot read file \"" + path.toStdString() + "\"");

  GraphicKind kind;
  if (KindFromContent(bytes, kind)) {
    // A known signature settles the class: if its decoder fails, that error goes to the caller and
    // no other class is tried.
    loadFromBytes(kind, bytes);
    return;
  }
  // No known signature (a headerless Windows metafile, say): let each class try.
  static constexpr std::array kOrder{GraphicKind::Bitmap, GraphicKind::Metafile, GraphicKind::Icon,
                                     GraphicKind::Jpeg, GraphicKind::Gif};
  // A failed attempt leaves graphic_ alone, so the next class starts from the same state; the
  // first that accepts the bytes wins.
  for (GraphicKind k : kOrder) {
    try {
      loadFromBytes(k, bytes);
      return;
    } catch (const std::exception&) {
    }
  }
  // Last the image plugins (PNG, TIFF, WebP, ...): their pictures are kept as bitmaps.
  try {
    graphic_ = BitmapFromForeignImage(bytes);
  } catch (const EGraphicError& error) {
    throw EGraphicError("\"" + path.toStdString() + "\" is not a picture file of a known format (" +
                        error.what() + ")");
  }
}

QByteArray Picture::saveToBytes() const { return graphic_ ? graphic_->saveToBytes() : QByteArray(); }

}  // namespace molvex
