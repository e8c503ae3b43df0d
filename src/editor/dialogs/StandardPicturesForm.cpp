/*
 * Adapts the shared image manager to still pictures: it supplies the captions, a preview with a
 * type label and a Transparent box, and passes the plan operations on to the target plan.
 * ShowEntry copies the entry's picture into the preview and sets the box from it. Both a user's
 * click and that setting arrive at TransparentCheckClick, which writes the flag to the selected
 * entry. The plan operations use TargetPlan() without a null check, so a plan must be set before
 * they run.
 */
#include "editor/dialogs/StandardPicturesForm.h"

#include <QCheckBox>
#include <QLabel>

#include "editor/PictureDialogs.h"
#include "editor/dialogs/ImageClipboard.h"
#include "editor/dialogs/PictureView.h"
#include "platform/images/PictureText.h"

namespace molvex {

// The strings fill Texts by position, so their order must follow the order of its fields.
TStandardPicturesForm::TStandardPicturesForm(EditorDialogs& dialogs, QWidget* parent)
    : TStandardImagesForm(dialogs,
                          {QStringLiteral("Standard pictures manager"),
                           QStringLiteral("Standard Picture"), QStringLiteral("StdPict"),
                           QStringLiteral("picture"), QStringLiteral("Select picture")},
                          parent) {
  const QRect area = PreviewArea();
  SPImage = new PictureView(this);
  // The area is 345 high: the view takes 325, and the 20 left below it hold the type label and the
  // box.
  SPImage->setGeometry(area.x(), area.y(), 317, 325);
  PictureTypeLabel = new QLabel(this);
  PictureTypeLabel->setAlignment(Qt::AlignCenter);
  PictureTypeLabel->setForegroundRole(QPalette::PlaceholderText);  // dim in light and dark palettes
  PictureTypeLabel->setGeometry(area.x(), area.y() + 325, 200, area.height() - 325);
  TransparentCheck = new QCheckBox(QStringLiteral("Transparent"), this);
  TransparentCheck->setGeometry(area.right() - 110, area.y() + 325, 110, area.height() - 325);
  // Like a click, a change of the state made by ShowSelected stores the flag too.
  connect(TransparentCheck, &QCheckBox::toggled, this, &TStandardPicturesForm::TransparentCheckClick);
}

// Also runs from within ShowEntry, when the selected entry is already the one being shown. An
// entry without a graphic has no flag to store, and only the preview changes.
void TStandardPicturesForm::TransparentCheckClick() {
  TPlanStandardImage* entry = SelectedEntry();
  if (!entry) return;
  const bool transparent = TransparentCheck->isChecked();
  // The entry's own graphic: objects keep the transparency they were given, as a
  // re-read plan would give it to them.
  if (Graphic* graphic = entry->Image().graphic()) graphic->setTransparent(transparent);
  // The view draws its own copy of the picture and keeps a separate flag, so it has to be told as
  // well.
  SPImage->SetDrawsTransparent(transparent);
  SetChanged();
}

// Without an entry the view and the label are emptied, while the box keeps its state.
void TStandardPicturesForm::ShowEntry(TPlanStandardImage* entry) {
  if (!entry) {
    SPImage->Clear();
    PictureTypeLabel->clear();
    return;
  }
  SPImage->SetPicture(entry->Image());
  PictureTypeLabel->setText(QString::fromLatin1(PictureTypeName(&entry->Image())));
  TransparentCheck->setChecked(entry->Image().transparent());
  // toggled is emitted only when the state changes, so going from one opaque picture to another
  // would not reach the view; it is set here in either case.
  SPImage->SetDrawsTransparent(TransparentCheck->isChecked());
}

int TStandardPicturesForm::EntryCount() const { return TargetPlan()->StandardPictureCount(); }
TPlanStandardImage* TStandardPicturesForm::Entry(int index) const {
  return TargetPlan()->StandardPictures(index);
}
int TStandardPicturesForm::IndexOfEntry(QByteArrayView name) const {
  return TargetPlan()->IndexOfStandardPicture(name);
}
// The form has already removed commas from the name and found it unused.
void TStandardPicturesForm::AddEntry(const QByteArray& name, const Picture& image) {
  TargetPlan()->AddStandardPicture(name, image);
}
void TStandardPicturesForm::DeleteEntry(int index) { TargetPlan()->DeleteStandardPicture(index); }
int TStandardPicturesForm::EntryUsage(QByteArrayView name) const {
  return TargetPlan()->StandardPictureUsage(name);
}
void TStandardPicturesForm::RenameEntryUsers(QByteArrayView oldName, const QByteArray& newName) {
  TargetPlan()->RenameStandardPictureUsers(oldName, newName);
}

FileDialogRequest TStandardPicturesForm::SelectDialog() const { return SelectPictureDialog(); }

// Serves both Add and Select picture, so each puts its file through the same fitting step.
// Exceptions pass to the form's Guard, and an empty result makes the form stop without changing
// the plan.
Picture TStandardPicturesForm::LoadImageFile(const QString& path) const {
  Picture picture;
  picture.loadFromFile(path);
  FitLoadedPlanPicture(Dialogs(), window(), picture);
  return picture;
}

// Refers to the view's own member, so what it holds changes with the next entry shown.
const Picture& TStandardPicturesForm::PreviewImage() const { return SPImage->GetPicture(); }
void TStandardPicturesForm::PutOnClipboard(const Picture& image) const { PutPictureOnClipboard(image); }
bool TStandardPicturesForm::ClipboardHasImage() const { return ClipboardHasPicture(); }
Picture TStandardPicturesForm::ImageFromClipboard() const { return PictureFromClipboard(); }

}  // namespace molvex
