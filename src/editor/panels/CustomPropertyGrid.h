#pragma once
// TCustomPropertyGrid: the inspector's grid of custom properties, "Property" and "Value".
// The header row is the grid's fixed row 0, so the table's row r is the grid's row r + 1.
// Keys cannot be edited; values can.
//
// Each cell keeps the bytes it was filled from: a key or value whose shown text is
// unchanged is stored back byte for byte, so text that is not UTF-8 survives a save.

#include <QByteArray>
#include <QTableWidget>

namespace molvex {

class TPlanObject;

class TCustomPropertyGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit TCustomPropertyGrid(QWidget* parent = nullptr);

  // One row per custom property line of the object, in order; one empty row for none.
  // hideStoredBlinks: leave out the "$Blink" keys kept by the animation option.
  void ShowProperties(const TPlanObject& object, bool hideStoredBlinks = false);
  // A property just added: a new last row, or the one empty row when the grid has no
  // property yet.
  void AppendProperty(const QByteArray& key, const QByteArray& value);

  // The key of a row, trimmed; empty for an empty row.
  QByteArray KeyAt(int row) const;
  // The value of a row, trimmed.
  QByteArray ValueAt(int row) const;
  // The key of the current row; empty without one.
  QByteArray CurrentKey() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void SetRow(int row, const QByteArray& key, const QByteArray& value);
  // The key column is the grid's fixed column, in the button colours of the palette now
  // in use: a cell keeps the brush it was given, so a new palette paints them again.
  void PaintKeyCell(QTableWidgetItem* cell) const;
};

}  // namespace molvex
