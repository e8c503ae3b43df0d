/*
 * Copies pictures and GIFs to the system clipboard and reads them back. The put functions offer a
 * decoded image, with the file bytes beside it where the type has a format name, and the readers
 * look for those bytes first. PictureFromClipboard falls back on the plain image, whereas
 * GifFromClipboard accepts GIF bytes only. The Has functions test formats without decoding, so a
 * read can still throw after one returned true.
 */
#include "editor/dialogs/ImageClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <array>

#include "platform/images/Bitmap.h"

namespace molvex {

namespace {

struct TypedFormat {
  GraphicKind Kind;
  const char* Mime;
};
// Metafiles have no one MIME type for both their forms; they travel as an image.
constexpr std::array kTypedFormats{TypedFormat{GraphicKind::Gif, "image/gif"},
                                   TypedFormat{GraphicKind::Jpeg, "image/jpeg"},
                                   TypedFormat{GraphicKind::Bitmap, "image/bmp"},
                                   TypedFormat{GraphicKind::Icon, "image/x-icon"}};

const QMimeData* ClipboardData() { return QGuiApplication::clipboard()->mimeData(); }

QString GifFormatIn(const QMimeData* data) {
  if (!data) return {};
  for (const QString& format : GifClipboardFormats())
    if (data->hasFormat(format)) return format;
  return {};
}

}  // namespace

const QStringList& GifClipboardFormats() {
  // The MIME type, the registered name, and how Qt shows that name from a Windows clipboard.
  static const QStringList formats{QStringLiteral("image/gif"), QStringLiteral("GIF Image"),
                                   QStringLiteral("application/x-qt-windows-mime;value=\"GIF Image\"")};
  return formats;
}

void PutPictureOnClipboard(const Picture& picture) {
  if (picture.isEmpty()) return;
  auto* data = new QMimeData;
  data->setImageData(picture.graphic()->toImage());
  for (const TypedFormat& format : kTypedFormats)
    if (format.Kind == picture.graphic()->kind())
      data->setData(QLatin1String(format.Mime), picture.saveToBytes());
  // The clipboard takes ownership of data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasPicture() {
  const QMimeData* data = ClipboardData();
  if (!data) return false;
  if (data->hasImage()) return true;
  for (const TypedFormat& format : kTypedFormats)
    if (data->hasFormat(QLatin1String(format.Mime))) return true;
  return false;
}

Picture PictureFromClipboard() {
  const QMimeData* data = ClipboardData();
  if (!data) throw EGraphicError("The clipboard holds no picture");
  Picture picture;
  // File bytes are tried before the plain image, in table order, so a clipboard with both
  // image/gif and an image gives a GIF. The first format present decides: if its bytes cannot be
  // decoded, the others are not tried.
  for (const TypedFormat& format : kTypedFormats) {
    if (!data->hasFormat(QLatin1String(format.Mime))) continue;
    picture.loadFromBytes(format.Kind, data->data(QLatin1String(format.Mime)));
    return picture;
  }
  const QImage image = qvariant_cast<QImage>(data->imageData());
  if (image.isNull()) throw EGraphicError("The clipboard holds no picture");
  picture.setGraphic(Bitmap::fromImage(image));
  return picture;
}

void PutGifOnClipboard(const Picture& gif) {
  // Anything but a GIF leaves the clipboard as it was.
  if (gif.isEmpty() || gif.graphic()->kind() != GraphicKind::Gif) return;
  auto* data = new QMimeData;
  data->setData(GifClipboardFormats().first(), gif.saveToBytes());
  // Other programs take the frame shown.
  data->setImageData(gif.graphic()->toImage());
  QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasGif() { return !GifFormatIn(ClipboardData()).isEmpty(); }

Picture GifFromClipboard() {
  const QMimeData* data = ClipboardData();
  // GifFormatIn gives an empty name for null data too, so past the check below data can be used.
  const QString format = GifFormatIn(data);
  if (format.isEmpty()) throw EGraphicError("The clipboard holds no animated GIF");
  Picture gif;
  gif.loadFromBytes(GraphicKind::Gif, data->data(format));
  return gif;
}

}  // namespace molvex
