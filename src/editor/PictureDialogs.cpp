#include "editor/PictureDialogs.h"

namespace molvex {

// A Qt filter keeps its patterns inside the parentheses, separated by blanks.
FileDialogRequest SelectPictureDialog() {
  FileDialogRequest request;
  request.Title = QStringLiteral("Select picture");
  request.Filter = QStringLiteral(
      "All pictures (*.bmp *.wmf *.ico *.jpg *.gif);;Bitmaps (*.bmp);;Metafiles (*.wmf);;"
      "Icons (*.ico);;JPEG (*.jpg);;GIFs (*.gif)");
  request.DefaultSuffix = QStringLiteral("bmp");
  request.PicturePreview = true;
  return request;
}

FileDialogRequest SelectAniPictureDialog() {
  FileDialogRequest request;
  request.Title = QStringLiteral("Select animated picture");
  request.Filter = QStringLiteral("Bitmaps (*.bmp)");
  request.DefaultSuffix = QStringLiteral("bmp");
  request.PicturePreview = true;
  return request;
}

FileDialogRequest SelectAniGifDialog() {
  FileDialogRequest request;
  request.Title = QStringLiteral("Select animated GIF");
  request.Filter = QStringLiteral("GIFs (*.gif)");
  request.DefaultSuffix = QStringLiteral("gif");
  request.PicturePreview = true;
  return request;
}

}  // namespace molvex
