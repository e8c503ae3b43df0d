/*
 * Runs the list, the buttons and the error handling of a manager of a plan's named images, while
 * virtual methods supply the plan operations and the preview. List row i stands for entry i, so
 * adding and deleting must change the plan and the list alike. The handlers do their work inside
 * Guard and set FChanged once they have altered the plan. While FSelecting is set, the list's
 * signals are ignored, and the code that moved the selection calls ShowSelected itself. The target
 * plan has to be set before the dialog is shown.
 */
#include "editor/dialogs/StandardImagesForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "codecs/StrF.h"
#include "codecs/TextCase.h"

namespace molvex {

namespace {

constexpr int kClientWidth = 522;
constexpr int kClientHeight = 353;
constexpr int kButtonWidth = 92;
constexpr int kButtonHeight = 25;

}  // namespace

TStandardImagesForm::TStandardImagesForm(EditorDialogs& dialogs, const Texts& texts,
                                         QWidget* parent)
    : QDialog(parent), FDialogs(dialogs), FTexts(texts) {
  setWindowTitle(texts.Caption);
  setFixedSize(kClientWidth, kClientHeight);
  SPListBox = new QListWidget(this);
  SPListBox->setGeometry(8, 8, 189, 213);

  // Places a button on a grid below the list. Paste, at row 1 and column 1, gets x = 8 + 97 = 105
  // and y = 229 + 30 = 259; its right edge, 105 + 92 = 197, lines up with the list's, 8 + 189.
  auto button = [this](const QString& caption, int row, int column) {
    auto* b = new QPushButton(caption, this);
    // QDialog lets Enter press an auto-default button; without this, Enter in the list could start
    // one of the commands.
    b->setAutoDefault(false);
    b->setGeometry(8 + column * (kButtonWidth + 5), 229 + row * (kButtonHeight + 5), kButtonWidth,
                   kButtonHeight);
    return b;
  };
  AddButton = button(QStringLiteral("Add"), 0, 0);
  RenameButton = button(QStringLiteral("Rename"), 0, 1);
  CopyButton = button(QStringLiteral("Copy"), 1, 0);
  PasteButton = button(QStringLiteral("Paste"), 1, 1);
  SelectPictureButton = button(texts.SelectCaption, 2, 0);
  DeleteButton = button(QStringLiteral("Delete"), 2, 1);
  HelpButton = button(QStringLiteral("Help"), 3, 0);
  CloseButton = button(QStringLiteral("Close"), 3, 1);

  // A click makes the row current before it selects it, the keys the other way round:
  // both changes are followed, and an entry already shown is not shown again.
  auto follow = [this] {
    // Changes made by the form itself are shown by the code that makes them.
    if (FSelecting) return;
    if (SelectedRow() != FShownRow) ShowSelected();
    UpdateButtons();
  };
  connect(SPListBox, &QListWidget::currentRowChanged, this, follow);
  connect(SPListBox, &QListWidget::itemSelectionChanged, this, follow);
  connect(AddButton, &QPushButton::clicked, this, &TStandardImagesForm::AddButtonClick);
  connect(RenameButton, &QPushButton::clicked, this, &TStandardImagesForm::RenameButtonClick);
  connect(CopyButton, &QPushButton::clicked, this, &TStandardImagesForm::CopyButtonClick);
  connect(PasteButton, &QPushButton::clicked, this, &TStandardImagesForm::PasteButtonClick);
  connect(SelectPictureButton, &QPushButton::clicked, this,
          &TStandardImagesForm::SelectPictureButtonClick);
  connect(DeleteButton, &QPushButton::clicked, this, &TStandardImagesForm::DeleteButtonClick);
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  // Esc closes through QDialog::reject; the help button has no action.
}

// The right part of the client area with a margin of 4: x = 522 - 317 - 4 = 201, y = 4, 317 wide
// and 353 - 8 = 345 high.
QRect TStandardImagesForm::PreviewArea() const {
  return QRect(kClientWidth - 317 - 4, 4, 317, kClientHeight - 8);
}

// Show events can come again, for instance when a minimised window is restored; FShown keeps them
// from refilling the list and losing the selection.
void TStandardImagesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (FShown) return;
  FShown = true;
  if (!FTargetPlan) {
    // Under exec() the show event comes before the dialog's own loop runs, so a reject made here
    // would have no loop to end. The timer delays it until events are handled.
    QTimer::singleShot(0, this, &QDialog::reject);
    return;
  }
  FormShow();
}

void TStandardImagesForm::FormShow() {
  if (!FTargetPlan) return;
  // Clearing and filling the list emits selection changes, which must not reach the preview while
  // the rows are incomplete.
  FSelecting = true;
  SPListBox->clear();
  FShownRow = -1;
  for (int i = 0; i < EntryCount(); ++i) SPListBox->addItem(DecodePlanText(Entry(i)->StandardName()));
  FSelecting = false;
  if (SPListBox->count() > 0) {
    Select(0);
    ShowSelected();
  }
  UpdateButtons();
}

// Add and Close are left out because they need no selected entry.
void TStandardImagesForm::UpdateButtons() {
  const bool selected = SelectedEntry() != nullptr;
  for (QPushButton* b : {RenameButton, SelectPictureButton, DeleteButton, CopyButton, PasteButton})
    b->setEnabled(selected);
}

TPlanStandardImage* TStandardImagesForm::SelectedEntry() const {
  const int row = SelectedRow();
  return row >= 0 ? Entry(row) : nullptr;
}

// A current row need not be selected. The plan is checked too, because SelectedEntry passes the
// row on to Entry, which needs a plan.
int TStandardImagesForm::SelectedRow() const {
  const int row = SPListBox->currentRow();
  return FTargetPlan && row >= 0 && SPListBox->item(row)->isSelected() ? row : -1;
}

// Moves the selection without setting off the list's handler, so the caller has to run
// ShowSelected afterwards.
void TStandardImagesForm::Select(int row) {
  FSelecting = true;
  SPListBox->setCurrentRow(row);
  FSelecting = false;
}

void TStandardImagesForm::ShowError(const QString& text) {
  FDialogs.Ask(this, QMessageBox::Critical, text, QMessageBox::Ok);
}

// Qt does not support exceptions that leave a slot, so they end here. The rest of the work is
// skipped, but what it did before the throw is not undone.
void TStandardImagesForm::Guard(const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& error) {
    FDialogs.ShowError(this, QString::fromUtf8(error.what()));
  }
}

void TStandardImagesForm::ShowSelected() {
  // Noted before the entry is shown, so that an entry that fails counts as shown too; otherwise
  // the second signal of the same click would try it again and repeat the error.
  FShownRow = SelectedRow();
  TPlanStandardImage* entry = SelectedEntry();
  try {
    ShowEntry(entry);
  } catch (const std::exception& error) {
    // The entry stays; only its view is given up.
    try {
      // A failure to empty the preview is swallowed, so the message below reports the first error.
      ShowEntry(nullptr);
    } catch (const std::exception&) {
    }
    ShowError(QStringLiteral("Error getting an image: ") + QString::fromUtf8(error.what()));
  }
}

// Names are looked up in this cleaned form, so "A,B" is refused when "AB" exists.
QByteArray TStandardImagesForm::NameFromAnswer(const QString& answer) {
  return DeleteChars(EncodePlanText(answer), ',');
}

// Finds the lowest free number: with StdPict1 and StdPict3 taken, it returns StdPict2.
QString TStandardImagesForm::ProposedName() const {
  int n = 1;
  while (IndexOfEntry(EncodePlanText(FTexts.DefaultPrefix + QString::number(n))) >= 0) ++n;
  return FTexts.DefaultPrefix + QString::number(n);
}

void TStandardImagesForm::AddButtonClick() {
  Guard([this] {
    if (!FTargetPlan) return;
    const QString file = FDialogs.GetOpenFileName(this, SelectDialog());
    if (file.isEmpty()) return;
    // The file is read before a name is asked for, so an unreadable one ends the command without
    // further questions.
    const Picture image = LoadImageFile(file);
    if (image.isEmpty()) return;
    const QString title = QStringLiteral("Add ") + FTexts.KindName;
    const QString prompt = QStringLiteral("Enter the %1 name: ").arg(FTexts.KindName);
    // A name already taken brings the question back with a fresh proposal; cancelling leaves the
    // plan as it was.
    for (;;) {
      QString answer = ProposedName();
      if (!FDialogs.InputQuery(this, title, prompt, answer)) return;
      const QByteArray name = NameFromAnswer(answer);
      if (IndexOfEntry(name) >= 0) {
        ShowError(QStringLiteral("%1 named %2 already exists").arg(FTexts.KindName, DecodePlanText(name)));
        continue;
      }
      // The plan comes first: if this throws, no row is added. The row goes to the end of the
      // list, which matches the entry's index only as long as AddEntry appends.
      AddEntry(name, image);
      SPListBox->addItem(DecodePlanText(name));
      Select(SPListBox->count() - 1);
      ShowSelected();
      FChanged = true;
      return;
    }
  });
  // Select kept the list's handler quiet, so the buttons are brought up to date here, outside
  // Guard, and thus also after a cancel or an error.
  UpdateButtons();
}

void TStandardImagesForm::RenameButtonClick() {
  Guard([this] {
    TPlanStandardImage* entry = SelectedEntry();
    if (!entry) return;
    // A copy, because RenameEntryUsers needs the old name after the entry has taken the new one.
    const QByteArray oldName = entry->StandardName();
    QString answer = DecodePlanText(oldName);
    if (!FDialogs.InputQuery(this, QStringLiteral("Rename ") + FTexts.KindName,
                             QStringLiteral("Enter the %1 name: ").arg(FTexts.KindName), answer))
      return;
    const QByteArray name = NameFromAnswer(answer);
    // Its own name is taken too: nothing to rename.
    if (IndexOfEntry(name) >= 0) {
      ShowError(QStringLiteral("%1 named %2 already exists").arg(FTexts.KindName, DecodePlanText(name)));
      return;
    }
    // The entry first: the users look the new name up.
    entry->SetStandardName(name);
    RenameEntryUsers(oldName, name);
    SPListBox->currentItem()->setText(DecodePlanText(name));
    FChanged = true;
  });
}

void TStandardImagesForm::SelectPictureButtonClick() {
  Guard([this] {
    TPlanStandardImage* entry = SelectedEntry();
    if (!entry) return;
    const QString file = FDialogs.GetOpenFileName(this, SelectDialog());
    if (file.isEmpty()) return;
    const Picture image = LoadImageFile(file);
    if (image.isEmpty()) return;
    entry->SetImage(image);
    FChanged = true;
    // The row has not changed, so the list's handler would not refresh the preview.
    ShowSelected();
  });
}

void TStandardImagesForm::DeleteButtonClick() {
  Guard([this] {
    TPlanStandardImage* entry = SelectedEntry();
    if (!entry) return;
    const QString name = DecodePlanText(entry->StandardName());
    // An entry still in use is not deleted; the user is told the count instead.
    const int count = EntryUsage(entry->StandardName());
    if (count > 0) {
      FDialogs.Ask(this, QMessageBox::Warning,
                   QStringLiteral("%1 %2 has %3 references in the current plan. Delete all these "
                                  "picture objects first.")
                       .arg(FTexts.KindName, name)
                       .arg(count),
                   QMessageBox::Ok);
      return;
    }
    if (FDialogs.Ask(this, QMessageBox::Question,
                     QStringLiteral("Do you really want to delete %1 %2").arg(FTexts.KindName, name),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
      return;
    const int position = SPListBox->currentRow();
    DeleteEntry(position);
    // Taking the item out makes Qt choose another current row, and the handler would show that one
    // before the choice below is made.
    FSelecting = true;
    // takeItem gives up ownership of the item, hence the delete.
    delete SPListBox->takeItem(position);
    SPListBox->setCurrentRow(-1);
    FSelecting = false;
    FChanged = true;
    // The row above is selected next: deleting row 2 selects row 1, and deleting row 0 selects the
    // new row 0. An emptied list has no selection, and ShowSelected then empties the preview.
    if (position > 0)
      Select(position - 1);
    else if (SPListBox->count() > 0)
      Select(0);
    // Called directly because the new row can equal FShownRow, as after deleting row 0, though it
    // now stands for another entry.
    ShowSelected();
  });
  UpdateButtons();
}

void TStandardImagesForm::CopyButtonClick() {
  Guard([this] {
    // Copies the picture the preview holds, not the entry's own.
    if (SelectedEntry()) PutOnClipboard(PreviewImage());
  });
}

void TStandardImagesForm::PasteButtonClick() {
  Guard([this] {
    TPlanStandardImage* entry = SelectedEntry();
    if (!entry || !ClipboardHasImage()) return;
    if (FDialogs.Ask(this, QMessageBox::Question,
                     QStringLiteral("Do you want to replace existing %1 with clipboard data?")
                         .arg(FTexts.ImageWord),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
      return;
    const Picture image = ImageFromClipboard();
    // Tested again because the clipboard can change while the question is open.
    if (image.isEmpty()) return;
    entry->SetImage(image);
    FChanged = true;
    ShowSelected();
  });
}

}  // namespace molvex
