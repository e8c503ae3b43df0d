#include "editor/dialogs/MoveResizeDialog.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <limits>

#include "plan_objects/PlanObjects.h"

namespace molvex {

namespace {

// A spin box whose text part the dialog reaches, to keep typing out of it.
class TDeltaEdit : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  using QSpinBox::lineEdit;
};

// The full int range keeps the arrows from stopping at the spin box's default limits of 0 and 99,
// so negative deltas work too.
TDeltaEdit* NewDeltaEdit(const char* name, QWidget* parent) {
  auto* edit = new TDeltaEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  edit->setSingleStep(1);
  // Only the arrows change the value, one step at a time: each step is applied at once.
  edit->lineEdit()->setReadOnly(true);
  return edit;
}

}  // namespace

TMoveResizeDialog::TMoveResizeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MoveResizeDialog"));
  setWindowTitle(QStringLiteral("Move"));
  TDeltaEdit* deltaX = NewDeltaEdit("DeltaXEdit", this);
  TDeltaEdit* deltaY = NewDeltaEdit("DeltaYEdit", this);
  DeltaXEdit = deltaX;
  DeltaYEdit = deltaY;
  auto* layout = new QFormLayout(this);
  auto* xLabel = new QLabel(QStringLiteral("Delta &X:"), this);
  xLabel->setBuddy(DeltaXEdit);
  auto* yLabel = new QLabel(QStringLiteral("Delta &Y:"), this);
  yLabel->setBuddy(DeltaYEdit);
  layout->addRow(xLabel, DeltaXEdit);
  layout->addRow(yLabel, DeltaYEdit);
  layout->setContentsMargins(6, 6, 6, 6);
  // The dialog is as large as its captions and edits need (an edit holds any int, so it
  // is wider than a fixed small size leaves room for) and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The dialog sees Esc before its edits do.
  DeltaXEdit->installEventFilter(this);
  DeltaYEdit->installEventFilter(this);
  deltaX->lineEdit()->installEventFilter(this);
  deltaY->lineEdit()->installEventFilter(this);
  connect(DeltaXEdit, &QSpinBox::valueChanged, this, &TMoveResizeDialog::DeltaXChanged);
  connect(DeltaYEdit, &QSpinBox::valueChanged, this, &TMoveResizeDialog::DeltaYChanged);
}

bool TMoveResizeDialog::Execute(TPlanObject* target, bool moveMode) {
  setWindowTitle(moveMode ? QStringLiteral("Move") : QStringLiteral("Resize"));
  FMoveMode = moveMode;
  FTargetObject = target;
  FApplied = false;
  // Without an object the dialog is not shown, though the mode and title are already set.
  if (!target) return false;
  FLastDeltaX = 0;
  FLastDeltaY = 0;
  {
    // Going back to zero is not a step by the user, so the handlers must not run for it.
    const QSignalBlocker blockX(DeltaXEdit);
    const QSignalBlocker blockY(DeltaYEdit);
    DeltaXEdit->setValue(0);
    DeltaYEdit->setValue(0);
  }
  // The handlers run inside this call and set FApplied. Its result is ignored because closing by
  // any route keeps the steps.
  exec();
  // The object may be removed once the dialog is closed.
  FTargetObject = nullptr;
  return FApplied;
}

// Each handler passes zero for the other axis; a step of zero on both does not count as applied.
void TMoveResizeDialog::Apply(int dX, int dY) {
  if (!FTargetObject || (dX == 0 && dY == 0)) return;
  if (FMoveMode)
    FTargetObject->MoveBy(dX, dY);
  else
    FTargetObject->ResizeBy(dX, dY);
  FApplied = true;
}

void TMoveResizeDialog::DeltaXChanged(int value) {
  // The edit holds a total, the object needs the difference: going from 3 to 4 gives 1, and back
  // to 3 gives -1. Subtracting in 64 bits avoids int overflow.
  const int step = int(qint64(value) - FLastDeltaX);
  // Stored before Apply, so the next step is measured from this value even if Apply does nothing.
  FLastDeltaX = value;
  Apply(step, 0);
}

void TMoveResizeDialog::DeltaYChanged(int value) {
  const int step = int(qint64(value) - FLastDeltaY);
  FLastDeltaY = value;
  Apply(0, step);
}

bool TMoveResizeDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Ends exec in Execute; returning true keeps the key from the edit.
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace molvex
