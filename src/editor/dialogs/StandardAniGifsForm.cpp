/*
 * Fits the shared image manager to animated GIFs. The base class runs the list and buttons and
 * calls the overrides here, which pass list operations to the target plan's animated GIF entries
 * and image operations to the GIF loader and clipboard functions. The animator serves as the
 * preview and also holds the copy that goes to the clipboard.
 */
#include "editor/dialogs/StandardAniGifsForm.h"

#include <QFile>

#include "editor/PictureDialogs.h"
#include "editor/dialogs/GifAnimator.h"
#include "editor/dialogs/ImageClipboard.h"

namespace molvex {

// The bytes are always loaded as a GIF, so the file's extension plays no part.
Picture LoadGifFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicError("Cannot open file \"" + path.toStdString() + "\"");
  const QByteArray bytes = file.readAll();
  // readAll cannot report a failure itself: a read that broke off just returns fewer bytes, so the
  // file's error state is checked.
  if (file.error() != QFileDevice::NoError)
    throw EGraphicError("Cannot read file \"" + path.toStdString() + "\"");
  Picture gif;
  gif.loadFromBytes(GraphicKind::Gif, bytes);
  return gif;
}

TStandardAniGifsForm::TStandardAniGifsForm(EditorDialogs& dialogs, QWidget* parent)
    : TStandardImagesForm(dialogs,
                          {QStringLiteral("Standard animated GIFs manager"),
                           QStringLiteral("Standard Animated GIF"), QStringLiteral("StdAniGif"),
                           QStringLiteral("animated GIF"), QStringLiteral("Select GIF")},
                          parent) {
  const QRect area = PreviewArea();
  GIFAnimator = new TGifAnimator(this);
  // The area is 317 wide and 345 high; the animator leaves the lowest 4 pixels free.
  GIFAnimator->setGeometry(area.x(), area.y(), 317, 341);
}

void TStandardAniGifsForm::ShowEntry(TPlanStandardImage* entry) {
  // Playback stops before the image changes. If SetGif throws, the animator stays stopped, and
  // ShowSelected then calls again with null to empty it.
  GIFAnimator->SetAnimate(false);
  if (!entry) {
    GIFAnimator->Clear();
    return;
  }
  GIFAnimator->SetGif(entry->Image());
  GIFAnimator->SetAnimate(true);
}

// This and the plan operations below use TargetPlan() unchecked: the base class calls them only
// once a plan is set.
int TStandardAniGifsForm::EntryCount() const { return TargetPlan()->StandardAniGifCount(); }
TPlanStandardImage* TStandardAniGifsForm::Entry(int index) const {
  return TargetPlan()->StandardAniGifs(index);
}
int TStandardAniGifsForm::IndexOfEntry(QByteArrayView name) const {
  return TargetPlan()->IndexOfStandardAniGif(name);
}
void TStandardAniGifsForm::AddEntry(const QByteArray& name, const Picture& image) {
  TargetPlan()->AddStandardAniGif(name, image);
}
void TStandardAniGifsForm::DeleteEntry(int index) { TargetPlan()->DeleteStandardAniGif(index); }
int TStandardAniGifsForm::EntryUsage(QByteArrayView name) const {
  return TargetPlan()->StandardAniGifUsage(name);
}
void TStandardAniGifsForm::RenameEntryUsers(QByteArrayView oldName, const QByteArray& newName) {
  TargetPlan()->RenameStandardAniGifUsers(oldName, newName);
}

FileDialogRequest TStandardAniGifsForm::SelectDialog() const {
  // The common GIF request is kept except for its filter, which offers only *.gif.
  FileDialogRequest request = SelectAniGifDialog();
  request.Filter = QStringLiteral("GIF Images (*.gif)");
  return request;
}

Picture TStandardAniGifsForm::LoadImageFile(const QString& path) const { return LoadGifFile(path); }

// Refers to the animator's own copy, so it changes with the next ShowEntry and must not be kept
// beyond that.
const Picture& TStandardAniGifsForm::PreviewImage() const { return GIFAnimator->Gif(); }
void TStandardAniGifsForm::PutOnClipboard(const Picture& image) const { PutGifOnClipboard(image); }
bool TStandardAniGifsForm::ClipboardHasImage() const { return ClipboardHasGif(); }
Picture TStandardAniGifsForm::ImageFromClipboard() const { return GifFromClipboard(); }

}  // namespace molvex
