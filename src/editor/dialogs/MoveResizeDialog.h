#pragma once
// TMoveResizeDialog: moves or resizes an object by steps of the two delta edits' arrows.
// Every step takes effect at once; closing the dialog keeps what was applied.

#include <QDialog>

class QSpinBox;

namespace molvex {

class TPlanObject;

class TMoveResizeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TMoveResizeDialog(QWidget* parent);

  // Shows the dialog modally for one object: moveMode true moves it, false resizes it.
  // Nothing happens without an object. True when any step was applied.
  bool Execute(TPlanObject* target, bool moveMode);

  // The arrows' handlers (the edit's value has already moved by one step), public so
  // that tests drive them.
  void DeltaXChanged(int value);
  void DeltaYChanged(int value);

  TPlanObject* TargetObject() const { return FTargetObject; }
  bool MoveMode() const { return FMoveMode; }
  int LastDeltaX() const { return FLastDeltaX; }
  int LastDeltaY() const { return FLastDeltaY; }

  QSpinBox* DeltaXEdit = nullptr;
  QSpinBox* DeltaYEdit = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(int dX, int dY);

  TPlanObject* FTargetObject = nullptr;
  bool FMoveMode = true;
  int FLastDeltaX = 0;
  int FLastDeltaY = 0;
  bool FApplied = false;
};

}  // namespace molvex
