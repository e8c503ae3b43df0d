#pragma once
// The inspector page of pictures: corners, transparency, and the image from a file or
// the plan's standard pictures.

#include "editor/panels/KindPage.h"
#include "plan_objects/PlanPicture.h"

class QCheckBox;
class QComboBox;
class QToolButton;

namespace molvex {

class TPicturePage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanPicture;
  TPicturePage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;
  void RefreshStandardLists() override;

  QSpinBox* PictureX1Edit = nullptr;
  QSpinBox* PictureY1Edit = nullptr;
  QSpinBox* PictureX2Edit = nullptr;
  QSpinBox* PictureY2Edit = nullptr;
  QCheckBox* PictureTransparentCheck = nullptr;
  QComboBox* StdPictureCombo = nullptr;
  QToolButton* SelectPictureButton = nullptr;

 private:
  void PictureEditChange();
  void PictureTransparentCheckClick(bool checked);
  void SelectPictureButtonClick();
  void StdPictureComboChoose(int index);
};

}  // namespace molvex
