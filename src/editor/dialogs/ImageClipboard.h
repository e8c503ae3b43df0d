#pragma once
// Pictures and animated GIFs on the clipboard. A picture goes as an image for every
// program, and as its own file bytes when its type has a MIME type, so pasting it back
// keeps its type; an animated GIF goes as its GIF file ("GIF Image", image/gif).

#include <QStringList>

#include "platform/images/Picture.h"

class QMimeData;

namespace molvex {

// The clipboard format names an animated GIF is recognised by when pasting.
const QStringList& GifClipboardFormats();

void PutPictureOnClipboard(const Picture& picture);
// Whether the clipboard holds something PictureFromClipboard can read.
bool ClipboardHasPicture();
// Throws EGraphicError when the clipboard's data cannot be decoded.
Picture PictureFromClipboard();

void PutGifOnClipboard(const Picture& gif);
bool ClipboardHasGif();
// A picture holding a GIF graphic; throws EGraphicError.
Picture GifFromClipboard();

}  // namespace molvex
