/*
 * Builds a stack of property pages, fills the page that fits an object's class and writes edits
 * back to the plan's active object. KindPageOf chooses the page and ShowObject fills and raises
 * it; the page handlers then mostly go through EditActive, which does nothing while the shared
 * state says Loading. That flag matters because filling a spin box or text field emits the same
 * signals as typing. The picture choosers load a file or take a standard name, replace the image
 * and bring the combo and frame fields back in line. Pages are raised by index, so they must be
 * built in the order of the page constants.
 */
#include "editor/panels/KindNotebook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/PictureDialogs.h"
#include "editor/panels/InspectorState.h"
#include "editor/panels/InspectorWidgets.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

// Upper limit of the coordinate, radius and frame edits, and the widest number their minimum width
// is measured for.
constexpr int kCoordinateMax = 10000;
// This item is at index 0 in the image combos and carries no item data; the names start at index
// 1.
constexpr char kCustomItem[] = "<Custom>";

// ---- building ----

// A page is two grids: the corner edits in two pairs, then the rows of longer labels,
// so that a long label does not widen the corner edits' columns. The column is narrow.
struct TPageGrids {
  // Four columns: label, edit, label, edit. The two edit columns share the spare width.
  QGridLayout* Corners;
  // Three columns: label, field, select button. The field column takes the spare width.
  QGridLayout* More;
};

// The outer layout belongs to the page and takes over both grids when they are added, so the
// returned pointers live as long as the page's layout.
TPageGrids NewPageGrids(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(3);
  auto* corners = new QGridLayout();
  corners->setHorizontalSpacing(4);
  corners->setVerticalSpacing(3);
  corners->setColumnStretch(1, 1);
  corners->setColumnStretch(3, 1);
  auto* more = new QGridLayout();
  more->setHorizontalSpacing(4);
  more->setVerticalSpacing(3);
  more->setColumnStretch(1, 1);
  column->addLayout(corners);
  column->addLayout(more);
  column->addStretch(1);
  return {corners, more};
}

// Appends a page to the stack, so the order of calls decides the page's index. The caption also
// gives the object name: "Line" becomes "LinePage".
QWidget* NewPage(QStackedWidget* notebook, const char* caption) {
  auto* page = new QWidget(notebook);
  page->setObjectName(QLatin1String(caption) + QStringLiteral("Page"));
  page->setAccessibleName(QLatin1String(caption));
  notebook->addWidget(page);
  return page;
}

template <class Edit = QSpinBox>
Edit* NewEdit(QWidget* page, const char* name, int minimum = 0, int maximum = kCoordinateMax) {
  auto* edit = new Edit(page);
  edit->setObjectName(QLatin1String(name));
  // A spin box's size hint depends on its range, so the full range is set for measuring and the
  // caller's range afterwards. An edit for 0 to 359 thus gets the same minimum width as one for 0
  // to 10000.
  edit->setRange(0, kCoordinateMax);
  // Room for five digits, also after a frame edit's limit comes down to a few frames.
  edit->setMinimumWidth(edit->sizeHint().width());
  edit->setRange(minimum, maximum);
  edit->setAccelerated(true);
  return edit;
}

// The caption takes its parent from the field it labels, so the field must already exist and have
// the page as parent.
QLabel* NewCaption(const char* text, QWidget* buddy) {
  auto* caption = new QLabel(QLatin1String(text), buddy->parentWidget());
  caption->setBuddy(buddy);
  return caption;
}

// A page's four corner edits, named <prefix>X1Edit to <prefix>Y2Edit: X1, Y1 on the
// first row, X2, Y2 on the second.
template <class Edit>
void NewCorners(QWidget* page, QGridLayout* grid, const char* prefix, Edit*& x1, Edit*& y1,
                Edit*& x2, Edit*& y2) {
  // Pairs each name part with the address of the caller's pointer, so the loop can fill the
  // notebook's members through the reference parameters.
  const std::array<std::pair<const char*, Edit**>, 4> edits{
      {{"X1", &x1}, {"Y1", &y1}, {"X2", &x2}, {"Y2", &y2}}};
  // Row is i / 2, and the label column is (i % 2) * 2 with the edit to its right. For i = 3, Y2,
  // that gives row 1, label in column 2, edit in column 3.
  for (int i = 0; i < 4; ++i) {
    // Prefix "Line" and "X2" give "LineX2Edit", the same name as the member that receives the
    // edit.
    const QByteArray name = QByteArray(prefix) + edits[i].first + "Edit";
    Edit* edit = NewEdit<Edit>(page, name.constData());
    *edits[i].second = edit;
    grid->addWidget(NewCaption((QByteArray(edits[i].first) + ":").constData(), edit), i / 2,
                    (i % 2) * 2);
    grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
  }
}

// A row of the lower grid: the label, then the field (kept at its own width unless it
// stretches).
void AddRow(QGridLayout* grid, const char* label, QWidget* field, bool stretch) {
  // An empty QGridLayout already counts one row, so the first row added this way lands on row 1
  // and row 0 stays free. The picture page puts its check there.
  const int row = grid->rowCount();
  grid->addWidget(NewCaption(label, field), row, 0);
  // A stretching field also spans the select button's column; the others stay left-aligned in the
  // field column.
  if (stretch)
    grid->addWidget(field, row, 1, 1, 2);
  else
    grid->addWidget(field, row, 1, Qt::AlignLeft);
}

// The combo starts with the custom item alone; RefreshStandardLists adds the names. The fixed
// minimum contents length keeps a long picture name from widening the narrow page.
QComboBox* NewImageCombo(QWidget* page, const char* name) {
  auto* combo = new QComboBox(page);
  combo->setObjectName(QLatin1String(name));
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(6);
  combo->addItem(QLatin1String(kCustomItem));
  return combo;
}

QToolButton* NewSelectButton(QWidget* page, const char* name, const char* hint) {
  auto* button = new QToolButton(page);
  button->setObjectName(QLatin1String(name));
  button->setText(QStringLiteral("..."));
  button->setToolTip(QLatin1String(hint));
  return button;
}

// "Image:", the combo and the select button.
void AddImageRow(QGridLayout* grid, QComboBox* combo, QToolButton* button) {
  const int row = grid->rowCount();
  grid->addWidget(NewCaption("Image:", combo), row, 0);
  grid->addWidget(combo, row, 1);
  grid->addWidget(button, row, 2);
}

// ---- showing ----

template <class Box, class Edit>
void ShowCorners(const Box& box, Edit* x1, Edit* y1, Edit* x2, Edit* y2) {
  // Each setValue can emit valueChanged, whose handler writes four corners at once. Without the
  // Loading check, setting X1 would store the previous object's Y1, X2 and Y2 in the active
  // object.
  x1->setValue(box.X1());
  y1->setValue(box.Y1());
  x2->setValue(box.X2());
  y2->setValue(box.Y2());
}

// The item of a standard image name: "<Custom>" for none, no item for a name the list
// does not hold. Names compare as the plan compares them.
int StandardItem(const QComboBox* combo, const QByteArray& name) {
  // The custom item has no data to compare, so an empty name is answered here and the search
  // starts at 1.
  if (name.isEmpty()) return 0;
  for (int i = 1; i < combo->count(); ++i)
    if (SameTextLocale(combo->itemData(i).toByteArray(), name)) return i;
  // Index -1 leaves the combo blank, which keeps a reference to an unlisted name apart from having
  // no reference.
  return -1;
}

// Rebuilds "<Custom>" and the names, keeping the chosen name where it is still listed.
template <class NameAt>
void FillImageCombo(QComboBox* combo, int count, NameAt nameAt) {
  // Index and name must be read before clear() drops the items.
  const int previous = combo->currentIndex();
  const QByteArray chosen = combo->currentData().toByteArray();
  // Clearing and refilling move the current index, and the blocker keeps those moves from being
  // signalled as choices.
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItem(QLatin1String(kCustomItem));
  for (int i = 0; i < count; ++i) {
    // The item shows the decoded text but carries the plan's own bytes, which are what
    // StandardItem compares and what the combo handlers store in the object.
    const QByteArray name = nameAt(i);
    combo->addItem(DecodePlanText(name), name);
  }
  // Custom (0) and blank (-1) stay as they were; a blank combo has no data, and looking that up
  // would turn it into custom. A name is searched again because its place can move: chosen at item
  // 3, it is found at item 2 once an earlier name is gone, and gives -1 if it is gone itself.
  combo->setCurrentIndex(previous <= 0 ? previous : StandardItem(combo, chosen));
}

// ---- editing ----

// A page edit: nothing while the inspector fills its pages or without an active object;
// the change, one step, only for an active object of the page's kind.
template <class Kind, class Change>
void EditActive(EditorDocument& document, const TInspectorState& state, Change change) {
  // Showing an object changes the edits too, and those signals must not write half-filled pages
  // back.
  if (state.Loading) return;
  TPlanObject* active = document.Plan().ActiveObject();
  if (!active) return;
  // Made before the kind is tested, so an active object of another kind still counts as a change,
  // as with the select buttons below. The change runs inside the edit's lifetime, and the lambdas
  // may therefore capture locals by reference.
  const TObjectEdit edit(document, active, QString(), TNoChange::Unsaved);
  if (auto* object = dynamic_cast<Kind*>(active)) change(*object);
}

// Writes the four corners whichever edit changed, so the edits must all hold the object's values
// before one of them is used.
template <class Box, class Edit>
void SetCorners(Box& box, const Edit* x1, const Edit* y1, const Edit* x2, const Edit* y2) {
  box.SetX1(x1->value());
  box.SetY1(y1->value());
  box.SetX2(x2->value());
  box.SetY2(y2->value());
}

// A picture file chosen in a dialog of one graphic type: a file of another type fails
// with that type's own error, so an animated picture never gets a strip it cannot cut
// and an animated GIF never loses its GIF to a file that is none.
Picture LoadPictureFile(const QString& path, std::optional<GraphicKind> kind) {
  // The first load lets Picture choose the graphic type. With no kind asked for, or the kind
  // already right, that result is returned as it is.
  Picture picture;
  picture.loadFromFile(path);
  if (!kind || picture.graphic()->kind() == *kind) return picture;
  // The type differs from the one asked for, so the same file is read again as bytes and handed to
  // the loader of the wanted type. For a file that loaded as something else where a Bitmap is
  // wanted, the bitmap loader decides and raises its own error.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EGraphicError("Cannot open file \"" + path.toStdString() + "\"");
  Picture typed;
  typed.loadFromBytes(*kind, file.readAll());
  return typed;
}

}  // namespace

// ---- the kind table ----

const TKindPage* TKindNotebook::KindPageOf(const TPlanObject& object) {
  // The first matching row wins, and a row also matches classes derived from its own, as the note
  // on the last row shows. A new class must therefore stand above any class it derives from, or
  // the base class's page is chosen. The table is static, so the returned pointer stays valid.
  static const std::array<TKindPage, 10> kKinds{{
      {PlanClass<TPlanLine>(), "Line", LinePage},
      {PlanClass<TPlanTraceLine>(), "TraceLine", PolygonPage},
      {PlanClass<TPlanPolyLine>(), "PolyLine", PolygonPage},
      {PlanClass<TPlanPolygon>(), "Polygon", PolygonPage},
      {PlanClass<TPlanAniPicture>(), "Animated picture", AniPicturePage},
      {PlanClass<TPlanAniGif>(), "Animated GIF", AniGifPage},
      {PlanClass<TPlanCircle>(), "Circle", CirclePage},
      {PlanClass<TPlanText>(), "Text", TextPage},
      {PlanClass<TPlanPicture>(), "Picture", PicturePage},
      // Ellipses and composites too.
      {PlanClass<TPlanBox>(), "Rectangle", BoxPage},
  }};
  for (const TKindPage& kind : kKinds)
    if (kind.Class->IsClassOf(&object)) return &kind;
  // An object that fits no row has no page, and the caller has to test for null before using the
  // result.
  return nullptr;
}

// ---- building ----

TKindNotebook::TKindNotebook(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : QStackedWidget(parent), FDocument(document), FState(state) {
  // The calls below give the pages their stack indexes. ShowObject and the last line here raise
  // pages by constant, so a new page has to be added at the place its constant names.
  setObjectName(QStringLiteral("PropertiesNotebook"));
  BuildLinePage();
  BuildBoxPage();
  BuildCirclePage();
  BuildTextPage();
  BuildPicturePage();
  // The polygon page is bare: it has no edits, and it serves trace lines, polylines and polygons
  // alike.
  NewPage(this, "Polygon");
  BuildAniPicturePage();
  BuildAniGifPage();
  setCurrentIndex(LinePage);
}

void TKindNotebook::BuildLinePage() {
  QWidget* page = NewPage(this, "Line");
  const TPageGrids grids = NewPageGrids(page);
  // Creates the edits and fills the member pointers, so it must run before the loop that connects
  // them.
  NewCorners(page, grids.Corners, "Line", LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit);
  for (QSpinBox* edit : {LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TKindNotebook::LineEditChange);
}

void TKindNotebook::BuildBoxPage() {
  QWidget* page = NewPage(this, "Box");
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Box", BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit);
  for (QSpinBox* edit : {BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TKindNotebook::BoxEditChange);
}

void TKindNotebook::BuildCirclePage() {
  QWidget* page = NewPage(this, "Circle");
  const TPageGrids grids = NewPageGrids(page);
  // A circle has no corner pairs, so its centre edits are placed by hand in the corner grid, in
  // the same label and edit columns.
  CircleXEdit = NewEdit(page, "CircleXEdit");
  CircleYEdit = NewEdit(page, "CircleYEdit");
  CircleRadiusEdit = NewEdit(page, "CircleRadiusEdit");
  grids.Corners->addWidget(NewCaption("X:", CircleXEdit), 0, 0);
  grids.Corners->addWidget(CircleXEdit, 0, 1);
  grids.Corners->addWidget(NewCaption("Y:", CircleYEdit), 0, 2);
  grids.Corners->addWidget(CircleYEdit, 0, 3);
  AddRow(grids.More, "Radius:", CircleRadiusEdit, false);
  for (QSpinBox* edit : {CircleXEdit, CircleYEdit, CircleRadiusEdit})
    connect(edit, &QSpinBox::valueChanged, this, &TKindNotebook::CircleEditChange);
}

void TKindNotebook::BuildTextPage() {
  QWidget* page = NewPage(this, "Text");
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Text", TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit);
  TextEdit = new QLineEdit(page);
  TextEdit->setObjectName(QStringLiteral("TextEdit"));
  AddRow(grids.More, "Text:", TextEdit, true);
  TextEscapementEdit = NewEdit(page, "TextEscapementEdit", 0, 359);
  AddRow(grids.More, "Esc:", TextEscapementEdit, false);
  TextAlignmentCombo = new QComboBox(page);
  TextAlignmentCombo->setObjectName(QStringLiteral("TextAlignmentCombo"));
  // The item index is cast to TTextAlign and back, so the items must stay in the order of that
  // type's values, ending with taCenter.
  TextAlignmentCombo->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
  TextAlignmentCombo->setCurrentIndex(0);
  AddRow(grids.More, "Alignment:", TextAlignmentCombo, false);
  TextBorderCheck = new QCheckBox(QStringLiteral("Border"), page);
  TextBorderCheck->setObjectName(QStringLiteral("TextBorderCheck"));
  grids.More->addWidget(TextBorderCheck, grids.More->rowCount(), 0, 1, 3);
  for (QSpinBox* edit : {TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit, TextEscapementEdit})
    connect(edit, &QSpinBox::valueChanged, this, &TKindNotebook::TextEditChange);
  // textChanged and the alignment combo's currentIndexChanged also fire when ShowObject sets the
  // fields; their handlers rely on EditActive to ignore that.
  connect(TextEdit, &QLineEdit::textChanged, this, &TKindNotebook::TextCaptionChange);
  connect(TextAlignmentCombo, &QComboBox::currentIndexChanged, this,
          &TKindNotebook::TextAlignmentChange);
  connect(TextBorderCheck, &QCheckBox::toggled, this, &TKindNotebook::TextBorderCheckClick);
}

void TKindNotebook::BuildPicturePage() {
  QWidget* page = NewPage(this, "Picture");
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Picture",
             PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit);
  PictureTransparentCheck = new QCheckBox(QStringLiteral("Transparent"), page);
  PictureTransparentCheck->setObjectName(QStringLiteral("PictureTransparentCheck"));
  // Placed on the free row 0, so the image row that follows goes on row 1.
  grids.More->addWidget(PictureTransparentCheck, 0, 0, 1, 3);
  StdPictureCombo = NewImageCombo(page, "StdPictureCombo");
  SelectPictureButton = NewSelectButton(page, "SelectPictureButton", "Select picture");
  AddImageRow(grids.More, StdPictureCombo, SelectPictureButton);
  for (QSpinBox* edit : {PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TKindNotebook::PictureEditChange);
  connect(PictureTransparentCheck, &QCheckBox::toggled, this,
          &TKindNotebook::PictureTransparentCheckClick);
  // Connected to activated, which a setCurrentIndex from code does not emit. Showing an object or
  // resetting the combo after a file is chosen therefore never assigns a standard picture.
  connect(StdPictureCombo, &QComboBox::activated, this, &TKindNotebook::StdPictureComboChoose);
  connect(SelectPictureButton, &QToolButton::clicked, this,
          &TKindNotebook::SelectPictureButtonClick);
}

void TKindNotebook::BuildAniPicturePage() {
  QWidget* page = NewPage(this, "AniPicture");
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "AniPicture",
             AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit);
  AniPictureFrameEdit = NewEdit(page, "AniPictureFrameEdit", 0, kCoordinateMax);
  // The total starts at 1, while the frame index starts at 0 and ends one below the total.
  AniPictureFramesEdit = NewEdit(page, "AniPictureFramesEdit", 1, kCoordinateMax);
  AniPictureFramesEdit->setValue(1);
  AddRow(grids.More, "Frame:", AniPictureFrameEdit, false);
  AddRow(grids.More, "Total:", AniPictureFramesEdit, false);
  StdAniPictureCombo = NewImageCombo(page, "StdAniPictureCombo");
  SelectAniPictureButton =
      NewSelectButton(page, "SelectAniPictureButton", "Select animated picture");
  AddImageRow(grids.More, StdAniPictureCombo, SelectAniPictureButton);
  for (QSpinBox* edit : {AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit})
    connect(edit, &QSpinBox::valueChanged, this, &TKindNotebook::AniPictureEditChange);
  // Total and frame have handlers of their own: setting the total cuts the strip again, which a
  // move of a corner must not cause.
  connect(AniPictureFramesEdit, &QSpinBox::valueChanged, this,
          &TKindNotebook::AniPictureFramesEditChange);
  connect(AniPictureFrameEdit, &QSpinBox::valueChanged, this,
          &TKindNotebook::AniPictureFrameEditChange);
  connect(StdAniPictureCombo, &QComboBox::activated, this,
          &TKindNotebook::StdAniPictureComboChoose);
  connect(SelectAniPictureButton, &QToolButton::clicked, this,
          &TKindNotebook::SelectAniPictureButtonClick);
}

void TKindNotebook::BuildAniGifPage() {
  QWidget* page = NewPage(this, "AniGif");
  const TPageGrids grids = NewPageGrids(page);
  // The members are TClickSpinEdit pointers here, so the template creates edits that report
  // clicks.
  NewCorners(page, grids.Corners, "AniGif", AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit);
  AniGifFrameEdit = NewEdit<TClickSpinEdit>(page, "AniGifFrameEdit", 0, kCoordinateMax);
  AddRow(grids.More, "Frame:", AniGifFrameEdit, false);
  // The total is a label and not an edit, because the number of frames comes from the GIF itself.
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
    connect(edit, &TClickSpinEdit::clicked, this, &TKindNotebook::AniGifEditClick);
    connect(edit, &QSpinBox::editingFinished, this, &TKindNotebook::AniGifEditClick);
  }
  connect(AniGifFrameEdit, &TClickSpinEdit::clicked, this, &TKindNotebook::AniGifFrameEditClick);
  connect(AniGifFrameEdit, &QSpinBox::editingFinished, this, &TKindNotebook::AniGifFrameEditClick);
  connect(StdAniGifCombo, &QComboBox::activated, this, &TKindNotebook::StdAniGifComboChoose);
  connect(SelectAniGifButton, &QToolButton::clicked, this, &TKindNotebook::SelectAniGifButtonClick);
}

// ---- showing ----

void TKindNotebook::ShowObject(TPlanObject& object, const TKindPage& kind) {
  // The kind table matched the object's class, so the casts below hold.
  switch (kind.Page) {
    case LinePage:
      ShowCorners(static_cast<TPlanLine&>(object), LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit);
      break;
    case BoxPage:
      ShowCorners(static_cast<TPlanBox&>(object), BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit);
      break;
    case CirclePage: {
      const auto& circle = static_cast<TPlanCircle&>(object);
      CircleXEdit->setValue(circle.X());
      CircleYEdit->setValue(circle.Y());
      CircleRadiusEdit->setValue(circle.Radius());
      break;
    }
    case TextPage: {
      const auto& text = static_cast<TPlanText&>(object);
      ShowCorners(text, TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit);
      TextEscapementEdit->setValue(text.Escapement());
      // Runs TextCaptionChange, which trims and encodes again. Held back by Loading, it leaves the
      // stored caption's bytes untouched by merely showing them.
      TextEdit->setText(DecodePlanText(text.Caption()));
      // setText leaves the cursor at the end, which would scroll a long caption's beginning out of
      // view.
      TextEdit->setCursorPosition(0);
      // An alignment value beyond taCenter has no item and shows as a blank combo.
      TextAlignmentCombo->setCurrentIndex(text.Alignment() <= taCenter ? int(text.Alignment()) : -1);
      // If this changes the check, TextBorderCheckClick runs even while loading. The pen mode
      // already agrees when the check goes on, so that case changes nothing.
      TextBorderCheck->setChecked(text.Pen().mode == pmCopy);
      break;
    }
    case PicturePage: {
      const auto& picture = static_cast<TPlanPicture&>(object);
      ShowCorners(picture, PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit);
      const bool graphic = picture.GetPicture().hasGraphic();
      // Without a graphic there is nothing to make transparent; the check is hidden and keeps its
      // earlier state unseen.
      PictureTransparentCheck->setVisible(graphic);
      if (graphic) PictureTransparentCheck->setChecked(picture.GetTransparent());
      StdPictureCombo->setCurrentIndex(StandardItem(StdPictureCombo, picture.StandardPictureName()));
      break;
    }
    case AniPicturePage: {
      const auto& strip = static_cast<TPlanAniPicture&>(object);
      ShowCorners(strip, AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit);
      AniPictureFramesEdit->setValue(strip.ImageCount());
      AniPictureFrameEdit->setEnabled(!strip.IsBlinking());
      // The limit must precede the value: after a strip of 4 frames the maximum is 3, and frame 6
      // of an 8-frame strip would be cut to 3. The lower bound of 0 covers a count of 0, where a
      // maximum of -1 would pull the minimum below zero as well.
      AniPictureFrameEdit->setMaximum(std::max(0, strip.ImageCount() - 1));
      AniPictureFrameEdit->setValue(strip.FrameIndex());
      StdAniPictureCombo->setCurrentIndex(
          StandardItem(StdAniPictureCombo, strip.StandardPictureName()));
      break;
    }
    case AniGifPage: {
      const auto& gif = static_cast<TPlanAniGif&>(object);
      ShowCorners(gif, AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit);
      ShowAniGifFrames(gif);
      StdAniGifCombo->setCurrentIndex(StandardItem(StdAniGifCombo, gif.StandardAniGifName()));
      break;
    }
    // Reached for the polygon page, which has nothing to fill but is still raised below.
    default:
      break;
  }
  // Raised after filling, so the page comes up with the new object's values.
  setCurrentIndex(kind.Page);
}

// The limit goes first, so that the frame is not cut to the previous GIF's count.
void TKindNotebook::ShowAniGifFrames(const TPlanAniGif& gif) {
  // Also called by the GIF choosers outside Loading. The frame edit is connected to clicks and
  // editingFinished, not to valueChanged, so setting its value here does not run its handler.
  AniGifFramesPanel->setText(QString::number(gif.FrameCount()));
  AniGifFrameEdit->setMaximum(std::max(0, gif.FrameCount() - 1));
  AniGifFrameEdit->setValue(gif.FrameIndex());
  // While the GIF blinks, AniGifFrameEditClick ignores the frame, so the edit is disabled to
  // match.
  AniGifFrameEdit->setEnabled(!gif.IsBlinking());
}

// The combos hold copies of the plan's names, so this has to run again after the standard lists
// change. Choices are kept by name, not by position.
void TKindNotebook::RefreshStandardLists() {
  const TMolvexPlan& plan = FDocument.Plan();
  auto pictureName = [&plan](int i) { return plan.StandardPictures(i)->StandardName(); };
  FillImageCombo(StdPictureCombo, plan.StandardPictureCount(), pictureName);
  // An animated picture takes its strip from a standard picture.
  FillImageCombo(StdAniPictureCombo, plan.StandardPictureCount(), pictureName);
  FillImageCombo(StdAniGifCombo, plan.StandardAniGifCount(),
                 [&plan](int i) { return plan.StandardAniGifs(i)->StandardName(); });
}

// ---- page edits ----

void TKindNotebook::LineEditChange() {
  // The lambda reads the edits when it runs, so it sees the value that has just changed together
  // with the other three.
  EditActive<TPlanLine>(FDocument, FState, [this](TPlanLine& line) {
    SetCorners(line, LineX1Edit, LineY1Edit, LineX2Edit, LineY2Edit);
  });
}

void TKindNotebook::BoxEditChange() {
  // The dynamic cast accepts classes derived from TPlanBox too, which lets one page and handler
  // serve them.
  EditActive<TPlanBox>(FDocument, FState, [this](TPlanBox& box) {
    SetCorners(box, BoxX1Edit, BoxY1Edit, BoxX2Edit, BoxY2Edit);
  });
}

void TKindNotebook::CircleEditChange() {
  EditActive<TPlanCircle>(FDocument, FState, [this](TPlanCircle& circle) {
    // As with the corners, the three values are written together whichever edit changed.
    circle.SetX(CircleXEdit->value());
    circle.SetY(CircleYEdit->value());
    circle.SetRadius(CircleRadiusEdit->value());
  });
}

void TKindNotebook::TextEditChange() {
  EditActive<TPlanText>(FDocument, FState, [this](TPlanText& text) {
    SetCorners(text, TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit);
    text.SetEscapement(TextEscapementEdit->value());
  });
}

void TKindNotebook::TextCaptionChange(const QString& caption) {
  EditActive<TPlanText>(FDocument, FState, [&caption](TPlanText& text) {
    // The object gets the trimmed text while the field keeps what was typed: " Gate " is stored as
    // "Gate". A space typed between two words is thus not lost from the field before the second
    // word follows.
    text.SetCaption(EncodePlanText(caption.trimmed()));
  });
}

void TKindNotebook::TextAlignmentChange(int index) {
  // A blank combo reports -1, which is no alignment and must not be cast to one.
  if (index < 0) return;
  EditActive<TPlanText>(FDocument, FState,
                        [index](TPlanText& text) { text.SetAlignment(TTextAlign(index)); });
}

// Checked draws the text's frame (copy mode); unchecked hides it (no-operation mode).
// Not held back while an object is shown: the check then only says what the pen mode
// is, and a text whose mode is neither of the two gets the no-operation mode when the
// check goes off.
void TKindNotebook::TextBorderCheckClick(bool checked) {
  // FState.Target lets this run while loading but returns null if the active object is not the one
  // being shown, so another text's pen is never changed.
  auto* text = dynamic_cast<TPlanText*>(FState.Target(FDocument.Plan()));
  if (!text) return;
  TPen pen = text->Pen();
  pen.mode = checked ? pmCopy : pmNop;
  // Returning before the edit is made keeps a check that only reflects the pen from counting as a
  // change. A text with pmCopy shown after one without turns the check on, builds an equal pen and
  // stops here.
  if (pen == text->Pen()) return;
  const TObjectEdit edit(FDocument, text, QStringLiteral("Text border"));
  text->SetPen(pen);
  text->Invalidate();
}

void TKindNotebook::PictureEditChange() {
  EditActive<TPlanPicture>(FDocument, FState, [this](TPlanPicture& picture) {
    SetCorners(picture, PictureX1Edit, PictureY1Edit, PictureX2Edit, PictureY2Edit);
  });
}

void TKindNotebook::PictureTransparentCheckClick(bool checked) {
  EditActive<TPlanPicture>(FDocument, FState, [checked](TPlanPicture& picture) {
    // The graphic is tested again here because the handler works on the active object, whatever
    // state the check was left in.
    if (!picture.GetPicture().hasGraphic()) return;
    picture.SetTransparent(checked);
    picture.Invalidate();
  });
}

void TKindNotebook::AniPictureEditChange() {
  EditActive<TPlanAniPicture>(FDocument, FState, [this](TPlanAniPicture& strip) {
    SetCorners(strip, AniPictureX1Edit, AniPictureY1Edit, AniPictureX2Edit, AniPictureY2Edit);
  });
}

void TKindNotebook::AniPictureFramesEditChange(int count) {
  EditActive<TPlanAniPicture>(FDocument, FState, [this, count](TPlanAniPicture& strip) {
    strip.SetImageCount(count);
    strip.Invalidate();
    // The frame edit offers the frames there now are; its shown value follows without
    // moving the object's frame.
    const QSignalBlocker blocker(AniPictureFrameEdit);
    // Lowering the limit can also lower the shown value: from 8 frames to 4 with frame 6 shown,
    // the edit goes to 3. Unblocked, that would run AniPictureFrameEditChange. The limit is taken
    // from the object's own count after the change.
    AniPictureFrameEdit->setMaximum(std::max(0, strip.ImageCount() - 1));
  });
}

void TKindNotebook::AniPictureFrameEditChange(int index) {
  // Follows the steps of EditActive but passes "Frame" to the edit, and leaves the frame alone
  // while the strip blinks.
  if (FState.Loading) return;
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (!active) return;
  const TObjectEdit edit(FDocument, active, QStringLiteral("Frame"), TNoChange::Unsaved);
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(active)) {
    if (strip->IsBlinking()) return;
    strip->SetFrameIndex(index);
  }
}

void TKindNotebook::AniGifEditClick() {
  // Bound to clicks and to the end of editing, so a half-typed number is not applied to the GIF.
  EditActive<TPlanAniGif>(FDocument, FState, [this](TPlanAniGif& gif) {
    SetCorners(gif, AniGifX1Edit, AniGifY1Edit, AniGifX2Edit, AniGifY2Edit);
  });
}

void TKindNotebook::AniGifFrameEditClick() {
  if (FState.Loading) return;
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (!active) return;
  const TObjectEdit edit(FDocument, active, QStringLiteral("Frame"), TNoChange::Unsaved);
  if (auto* gif = dynamic_cast<TPlanAniGif*>(active)) {
    if (gif->IsBlinking()) return;
    // The click and editingFinished signals carry no value, so the frame is read from the edit.
    gif->SetFrameIndex(AniGifFrameEdit->value());
  }
}

// ---- picture choosers ----

// A chosen file replaces the object's image and with it any standard image reference:
// the object would otherwise be written with the reference, and the file's image lost.
// A file that cannot be read leaves the object and the combo as they were; its error
// goes to the error box.
void TKindNotebook::SelectPictureButtonClick() {
  // The work runs inside FDocument.Run so that an exception from loading reaches the error box. A
  // return in the lambda ends the lambda, not the handler itself.
  FDocument.Run([this] {
    TMolvexPlan& plan = FDocument.Plan();
    TPlanObject* active = plan.ActiveObject();
    if (auto* picture = dynamic_cast<TPlanPicture*>(active)) {
      const QString name = FDocument.Dialogs().GetOpenFileName(FDocument.Window(), SelectPictureDialog());
      // The dialog ran an event loop: the object may have gone meanwhile.
      if (name.isEmpty() || plan.ActiveObject() != picture) return;
      // Loaded before the edit is made and before the object is touched: an unreadable file throws
      // here, with the old image and reference still in place.
      const Picture loaded = LoadPictureFile(name, std::nullopt);
      const TObjectEdit edit(FDocument, active, QStringLiteral("Choose picture"), TNoChange::Unsaved);
      // The reference is cleared before the new picture is set, so the loaded image is the last
      // thing written.
      picture->SetStandardPictureName({});
      picture->SetPicture(loaded);
      // The object now has an image of its own, so the combo goes to custom. This emits no
      // activated signal and assigns nothing.
      StdPictureCombo->setCurrentIndex(0);
      picture->Invalidate();
    } else if (active) {
      // Another kind's button counts as a change all the same (TNoChange::Unsaved).
      FDocument.Undo().ChangeWithoutStep();
    }
  });
}

void TKindNotebook::SelectAniPictureButtonClick() {
  FDocument.Run([this] {
    TMolvexPlan& plan = FDocument.Plan();
    TPlanObject* active = plan.ActiveObject();
    if (auto* strip = dynamic_cast<TPlanAniPicture*>(active)) {
      const QString name =
          FDocument.Dialogs().GetOpenFileName(FDocument.Window(), SelectAniPictureDialog());
      // The pointers are compared before strip is used again, since after the dialog it may point
      // to an object that no longer exists.
      if (name.isEmpty() || plan.ActiveObject() != strip) return;
      // Frames are cut from a bitmap strip, so a file of another type has to fail here instead of
      // being accepted as an ordinary picture would be.
      const Picture loaded = LoadPictureFile(name, GraphicKind::Bitmap);
      const TObjectEdit edit(FDocument, active, QStringLiteral("Choose picture"), TNoChange::Unsaved);
      strip->SetStandardPictureName({});
      strip->SetPicture(loaded);
      // Frames are cut from the strip when the count is set: cut the new strip.
      strip->SetImageCount(strip->ImageCount());
      StdAniPictureCombo->setCurrentIndex(0);
      strip->Invalidate();
    } else if (active) {
      // Another kind's button counts as a change all the same (TNoChange::Unsaved).
      FDocument.Undo().ChangeWithoutStep();
    }
  });
}

void TKindNotebook::SelectAniGifButtonClick() {
  FDocument.Run([this] {
    TMolvexPlan& plan = FDocument.Plan();
    TPlanObject* active = plan.ActiveObject();
    if (auto* gif = dynamic_cast<TPlanAniGif*>(active)) {
      const QString name = FDocument.Dialogs().GetOpenFileName(FDocument.Window(), SelectAniGifDialog());
      // An empty name means the dialog was cancelled; the object is then left as it is and no
      // change is counted.
      if (name.isEmpty() || plan.ActiveObject() != gif) return;
      const Picture loaded = LoadPictureFile(name, GraphicKind::Gif);
      const TObjectEdit edit(FDocument, active, QStringLiteral("Choose picture"), TNoChange::Unsaved);
      gif->SetStandardAniGifName({});
      gif->SetGif(loaded);
      StdAniGifCombo->setCurrentIndex(0);
      gif->Invalidate();
      // The new GIF brings its own frame count, so total, limit and frame are shown again after
      // SetGif.
      ShowAniGifFrames(*gif);
    } else if (active) {
      // Another kind's button counts as a change all the same (TNoChange::Unsaved).
      FDocument.Undo().ChangeWithoutStep();
    }
  });
}

void TKindNotebook::StdPictureComboChoose(int index) {
  // Choosing custom by hand changes nothing; an image of the object's own comes from the select
  // button. The test also covers a blank index.
  if (index <= 0) return;
  // The plan's own bytes are taken from the item data, as the shown text has been decoded.
  const QByteArray name = StdPictureCombo->itemData(index).toByteArray();
  TPlanObject* active = FDocument.Plan().ActiveObject();
  const TObjectEdit edit(FDocument, FDocument.Plan().ActiveObject(), QStringLiteral("Standard picture"), TNoChange::Unsaved);
  if (auto* picture = dynamic_cast<TPlanPicture*>(active)) {
    picture->SetStandardPictureName(name);
    picture->Invalidate();
  }
}

void TKindNotebook::StdAniPictureComboChoose(int index) {
  if (index <= 0) return;
  const QByteArray name = StdAniPictureCombo->itemData(index).toByteArray();
  TPlanObject* active = FDocument.Plan().ActiveObject();
  const TObjectEdit edit(FDocument, FDocument.Plan().ActiveObject(), QStringLiteral("Standard picture"), TNoChange::Unsaved);
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(active)) {
    strip->SetStandardPictureName(name);
    // Setting the unchanged count cuts the frames again, this time from the standard picture's
    // strip.
    strip->SetImageCount(strip->ImageCount());
    strip->Invalidate();
  }
}

void TKindNotebook::StdAniGifComboChoose(int index) {
  if (index <= 0) return;
  const QByteArray name = StdAniGifCombo->itemData(index).toByteArray();
  TPlanObject* active = FDocument.Plan().ActiveObject();
  const TObjectEdit edit(FDocument, FDocument.Plan().ActiveObject(), QStringLiteral("Standard picture"), TNoChange::Unsaved);
  if (auto* gif = dynamic_cast<TPlanAniGif*>(active)) {
    gif->SetStandardAniGifName(name);
    gif->Invalidate();
    // Runs after the new name is set, so the frame fields follow the GIF the object now uses.
    ShowAniGifFrames(*gif);
  }
}

}  // namespace molvex
