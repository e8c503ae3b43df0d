#pragma once
// TKindNotebook: the inspector's kind pages (`PropertiesNotebook`): which page and name
// an object's kind shows with, the page's values, the edits that change the active
// object, the picture choosers and the standard image lists.

#include <QStackedWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace molvex {

class EditorDocument;
class TClickSpinEdit;
class TPlanAniGif;
class TPlanObject;
struct TInspectorState;
struct TPlanObjectClass;

// One row of the kind table: a kind matches its class and every class derived from it.
struct TKindPage {
  const TPlanObjectClass* Class;
  const char* DisplayName;
  int Page;
};

class TKindNotebook : public QStackedWidget {
  Q_OBJECT

 public:
  enum Pages {
    LinePage, BoxPage, CirclePage, TextPage, PicturePage, PolygonPage, AniPicturePage, AniGifPage
  };

  TKindNotebook(EditorDocument& document, const TInspectorState& state, QWidget* parent = nullptr);

  // The first row of the kind table the object matches; none for a kind of no row.
  static const TKindPage* KindPageOf(const TPlanObject& object);
  // Fills the kind's page from the object and turns to it.
  void ShowObject(TPlanObject& object, const TKindPage& kind);
  // "<Custom>" and the plan's standard pictures / animated GIFs, in list order.
  void RefreshStandardLists();

  // Page 0, "Line".
  QSpinBox* LineX1Edit = nullptr;
  QSpinBox* LineY1Edit = nullptr;
  QSpinBox* LineX2Edit = nullptr;
  QSpinBox* LineY2Edit = nullptr;
  // Page 1, "Box".
  QSpinBox* BoxX1Edit = nullptr;
  QSpinBox* BoxY1Edit = nullptr;
  QSpinBox* BoxX2Edit = nullptr;
  QSpinBox* BoxY2Edit = nullptr;
  // Page 2, "Circle".
  QSpinBox* CircleXEdit = nullptr;
  QSpinBox* CircleYEdit = nullptr;
  QSpinBox* CircleRadiusEdit = nullptr;
  // Page 3, "Text".
  QSpinBox* TextX1Edit = nullptr;
  QSpinBox* TextY1Edit = nullptr;
  QSpinBox* TextX2Edit = nullptr;
  QSpinBox* TextY2Edit = nullptr;
  QLineEdit* TextEdit = nullptr;
  QSpinBox* TextEscapementEdit = nullptr;
  QComboBox* TextAlignmentCombo = nullptr;
  QCheckBox* TextBorderCheck = nullptr;
  // Page 4, "Picture".
  QSpinBox* PictureX1Edit = nullptr;
  QSpinBox* PictureY1Edit = nullptr;
  QSpinBox* PictureX2Edit = nullptr;
  QSpinBox* PictureY2Edit = nullptr;
  QCheckBox* PictureTransparentCheck = nullptr;
  QComboBox* StdPictureCombo = nullptr;
  QToolButton* SelectPictureButton = nullptr;
  // Page 5, "Polygon", has no controls.
  // Page 6, "AniPicture".
  QSpinBox* AniPictureX1Edit = nullptr;
  QSpinBox* AniPictureY1Edit = nullptr;
  QSpinBox* AniPictureX2Edit = nullptr;
  QSpinBox* AniPictureY2Edit = nullptr;
  QSpinBox* AniPictureFrameEdit = nullptr;
  QSpinBox* AniPictureFramesEdit = nullptr;
  QComboBox* StdAniPictureCombo = nullptr;
  QToolButton* SelectAniPictureButton = nullptr;
  // Page 7, "AniGif": its edits apply when clicked.
  TClickSpinEdit* AniGifX1Edit = nullptr;
  TClickSpinEdit* AniGifY1Edit = nullptr;
  TClickSpinEdit* AniGifX2Edit = nullptr;
  TClickSpinEdit* AniGifY2Edit = nullptr;
  TClickSpinEdit* AniGifFrameEdit = nullptr;
  QLabel* AniGifFramesPanel = nullptr;
  QComboBox* StdAniGifCombo = nullptr;
  QToolButton* SelectAniGifButton = nullptr;

 private:
  void BuildLinePage();
  void BuildBoxPage();
  void BuildCirclePage();
  void BuildTextPage();
  void BuildPicturePage();
  void BuildAniPicturePage();
  void BuildAniGifPage();

  // Page edits.
  void LineEditChange();
  void BoxEditChange();
  void CircleEditChange();
  void TextEditChange();
  void TextCaptionChange(const QString& text);
  void TextAlignmentChange(int index);
  void TextBorderCheckClick(bool checked);
  void PictureEditChange();
  void PictureTransparentCheckClick(bool checked);
  void AniPictureEditChange();
  void AniPictureFramesEditChange(int count);
  void AniPictureFrameEditChange(int index);
  void AniGifEditClick();
  void AniGifFrameEditClick();
  // Picture choosers.
  void SelectPictureButtonClick();
  void SelectAniPictureButtonClick();
  void SelectAniGifButtonClick();
  void StdPictureComboChoose(int index);
  void StdAniPictureComboChoose(int index);
  void StdAniGifComboChoose(int index);

  void ShowAniGifFrames(const TPlanAniGif& gif);

  EditorDocument& FDocument;
  const TInspectorState& FState;
};

}  // namespace molvex
