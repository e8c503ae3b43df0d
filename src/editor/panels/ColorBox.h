#pragma once
// TColorBox: an area painted all over in one plan colour, reporting clicks and double
// clicks: the palette's pen and brush colour boxes and the strip's font colour panel.

#include <QFrame>

#include "codecs/PlanUtils.h"

namespace molvex {

class TColorBox : public QFrame {
  Q_OBJECT

 public:
  explicit TColorBox(QWidget* parent = nullptr);

  ColorValue Color() const { return FColor; }
  void SetColor(ColorValue color);

 signals:
  void Clicked();
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  ColorValue FColor = 0;
  bool FPressed = false;
};

}  // namespace molvex
