#pragma once
// Pictures in the formats that only Qt's image plugins read (PNG, TIFF, WebP, ...). A
// plan holds such a picture as a bitmap, so that every reader of plans can show it: the
// pixels are decoded once and become a Bitmap, whose file is a BMP.
//
// Alpha becomes the bitmap's transparent colour: every pixel less than half opaque
// takes one colour that no other pixel of the picture has (magenta when it is free,
// else the first free colour counting up from it), the others lose their alpha, and
// the bitmap is marked transparent with that colour.

#include <QByteArray>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/images/Bitmap.h"

namespace molvex {

class Picture;

// The file's pixels as a bitmap; throws EGraphicError with the reason when no plugin
// reads them or the picture is beyond the bitmap size limits.
std::unique_ptr<Bitmap> BitmapFromForeignImage(const QByteArray& bytes);

// The image as a bitmap, alpha turned into a transparent colour as above.
std::unique_ptr<Bitmap> BitmapFromAlphaImage(const QImage& image);

// A plan keeps no transparent colour: read back, a transparent bitmap takes the colour
// of fixed pixels (which ones depends on where the plan holds it). Fits a picture just
// loaded to a reader that takes it from `keyPixels`: when they all show the picture's
// transparent colour, the picture stays as it is; otherwise it cannot stay transparent,
// its see-through pixels become white and it is no longer transparent, and the answer
// is false. Anything but a transparent bitmap is left alone.
bool FitTransparencyToKeyPixels(Picture& picture, const std::vector<QPoint>& keyPixels);

// File name patterns ("*.png", ...) of the formats the plugins read beside ours.
QStringList ForeignImagePatterns();

}  // namespace molvex
