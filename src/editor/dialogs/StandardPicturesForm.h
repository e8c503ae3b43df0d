/*
 * Supplies the picture-specific half of the standard image dialog. The overrides find, add, delete
 * and rename entries, load picture files and pass images through the clipboard, all behind the
 * interface declared in TStandardImagesForm.
 */
#pragma once
// TStandardPicturesForm: the standard pictures manager (Plan menu, F2).

#include "editor/dialogs/StandardImagesForm.h"

class QCheckBox;

namespace molvex {

class PictureView;

class TStandardPicturesForm : public TStandardImagesForm {
  Q_OBJECT

 public:
  explicit TStandardPicturesForm(EditorDialogs& dialogs, QWidget* parent = nullptr);

  PictureView* SPImage = nullptr;
  QLabel* PictureTypeLabel = nullptr;
  QCheckBox* TransparentCheck = nullptr;

  // Also runs when ShowSelected changes the check's state.
  void TransparentCheckClick();

 protected:
  // These overrides are reached through the base class, so their signatures have to follow
  // TStandardImagesForm; override turns a mismatch into a compile error.
  int EntryCount() const override;
  TPlanStandardImage* Entry(int index) const override;
  int IndexOfEntry(QByteArrayView name) const override;
  void AddEntry(const QByteArray& name, const Picture& image) override;
  void DeleteEntry(int index) override;
  int EntryUsage(QByteArrayView name) const override;
  void RenameEntryUsers(QByteArrayView oldName, const QByteArray& newName) override;
  FileDialogRequest SelectDialog() const override;
  Picture LoadImageFile(const QString& path) const override;
  void ShowEntry(TPlanStandardImage* entry) override;
  const Picture& PreviewImage() const override;
  void PutOnClipboard(const Picture& image) const override;
  bool ClipboardHasImage() const override;
  Picture ImageFromClipboard() const override;
};

}  // namespace molvex
