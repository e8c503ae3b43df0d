/*
 * Lists an object's non-standard properties as rows of key and value and gives back the bytes of
 * each cell. A cell keeps the bytes it was made from beside the decoded text, so an unedited cell
 * returns its own bytes, trimmed, and only changed text is encoded anew. ShowProperties rebuilds
 * the rows and AppendProperty adds one. A grid without properties keeps one blank row, which the
 * other methods recognise by its empty key.
 */
#include "editor/panels/CustomPropertyGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <algorithm>

#include "codecs/TextCase.h"
#include "plan_document/StoredBlinks.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

namespace {

constexpr int kKeyColumn = 0;
constexpr int kValueColumn = 1;
constexpr int kKeyColumnWidth = 80;
constexpr int kRowHeight = 18;
constexpr int kBytesRole = Qt::UserRole;

// The new cell has no owner until setItem hands it to the table.
QTableWidgetItem* NewCell(const QByteArray& bytes, bool editable) {
  auto* item = new QTableWidgetItem(DecodePlanText(bytes));
  item->setData(kBytesRole, bytes);
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) flags |= Qt::ItemIsEditable;
  item->setFlags(flags);
  return item;
}

// The cell's bytes while its text is the one they were shown as, else the typed text.
QByteArray CellBytes(const QTableWidgetItem* item) {
  if (!item) return {};
  const QString text = item->text();
  const QByteArray bytes = item->data(kBytesRole).toByteArray();
  // Going through text and back could alter bytes that do not decode cleanly, so the stored ones
  // are preferred. Text edited and then typed back as it was counts as unchanged.
  if (text == DecodePlanText(bytes)) return bytes.trimmed();
  return EncodePlanText(text.trimmed());
}

}  // namespace

TCustomPropertyGrid::TCustomPropertyGrid(QWidget* parent) : QTableWidget(1, 2, parent) {
  setObjectName(QStringLiteral("ObjectPropertiesGrid"));
  setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
  verticalHeader()->setVisible(false);
  // A font 14 high keeps the row at 18; one 20 high makes it 22.
  const int rowHeight = std::max(kRowHeight, fontMetrics().height() + 2);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(rowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(kKeyColumn, QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setHighlightSections(false);
  setColumnWidth(kKeyColumn, kKeyColumnWidth);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  SetRow(0, {}, {});
}

void TCustomPropertyGrid::SetRow(int row, const QByteArray& key, const QByteArray& value) {
  // Keys are read-only in the grid; only values can be edited.
  QTableWidgetItem* keyCell = NewCell(key, false);
  PaintKeyCell(keyCell);
  setItem(row, kKeyColumn, keyCell);
  setItem(row, kValueColumn, NewCell(value, true));
}

void TCustomPropertyGrid::PaintKeyCell(QTableWidgetItem* cell) const {
  // The brushes are copied into the cell and do not follow the palette, which is why changeEvent
  // paints the keys again.
  cell->setBackground(palette().button());
  cell->setForeground(palette().buttonText());
}

void TCustomPropertyGrid::changeEvent(QEvent* event) {
  QTableWidget::changeEvent(event);
  if (event->type() != QEvent::PaletteChange) return;
  for (int row = 0; row < rowCount(); ++row)
    if (QTableWidgetItem* cell = item(row, kKeyColumn)) PaintKeyCell(cell);
}

void TCustomPropertyGrid::ShowProperties(const TPlanObject& object, bool hideStoredBlinks) {
  const TPropertyList& properties = object.Properties();
  clearContents();
  // Makes room for every line first; rows left over by the skipped ones are cut off below.
  setRowCount(std::max(1, properties.Count()));
  int used = 0;
  for (int i = 0; i < properties.Count(); ++i) {
    const QByteArrayView line = properties.Line(i);
    QByteArrayView key;
    // A line without a key is no property: nothing in the grid could store it back.
    if (!TPropertyList::KeyOf(line, key)) continue;
    // The checks and the grid use the trimmed key, so blanks around a name do not hide a standard
    // property.
    const QByteArray trimmed = key.toByteArray().trimmed();
    if (trimmed.isEmpty() || object.IsStandardProperty(trimmed)) continue;
    if (hideStoredBlinks && IsStoredBlinkKey(trimmed)) continue;
    // Skips the key and one separator character. The length must be that of the untrimmed key,
    // since it is a position in the line.
    SetRow(used++, trimmed, line.sliced(key.size() + 1).toByteArray());
  }
  setRowCount(std::max(1, used));
  // clearContents removed the cells, so the blank row has to be made again.
  if (used == 0) SetRow(0, {}, {});
  // With no current cell CurrentKey returns empty until the user picks a row.
  setCurrentCell(-1, -1);
}

void TCustomPropertyGrid::AppendProperty(const QByteArray& key, const QByteArray& value) {
  // The blank row is filled instead of adding one: a blank grid stays at 1 row, while 3 used rows
  // become 4 and the last is written.
  if (rowCount() == 0 || !KeyAt(0).isEmpty()) setRowCount(rowCount() + 1);
  SetRow(rowCount() - 1, key, value);
}

QByteArray TCustomPropertyGrid::KeyAt(int row) const { return CellBytes(item(row, kKeyColumn)); }

QByteArray TCustomPropertyGrid::ValueAt(int row) const { return CellBytes(item(row, kValueColumn)); }

QByteArray TCustomPropertyGrid::CurrentKey() const {
  const int row = currentRow();
  return row < 0 ? QByteArray() : KeyAt(row);
}

}  // namespace molvex
