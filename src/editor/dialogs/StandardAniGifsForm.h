#pragma once
// TStandardAniGifsForm: the standard animated GIFs manager (Plan menu, F3); its preview
// plays the selected GIF.

#include "editor/dialogs/StandardImagesForm.h"

namespace molvex {

class TGifAnimator;

class TStandardAniGifsForm : public TStandardImagesForm {
  Q_OBJECT

 public:
  explicit TStandardAniGifsForm(EditorDialogs& dialogs, QWidget* parent = nullptr);

  TGifAnimator* GIFAnimator = nullptr;

 protected:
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

// Reads a file as a GIF whatever its name says; throws EGraphicError.
Picture LoadGifFile(const QString& path);

}  // namespace molvex
