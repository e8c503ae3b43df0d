#pragma once
// Reducing a picture to the at most 256 colours of one GIF image, shared by the
// single-picture encoder (GifImage::fromImage) and the animation writer (GifWriter).

#include <QByteArray>
#include <QImage>
#include <QList>

namespace molvex {

// A picture as one GIF image stores it: row-by-row indices into its colour table.
struct GifQuantized {
  QList<QRgb> palette;  // opaque colours, at most 256 including the transparent entry
  QByteArray indices;   // width x height bytes
  int transparentIndex = -1;
};

// Exact when the picture has at most 256 colours (255 beside transparency), else
// median cut; pixels with alpha below 128 share one transparent index, placed last.
// The picture must not be empty. Throws EGraphicError when giflib's quantizer fails.
GifQuantized QuantizeForGif(const QImage& image);

}  // namespace molvex
