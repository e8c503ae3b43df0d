/*
 * Fills in the requests for three picture dialogs; nothing opens here, the caller gets a plain
 * value. The public functions differ in title, filter and suffix, and all go through one helper
 * that sets what they share.
 */
#include "editor/PictureDialogs.h"

namespace molvex {

namespace {

// The one place that turns the preview on, so a picture dialog built through it cannot miss it.
FileDialogRequest PictureRequest(const QString& title, const QString& filter, const QString& suffix) {
  FileDialogRequest request;
  request.Title = title;
  request.Filter = filter;
  request.DefaultSuffix = suffix;
  request.PicturePreview = true;
  return request;
}

}  // namespace

// A Qt filter keeps its patterns inside the parentheses, separated by blanks.
FileDialogRequest SelectPictureDialog() {
  return PictureRequest(QStringLiteral("Select picture"),
                        QStringLiteral("All pictures (*.bmp *.wmf *.ico *.jpg *.gif);;"
                                       "Bitmaps (*.bmp);;Metafiles (*.wmf);;Icons (*.ico);;"
                                       "JPEG (*.jpg);;GIFs (*.gif)"),
                        QStringLiteral("bmp"));
}

FileDialogRequest SelectAniPictureDialog() {
  return PictureRequest(QStringLiteral("Select animated picture"), QStringLiteral("Bitmaps (*.bmp)"),
                        QStringLiteral("bmp"));
}

FileDialogRequest SelectAniGifDialog() {
  return PictureRequest(QStringLiteral("Select animated GIF"), QStringLiteral("GIFs (*.gif)"),
                        QStringLiteral("gif"));
}

}  // namespace molvex
