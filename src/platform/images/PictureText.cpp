/*
 * Converts between a picture and its plan text. Writing joins the type word, the flag and the hex
 * of the saved bytes; reading takes the type word and the bytes already decoded from hex, and
 * leaves the flag to what loading sets. Both readers end in TryLoad, which replaces the picture's
 * graphic only after a successful decode.
 */
#include "platform/images/PictureText.h"

#include <array>

#include "codecs/PlanUtils.h"

namespace molvex {

QByteArray PictureTypeName(const Picture* picture) {
  if (!picture || !picture->graphic()) return QByteArray();
  switch (picture->graphic()->kind()) {
    case GraphicKind::Icon: return "Icon";
    case GraphicKind::Metafile: return "Metafile";
    case GraphicKind::Gif: return "GIF";
    case GraphicKind::Jpeg: return "JPEG";
    case GraphicKind::Bitmap: break;
  }
  return "Bitmap";
}

QByteArray PictureToText(Picture& picture) {
  if (picture.isEmpty()) return QByteArray();
  // Saving never changes a graphic here, so no copy is needed to keep the picture as it was.
  const Graphic& graphic = *picture.graphic();
  const QByteArray bytes = graphic.saveToBytes();
  QByteArray text = PictureTypeName(&picture);
  // An icon whose flag is still set as constructed gives "Icon,1," and then the hex.
  text += graphic.transparent() ? ",1," : ",0,";
  text += StreamToHex(bytes);
  return text;
}

namespace {

// Decodes into a separate graphic and hands it over only on success. Messages are appended with ";
// " between them, so a run through several classes reports each failure; the caller must clear the
// text first.
bool TryLoad(GraphicKind kind, Picture* picture, const QByteArray& stream, QByteArray* error) {
  std::unique_ptr<Graphic> graphic = CreateGraphic(kind);
  if (!graphic) return false;
  try {
    graphic->loadFromBytes(stream);
  } catch (const std::exception& e) {
    if (error) {
      if (!error->isEmpty()) *error += "; ";
      *error += e.what();
    }
    return false;
  }
  picture->setGraphic(std::move(graphic));
  return true;
}

}  // namespace

bool PictureFromText(QByteArrayView typeText, Picture* picture, const QByteArray& stream) {
  return PictureFromText(typeText, picture, stream, nullptr);
}

bool PictureFromText(QByteArrayView typeText, Picture* picture, const QByteArray& stream,
                     QByteArray* error) {
  if (error) error->clear();
  if (!picture) return false;
  if (stream.isEmpty()) {
    if (error) *error = "no picture data";
    return false;
  }

  // Trims spaces and control characters from both ends. The cast to quint8 matters where char is
  // signed: a byte such as 0xE9 would otherwise be negative and be cut off as blank.
  qsizetype begin = 0, end = typeText.size();
  while (begin < end && quint8(typeText[begin]) <= 32) ++begin;
  while (end > begin && quint8(typeText[end - 1]) <= 32) --end;
  QByteArray type = typeText.sliced(begin, end - begin).toByteArray();
  // Only ASCII letters are raised, independent of locale, so " gif" becomes "GIF" and matches
  // below.
  for (char& c : type)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');

  if (type.isEmpty()) {
    static constexpr std::array kOrder{GraphicKind::Bitmap, GraphicKind::Metafile, GraphicKind::Icon,
                                       GraphicKind::Jpeg, GraphicKind::Gif};
    for (GraphicKind kind : kOrder)
      if (TryLoad(kind, picture, stream, error)) {
        // Classes tried earlier may have left messages; a success must not return with them.
        if (error) error->clear();
        return true;
      }
    return false;
  }
  if (type == "BITMAP") return TryLoad(GraphicKind::Bitmap, picture, stream, error);
  if (type == "METAFILE") return TryLoad(GraphicKind::Metafile, picture, stream, error);
  if (type == "ICON") return TryLoad(GraphicKind::Icon, picture, stream, error);
  if (type == "GIF") return TryLoad(GraphicKind::Gif, picture, stream, error);
  if (type == "JPEG") return TryLoad(GraphicKind::Jpeg, picture, stream, error);
  if (error) *error = "unknown picture type \"" + type + "\"";
  return false;
}

}  // namespace molvex
