/*
 * Shows the given templates as a grid of captioned pictures and lets the user accept one. The
 * constructor adds the items in the order of the list it gets, so a row number is also an index
 * into that list. ChosenIndex reads the current row, and the caller maps it back to a template.
 */
#include "editor/dialogs/TemplateChooser.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace molvex {

namespace {

constexpr QSize kPreviewSize(160, 116);

}  // namespace

TTemplateChooser::TTemplateChooser(const QList<TPlanTemplate>& templates, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TemplateChooser"));
  setWindowTitle(QStringLiteral("New from template"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Start a new plan from:"), this));
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("TemplateList"));
  FList->setViewMode(QListView::IconMode);
  FList->setIconSize(kPreviewSize);
  FList->setGridSize(QSize(kPreviewSize.width() + 40, kPreviewSize.height() + 48));
  FList->setResizeMode(QListView::Adjust);
  FList->setMovement(QListView::Static);
  FList->setWordWrap(true);
  for (const TPlanTemplate& entry : templates) {
    const QImage preview = TemplatePreview(entry, kPreviewSize);
    // The picture has the full icon size even when the preview is missing or smaller, so the tiles
    // stay aligned.
    QPixmap picture(kPreviewSize);
    picture.fill(palette().color(QPalette::Base));
    if (!preview.isNull()) {
      QPainter painter(&picture);
      // Centred: a preview 100 wide starts at (160 - 100) / 2 = 30.
      painter.drawImage((kPreviewSize.width() - preview.width()) / 2,
                        (kPreviewSize.height() - preview.height()) / 2, preview);
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(QRect((kPreviewSize.width() - preview.width()) / 2,
                             (kPreviewSize.height() - preview.height()) / 2, preview.width() - 1,
                             preview.height() - 1));
    }
    // Giving FList as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(QIcon(picture), entry.BuiltIn ? entry.Title : entry.Title + QStringLiteral(" (mine)"), FList);
    item->setToolTip(entry.FileName);
  }
  // Create works at once on the first template; an empty list has no current row.
  if (FList->count() > 0) FList->setCurrentRow(0);
  layout->addWidget(FList, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Create"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FList, &QListWidget::itemActivated, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(720, 420);
}

// The row stays current after Cancel too, so the dialog's result has to be checked first.
int TTemplateChooser::ChosenIndex() const { return FList->currentRow(); }

}  // namespace molvex
