/*
 * Turns a kind into an empty graphic of the matching class, the one place where the loaders in
 * Picture.cpp and PictureText.cpp get an object to fill with loadFromBytes.
 */
#include "platform/images/Graphic.h"

#include "platform/images/Bitmap.h"
#include "platform/raster/GifImage.h"
#include "platform/images/Icon.h"
#include "platform/raster/JpegImage.h"
#include "platform/metafile/Metafile.h"

namespace molvex {

std::unique_ptr<Graphic> CreateGraphic(GraphicKind kind) {
  switch (kind) {
    case GraphicKind::Bitmap: return std::make_unique<Bitmap>();
    case GraphicKind::Icon: return std::make_unique<Icon>();
    case GraphicKind::Metafile: return std::make_unique<Metafile>();
    case GraphicKind::Gif: return std::make_unique<GifImage>();
    case GraphicKind::Jpeg: return std::make_unique<JpegImage>();
  }
  // Reached only with a value outside the enumeration; the loaders test for null.
  return nullptr;
}

}  // namespace molvex
