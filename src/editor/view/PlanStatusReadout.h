#pragma once
// PlanStatusReadout: two status bar fields, the pointer's position in plan units while
// it is over the plan ("X: 123  Y: 456") and the selection ("2 selected, 120 x 45": the
// count and the size of the box around the selected objects, in plan units). Only the
// selected objects are looked at, and only when the selection or the objects change.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>

class QLabel;

namespace molvex {

class EditorDocument;
class TMolvexPlan;
class TPlanObject;

// The box around an object's own geometry in plan units (pen and handles not counted),
// or none for a kind without plan coordinates.
std::optional<QRect> PlanUnitBounds(const TPlanObject& object);

class PlanStatusReadout : public QObject {
  Q_OBJECT

 public:
  PlanStatusReadout(EditorDocument& document, QLabel& pointerField, QLabel& selectionField,
                    QObject* parent);

  void ShowSelection();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowPointer();

  TMolvexPlan& FPlan;
  QLabel& FPointerField;
  QLabel& FSelectionField;
  // Global position of the pointer while it is over the plan: after a zoom or a scroll
  // the plan point under it is read anew.
  std::optional<QPoint> FPointer;
};

}  // namespace molvex
