/*
 * Declares a form whose handlers are private and run from widget signals, with ShowObject as the
 * way in for values.
 */
#pragma once
// The inspector page of texts: corners, caption, turn, alignment and border.

#include "editor/panels/KindPage.h"
#include "plan_objects/PlanText.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace molvex {

class TTextPage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanText;
  TTextPage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;

  // The widgets are null until the constructor's body creates them with this page as parent.
  QSpinBox* TextX1Edit = nullptr;
  QSpinBox* TextY1Edit = nullptr;
  QSpinBox* TextX2Edit = nullptr;
  QSpinBox* TextY2Edit = nullptr;
  QLineEdit* TextEdit = nullptr;
  QSpinBox* TextEscapementEdit = nullptr;
  QComboBox* TextAlignmentCombo = nullptr;
  QCheckBox* TextBorderCheck = nullptr;

 private:
  // Takes no value because it writes the corners and the turn together.
  void TextEditChange();
  void TextCaptionChange(const QString& text);
  void TextAlignmentChange(int index);
  void TextBorderCheckClick(bool checked);
};

}  // namespace molvex
