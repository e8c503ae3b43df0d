#pragma once
// Small widgets of the object inspector: a label that reports clicks (the parent link,
// the gradient colour panels) and a spin edit that reports clicks (the animated GIF
// page applies its values when its edits are clicked).

#include <QLabel>
#include <QSpinBox>

namespace molvex {

class TClickLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class TClickSpinEdit : public QSpinBox {
  Q_OBJECT

 public:
  explicit TClickSpinEdit(QWidget* parent = nullptr);

 signals:
  // A left click anywhere on the edit: its text or its arrows (after they stepped).
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace molvex
