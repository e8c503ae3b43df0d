#pragma once
// A picture as one line of plan text: type word, transparency flag, hex of the file bytes.

#include <QByteArray>
#include <QByteArrayView>

#include "platform/images/Picture.h"

namespace molvex {

// "Icon", "Metafile", "GIF", "JPEG" or "Bitmap"; empty without a picture or graphic.
QByteArray PictureTypeName(const Picture* picture);
// Type "," flag "," hex; empty for an empty picture.
QByteArray PictureToText(Picture& picture);
// Loads the picture from the stream by the type word (any case, trimmed; empty tries
// every class). False, with the picture unchanged, when nothing could be loaded.
bool PictureFromText(QByteArrayView typeText, Picture* picture, const QByteArray& stream);
// The same, telling why nothing could be loaded: the decoder's message, or for an
// empty type the message of each class tried.
bool PictureFromText(QByteArrayView typeText, Picture* picture, const QByteArray& stream,
                     QByteArray* error);

}  // namespace molvex
