/*
 * Ties the inspector's controls to the active plan picture in both directions. ShowObject copies
 * the object's corners, transparency and standard image name into the controls, and the handlers
 * write the user's changes back through EditActive or the two image-choosing helpers.
 * RefreshStandardLists fills the combo that ShowObject searches by name, so the list has to be
 * current before a picture is shown.
 */
#include "editor/panels/PicturePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "editor/EditorDialogs.h"
#include "editor/PictureDialogs.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"

namespace molvex {

using namespace kind_page;

TPicturePage::TPicturePage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : TKindPage("Picture", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Picture",
             PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit);
  PictureTransparentCheck = new QCheckBox(QStringLiteral("Transparent"), page);
  PictureTransparentCheck->setObjectName(QStringLiteral("PictureTransparentCheck"));
  grids.More->addWidget(PictureTransparentCheck, 0, 0, 1, 3);
  StdPictureCombo = NewImageCombo(page, "StdPictureCombo");
  SelectPictureButton = NewSelectButton(page, "SelectPictureButton", "Select picture");
  AddImageRow(grids.More, StdPictureCombo, SelectPictureButton);
  // The braces copy the pointers as they are now, so this loop has to come after NewCorners: the
  // members start out null.
  for (QSpinBox* edit : {PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TPicturePage::PictureEditChange);
  connect(PictureTransparentCheck, &QCheckBox::toggled, this,
          &TPicturePage::PictureTransparentCheckClick);
  // activated comes only from a user's choice, so the setCurrentIndex calls in this class do not
  // run StdPictureComboChoose.
  connect(StdPictureCombo, &QComboBox::activated, this, &TPicturePage::StdPictureComboChoose);
  connect(SelectPictureButton, &QToolButton::clicked, this,
          &TPicturePage::SelectPictureButtonClick);
}

void TPicturePage::ShowObject(TPlanObject& object) {
  // The cast is unchecked: the object must really be a TPlanPicture, the kind named by TShows.
  const auto& picture = static_cast<TPlanPicture&>(object);
  ShowCorners(picture, PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit);
  const bool graphic = picture.GetPicture().hasGraphic();
  PictureTransparentCheck->setVisible(graphic);
  // Without a graphic the hidden box keeps its last state, which does no harm as the handler
  // ignores such pictures.
  if (graphic) PictureTransparentCheck->setChecked(picture.GetTransparent());
  StdPictureCombo->setCurrentIndex(StandardItem(StdPictureCombo, picture.StandardPictureName()));
}

void TPicturePage::RefreshStandardLists() {
  const TMolvexPlan& plan = FDocument.Plan();
  auto pictureName = [&plan](int i) { return plan.StandardPictures(i)->StandardName(); };
  FillImageCombo(StdPictureCombo, plan.StandardPictureCount(), pictureName);
}

void TPicturePage::PictureEditChange() {
  // A change of one edit hands over all four: with 10, 20, 30, 40 shown, raising X1 to 12 passes
  // 12, 20, 30, 40.
  EditActive<TPlanPicture>(FDocument, FState, [this](TPlanPicture& picture) {
    SetCorners(picture, PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit);
  });
}

void TPicturePage::PictureTransparentCheckClick(bool checked) {
  EditActive<TPlanPicture>(FDocument, FState, [checked](TPlanPicture& picture) {
    // The same condition that hides the box in ShowObject; a picture without a graphic keeps its
    // transparency setting.
    if (!picture.GetPicture().hasGraphic()) return;
    picture.SetTransparent(checked);
    picture.Invalidate();
  });
}

// A chosen file replaces the object's image and with it any standard image reference:
// the object would otherwise be written with the reference, and the file's image lost.
// A file that cannot be read leaves the object and the combo as they were; its error
// goes to the error box.
void TPicturePage::SelectPictureButtonClick() {
  ChoosePictureFileFor<TPlanPicture>(FDocument, SelectPictureDialog(), std::nullopt,
                                     [this](TPlanPicture& picture, const Picture& loaded) {
                                       picture.SetStandardPictureName({});
                                       picture.SetPicture(loaded);
                                       // With the name cleared the combo goes back to item 0. Set
                                       // from code, it emits no activated, so the loaded image is
                                       // not replaced by a standard one.
                                       StdPictureCombo->setCurrentIndex(0);
                                       picture.Invalidate();
                                     });
}

void TPicturePage::StdPictureComboChoose(int index) {
  ChooseStandardImageFor<TPlanPicture>(FDocument, StdPictureCombo, index,
                                       [](TPlanPicture& picture, const QByteArray& name) {
                                         // The picture refers to the image by name, not by combo
                                         // index, and ShowObject finds the item again from that
                                         // name.
                                         picture.SetStandardPictureName(name);
                                         picture.Invalidate();
                                       });
}

}  // namespace molvex
