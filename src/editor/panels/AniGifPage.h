#pragma once
// The inspector page of animated GIFs: corners and the frame shown, applied when their
// edits are clicked, the frame count, and the GIF from a file or the plan's standard
// animated GIFs.

#include "editor/panels/KindPage.h"
#include "plan_objects/PlanAniGif.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace molvex {

class TClickSpinEdit;

class TAniGifPage : public TKindPage {
  Q_OBJECT

 public:
  using TShows = TPlanAniGif;
  TAniGifPage(EditorDocument& document, const TInspectorState& state, QWidget* parent);
  void ShowObject(TPlanObject& object) override;
  void RefreshStandardLists() override;

  TClickSpinEdit* AniGifX1Edit = nullptr;
  TClickSpinEdit* AniGifY1Edit = nullptr;
  TClickSpinEdit* AniGifX2Edit = nullptr;
  TClickSpinEdit* AniGifY2Edit = nullptr;
  TClickSpinEdit* AniGifFrameEdit = nullptr;
  QLabel* AniGifFramesPanel = nullptr;
  QComboBox* StdAniGifCombo = nullptr;
  QToolButton* SelectAniGifButton = nullptr;

 private:
  void AniGifEditClick();
  void AniGifFrameEditClick();
  void SelectAniGifButtonClick();
  void StdAniGifComboChoose(int index);
  void ShowAniGifFrames(const TPlanAniGif& gif);
};

}  // namespace molvex
