/*
 * Turns a graphic kind into a new default-constructed object of the matching class, handed to the
 * caller as its sole owner.
 */
#include "platform/Graphic.h"

#include "platform/Bitmap.h"
#include "platform/GifImage.h"
#include "platform/Icon.h"
#include "platform/JpegImage.h"
#include "platform/Metafile.h"

namespace molvex {

std::unique_ptr<Graphic> CreateGraphic(GraphicKind kind) {
  switch (kind) {
    case GraphicKind::Bitmap: return std::make_unique<Bitmap>();
    case GraphicKind::Icon: return std::make_unique<Icon>();
    case GraphicKind::Metafile: return std::make_unique<Metafile>();
    case GraphicKind::Gif: return std::make_unique<GifImage>();
    case GraphicKind::Jpeg: return std::make_unique<JpegImage>();
  }
  // Reached only by a value outside the five enumerators.
  return nullptr;
}

}  // namespace molvex
