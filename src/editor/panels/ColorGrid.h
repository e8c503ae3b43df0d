#pragma once
// TColorGrid: the palette's 32 fixed colours, 2 columns of 16 rows. A press makes the
// cell under the pointer current; a left press then picks it as pen colour, a right
// press as brush colour.

#include <QWidget>

#include "codecs/PlanUtils.h"

namespace molvex {

class TColorGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kColumns = 2;
  static constexpr int kRows = 16;
  static constexpr int kCellWidth = 20;
  static constexpr int kCellHeight = 14;
  static constexpr int kGridLine = 1;

  explicit TColorGrid(QWidget* parent = nullptr);

  // Entry column x 16 + row of the colour table.
  static ColorValue CellColor(int column, int row);
  // The cell's area, grid lines excluded.
  QRect CellRect(int column, int row) const;
  int Column() const { return FColumn; }
  int Row() const { return FRow; }

  QSize sizeHint() const override;

 signals:
  void PenColorPicked(ColorValue color);
  void BrushColorPicked(ColorValue color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool CellAt(QPoint pos, int& column, int& row) const;

  int FColumn = 0;
  int FRow = 0;
};

}  // namespace molvex
