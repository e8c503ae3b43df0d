/*
 * Puts a word-wrapped message above a multi-selection list and an Ok button; the dialog does no
 * work beyond showing the strings it is given.
 */
#include "editor/dialogs/LeftOutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace molvex {

TLeftOutDialog::TLeftOutDialog(const QString& text, const QStringList& lines, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("LeftOutDialog"));
  setWindowTitle(QStringLiteral("Imported with omissions"));
  auto* layout = new QVBoxLayout(this);
  Text = new QLabel(text, this);
  Text->setWordWrap(true);
  layout->addWidget(Text);
  List = new QListWidget(this);
  List->setObjectName(QStringLiteral("LeftOutList"));
  List->addItems(lines);
  List->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Only the list gets a stretch factor, so when the dialog is enlarged the added height goes to
  // the lines.
  layout->addWidget(List, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(560, 360);
}

}  // namespace molvex
