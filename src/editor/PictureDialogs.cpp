/*
 * Builds the requests for the picture file dialogs and fits a loaded picture's transparency to the
 * pixels that mark it in the plan. The request functions show no dialog: they fill in a
 * FileDialogRequest and return it to the caller. The fitting functions differ only in which key
 * pixels they choose and how they name them to the user. All of them end in Fit, which changes the
 * caller's picture in place.
 */
#include "editor/PictureDialogs.h"

#include "plan_objects/PlanPicture.h"
#include "platform/images/ForeignImage.h"

namespace molvex {

namespace {

FileDialogRequest PictureRequest(const QString& title, const QString& filter, const QString& suffix) {
  FileDialogRequest request;
  request.Title = title;
  request.Filter = filter;
  request.DefaultSuffix = suffix;
  request.PicturePreview = true;
  return request;
}

// The formats of the image plugins, read into bitmaps, as one filter entry; none when
// no plugin is there.
QString ForeignFilter(const QStringList& patterns) {
  // The entry brings its own leading ";;", Qt's separator between filter entries, so callers
  // append it unconditionally and an empty list leaves no dangling separator. Patterns *.png and
  // *.tif give ";;Other pictures (*.png *.tif)".
  return patterns.isEmpty() ? QString()
                            : QStringLiteral(";;Other pictures (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// A true result from FitTransparencyToKeyPixels ends the matter silently. Otherwise the user gets
// a notice with only an Ok button, so loading goes on either way. `where` completes the sentence
// shown and must describe the same pixels as `keyPixels`.
void Fit(EditorDialogs& dialogs, QWidget* parent, Picture& picture, const std::vector<QPoint>& keyPixels,
         const QString& where) {
  if (FitTransparencyToKeyPixels(picture, keyPixels)) return;
  dialogs.Ask(parent, QMessageBox::Information,
              QStringLiteral("The picture's transparency cannot be kept: %1 is not transparent. "
                             "Its transparent parts are shown white.")
                  .arg(where),
              QMessageBox::Ok);
}

}  // namespace

void FitLoadedPicture(EditorDialogs& dialogs, QWidget* parent, Picture& picture, const TPlanPicture& object) {
  // A strip has key pixels in each frame, so it is fitted by its current frame count and gets the
  // message about frames.
  if (const auto* strip = dynamic_cast<const TPlanAniPicture*>(&object)) {
    FitLoadedStrip(dialogs, parent, picture, strip->ImageCount());
    return;
  }
  Fit(dialogs, parent, picture, object.KeyPixels(picture.size()), QStringLiteral("its top-left pixel"));
}

// The count is a parameter because the key pixels depend on where the frames are cut, and a new
// cut may not be the one an object holds now.
void FitLoadedStrip(EditorDialogs& dialogs, QWidget* parent, Picture& picture, int frames) {
  Fit(dialogs, parent, picture, TPlanAniPicture::FrameKeyPixels(picture.size(), frames),
      QStringLiteral("the bottom-left pixel of one of its frames"));
}

void FitLoadedPlanPicture(EditorDialogs& dialogs, QWidget* parent, Picture& picture) {
  Fit(dialogs, parent, picture, {Bitmap::DefaultKeyPixel(picture.size())}, QStringLiteral("its bottom-left pixel"));
}

// A Qt filter keeps its patterns inside the parentheses, separated by blanks.
FileDialogRequest SelectPictureDialog() {
  const QStringList foreign = ForeignImagePatterns();
  // The plugin patterns also join the first entry, so "All pictures" covers them as well as their
  // own entry.
  const QString all = (QStringList{QStringLiteral("*.bmp"), QStringLiteral("*.wmf"), QStringLiteral("*.ico"),
                                   QStringLiteral("*.jpg"), QStringLiteral("*.gif")} +
                       foreign)
                          .join(QLatin1Char(' '));
  return PictureRequest(QStringLiteral("Select picture"),
                        QStringLiteral("All pictures (%1);;"
                                       "Bitmaps (*.bmp);;Metafiles (*.wmf);;Icons (*.ico);;"
                                       "JPEG (*.jpg);;GIFs (*.gif)")
                                .arg(all) +
                            ForeignFilter(foreign),
                        QStringLiteral("bmp"));
}

// A strip may come from any picture the plugins read: it becomes a bitmap all the same.
FileDialogRequest SelectAniPictureDialog() {
  const QStringList foreign = ForeignImagePatterns();
  const QString all = (QStringList{QStringLiteral("*.bmp")} + foreign).join(QLatin1Char(' '));
  return PictureRequest(QStringLiteral("Select animated picture"),
                        QStringLiteral("All pictures (%1);;Bitmaps (*.bmp)").arg(all) + ForeignFilter(foreign),
                        QStringLiteral("bmp"));
}

FileDialogRequest SelectAniGifDialog() {
  return PictureRequest(QStringLiteral("Select animated GIF"), QStringLiteral("GIFs (*.gif)"),
                        QStringLiteral("gif"));
}

}  // namespace molvex
