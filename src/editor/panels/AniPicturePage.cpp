/*
 * Shows an animated picture in the inspector and writes changes back to the plan's active object.
 * Unlike a GIF, the strip is one picture cut into as many frames as the user sets, so the total is
 * an edit here and a new picture has to be cut again. The spin edits apply on valueChanged, which
 * also fires when code sets a value. Filling the page therefore depends on FState.Loading to keep
 * shown values from being written back as edits.
 */
#include "editor/panels/AniPicturePage.h"

#include <QComboBox>
#include <QToolButton>
#include <algorithm>

#include "editor/EditorDialogs.h"
#include "editor/PictureDialogs.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"

namespace molvex {

using namespace kind_page;

TAniPicturePage::TAniPicturePage(EditorDocument& document, const TInspectorState& state,
                                 QWidget* parent)
    : TKindPage("AniPicture", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "AniPicture",
             AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit);
  // The limit is provisional; ShowObject and AniPictureFramesEditChange set it to the last frame
  // of the strip.
  AniPictureFrameEdit = NewEdit(page, "AniPictureFrameEdit", 0, kCoordinateMax);
  AniPictureFramesEdit = NewEdit(page, "AniPictureFramesEdit", 1, kCoordinateMax);
  AniPictureFramesEdit->setValue(1);
  AddRow(grids.More, "Frame:", AniPictureFrameEdit, false);
  AddRow(grids.More, "Total:", AniPictureFramesEdit, false);
  StdAniPictureCombo = NewImageCombo(page, "StdAniPictureCombo");
  SelectAniPictureButton =
      NewSelectButton(page, "SelectAniPictureButton", "Select animated picture");
  AddImageRow(grids.More, StdAniPictureCombo, SelectAniPictureButton);
  // The signals are connected after the starting values are set, so building the page runs no
  // handler.
  for (QSpinBox* edit : {AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TAniPicturePage::AniPictureEditChange);
  connect(AniPictureFramesEdit, &QSpinBox::valueChanged, this,
          &TAniPicturePage::AniPictureFramesEditChange);
  connect(AniPictureFrameEdit, &QSpinBox::valueChanged, this,
          &TAniPicturePage::AniPictureFrameEditChange);
  connect(StdAniPictureCombo, &QComboBox::activated, this,
          &TAniPicturePage::StdAniPictureComboChoose);
  connect(SelectAniPictureButton, &QToolButton::clicked, this,
          &TAniPicturePage::SelectAniPictureButtonClick);
}

void TAniPicturePage::ShowObject(TPlanObject& object) {
  // Unchecked cast: the caller must pass a TPlanAniPicture.
  const auto& strip = static_cast<TPlanAniPicture&>(object);
  ShowCorners(strip, AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit);
  AniPictureFramesEdit->setValue(strip.ImageCount());
  AniPictureFrameEdit->setEnabled(!strip.IsBlinking());
  // The maximum goes before the value: with an old limit of 3, frame 6 of an 8-frame strip would
  // be cut to 3. Lowering the limit can itself change the value and fire valueChanged, which the
  // frame handler ignores while loading.
  AniPictureFrameEdit->setMaximum(std::max(0, strip.ImageCount() - 1));
  AniPictureFrameEdit->setValue(strip.FrameIndex());
  StdAniPictureCombo->setCurrentIndex(
      StandardItem(StdAniPictureCombo, strip.StandardPictureName()));
}

// An animated picture takes its strip from a standard picture.
void TAniPicturePage::RefreshStandardLists() {
  const TMolvexPlan& plan = FDocument.Plan();
  auto pictureName = [&plan](int i) { return plan.StandardPictures(i)->StandardName(); };
  FillImageCombo(StdAniPictureCombo, plan.StandardPictureCount(), pictureName);
}

void TAniPicturePage::AniPictureEditChange() {
  EditActive<TPlanAniPicture>(FDocument, FState, [this](TPlanAniPicture& strip) {
    // Each change of one edit writes all four corners, so the other three must already hold the
    // object's values.
    SetCorners(strip, AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit);
  });
}

void TAniPicturePage::AniPictureFramesEditChange(int count) {
  EditActive<TPlanAniPicture>(FDocument, FState, [this, count](TPlanAniPicture& strip) {
    strip.SetImageCount(count);
    strip.Invalidate();
    // The frame edit offers the frames there now are; its shown value follows without
    // moving the object's frame.
    const QSignalBlocker blocker(AniPictureFrameEdit);
    // If the edit shows 7 and the count drops to 4, the maximum becomes 3 and the edit shows 3.
    // Unblocked, that would call AniPictureFrameEditChange and start a second edit inside this
    // one.
    AniPictureFrameEdit->setMaximum(std::max(0, strip.ImageCount() - 1));
  });
}

void TAniPicturePage::AniPictureFrameEditChange(int index) {
  // ShowObject's own setValue and setMaximum calls arrive here too and must not count as edits.
  if (FState.Loading) return;
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (!active) return;
  // Has to exist before the frame changes, and lasts until the function returns on whichever path.
  const TObjectEdit edit(FDocument, active, QStringLiteral("Frame"), TNoChange::Unsaved);
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(active)) {
    // A blinking strip keeps its frame; ShowObject disables the edit for the same case.
    if (strip->IsBlinking()) return;
    strip->SetFrameIndex(index);
  }
}

void TAniPicturePage::SelectAniPictureButtonClick() {
  ChoosePictureFileFor<TPlanAniPicture>(FDocument, SelectAniPictureDialog(), GraphicKind::Bitmap,
                                        [this](TPlanAniPicture& strip, const Picture& loaded) {
                                          // The strip no longer comes from a standard picture, so
                                          // the name is cleared here and the combo is set back to
                                          // its first item below.
                                          strip.SetStandardPictureName({});
                                          strip.SetPicture(loaded);
                                          // Frames are cut when the count is set: cut the new strip.
                                          strip.SetImageCount(strip.ImageCount());
                                          // Does not call StdAniPictureComboChoose, which listens
                                          // to activated and so only to the user.
                                          StdAniPictureCombo->setCurrentIndex(0);
                                          strip.Invalidate();
                                        });
}

void TAniPicturePage::StdAniPictureComboChoose(int index) {
  ChooseStandardImageFor<TPlanAniPicture>(FDocument, StdAniPictureCombo, index,
                                          [](TPlanAniPicture& strip, const QByteArray& name) {
                                            strip.SetStandardPictureName(name);
                                            // Sets the count to the value it already has, for the
                                            // sake of cutting the newly named picture into frames.
                                            strip.SetImageCount(strip.ImageCount());
                                            strip.Invalidate();
                                          });
}

}  // namespace molvex
