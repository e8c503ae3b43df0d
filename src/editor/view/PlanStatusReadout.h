#pragma once
// PlanStatusReadout: two status bar fields, the pointer's position in plan units while
// it is over the plan ("X: 123  Y: 456") and the selection ("2 selected, 120 x 45": the
// count and the size of the box around the selected objects, in plan units). Only the
// selected objects are looked at, and only when the selection or the objects change.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>

#include "editor/view/EditorTool.h"

class QLabel;

namespace molvex {

class EditorDocument;
class TMolvexPlan;
class TPlanObject;

// The box around an object's own geometry in plan units (pen and handles not counted),
// or none for a kind without plan coordinates.
std::optional<QRect> PlanUnitBounds(const TPlanObject& object);

class PlanStatusReadout : public QObject, public EditorTool {
  Q_OBJECT

 public:
  PlanStatusReadout(EditorDocument& document, QLabel& pointerField, QLabel& selectionField,
                    QObject* parent);

  void ShowSelection();

  // It follows the pointer over the plan and takes none of its events.
  bool Press(ToolSite site, QMouseEvent& event) override;
  bool Move(ToolSite site, QMouseEvent& event) override;
  bool Release(ToolSite site, QMouseEvent& event) override;
  bool Notice(ToolSite site, QObject& receiver, QEvent& event) override;

 private:
  bool Follow(ToolSite site, QMouseEvent& event);
  void ShowPointer();

  TMolvexPlan& FPlan;
  QLabel& FPointerField;
  QLabel& FSelectionField;
  // Global position of the pointer while it is over the plan: after a zoom or a scroll
  // the plan point under it is read anew.
  std::optional<QPoint> FPointer;
};

}  // namespace molvex
