/*
 * Names an inspector page and builds the parts that pages share: a corner grid above a grid of
 * longer rows, captions, image combos and select buttons. The row helpers append to a grid from
 * NewPageGrids and make the caption themselves, so a page supplies just the field. The rest serves
 * picture choice, finding the combo item of a standard name and loading a picked file as the
 * graphic type asked for.
 */
#include "editor/panels/KindPage.h"

#include <QFile>
#include <QToolButton>
#include <QVBoxLayout>

namespace molvex {

TKindPage::TKindPage(const char* caption, EditorDocument& document, const TInspectorState& state,
                     QWidget* parent)
    : QWidget(parent), FDocument(document), FState(state) {
  setObjectName(QLatin1String(caption) + QStringLiteral("Page"));
  setAccessibleName(QLatin1String(caption));
}

namespace kind_page {

TPageGrids NewPageGrids(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(3);
  auto* corners = new QGridLayout();
  corners->setHorizontalSpacing(4);
  corners->setVerticalSpacing(3);
  // Columns 1 and 3 hold the edits and share the spare width; the captions in columns 0 and 2 keep
  // their own.
  corners->setColumnStretch(1, 1);
  corners->setColumnStretch(3, 1);
  auto* more = new QGridLayout();
  more->setHorizontalSpacing(4);
  more->setVerticalSpacing(3);
  more->setColumnStretch(1, 1);
  column->addLayout(corners);
  column->addLayout(more);
  column->addStretch(1);
  return {corners, more};
}

QLabel* NewCaption(const char* text, QWidget* buddy) {
  // The label takes its parent from the buddy, so the field must exist as a child of the page
  // before its caption is made.
  auto* caption = new QLabel(QLatin1String(text), buddy->parentWidget());
  caption->setBuddy(buddy);
  return caption;
}

void AddRow(QGridLayout* grid, const char* label, QWidget* field, bool stretch) {
  const int row = grid->rowCount();
  grid->addWidget(NewCaption(label, field), row, 0);
  if (stretch)
    grid->addWidget(field, row, 1, 1, 2);
  else
    grid->addWidget(field, row, 1, Qt::AlignLeft);
}

QComboBox* NewImageCombo(QWidget* page, const char* name) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(QLatin1String(name));
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(6);
  combo->addItem(QLatin1String(kCustomItem));
  return combo;
}

QToolButton* NewSelectButton(QWidget* page, const char* name, const char* hint) {
  auto* button = new QToolButton(page);
  button->setObjectName(QLatin1String(name));
  button->setText(QStringLiteral("..."));
  button->setToolTip(QLatin1String(hint));
  return button;
}

void AddImageRow(QGridLayout* grid, QComboBox* combo, QToolButton* button) {
  const int row = grid->rowCount();
  grid->addWidget(NewCaption("Image:", combo), row, 0);
  grid->addWidget(combo, row, 1);
  grid->addWidget(button, row, 2);
}

int StandardItem(const QComboBox* combo, const QByteArray& name) {
  if (name.isEmpty()) return 0;
  // The search starts at 1 because item 0 is "<Custom>" and carries no name. A result of -1, given
  // to the combo as its index, leaves it with nothing chosen.
  for (int i = 1; i < combo->count(); ++i)
    if (SameTextLocale(combo->itemData(i).toByteArray(), name)) return i;
  return -1;
}

Picture LoadPictureFile(const QString& path, std::optional<GraphicKind> kind) {
  Picture picture;
  picture.loadFromFile(path);
  // Without a kind, whatever type the file loaded as will do. On a mismatch the file is read again
  // as bytes, for the wanted type to decode or refuse.
  if (!kind || picture.graphic()->kind() == *kind) return picture;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicError("Cannot open file \"" + path.toStdString() + "\"");
  Picture typed;
  typed.loadFromBytes(*kind, file.readAll());
  return typed;
}

}  // namespace kind_page

}  // namespace molvex
