#pragma once
// TStandardImagesForm: what the standard pictures manager and the standard animated GIFs
// manager share: the list of a plan's named images, adding, renaming, replacing (from
// a file or the clipboard), copying and deleting them. Each manager brings its preview,
// its kind's plan operations and its texts. The button handlers are public so that
// tests run them without a modal loop.

#include <QDialog>
#include <functional>

#include "editor/EditorDialogs.h"
#include "plan_control/MolvexPlan.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace molvex {

class TStandardImagesForm : public QDialog {
  Q_OBJECT

 public:
  TMolvexPlan* TargetPlan() const { return FTargetPlan; }
  void SetTargetPlan(TMolvexPlan* plan) { FTargetPlan = plan; }
  // The dialog changed the plan's standard images (read once it closed).
  bool Changed() const { return FChanged; }

  QListWidget* SPListBox = nullptr;
  QPushButton* AddButton = nullptr;
  QPushButton* RenameButton = nullptr;
  QPushButton* CopyButton = nullptr;
  QPushButton* PasteButton = nullptr;
  QPushButton* SelectPictureButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* CloseButton = nullptr;

  // Lists the plan's entries and shows the first; the dialog runs it when shown.
  void FormShow();
  void UpdateButtons();
  void ShowSelected();
  void AddButtonClick();
  void RenameButtonClick();
  void SelectPictureButtonClick();
  void DeleteButtonClick();
  void CopyButtonClick();
  void PasteButtonClick();

 protected:
  // The words of one kind of standard image.
  struct Texts {
    QString Caption;
    QString KindName;       // in messages: "Standard Picture"
    QString DefaultPrefix;  // proposed names: prefix and a number
    QString ImageWord;      // in the paste question: "picture"
    QString SelectCaption;  // the third row's button
  };
  TStandardImagesForm(EditorDialogs& dialogs, const Texts& texts, QWidget* parent);

  // ---- the kind's plan operations (the target plan is set) ----
  virtual int EntryCount() const = 0;
  virtual TPlanStandardImage* Entry(int index) const = 0;
  virtual int IndexOfEntry(QByteArrayView name) const = 0;
  virtual void AddEntry(const QByteArray& name, const Picture& image) = 0;
  virtual void DeleteEntry(int index) = 0;
  virtual int EntryUsage(QByteArrayView name) const = 0;
  virtual void RenameEntryUsers(QByteArrayView oldName, const QByteArray& newName) = 0;

  // ---- the kind's images ----
  virtual FileDialogRequest SelectDialog() const = 0;
  // Throws EGraphicError for a file that cannot be read.
  virtual Picture LoadImageFile(const QString& path) const = 0;
  // Shows a copy of the entry's image; none empties the preview. May throw.
  virtual void ShowEntry(TPlanStandardImage* entry) = 0;
  virtual const Picture& PreviewImage() const = 0;
  virtual void PutOnClipboard(const Picture& image) const = 0;
  virtual bool ClipboardHasImage() const = 0;
  virtual Picture ImageFromClipboard() const = 0;

  // The area the preview and its companions take.
  QRect PreviewArea() const;
  EditorDialogs& Dialogs() const { return FDialogs; }
  TPlanStandardImage* SelectedEntry() const;
  // The current row when it is selected, else -1.
  int SelectedRow() const;
  void SetChanged() { FChanged = true; }
  void showEvent(QShowEvent* event) override;

 private:
  // Runs a button's work; a picture or plan error goes to the application's error box.
  void Guard(const std::function<void()>& work);
  void Select(int row);
  void ShowError(const QString& text);
  QString ProposedName() const;
  // The name typed, as plan text without commas (they end a name in the plan file).
  static QByteArray NameFromAnswer(const QString& answer);

  EditorDialogs& FDialogs;
  Texts FTexts;
  TMolvexPlan* FTargetPlan = nullptr;
  bool FChanged = false;
  bool FSelecting = false;
  // The row whose entry the preview shows (-1: none).
  int FShownRow = -1;
  bool FShown = false;
};

}  // namespace molvex
