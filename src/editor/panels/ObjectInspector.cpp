/*
 * Builds a scrolling column of controls for one plan object and keeps it in step with the
 * document's signals. A reported click runs PlanObjectClick, which copies the object's values into
 * the widgets while FState marks the display as loading, and hands the kind page, gradient page
 * and property grid their share. Edits go the other way: handlers and commands take the active
 * object, or the target FState names, and change it with a TObjectEdit in scope. Name, ID and grid
 * values wait in the widgets until SaveProperties runs; the read-only check and layer combo act at
 * once. Refreshes of the standard image lists are gathered behind a pending flag.
 */
#include "editor/panels/ObjectInspector.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/kinds/EditorKinds.h"
#include "editor/panels/CustomPropertyGrid.h"
#include "editor/panels/GradientPage.h"
#include "editor/panels/InspectorWidgets.h"
#include "editor/panels/KindNotebook.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

// The ID box accepts 0 to this value. The range also bounds what SaveProperties can write, since
// it takes the number from the box.
constexpr int kMaxID = 2000000;
constexpr char kNoParent[] = "<Has no parent>";
constexpr char kAddPropertyTitle[] = "Add custom property";
constexpr char kAddPropertyPrompt[] = "Enter the new custom property name: ";
constexpr char kEmptyPropertyName[] = "Custom property name can not be an empty string";
constexpr char kKeyedPropertyName[] = "Custom property name can not contain \"=\"";
constexpr char kDuplicateProperty[] = "Current object already has the %1 property. Please, try again";
constexpr char kValueTitle[] = "Property value";
constexpr char kValuePrompt[] = "Enter the %1 property value: ";
constexpr char kRemoveQuestion[] = "Remove custom property %1 ?";

// The position of the first line whose key is `key`, keys compared by the locale's rules;
// -1 when none.
int IndexOfKeyLocale(const TPropertyList& properties, QByteArrayView key) {
  for (int i = 0; i < properties.Count(); ++i) {
    QByteArrayView lineKey;
    // Only the line's side is trimmed: a line key " $B" is compared as "$B", while blanks around
    // `key` itself stay in the comparison.
    if (TPropertyList::KeyOf(properties.Line(i), lineKey) &&
        SameTextLocale(lineKey.trimmed(), key))
      return i;
  }
  return -1;
}

// Whether an object pointer kept from an earlier display still names an object of the
// plan. Only pointers are compared: a stale one is never dereferenced.
bool PlanHolds(const TMolvexPlan& plan, const TPlanObject* object) {
  // Goes through each layer's object list, so the cost grows with the plan. The answer holds only
  // at the moment of the call: the pointer must be used before anything can remove objects.
  const TPlanLayers& layers = plan.Layers();
  for (int i = 0; i < layers.Count(); ++i)
    if (layers[i]->ObjectList().contains(object)) return true;
  return false;
}

// The caption is read as Latin-1, so a literal with multi-byte UTF-8 characters would show
// wrongly.
QLabel* NewLabel(const char* text, QWidget* parent) { return new QLabel(QLatin1String(text), parent); }

// Tabs with less room around their captions: both tabs fit the column side by side.
class TCompactTabStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    // Only the horizontal room of a tab is replaced; other metrics come from the base style, so
    // the tabs otherwise keep its look.
    if (metric == PM_TabBarTabHSpace) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

// The widgets are built first and the document's signals connected afterwards. The two refreshes
// at the end write to ObjectLayerCombo and PropertiesNotebook, so both must exist by then.
TObjectInspector::TObjectInspector(EditorDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document) {
  setObjectName(QStringLiteral("PropertiesPanel"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The column is narrow and may be made short with the splitter: the form scrolls
  // rather than squeezing its controls.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("InspectorScrollBox"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the width of the scroll area; without this it would keep its own size and
  // leave a gap or be cut off when the column is resized.
  scroll->setWidgetResizable(true);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("InspectorContent"));
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(3);

  CurObjectPanel = new QLabel(QStringLiteral("Current object"), content);
  CurObjectPanel->setObjectName(QStringLiteral("CurObjectPanel"));
  CurObjectPanel->setAlignment(Qt::AlignCenter);
  CurObjectPanel->setFrameShape(QFrame::Panel);
  CurObjectPanel->setFrameShadow(QFrame::Raised);
  CurObjectPanel->setMinimumHeight(20);
  QFont headerFont = CurObjectPanel->font();
  headerFont.setBold(true);
  CurObjectPanel->setFont(headerFont);
  // A role, not a colour: the header follows the desktop's palette, light or dark.
  CurObjectPanel->setForegroundRole(QPalette::Link);
  column->addWidget(CurObjectPanel);

  // The panel is created as a child of the inspector; adding it to the column's layout moves it
  // under the scrolled content.
  column->addWidget(BuildCommonPanel());

  ObjectPropertiesGrid = new TCustomPropertyGrid(content);
  ObjectPropertiesGrid->setMinimumHeight(92);
  // The stretch gives the property grid the spare height; the other parts of the column keep the
  // height they ask for.
  column->addWidget(ObjectPropertiesGrid, 1);

  ObjectPageControl = new QTabWidget(content);
  ObjectPageControl->setObjectName(QStringLiteral("ObjectPageControl"));
  ObjectPageControl->setDocumentMode(true);
  // The proxy is given the style's name, so it creates a base style of its own. Given the
  // application's style object instead, it would take ownership of it and delete it together with
  // the tabs.
  auto* tabStyle = new TCompactTabStyle(QApplication::style()->name());
  // QWidget::setStyle does not take ownership, so the tab control is made the owner that frees the
  // style.
  tabStyle->setParent(ObjectPageControl);
  ObjectPageControl->tabBar()->setStyle(tabStyle);
  // Both pages are given the inspector's FState, the state PlanObjectClick marks while it fills
  // them.
  PropertiesNotebook = new TKindNotebook(document, FState, ObjectPageControl);
  GradientPage = new TGradientPage(document, FState, ObjectPageControl);
  ObjectPageControl->addTab(PropertiesNotebook, QStringLiteral("Common properties"));
  ObjectPageControl->addTab(GradientPage, QStringLiteral("Gradient"));
  ObjectPageControl->setCurrentIndex(0);
  column->addWidget(ObjectPageControl);
  // The content goes in once its layout is filled; from here on the scroll area owns it.
  scroll->setWidget(content);

  connect(&document, &EditorDocument::ObjectClicked, this, &TObjectInspector::PlanObjectClick);
  TPlanDocument* plan = &document.Plan().Document();
  connect(plan, &TPlanDocument::LayersChanged, this, &TObjectInspector::RefreshLayers);
  connect(plan, &TPlanDocument::StandardImagesChanged, this, &TObjectInspector::ScheduleStandardLists);
  // A read stands for every change it made.
  connect(plan, &TPlanDocument::ReadingFinished, this, [this] {
    // One direct refresh of each list covers the whole read. RefreshStandardLists also clears the
    // pending flag, so a refresh scheduled during the read does nothing when its timer fires.
    RefreshLayers();
    RefreshStandardLists();
  });
  connect(&document, &EditorDocument::ShownObjectsGone, this, &TObjectInspector::ForgetShownObjects);
  connect(&document, &EditorDocument::StandardImagesEdited, this, &TObjectInspector::RefreshStandardLists);
  // The signals report only later changes, so the lists of a plan that already has layers and
  // images are filled once here.
  RefreshLayers();
  RefreshStandardLists();
}

// Lays the fields out on a grid of three columns: captions in column 0, editors from column 1,
// which takes the spare width. The handlers are connected last, so setting the first values of the
// widgets calls none of them.
QWidget* TObjectInspector::BuildCommonPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("CommonPanel"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  grid->setColumnStretch(1, 1);

  ObjectNameEdit = new QLineEdit(panel);
  ObjectNameEdit->setObjectName(QStringLiteral("ObjectNameEdit"));
  grid->addWidget(NewLabel("Name:", panel), 0, 0);
  grid->addWidget(ObjectNameEdit, 0, 1, 1, 2);

  ObjectIDEdit = new QSpinBox(panel);
  ObjectIDEdit->setObjectName(QStringLiteral("ObjectIDEdit"));
  ObjectIDEdit->setRange(0, kMaxID);
  // Holding an arrow key or button speeds up the stepping, which matters over a range of two
  // million.
  ObjectIDEdit->setAccelerated(true);
  ObjectReadOnlyCheck = new QCheckBox(QStringLiteral("ReadOnly"), panel);
  ObjectReadOnlyCheck->setObjectName(QStringLiteral("ObjectReadOnlyCheck"));
  grid->addWidget(NewLabel("ID:", panel), 1, 0);
  grid->addWidget(ObjectIDEdit, 1, 1, Qt::AlignLeft);

  ObjectLayerCombo = new QComboBox(panel);
  ObjectLayerCombo->setObjectName(QStringLiteral("ObjectLayerCombo"));
  ObjectLayerCombo->setToolTip(QStringLiteral("Click to change layer"));
  // The width comes from the minimum length set below, not from the longest item, so a long layer
  // name can't widen the column.
  ObjectLayerCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ObjectLayerCombo->setMinimumContentsLength(8);
  grid->addWidget(NewLabel("Layer:", panel), 2, 0);
  grid->addWidget(ObjectLayerCombo, 2, 1, 1, 2);

  // The ID edit and the check do not fit one row of the column.
  ObjectApplyPropertiesButton = new QPushButton(QStringLiteral("Save properties"), panel);
  ObjectApplyPropertiesButton->setObjectName(QStringLiteral("ObjectApplyPropertiesButton"));
  auto* saveRow = new QHBoxLayout();
  saveRow->setSpacing(4);
  saveRow->addWidget(ObjectReadOnlyCheck);
  saveRow->addWidget(ObjectApplyPropertiesButton, 1);
  grid->addLayout(saveRow, 3, 0, 1, 3);

  ObjectParentLabel = new TClickLabel(QLatin1String(kNoParent), panel);
  ObjectParentLabel->setObjectName(QStringLiteral("ObjectParentLabel"));
  ObjectParentLabel->setAlignment(Qt::AlignCenter);
  // A name holding markup such as "<b>" is shown as it is. The placeholder has angle brackets too,
  // and automatic detection might take such text for rich text.
  ObjectParentLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(NewLabel("Parent:", panel), 4, 0);
  grid->addWidget(ObjectParentLabel, 4, 1, 1, 2);
  // Puts the label into its look without a parent, so that look is described in one place.
  ShowParent(nullptr);

  ObjectChildrenGroupBox = new QGroupBox(QStringLiteral("Child objects: 0"), panel);
  ObjectChildrenGroupBox->setObjectName(QStringLiteral("ObjectChildrenGroupBox"));
  auto* children = new QHBoxLayout(ObjectChildrenGroupBox);
  children->setContentsMargins(4, 2, 4, 4);
  children->setSpacing(3);
  ObjectChildrenCombo = new QComboBox(ObjectChildrenGroupBox);
  ObjectChildrenCombo->setObjectName(QStringLiteral("ObjectChildrenCombo"));
  ObjectChildrenCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ObjectChildrenCombo->setMinimumContentsLength(6);
  ObjectChildrenCombo->setEnabled(false);
  ObjectChildSelectButton = new QToolButton(ObjectChildrenGroupBox);
  ObjectChildSelectButton->setText(QStringLiteral("Select"));
  ObjectChildSelectButton->setObjectName(QStringLiteral("ObjectChildSelectButton"));
  ObjectChildSelectButton->setToolTip(QStringLiteral("Select current child object"));
  ObjectChildSelectButton->setEnabled(false);
  children->addWidget(ObjectChildrenCombo, 1);
  children->addWidget(ObjectChildSelectButton);
  grid->addWidget(ObjectChildrenGroupBox, 5, 0, 1, 3);

  // The signal toggled comes from setChecked as well, whenever the state changes, so this handler
  // also runs while PlanObjectClick fills the panel.
  connect(ObjectReadOnlyCheck, &QCheckBox::toggled, this, &TObjectInspector::ObjectReadOnlyCheckClick);
  // The signal activated comes only from the user's choice. ShowLayer and RefreshLayers can
  // therefore set the index without moving an object to another layer.
  connect(ObjectLayerCombo, &QComboBox::activated, this, &TObjectInspector::ObjectLayerComboChoose);
  // SaveProperties may stop part-way at a name already taken, so the button starts it through Run.
  connect(ObjectApplyPropertiesButton, &QPushButton::clicked, this,
          [this] { FDocument.Run([this] { SaveProperties(); }); });
  connect(ObjectParentLabel, &TClickLabel::clicked, this, &TObjectInspector::ObjectParentLabelClick);
  connect(ObjectChildSelectButton, &QToolButton::clicked, this,
          &TObjectInspector::ObjectChildSelectButtonClick);
  return panel;
}

// ---- showing an object ----

void TObjectInspector::PlanObjectClick(TPlanObject* object, Qt::MouseButton button,
                                       Qt::KeyboardModifiers, int, int) {
  if (!object) return;
  if (FStandardListsPending) RefreshStandardLists();
  FDocument.Undo().MarkShownObject();
  setVisible(true);
  // Set before the first widget is touched: filling the widgets sends the same signals as a user's
  // edit, and the handlers have only FState to tell the two apart.
  FState.Loading = true;
  FState.Showing = object;
  // The reset sits in a destructor so that it also happens when a display step throws. Loading
  // left on would make later edits look like part of a display, and Showing would keep a pointer
  // to an object that may go away.
  struct TLoadingEnd {
    TInspectorState& State;
    ~TLoadingEnd() {
      State.Loading = false;
      State.Showing = nullptr;
    }
  };
  {
    const TLoadingEnd loadingEnd{FState};
    ObjectNameEdit->setText(DecodePlanText(object->Name()));
    // setText leaves the cursor at the end; moving it to the start shows the beginning of a name
    // too long for the field.
    ObjectNameEdit->setCursorPosition(0);
    ObjectIDEdit->setValue(object->ID());
    ObjectReadOnlyCheck->setChecked(object->ReadOnly());
    ShowLayer(object->Layer());
    ShowChildren(*object);
    ShowParent(object->Parent());
    GradientPage->ShowGradient(object->Gradient());
    if (const TEditorKind* kind = EditorKindOf(*object)) {
      CurObjectPanel->setText(QLatin1String(kind->InspectorName));
      PropertiesNotebook->ShowObject(*object, *kind);
      // The cast gives null for an object that is not a text, so only texts are looked at for an
      // address.
      if (auto* text = dynamic_cast<const TPlanText*>(object)) OpenLink(*text, button);
    }
    // The panel paints when control returns to the event loop. Events are not processed
    // here: a blink step or a queued command could take the object away half-way.
    ObjectPropertiesGrid->ShowProperties(*object, FDocument.KeepAnimation());
  }
  // Runs after the guard's block has ended, so anything that asks InspectorLoading() while the
  // commands update gets false.
  FDocument.UpdateCommands();
}

// The combo mirrors the plan's layers in order, so the layer's own row is tried first;
// two layers may share a name.
void TObjectInspector::ShowLayer(const TPlanLayer* layer) {
  // Stays -1 for an object without a layer, which leaves the combo with nothing chosen.
  int index = -1;
  if (layer) {
    const int row = layer->Index();
    // The name stored at the row must match as well, since the combo may lag behind the plan. With
    // layers "Base", "Walls", "Base" and an object on the last one, row 2 matches and is chosen;
    // findData alone would stop at row 0. A name found nowhere gives -1.
    if (row >= 0 && row < ObjectLayerCombo->count() &&
        ObjectLayerCombo->itemData(row).toByteArray() == layer->Name())
      index = row;
    else
      index = ObjectLayerCombo->findData(layer->Name());
  }
  ObjectLayerCombo->setCurrentIndex(index);
}

void TObjectInspector::ShowChildren(const TPlanObject& object) {
  ObjectChildrenGroupBox->setTitle(QStringLiteral("Child objects: %1").arg(object.ChildCount()));
  ObjectChildrenCombo->clear();
  for (const TPlanObject* child : object.Children()) {
    // The text reads like "type: name (ID: 7)". The item keeps the child's address as a plain
    // number, which says nothing about whether the child still exists;
    // ObjectChildSelectButtonClick checks that before using it.
    ObjectChildrenCombo->addItem(DecodePlanText(child->GetObjectType()) + QStringLiteral(": ") +
                                     DecodePlanText(child->Name()) +
                                     QStringLiteral(" (ID: %1)").arg(child->ID()),
                                 QVariant::fromValue(quintptr(child)));
  }
  const bool any = ObjectChildrenCombo->count() > 0;
  ObjectChildrenCombo->setEnabled(any);
  if (any) ObjectChildrenCombo->setCurrentIndex(0);
  ObjectChildSelectButton->setEnabled(any);
}

void TObjectInspector::ShowParent(const TPlanObject* parent) {
  // The label is reused from object to object, so each branch sets the text, underline, colour
  // role and cursor: whatever one leaves out would remain from the previous display.
  QFont font = ObjectParentLabel->font();
  if (parent) {
    ObjectParentLabel->setText(DecodePlanText(parent->Name()) + QStringLiteral(" :") +
                               DecodePlanText(parent->GetObjectType()));
    font.setUnderline(true);
    ObjectParentLabel->setForegroundRole(QPalette::Link);
    ObjectParentLabel->setCursor(Qt::PointingHandCursor);
  } else {
    ObjectParentLabel->setText(QLatin1String(kNoParent));
    font.setUnderline(false);
    ObjectParentLabel->setForegroundRole(QPalette::PlaceholderText);
    ObjectParentLabel->unsetCursor();
  }
  ObjectParentLabel->setFont(font);
}

// A read-only text whose caption is a web or mail address opens it with a left click.
// The address goes to the desktop's handler, never to a command line.
void TObjectInspector::OpenLink(const TPlanText& text, Qt::MouseButton button) {
  if (!text.ReadOnly() || button != Qt::LeftButton) return;
  const QString caption = DecodePlanText(text.Caption());
  const qsizetype colon = caption.indexOf(QLatin1Char(':'));
  if (colon < 0) return;
  // What stands before the first colon is compared in upper case, so "Http" and "http" both count.
  // A caption "Note: closed" has its colon at 4 and gives "NOTE", which is not in the list, so
  // nothing opens.
  const QString scheme = caption.left(colon).toUpper();
  if (scheme == QLatin1String("HTTP") || scheme == QLatin1String("FTP") ||
      scheme == QLatin1String("MAILTO"))
    FDocument.Dialogs().OpenAddress(QUrl(caption));
}

// ---- common panel handlers ----

// Showing an object ticks the check to the object's own flag: no change then.
void TObjectInspector::ObjectReadOnlyCheckClick(bool checked) {
  TPlanObject* target = FState.Target(FDocument.Plan());
  if (!target) return;
  // Opened before the flag is set and closed at the end of the scope, so the change falls inside
  // the edit.
  const TObjectEdit edit(FDocument, target, QStringLiteral("Read only"), TNoChange::Unsaved);
  target->SetReadOnly(checked);
}

void TObjectInspector::ObjectLayerComboChoose(int index) {
  TMolvexPlan& plan = FDocument.Plan();
  TPlanObject* active = plan.ActiveObject();
  const TObjectEdit edit(FDocument, active, QStringLiteral("Object layer"), TNoChange::Unsaved);
  if (active && index >= 0) {
    // The combo is rebuilt only with the layers list: the name may be gone.
    TPlanLayer* layer = plan.Layers().Find(ObjectLayerCombo->itemData(index).toByteArray());
    // Choosing the layer the object is already in, or one that no longer exists, changes nothing
    // and sends no notice.
    if (layer && layer != active->Layer()) {
      try {
        active->SetLayer(layer);
        // Reached only when SetLayer has succeeded; if it throws, no change is announced.
        FDocument.NotifyObjectsChanged();
      } catch (...) {
      }
    }
  }
}

void TObjectInspector::ObjectParentLabelClick() {
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (!active || !active->Parent()) return;
  // The parent is fetched before the selection moves. It is shown only after it has been selected,
  // because the edits made in the panel act on the plan's active object and not on the one last
  // shown.
  TPlanObject* parent = active->Parent();
  active->Deselect();
  parent->Select();
  FDocument.ShowObject(parent);
}

// The combo lists the children of the object shown last, which may have been removed
// since: a child is taken only while the plan still holds it.
void TObjectInspector::ObjectChildSelectButtonClick() {
  const int index = ObjectChildrenCombo->currentIndex();
  if (ObjectChildrenCombo->count() == 0 || index < 0) return;
  // Only an address so far: it must not be followed until the check below has found it in the
  // plan.
  auto* child = reinterpret_cast<TPlanObject*>(ObjectChildrenCombo->itemData(index).value<quintptr>());
  TMolvexPlan& plan = FDocument.Plan();
  TPlanObject* active = plan.ActiveObject();
  // The active object's own children are tried first, which is usually enough; the walk over the
  // whole plan covers a child of an object that is no longer active.
  const bool held = (active && active->Children().contains(child)) || PlanHolds(plan, child);
  if (!child || !held) return;
  try {
    if (active) active->Deselect();
    child->Select();
    FDocument.ShowObject(child);
  } catch (...) {
  }
}

// ---- following the document ----

// A layer renamed keeps its row chosen: the name is gone, the number of layers is not.
void TObjectInspector::RefreshLayers() {
  const TPlanLayers& layers = FDocument.Plan().Layers();
  // Row, count and name are read before clear() empties the combo; the choice is restored from
  // them below.
  const int row = ObjectLayerCombo->currentIndex();
  const int rows = ObjectLayerCombo->count();
  const QByteArray name = ObjectLayerCombo->currentData().toByteArray();
  // Clearing and refilling move the current index several times; no listener should hear of these
  // passing values.
  const QSignalBlocker blocker(ObjectLayerCombo);
  ObjectLayerCombo->clear();
  // Each item shows the decoded name and keeps the raw bytes as its data. Lookups use the bytes,
  // since a name that is not valid UTF-8 might not survive decoding and encoding.
  for (int i = 0; i < layers.Count(); ++i)
    ObjectLayerCombo->addItem(DecodePlanText(layers[i]->Name()), layers[i]->Name());
  int current = row >= 0 ? ObjectLayerCombo->findData(name) : -1;
  // With three layers and row 1 renamed from "Walls" to "Rooms", "Walls" is not found, the count
  // is still 3 and row 1 stays chosen. Had the layer been removed, the count would be 2 and
  // nothing would be chosen. A layer that only moved is found by its name.
  if (row >= 0 && current < 0 && rows == layers.Count()) current = row;
  ObjectLayerCombo->setCurrentIndex(current);
}

void TObjectInspector::ScheduleStandardLists() {
  // exchange sets the flag and returns its old value: the first call gets false and starts the
  // timer, later calls get true and leave, so a hundred changes in a row cost one refresh.
  if (std::exchange(FStandardListsPending, true)) return;
  // The flag is tested again because PlanObjectClick or a finished read may have refreshed the
  // lists already. With `this` as context, the timer's call is dropped if the inspector is
  // destroyed first.
  QTimer::singleShot(0, this, [this] {
    if (FStandardListsPending) RefreshStandardLists();
  });
}

void TObjectInspector::RefreshStandardLists() {
  // Cleared before the work, so that a change reported during the refresh can schedule another
  // one.
  FStandardListsPending = false;
  PropertiesNotebook->RefreshStandardLists();
}

// The objects shown are gone with the plan they belonged to.
void TObjectInspector::ForgetShownObjects() {
  setVisible(false);
  // The items hold addresses of objects that no longer exist, so they must not stay selectable.
  // The other fields may keep their text: the panel is hidden, and PlanObjectClick fills them
  // again before it returns to use.
  ObjectChildrenCombo->clear();
  ObjectChildrenCombo->setEnabled(false);
  ObjectChildSelectButton->setEnabled(false);
}

// ---- property commands ----

void TObjectInspector::SaveProperties() {
  TPlanObject* active = FDocument.Plan().ActiveObject();
  if (!active) return;
  const TObjectEdit edit(FDocument, active, QStringLiteral("Save properties"), TNoChange::Unsaved);
  // A name shown unchanged keeps its own bytes (names need not be UTF-8).
  const QString typed = ObjectNameEdit->text().trimmed();
  // Both sides are trimmed, so blanks at the ends do not count as an edit; the name is stored
  // without them either way.
  const QByteArray name = typed == DecodePlanText(active->Name()).trimmed()
                              ? active->Name().trimmed()
                              : EncodePlanText(typed);
  active->SetName(name);  // a name taken in the layer stops the command here
  // Comes after the name on purpose: a refused name leaves the ID and the custom properties
  // untouched.
  active->SetID(ObjectIDEdit->value());
  TPropertyList& properties = active->Properties();
  for (int row = 0; row < ObjectPropertiesGrid->rowCount(); ++row) {
    const QByteArray key = ObjectPropertiesGrid->KeyAt(row);
    // Text in the row of a standard property, or in a row without a key, is not written to the
    // property list.
    if (key.isEmpty() || active->IsStandardProperty(key)) continue;
    // An empty value removes the property.
    properties.SetValue(key, ObjectPropertiesGrid->ValueAt(row));
  }
}

void TObjectInspector::AddCustomProperty() {
  TMolvexPlan& plan = FDocument.Plan();
  TPlanObject* active = plan.ActiveObject();
  if (!active) return;
  EditorDialogs& dialogs = FDocument.Dialogs();
  QWidget* window = FDocument.Window();
  QString name;
  QByteArray key;
  // Only a duplicate name leads to another round; a cancelled prompt, an empty name or one with
  // "=" ends the command.
  for (;;) {
    if (!dialogs.InputQuery(window, QLatin1String(kAddPropertyTitle),
                            QLatin1String(kAddPropertyPrompt), name))
      return;
    name = name.trimmed();
    if (name.isEmpty()) {
      dialogs.Ask(window, QMessageBox::Critical, QLatin1String(kEmptyPropertyName), QMessageBox::Ok);
      return;
    }
    // A key holding "=" would be read back as a shorter key with a longer value.
    if (name.contains(QLatin1Char('='))) {
      dialogs.Ask(window, QMessageBox::Critical, QLatin1String(kKeyedPropertyName), QMessageBox::Ok);
      return;
    }
    // Done before the search for duplicates: "width" and "$width" both become "$width", so either
    // is recognised when that property exists.
    if (!name.startsWith(QLatin1Char('$'))) name.prepend(QLatin1Char('$'));
    // The question ran an event loop: the object may have gone meanwhile.
    if (plan.ActiveObject() != active) return;
    key = EncodePlanText(name);
    if (IndexOfKeyLocale(active->Properties(), key) < 0) break;
    dialogs.Ask(window, QMessageBox::Information, QString::fromLatin1(kDuplicateProperty).arg(name),
                QMessageBox::Ok);
  }
  QString value;
  // Cancelling this second prompt does not cancel the command; the value is then taken as empty.
  if (!dialogs.InputQuery(window, QLatin1String(kValueTitle),
                          QString::fromLatin1(kValuePrompt).arg(name), value))
    value.clear();
  // The prompt for the value ran an event loop too. The pointers are compared before `active` is
  // used, as the object may be gone.
  if (plan.ActiveObject() != active) return;
  const QByteArray bytes = EncodePlanText(value);
  // An empty value adds no line; the grid still shows the name until the next display.
  const TObjectEdit edit(FDocument, active, QStringLiteral("Add property"), TNoChange::Unsaved);
  active->Properties().SetValue(key, bytes);
  // Only the new row is added. Showing the object again would put its stored name and ID back over
  // text not yet saved.
  ObjectPropertiesGrid->AppendProperty(key, bytes);
}

void TObjectInspector::RemoveCustomProperty() {
  TMolvexPlan& plan = FDocument.Plan();
  TPlanObject* active = plan.ActiveObject();
  if (!active) return;
  // Taken before the question is asked, so the property removed is the one named in the box even
  // if the grid's current row changes meanwhile.
  const QByteArray key = ObjectPropertiesGrid->CurrentKey();
  if (key.isEmpty()) return;
  const auto answer = FDocument.Dialogs().Ask(
      FDocument.Window(), QMessageBox::Question,
      QString::fromLatin1(kRemoveQuestion).arg(DecodePlanText(key)),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Anything but Yes stops here, and so does a change of the active object while the question was
  // open.
  if (answer != QMessageBox::Yes || plan.ActiveObject() != active) return;
  {
    // The inner block ends the edit before the object is shown again below, so the display is not
    // part of it.
    const TObjectEdit edit(FDocument, active, QStringLiteral("Remove property"), TNoChange::Unsaved);
    TPropertyList& properties = active->Properties();
    // Removes the first matching line only. A property added with an empty value has a row in the
    // grid but no line here, so nothing is removed.
    if (const int line = IndexOfKeyLocale(properties, key); line >= 0) properties.Remove(line);
  }
  // Fills the grid again from the object's own properties, since the removal above did not touch
  // the grid's rows.
  FDocument.ShowObject(active);
}

}  // namespace molvex
