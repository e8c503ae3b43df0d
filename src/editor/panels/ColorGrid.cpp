/*
 * Paints a fixed table of colours as a grid of cells and turns mouse presses into colour picks.
 * CellRect maps a cell to its pixels and CellAt maps a pixel to its cell; both rest on the same
 * pitch and have to change together. Painting and picking both take their colour from CellColor,
 * so the colour reported is the one shown.
 */
#include "editor/panels/ColorGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Red, green, blue; column 0 first, then column 1, each from row 0 down.
constexpr quint32 kColourTable[TColorGrid::kColumns * TColorGrid::kRows] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0x8080C0, 0x804040, 0xFF8040, 0x004080, 0x8080FF, 0x800040, 0xFF0080, 0x0000A0,
};

// From one cell's start to the next: 20 + 1 = 21 across and 14 + 1 = 15 down.
constexpr int kPitchX = TColorGrid::kCellWidth + TColorGrid::kGridLine;
constexpr int kPitchY = TColorGrid::kCellHeight + TColorGrid::kGridLine;

}  // namespace

TColorGrid::TColorGrid(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ColorGrid"));
  setFocusPolicy(Qt::NoFocus);  // no tab stop
  setFixedSize(sizeHint());
}

ColorValue TColorGrid::CellColor(int column, int row) {
  // Outside the table the answer is 0, which is also the black of cell (0, 0).
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return 0;
  // Column 1, row 1 is entry 17, 0xFFFF80; with red and blue swapped it becomes 0x80FFFF.
  const quint32 rgb = kColourTable[column * kRows + row];
  // Plan colours are 0x00BBGGRR.
  return ColorValue(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

QRect TColorGrid::CellRect(int column, int row) const {
  return QRect(kGridLine + column * kPitchX, kGridLine + row * kPitchY, kCellWidth, kCellHeight);
}

QSize TColorGrid::sizeHint() const {
  // One more line closes the far edges: 1 + 2 * 21 = 43 wide and 1 + 16 * 15 = 241 high.
  return QSize(kGridLine + kColumns * kPitchX, kGridLine + kRows * kPitchY);
}

bool TColorGrid::CellAt(QPoint pos, int& column, int& row) const {
  // Division rounds towards zero, so without this test x = -5 would count as column 0.
  if (pos.x() < 0 || pos.y() < 0) return false;
  // A grid line counts with the cell after it: x = 21 is a line and gives column 1. The outputs
  // are written even when the result is false.
  column = pos.x() / kPitchX;
  row = pos.y() / kPitchY;
  return column < kColumns && row < kRows;
}

void TColorGrid::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Mid));  // the grid lines
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kRows; ++row)
      painter.fillRect(CellRect(column, row), ToQColor(CellColor(column, row)));
  // The current cell's dotted focus rectangle, in a colour that shows on any cell.
  const QRect focus = CellRect(FColumn, FRow).adjusted(1, 1, -2, -2);
  QPen dotted(Qt::white, 1);
  dotted.setDashPattern({1, 1});
  painter.setPen(dotted);
  painter.drawRect(focus);
  dotted.setColor(Qt::black);
  // Shifted by one pixel, the black dots fill the gaps between the white ones.
  dotted.setDashOffset(1);
  painter.setPen(dotted);
  painter.drawRect(focus);
}

void TColorGrid::mousePressEvent(QMouseEvent* event) {
  event->accept();
  int column = 0;
  int row = 0;
  if (!CellAt(event->position().toPoint(), column, row)) return;
  if (column != FColumn || row != FRow) {
    FColumn = column;
    FRow = row;
    update();
  }
  // Picks even when the cell was already current, so a colour can be chosen again. Other buttons
  // only move the current cell.
  const ColorValue color = CellColor(column, row);
  if (event->button() == Qt::LeftButton)
    emit PenColorPicked(color);
  else if (event->button() == Qt::RightButton)
    emit BrushColorPicked(color);
}

// The second press of a quick double click is a press like the first.
void TColorGrid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

}  // namespace molvex
