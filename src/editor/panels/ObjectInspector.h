#pragma once
// TObjectInspector: the object inspector (`PropertiesPanel`): the shown object's name,
// ID, read-only flag, layer, parent and children, its custom properties, its kind's page
// and its gradient. It shows every object the document reports clicked; most edits act
// on the plan's active object at once, name, ID and custom properties with "Save
// properties". The style strip follows the same clicks for pen, brush and font.

#include <QWidget>

#include "editor/panels/InspectorState.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace molvex {

class EditorDocument;
class TClickLabel;
class TCustomPropertyGrid;
class TGradientPage;
class TKindNotebook;
class TPlanLayer;
class TPlanText;

class TObjectInspector : public QWidget {
  Q_OBJECT

 public:
  TObjectInspector(EditorDocument& document, QWidget* parent = nullptr);

  // Shows an object (the plan's click event; the editor's own calls pass the left
  // button, no shift keys and (0, 0)). Nothing without an object.
  void PlanObjectClick(TPlanObject* object, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                       int x, int y);
  bool InspectorLoading() const { return FState.Loading; }

  // The Object menu's property commands: apply name, ID and custom properties; add a
  // "$" property; remove the property of the grid's current row.
  void SaveProperties();
  void AddCustomProperty();
  void RemoveCustomProperty();

  // ---- components ----
  QLabel* CurObjectPanel = nullptr;
  QLineEdit* ObjectNameEdit = nullptr;
  QSpinBox* ObjectIDEdit = nullptr;
  QCheckBox* ObjectReadOnlyCheck = nullptr;
  QComboBox* ObjectLayerCombo = nullptr;
  QPushButton* ObjectApplyPropertiesButton = nullptr;
  TClickLabel* ObjectParentLabel = nullptr;
  QGroupBox* ObjectChildrenGroupBox = nullptr;
  QComboBox* ObjectChildrenCombo = nullptr;
  QToolButton* ObjectChildSelectButton = nullptr;
  TCustomPropertyGrid* ObjectPropertiesGrid = nullptr;
  QTabWidget* ObjectPageControl = nullptr;
  TKindNotebook* PropertiesNotebook = nullptr;
  TGradientPage* GradientPage = nullptr;

 private:
  QWidget* BuildCommonPanel();
  void ShowLayer(const TPlanLayer* layer);
  void ShowChildren(const TPlanObject& object);
  void ShowParent(const TPlanObject* parent);
  void OpenLink(const TPlanText& text, Qt::MouseButton button);

  // Common panel handlers.
  void ObjectReadOnlyCheckClick(bool checked);
  void ObjectLayerComboChoose(int index);
  void ObjectParentLabelClick();
  void ObjectChildSelectButtonClick();

  void RefreshLayers();
  // The standard image lists follow the plan's libraries once per turn of the event
  // loop (an image manager or a host may add hundreds in a row), and at once before an
  // object is shown, which picks its name from them.
  void ScheduleStandardLists();
  void RefreshStandardLists();
  void ForgetShownObjects();

  EditorDocument& FDocument;
  TInspectorState FState;
  bool FStandardListsPending = false;
};

}  // namespace molvex
