#pragma once
// The inspector page of animated pictures: corners, the frame shown and the frame
// count, and the strip from a bitmap file or the plan's standard pictures.

#include "editor/panels/KindPage.h"
#include "plan_objects/PlanPicture.h"

class QComboBox;
class QToolButton;

namespace molvex {

class TAniPicturePage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanAniPicture;
  TAniPicturePage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;
  void RefreshStandardLists() override;

  QSpinBox* AniPictureX1Edit = nullptr;
  QSpinBox* AniPictureY1Edit = nullptr;
  QSpinBox* AniPictureX2Edit = nullptr;
  QSpinBox* AniPictureY2Edit = nullptr;
  QSpinBox* AniPictureFrameEdit = nullptr;
  QSpinBox* AniPictureFramesEdit = nullptr;
  QComboBox* StdAniPictureCombo = nullptr;
  QToolButton* SelectAniPictureButton = nullptr;

 private:
  void AniPictureEditChange();
  void AniPictureFramesEditChange(int count);
  void AniPictureFrameEditChange(int index);
  void SelectAniPictureButtonClick();
  void StdAniPictureComboChoose(int index);
};

}  // namespace molvex
