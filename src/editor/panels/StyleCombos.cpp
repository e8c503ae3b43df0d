#include "editor/panels/StyleCombos.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Each item of the open list is drawn by the combo's own painter.
class TStyleItemDelegate : public QStyledItemDelegate {
 public:
  explicit TStyleItemDelegate(TStyleCombo* combo) : QStyledItemDelegate(combo), FCombo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    FCombo->PaintItem(*painter, option.rect, index.row());
    if (option.state & QStyle::State_Selected) {
      QPen frame(option.palette.color(QPalette::Highlight), 2);
      painter->setPen(frame);
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), TStyleCombo::kItemHeight);
  }

 private:
  TStyleCombo* FCombo;
};

constexpr Qt::PenStyle kPenStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                       Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};

// The list's background, then a line of width 1 in the item's style and the list's text
// colour (so it reads on a dark desktop too) from
// (left + 3, top + LineTop) to (right - 3, top + LineTop).
template <int LineTop>
void PaintPenStyle(QPainter& painter, const QRect& rect, int index, const QPalette& palette,
                   ColorValue) {
  painter.fillRect(rect, palette.color(QPalette::Base));
  if (index < 0 || index >= int(std::size(kPenStyles))) return;
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(palette.color(QPalette::Text), 1, kPenStyles[index]));
  painter.drawLine(rect.left() + 3, rect.top() + LineTop, rect.right() - 3, rect.top() + LineTop);
}

constexpr Qt::BrushStyle kBrushStyles[] = {Qt::SolidPattern, Qt::NoBrush,    Qt::HorPattern,
                                           Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern};

// A rectangle outlined and hatched in the list's text colour and filled with the item's
// style: item 0 in the plan brush's colour, the hatches on the list's background. Items 0 and 1 also say what
// they are, at (left + 2, top).
void PaintBrushStyle(QPainter& painter, const QRect& rect, int index, const QPalette& palette,
                     ColorValue solidColor) {
  const QColor window = palette.color(QPalette::Base);
  painter.fillRect(rect, window);
  if (index < 0 || index >= int(std::size(kBrushStyles))) return;
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QRect box = rect.adjusted(1, 1, -2, -2);
  const QColor solid = ToQColor(solidColor);
  if (index == 0)
    painter.fillRect(box, solid);
  else
    painter.fillRect(box, QBrush(palette.color(QPalette::Text), kBrushStyles[index]));
  painter.setPen(QPen(palette.color(QPalette::Text), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  if (index > 1) return;
  // The caption in whichever of black and white reads on the fill.
  const QColor fill = index == 0 ? solid : window;
  painter.setPen(fill.lightness() < 128 ? Qt::white : Qt::black);
  const QRect text(rect.left() + 2, rect.top(), rect.width() - 4, rect.height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   index == 0 ? QStringLiteral("Solid") : QStringLiteral("Clear"));
}

void PaintBrushStyleOnWindow(QPainter& painter, const QRect& rect, int index,
                             const QPalette& palette, ColorValue) {
  PaintBrushStyle(painter, rect, index, palette, FromQColor(palette.color(QPalette::Base)));
}

}  // namespace

TStyleCombo::TStyleCombo(QStringList items, TStyleItemPainter painter, QWidget* parent)
    : QComboBox(parent), FPainter(painter) {
  addItems(items);
  setItemDelegate(new TStyleItemDelegate(this));
  setFocusPolicy(Qt::ClickFocus);
}

void TStyleCombo::ShowStyle(int style) { setCurrentIndex(style >= 0 && style < count() ? style : -1); }

void TStyleCombo::SetSolidColor(ColorValue color) {
  FSolidColor = color;
  update();
  if (view()) view()->viewport()->update();
}

void TStyleCombo::PaintItem(QPainter& painter, const QRect& rect, int index) const {
  FPainter(painter, rect, index, palette(), FSolidColor);
}

// The closed box: the frame and arrow as usual, the current item drawn in place of its
// text, one item high in the middle of the field.
void TStyleCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  QRect item(field.left(), field.top() + (field.height() - kItemHeight) / 2, field.width(),
             kItemHeight);
  painter.save();
  painter.setClipRect(field);
  PaintItem(painter, item, currentIndex());
  painter.restore();
}

TStyleCombo* NewPenStyleCombo(QWidget* parent, TStyleListLook look) {
  return new TStyleCombo({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                          QStringLiteral("DashDot"), QStringLiteral("DashDotDot"),
                          QStringLiteral("Clear")},
                         look == TStyleListLook::Strip ? &PaintPenStyle<5> : &PaintPenStyle<7>,
                         parent);
}

TStyleCombo* NewBrushStyleCombo(QWidget* parent, TStyleListLook look) {
  return new TStyleCombo({QStringLiteral("bsSolid"), QStringLiteral("bsClear"),
                          QStringLiteral("bsHorizontal"), QStringLiteral("bsVertical"),
                          QStringLiteral("bsFDiagonal"), QStringLiteral("bsBDiagonal"),
                          QStringLiteral("bsCross"), QStringLiteral("bsDiagCross")},
                         look == TStyleListLook::Strip ? &PaintBrushStyle : &PaintBrushStyleOnWindow,
                         parent);
}

}  // namespace molvex
