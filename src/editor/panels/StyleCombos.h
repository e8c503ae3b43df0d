#pragma once
// The strip's owner-drawn pen style and brush style lists: each item shows its style
// instead of its name, in the list and in the closed box.

#include <QComboBox>
#include <QStyledItemDelegate>

#include "codecs/PlanUtils.h"

namespace molvex {

// Draws one item of a style list into `rect`.
using TStyleItemPainter = void (*)(QPainter& painter, const QRect& rect, int index,
                                   const QPalette& palette, ColorValue solidColor);

class TStyleCombo : public QComboBox {
  Q_OBJECT

 public:
  TStyleCombo(QStringList items, TStyleItemPainter painter, QWidget* parent = nullptr);

  // Shows the item of a style; a style beyond the items shows none.
  void ShowStyle(int style);
  // The colour item 0 of the brush list is filled with (the plan brush's colour).
  ColorValue SolidColor() const { return FSolidColor; }
  void SetSolidColor(ColorValue color);
  void PaintItem(QPainter& painter, const QRect& rect, int index) const;

  static constexpr int kItemHeight = 15;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TStyleItemPainter FPainter;
  ColorValue FSolidColor = 0;
};

// How the items are drawn: the style strip's way, or the blink parameters dialog's, whose
// pen line sits lower (top + 7) and whose solid item is filled with the window background
// like the others, as there is no plan brush to show.
enum class TStyleListLook { Strip, BlinkDialog };

// "Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear" = pen styles 0 to 5.
TStyleCombo* NewPenStyleCombo(QWidget* parent, TStyleListLook look = TStyleListLook::Strip);
// "bsSolid" ... "bsDiagCross" = brush styles 0 to 7.
TStyleCombo* NewBrushStyleCombo(QWidget* parent, TStyleListLook look = TStyleListLook::Strip);

}  // namespace molvex
