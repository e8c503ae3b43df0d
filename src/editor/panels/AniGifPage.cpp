/*
 * Shows an animated GIF in the inspector and carries changes made there back to the plan's active
 * object. ShowObject copies the object's values into the widgets, and the click and choose
 * handlers go the other way. A change of image also runs ShowAniGifFrames again, since the new GIF
 * can have another number of frames. The handlers act on the object the document calls active, not
 * on a pointer kept from ShowObject.
 */
#include "editor/panels/AniGifPage.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "editor/EditorDialogs.h"
#include "editor/PictureDialogs.h"
#include "editor/panels/InspectorWidgets.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"

namespace molvex {

using namespace kind_page;

TAniGifPage::TAniGifPage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : TKindPage("AniGif", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "AniGif", AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit);
  // The upper limit is only a start; ShowAniGifFrames lowers it to the last frame of the GIF
  // shown.
  AniGifFrameEdit = NewEdit<TClickSpinEdit>(page, "AniGifFrameEdit", 0, kCoordinateMax);
  AddRow(grids.More, "Frame:", AniGifFrameEdit, false);
  AniGifFramesPanel = new QLabel(QStringLiteral("0"), page);
  AniGifFramesPanel->setObjectName(QStringLiteral("AniGifFramesPanel"));
  AniGifFramesPanel->setFrameShape(QFrame::Panel);
  AniGifFramesPanel->setFrameShadow(QFrame::Sunken);
  AniGifFramesPanel->setAlignment(Qt::AlignCenter);
  AniGifFramesPanel->setMinimumWidth(AniGifFrameEdit->sizeHint().width());
  AddRow(grids.More, "Total:", AniGifFramesPanel, false);
  StdAniGifCombo = NewImageCombo(page, "StdAniGifCombo");
  SelectAniGifButton = NewSelectButton(page, "SelectAniGifButton", "Select animated GIF");
  AddImageRow(grids.More, StdAniGifCombo, SelectAniGifButton);
  // These apply when the edit is clicked (its arrows included), not while a value is
  // typed; Enter or leaving the edit applies a typed value.
  for (TClickSpinEdit* edit : {AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit}) {
    connect(edit, &TClickSpinEdit::clicked, this, &TAniGifPage::AniGifEditClick);
    connect(edit, &QSpinBox::editingFinished, this, &TAniGifPage::AniGifEditClick);
  }
  connect(AniGifFrameEdit, &TClickSpinEdit::clicked, this, &TAniGifPage::AniGifFrameEditClick);
  connect(AniGifFrameEdit, &QSpinBox::editingFinished, this, &TAniGifPage::AniGifFrameEditClick);
  // The activated signal comes only from a choice by the user, so the setCurrentIndex calls in
  // this class do not run the handler.
  connect(StdAniGifCombo, &QComboBox::activated, this, &TAniGifPage::StdAniGifComboChoose);
  connect(SelectAniGifButton, &QToolButton::clicked, this, &TAniGifPage::SelectAniGifButtonClick);
}

void TAniGifPage::ShowObject(TPlanObject& object) {
  // Unchecked cast: the caller must pass a TPlanAniGif.
  const auto& gif = static_cast<TPlanAniGif&>(object);
  ShowCorners(gif, AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit);
  ShowAniGifFrames(gif);
  StdAniGifCombo->setCurrentIndex(StandardItem(StdAniGifCombo, gif.StandardAniGifName()));
}

// The limit goes first, so that the frame is not cut to the previous GIF's count.
void TAniGifPage::ShowAniGifFrames(const TPlanAniGif& gif) {
  AniGifFramesPanel->setText(QString::number(gif.FrameCount()));
  // Frames count from 0, so 12 frames give a maximum of 11; a GIF without frames gives 0 instead
  // of -1.
  AniGifFrameEdit->setMaximum(std::max(0, gif.FrameCount() - 1));
  AniGifFrameEdit->setValue(gif.FrameIndex());
  // While the GIF blinks its frame cannot be set here; AniGifFrameEditClick refuses it as well.
  AniGifFrameEdit->setEnabled(!gif.IsBlinking());
}

void TAniGifPage::RefreshStandardLists() {
  const TMolvexPlan& plan = FDocument.Plan();
  FillImageCombo(StdAniGifCombo, plan.StandardAniGifCount(),
                 [&plan](int i) { return plan.StandardAniGifs(i)->StandardName(); });
}

void TAniGifPage::AniGifEditClick() {
  EditActive<TPlanAniGif>(FDocument, FState, [this](TPlanAniGif& gif) {
    // Writes all four corners whichever edit was clicked, so the other three must already show the
    // object's values.
    SetCorners(gif, AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit);
  });
}

void TAniGifPage::AniGifFrameEditClick() {
  // While the page is being filled the values come from the object and must not be written back.
  if (FState.Loading) return;
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (!active) return;
  // Created before the frame changes and kept until the function returns, so the change falls
  // within its lifetime.
  const TObjectEdit edit(FDocument, active, QStringLiteral("Frame"), TNoChange::Unsaved);
  // The active object may be of another kind, and then nothing is set.
  if (auto* gif = dynamic_cast<TPlanAniGif*>(active)) {
    if (gif->IsBlinking()) return;
    gif->SetFrameIndex(AniGifFrameEdit->value());
  }
}

void TAniGifPage::SelectAniGifButtonClick() {
  ChoosePictureFileFor<TPlanAniGif>(FDocument, SelectAniGifDialog(), GraphicKind::Gif,
                                    [this](TPlanAniGif& gif, const Picture& loaded) {
                                      // The picture now comes from a file, so the link to a
                                      // standard GIF is dropped and the combo goes to its first
                                      // item to match.
                                      gif.SetStandardAniGifName({});
                                      gif.SetGif(loaded);
                                      StdAniGifCombo->setCurrentIndex(0);
                                      gif.Invalidate();
                                      // Brings the total, the limit and the frame edit in line
                                      // with the GIF just loaded.
                                      ShowAniGifFrames(gif);
                                    });
}

void TAniGifPage::StdAniGifComboChoose(int index) {
  ChooseStandardImageFor<TPlanAniGif>(FDocument, StdAniGifCombo, index,
                                      [this](TPlanAniGif& gif, const QByteArray& name) {
                                        gif.SetStandardAniGifName(name);
                                        gif.Invalidate();
                                        // The standard GIF chosen may have another frame count
                                        // than the one before.
                                        ShowAniGifFrames(gif);
                                      });
}

}  // namespace molvex
