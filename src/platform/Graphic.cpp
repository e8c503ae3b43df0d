#include "platform/Graphic.h"

#include "platform/Bitmap.h"
#include "platform/Icon.h"

// The GIF, JPEG and metafile classes live in their own files; while one of them is
// not in the tree yet, asking for that class gives no graphic.
#if __has_include("platform/GifImage.h")
#include "platform/GifImage.h"
#define MOLVEX_HAVE_GIF 1
#endif
#if __has_include("platform/JpegImage.h")
#include "platform/JpegImage.h"
#define MOLVEX_HAVE_JPEG 1
#endif
#if __has_include("platform/Metafile.h")
#include "platform/Metafile.h"
#define MOLVEX_HAVE_METAFILE 1
#endif

namespace molvex {

std::unique_ptr<Graphic> CreateGraphic(GraphicKind kind) {
  switch (kind) {
    case GraphicKind::Bitmap:
      return std::make_unique<Bitmap>();
    case GraphicKind::Icon:
      return std::make_unique<Icon>();
    case GraphicKind::Metafile:
#ifdef MOLVEX_HAVE_METAFILE
      return std::make_unique<Metafile>();
#else
      return nullptr;
#endif
    case GraphicKind::Gif:
#ifdef MOLVEX_HAVE_GIF
      return std::make_unique<GifImage>();
#else
      return nullptr;
#endif
    case GraphicKind::Jpeg:
#ifdef MOLVEX_HAVE_JPEG
      return std::make_unique<JpegImage>();
#else
      return nullptr;
#endif
  }
  return nullptr;
}

}  // namespace molvex
