#pragma once
// TGradientPage: the inspector's "Gradient" tab: whether the gradient is active, its
// colour count, start and end colours and direction. Its edits change the active
// object at once, whatever its kind, and mark the plan changed (the gradient is saved
// with the object).

#include <QWidget>

#include "codecs/PlanUtils.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace molvex {

class EditorDocument;
class TClickLabel;
struct TGradientRecord;
struct TInspectorState;

class TGradientPage : public QWidget {
  Q_OBJECT

 public:
  TGradientPage(EditorDocument& document, const TInspectorState& state, QWidget* parent = nullptr);

  // Shows an object's gradient. The check and the colour count run their handlers when
  // their shown values change, as a user's change would.
  void ShowGradient(const TGradientRecord& gradient);

  QCheckBox* GradientActiveCheck = nullptr;
  QSpinBox* GradientColorsEdit = nullptr;
  TClickLabel* GradientStartColorPanel = nullptr;
  TClickLabel* GradientEndColorPanel = nullptr;
  QComboBox* GradientDirectionCombo = nullptr;

 private:
  void GradientActiveCheckClick(bool checked);
  void GradientColorsEditChange(int colors);
  void GradientDirectionComboChange(int direction);
  // The colour dialog for one of the two panels; `end` picks the end colour.
  void ChooseGradientColor(bool end);
  void ShowColor(TClickLabel* panel, ColorValue color);

  EditorDocument& FDocument;
  const TInspectorState& FState;
  ColorValue FStartColor = 0;
  ColorValue FEndColor = 0;
};

}  // namespace molvex
