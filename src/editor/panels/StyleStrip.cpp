#include "editor/panels/StyleStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/panels/ColorBox.h"
#include "editor/panels/StyleCombos.h"
#include "editor/undo/SelectionEdit.h"
#include "plan_objects/PlanText.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// The start values lie inside the ranges of their edits (10 in 4 to 1000, 500 and 400 in 100 to
// 10000); one outside would be clamped when shown.
constexpr int kFontSizeStart = 10;
constexpr ColorValue kFontColorStart = 0xFFFFFF;
constexpr int kScaleXStart = 500;
constexpr int kScaleYStart = 400;
constexpr int kControlHeight = 21;

// Holds a flag for a scope, restoring what it was.
class TFlagScope {
 public:
  // The earlier value is kept rather than taken to be false, so a nested scope on the same flag
  // leaves it set until the outer one ends.
  explicit TFlagScope(bool& flag) : FFlag(flag), FWas(flag) { flag = true; }
  ~TFlagScope() { FFlag = FWas; }

 private:
  bool& FFlag;
  bool FWas;
};

// The group owns the layout; row hands it back so the caller can add controls once they are
// created with the group as parent.
QGroupBox* NewGroup(const QString& title, QWidget* parent, QHBoxLayout*& row) {
  auto* group = new QGroupBox(title, parent);
  row = new QHBoxLayout(group);
  row->setContentsMargins(3, 0, 3, 2);
  row->setSpacing(2);
  return group;
}

// The range also bounds values set from code: setValue(0) on an edit of 4 to 1000 shows 4. A new
// spin box holds 0, so setRange itself may move it to the minimum, which happens before a handler
// is connected.
QSpinBox* NewSpinEdit(const char* name, int minimum, int maximum, int width, QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setRange(minimum, maximum);
  edit->setFixedSize(width, kControlHeight);
  return edit;
}

QLabel* NewLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The caption is drawn in the style the button stands for. As the button takes no focus, a click
// on it leaves the keyboard focus where it was.
QToolButton* NewStyleButton(const char* name, const QString& caption, QFont::Weight weight,
                            bool italic, bool underline, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(kControlHeight, kControlHeight);
  QFont font = button->font();
  font.setWeight(weight);
  font.setItalic(italic);
  font.setUnderline(underline);
  button->setFont(font);
  return button;
}

}  // namespace

TStyleStrip::TStyleStrip(EditorDocument& document, QWidget* parent)
    : QWidget(parent), FDocument(document) {
  setObjectName(QStringLiteral("StyleStrip"));
  // A compact face, so the whole strip fits the 45-pixel band of the narrowest window.
  QFont compact = font();
  // Given in pixels, so the text keeps its proportion to the controls' fixed pixel sizes whatever
  // the screen's dots per inch.
  compact.setPixelSize(11);
  setFont(compact);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 0, 2, 1);
  row->setSpacing(2);
  BuildFontGroup();
  BuildLineGroup();
  BuildBrushGroup();
  BuildScaleGroup();
  TransparentCheck = new QCheckBox(QStringLiteral("Transparent"), this);
  TransparentCheck->setObjectName(QStringLiteral("TransparentCheck"));
  TransparentCheck->setFocusPolicy(Qt::ClickFocus);
  for (QWidget* group : {static_cast<QWidget*>(FontGroup), static_cast<QWidget*>(LineGroup),
                         static_cast<QWidget*>(BrushGroup), static_cast<QWidget*>(ScaleGroup)})
    row->addWidget(group);
  row->addSpacing(2);
  row->addWidget(TransparentCheck, 0, Qt::AlignVCenter);
  // The stretch takes up the spare width, so the groups stay packed at the left of a wide window.
  row->addStretch(1);

  // Values first, connections second: the other way round, the start font size would be written
  // into the plan's default font and the plan marked changed.
  ShowStartValues();
  ConnectHandlers();
}

void TStyleStrip::BuildFontGroup() {
  QHBoxLayout* row = nullptr;
  FontGroup = NewGroup(QStringLiteral("Font"), this, row);
  FontGroup->setObjectName(QStringLiteral("FontGroup"));
  FontCombo = new QComboBox(FontGroup);
  FontCombo->setObjectName(QStringLiteral("FontCombo"));
  FontCombo->addItems(QFontDatabase::families());
  FontCombo->setFixedSize(110, kControlHeight);
  FontCombo->setFocusPolicy(Qt::ClickFocus);
  FontSizeEdit = NewSpinEdit("FontSizeEdit", 4, 1000, 50, FontGroup);
  FontSizeEdit->setToolTip(QStringLiteral("Font size"));
  FontBoldButton = NewStyleButton("FontBoldButton", QStringLiteral("B"), QFont::Bold, false,
                                  false, FontGroup);
  FontItalicButton = NewStyleButton("FontItalicButton", QStringLiteral("I"), QFont::Normal, true,
                                    false, FontGroup);
  FontUnderlineButton = NewStyleButton("FontUnderlineButton", QStringLiteral("U"), QFont::Normal,
                                       false, true, FontGroup);
  FontColorPanel = new TColorBox(FontGroup);
  FontColorPanel->setObjectName(QStringLiteral("FontColorPanel"));
  FontColorPanel->setToolTip(QStringLiteral("Font colour"));
  FontColorPanel->setFrameShape(QFrame::Panel);
  FontColorPanel->setFrameShadow(QFrame::Sunken);
  FontColorPanel->setFixedSize(21, 21);
  row->addWidget(FontCombo);
  row->addWidget(FontSizeEdit);
  row->addWidget(FontBoldButton);
  row->addWidget(FontItalicButton);
  row->addWidget(FontUnderlineButton);
  row->addWidget(FontColorPanel);
}

void TStyleStrip::BuildLineGroup() {
  QHBoxLayout* row = nullptr;
  LineGroup = NewGroup(QStringLiteral("Line"), this, row);
  LineGroup->setObjectName(QStringLiteral("LineGroup"));
  PenStyleCombo = NewPenStyleCombo(LineGroup);
  PenStyleCombo->setObjectName(QStringLiteral("PenStyleCombo"));
  PenStyleCombo->setFixedSize(56, kControlHeight);
  PenWidthEdit = NewSpinEdit("PenWidthEdit", 1, 1000, 50, LineGroup);
  row->addWidget(NewLabel(QStringLiteral("Type:"), LineGroup));
  row->addWidget(PenStyleCombo);
  row->addWidget(NewLabel(QStringLiteral("Width:"), LineGroup));
  row->addWidget(PenWidthEdit);
}

void TStyleStrip::BuildBrushGroup() {
  QHBoxLayout* row = nullptr;
  BrushGroup = NewGroup(QStringLiteral("Brush"), this, row);
  BrushGroup->setObjectName(QStringLiteral("BrushGroup"));
  BrushStyleCombo = NewBrushStyleCombo(BrushGroup);
  BrushStyleCombo->setObjectName(QStringLiteral("BrushStyleCombo"));
  BrushStyleCombo->setFixedSize(64, kControlHeight);
  row->addWidget(NewLabel(QStringLiteral("Type:"), BrushGroup));
  row->addWidget(BrushStyleCombo);
}

void TStyleStrip::BuildScaleGroup() {
  QHBoxLayout* row = nullptr;
  ScaleGroup = NewGroup(QStringLiteral("Scale"), this, row);
  ScaleGroup->setObjectName(QStringLiteral("ScaleGroup"));
  ScaleXEdit = NewSpinEdit("ScaleXEdit", 100, 10000, 57, ScaleGroup);
  ScaleYEdit = NewSpinEdit("ScaleYEdit", 100, 10000, 57, ScaleGroup);
  auto* times = new QLabel(QStringLiteral("x"), ScaleGroup);
  times->setAlignment(Qt::AlignCenter);
  row->addWidget(ScaleXEdit);
  row->addWidget(times);
  row->addWidget(ScaleYEdit);
}

// Start-up: the font name, the styles and the pen width from the plan's defaults; the
// other controls with their own start values; then the plan takes the scale shown.
void TStyleStrip::ShowStartValues() {
  TMolvexPlan& plan = FDocument.Plan();
  ShowFontName(DecodePlanText(plan.Font().name));
  PenStyleCombo->ShowStyle(plan.Pen().style);
  BrushStyleCombo->ShowStyle(plan.Brush().style);
  PenWidthEdit->setValue(plan.Pen().width);
  FontSizeEdit->setValue(kFontSizeStart);
  FontColorPanel->SetColor(kFontColorStart);
  ScaleXEdit->setValue(kScaleXStart);
  ScaleYEdit->setValue(kScaleYStart);
  TransparentCheck->setChecked(plan.Transparent());
  RepaintStyleCombos();
  // No handler is connected yet, so the scale has to be handed to the plan here.
  plan.SetScaleX(ScaleXEdit->value());
  plan.SetScaleY(ScaleYEdit->value());
}

void TStyleStrip::ConnectHandlers() {
  // The strip's own changes of the defaults are no news to it: it shows its own values,
  // which need not be the plan's (the start values).
  const auto own = [this](void (TStyleStrip::*handler)(int)) {
    return [this, handler](int value) {
      {
        const TFlagScope applying(FApplying);
        (this->*handler)(value);
      }
      NoteDefaults();
    };
  };
  const auto ownClick = [this](void (TStyleStrip::*handler)()) {
    return [this, handler] {
      {
        const TFlagScope applying(FApplying);
        (this->*handler)();
      }
      NoteDefaults();
    };
  };
  connect(PenStyleCombo, &QComboBox::activated, this, own(&TStyleStrip::PenStyleComboClick));
  connect(PenWidthEdit, &QSpinBox::valueChanged, this, own(&TStyleStrip::PenWidthEditChange));
  connect(BrushStyleCombo, &QComboBox::activated, this, own(&TStyleStrip::BrushStyleComboClick));
  connect(FontCombo, &QComboBox::activated, this, own(&TStyleStrip::FontComboClick));
  connect(FontSizeEdit, &QSpinBox::valueChanged, this, own(&TStyleStrip::FontSizeEditChange));
  for (QToolButton* button : {FontBoldButton, FontItalicButton, FontUnderlineButton})
    connect(button, &QToolButton::clicked, this, ownClick(&TStyleStrip::FontBoldButtonClick));
  connect(FontColorPanel, &TColorBox::Clicked, this, ownClick(&TStyleStrip::FontColorPanelClick));
  connect(ScaleXEdit, &QSpinBox::valueChanged, this, own(&TStyleStrip::ScaleXEditChange));
  connect(ScaleYEdit, &QSpinBox::valueChanged, this, own(&TStyleStrip::ScaleYEditChange));
  connect(TransparentCheck, &QCheckBox::clicked, this, [this](bool checked) {
    const TFlagScope applying(FApplying);
    TransparentCheckClick(checked);
  });
  // Only a change of what the strip shows of the defaults is followed (not, say, the
  // options), and only one made elsewhere (a font dialog, an undo step).
  NoteDefaults();

  connect(&FDocument, &EditorDocument::ObjectClicked, this, [this](TPlanObject* object) {
    ShowObject(object);
    NoteDefaults();
  });
  connect(&FDocument, &EditorDocument::ShownObjectsGone, this, [this] {
    ShowPlanValues();
    NoteDefaults();
  });
  // What the strip sets while it shows an object or the plan is the object's or the
  // plan's own value, nothing to follow. A read is followed through ShownObjectsGone.
  connect(&FDocument.Plan().Document(), &TPlanDocument::DefaultsChanged, this, [this] {
    if (FApplying || FReading || FShowingObject || FDocument.ShowingObject() || FDocument.Reading()) return;
    const TMolvexPlan& plan = FDocument.Plan();
    if (plan.Font() == FSeenFont && plan.Pen() == FSeenPen && plan.Brush() == FSeenBrush &&
        QSize(plan.ScaleX(), plan.ScaleY()) == FSeenScale)
      return;
    FollowDefaults();
  });
}

QList<TPlanText*> TStyleStrip::TextsInSelectMode(const TSelectionEdit& edit) const {
  return FDocument.SelectMode() ? edit.Texts() : QList<TPlanText*>();
}

// ---- line and brush ----

// The default pen style stays: only an object's pen takes the chosen style.
void TStyleStrip::PenStyleComboClick(int index) {
  const TSelectionEdit edit(FDocument, QStringLiteral("Pen style"), TNoChange::Unsaved);
  if (!FDocument.SelectMode() || index < 0) return;
  for (TPlanObject* object : edit.Objects()) {
    TPen pen = object->Pen();
    pen.style = quint8(index);
    object->SetPen(pen);
  }
}

void TStyleStrip::PenWidthEditChange(int value) {
  if (FReading || !FDocument.SelectMode()) return;
  const TSelectionEdit edit(FDocument, QStringLiteral("Pen width"), TNoChange::Unsaved);
  TMolvexPlan& plan = FDocument.Plan();
  TPen pen = plan.Pen();
  pen.width = value;
  plan.SetPen(pen);
  if (!FShowingObject)
    for (TPlanObject* object : edit.Objects()) {
      TPen own = object->Pen();
      own.width = plan.Pen().width;
      object->SetPen(own);
    }
  PenStyleCombo->update();
}

void TStyleStrip::BrushStyleComboClick(int index) {
  if (!FDocument.SelectMode() || index < 0) return;
  const TSelectionEdit edit(FDocument, QStringLiteral("Brush style"), TNoChange::Unsaved);
  TMolvexPlan& plan = FDocument.Plan();
  TBrush brush = plan.Brush();
  brush.style = quint8(index);
  plan.SetBrush(brush);
  for (TPlanObject* object : edit.Objects()) {
    // The shown object takes it whatever its kind, as it always has.
    if (object != plan.ActiveObject() && !HasBrush(*object)) continue;
    TBrush own = object->Brush();
    own.style = plan.Brush().style;
    object->SetBrush(own);
  }
}

// ---- font ----

void TStyleStrip::FontComboClick(int index) {
  if (index < 0) return;
  const TSelectionEdit edit(FDocument, QStringLiteral("Font name"), TNoChange::Unsaved);
  TMolvexPlan& plan = FDocument.Plan();
  TFont font = plan.Font();
  font.name = EncodePlanText(FontCombo->itemText(index));
  plan.SetFont(font);
  for (TPlanText* text : TextsInSelectMode(edit)) {
    TFont own = text->Font();
    own.name = plan.Font().name;
    text->SetFont(own);
  }
}

void TStyleStrip::FontSizeEditChange(int value) {
  if (FReading) return;
  const TSelectionEdit edit(FDocument, QStringLiteral("Font size"), TNoChange::Unsaved);
  TMolvexPlan& plan = FDocument.Plan();
  TFont font = plan.Font();
  font.size = value;
  plan.SetFont(font);
  if (FShowingObject) return;
  for (TPlanText* text : TextsInSelectMode(edit)) {
    TFont own = text->Font();
    own.size = plan.Font().size;
    text->SetFont(own);
  }
}

// Bold, italic and underline each on exactly while its button is down; a strike-out,
// which the strip does not show, stays as it was.
void TStyleStrip::FontBoldButtonClick() {
  FontStyles shown = 0;
  if (FontBoldButton->isChecked()) shown |= fsBold;
  if (FontItalicButton->isChecked()) shown |= fsItalic;
  if (FontUnderlineButton->isChecked()) shown |= fsUnderline;
  const TSelectionEdit edit(FDocument, QStringLiteral("Font style"), TNoChange::Unsaved);
  TMolvexPlan& plan = FDocument.Plan();
  TFont font = plan.Font();
  font.style = FontStyles((font.style & fsStrikeOut) | shown);
  plan.SetFont(font);
  for (TPlanText* text : TextsInSelectMode(edit)) {
    TFont own = text->Font();
    own.style = FontStyles((own.style & fsStrikeOut) | shown);
    text->SetFont(own);
  }
}

// The dialog starts with the active text's colour, or the default font's.
void TStyleStrip::FontColorPanelClick() {
  TMolvexPlan& plan = FDocument.Plan();
  auto* text = dynamic_cast<TPlanText*>(plan.ActiveObject());
  QColor color = ToQColor(text ? text->Font().color : plan.Font().color);
  if (!FDocument.Dialogs().ChooseColor(FDocument.Window(), color)) return;
  // The dialog ran an event loop: the selection is taken after it.
  const TSelectionEdit edit(FDocument, QStringLiteral("Font colour"), TNoChange::Unsaved);
  const ColorValue chosen = FromQColor(color);
  TFont font = plan.Font();
  font.color = chosen;
  plan.SetFont(font);
  FontColorPanel->SetColor(chosen);
  // Out of select mode the active text still takes it, as it always has.
  QList<TPlanText*> texts = TextsInSelectMode(edit);
  if (!FDocument.SelectMode() && text && plan.ActiveObject() == text) texts.append(text);
  for (TPlanText* each : texts) {
    TFont own = each->Font();
    own.color = chosen;
    each->SetFont(own);
  }
}

// ---- scale and transparency ----

void TStyleStrip::ScaleXEditChange(int value) {
  if (FReading) return;
  const TObjectEdit edit(FDocument, FDocument.Plan().ActiveObject(), QStringLiteral("Scale"), TNoChange::Unsaved);
  FDocument.Plan().SetScaleX(value);
  FDocument.Plan().Repaint();
}

void TStyleStrip::ScaleYEditChange(int value) {
  if (FReading) return;
  const TObjectEdit edit(FDocument, FDocument.Plan().ActiveObject(), QStringLiteral("Scale"), TNoChange::Unsaved);
  FDocument.Plan().SetScaleY(value);
  FDocument.Plan().Repaint();
}

void TStyleStrip::TransparentCheckClick(bool checked) { FDocument.Plan().SetTransparent(checked); }

// ---- following the document ----

void TStyleStrip::ShowObject(TPlanObject* object) {
  if (!object) return;
  // Unlike FReading, this flag lets the width and size handlers go on to the defaults. The combos
  // and buttons set below raise no handler, so the default pen style, font name and font style
  // stay as they were.
  TFlagScope showing(FShowingObject);
  const TPen& pen = object->Pen();
  PenStyleCombo->ShowStyle(pen.style);
  PenWidthEdit->setValue(pen.width);
  const TBrush& brush = object->Brush();
  // A missing or empty bitmap counts as no pattern, and the style number is shown instead.
  if (brush.bitmap && !brush.bitmap->isEmpty()) {
    // New objects take the pattern; no style item stands for it.
    TMolvexPlan& plan = FDocument.Plan();
    // A copy of the default brush, so its colour and style survive when the bitmap is put in.
    TBrush defaults = plan.Brush();
    defaults.bitmap = brush.bitmap;
    plan.SetBrush(defaults);
    BrushStyleCombo->ShowStyle(-1);
  } else {
    BrushStyleCombo->ShowStyle(brush.style);
  }
  // For an object that is not a text, the font group keeps what it showed.
  if (auto* text = dynamic_cast<TPlanText*>(object)) {
    const TFont& font = text->Font();
    ShowFontName(DecodePlanText(font.name));
    FontSizeEdit->setValue(font.size);
    FontBoldButton->setChecked(font.style & fsBold);
    FontItalicButton->setChecked(font.style & fsItalic);
    FontUnderlineButton->setChecked(font.style & fsUnderline);
    FontColorPanel->SetColor(font.color);
  }
  RepaintStyleCombos();
}

// After a plan was read: its scale and its font colour.
void TStyleStrip::ShowPlanValues() {
  // Keeps the scale just read from being set again and the fresh plan from being marked changed.
  TFlagScope reading(FReading);
  const TMolvexPlan& plan = FDocument.Plan();
  ScaleXEdit->setValue(plan.ScaleX());
  ScaleYEdit->setValue(plan.ScaleY());
  FontColorPanel->SetColor(plan.Font().color);
  RepaintStyleCombos();
}

// Another part of the editor changed the defaults (a font dialog, an undo step): the
// font group shows the default font, the scale edits the plan's scale, and the brush
// list's solid item its colour.
void TStyleStrip::FollowDefaults() {
  {
    TFlagScope reading(FReading);
    const TMolvexPlan& plan = FDocument.Plan();
    ShowFont(plan.Font());
    ScaleXEdit->setValue(plan.ScaleX());
    ScaleYEdit->setValue(plan.ScaleY());
    RepaintStyleCombos();
  }
  NoteDefaults();
}

void TStyleStrip::NoteDefaults() {
  const TMolvexPlan& plan = FDocument.Plan();
  FSeenFont = plan.Font();
  FSeenPen = plan.Pen();
  FSeenBrush = plan.Brush();
  FSeenScale = QSize(plan.ScaleX(), plan.ScaleY());
}

void TStyleStrip::ShowFont(const TFont& font) {
  ShowFontName(DecodePlanText(font.name));
  FontSizeEdit->setValue(font.size);
  FontBoldButton->setChecked(font.style & fsBold);
  FontItalicButton->setChecked(font.style & fsItalic);
  FontUnderlineButton->setChecked(font.style & fsUnderline);
}

// A font that is not installed is still shown by its name, in an entry of its own at
// the top that the next font shown replaces.
void TStyleStrip::ShowFontName(const QString& name) {
  // The old entry goes first: sitting at 0, it shifts the installed fonts by one, so an index
  // found before its removal would point one too far. Removing it can move the current item, but
  // that does not raise activated, so FontComboClick does not run.
  if (FForeignFontItem >= 0) {
    FontCombo->removeItem(FForeignFontItem);
    FForeignFontItem = -1;
  }
  // Fixed-string matching ignores case, so "arial" finds an installed "Arial" and adds no entry.
  int index = FontCombo->findText(name, Qt::MatchFixedString);
  if (index < 0 && !name.isEmpty()) {
    FontCombo->insertItem(0, name);
    FForeignFontItem = 0;
    index = 0;
  }
  // An empty name that matches no entry leaves index at -1, and the combo then shows no font.
  FontCombo->setCurrentIndex(index);
}

void TStyleStrip::RepaintStyleCombos() {
  // The colour is the default brush's even while a clicked object is shown.
  BrushStyleCombo->SetSolidColor(FDocument.Plan().Brush().color);
  // update() queues a repaint rather than painting at once, so several calls in a row are merged.
  PenStyleCombo->update();
}

}  // namespace molvex
