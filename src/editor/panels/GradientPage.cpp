/*
 * Builds the gradient form, fills it from a gradient record and writes the user's edits into the
 * object that the shared inspector state gives as target. An edit follows one path: ask FState for
 * the target, stop if there is none, construct a TObjectEdit, change one gradient field,
 * invalidate the object. The page keeps its own copy of the two colours, from which the colour
 * dialog starts. The document and the state are held by reference and must outlive the page.
 */
#include "editor/panels/GradientPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QSpinBox>

#include "editor/EditorDialogs.h"
#include "editor/EditorDocument.h"
#include "editor/panels/InspectorState.h"
#include "editor/panels/InspectorWidgets.h"
#include "editor/undo/ObjectEdit.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

QLabel* NewLabel(const char* text, QWidget* parent) {
  return new QLabel(QLatin1String(text), parent);
}

}  // namespace

// Widgets get their starting values before the signals are connected at the end, so building the
// page runs no handler.
TGradientPage::TGradientPage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : QWidget(parent), FDocument(document), FState(state) {
  setObjectName(QStringLiteral("GradientPage"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);

  GradientActiveCheck = new QCheckBox(QStringLiteral("Gradient is active"), this);
  GradientActiveCheck->setObjectName(QStringLiteral("GradientActiveCheck"));
  grid->addWidget(GradientActiveCheck, 0, 0, 1, 2);

  GradientColorsEdit = new QSpinBox(this);
  GradientColorsEdit->setObjectName(QStringLiteral("GradientColorsEdit"));
  // The range comes before the value: a new QSpinBox stops at 99 and would cut 255 down to that.
  // The upper end also keeps the count within the quint8 it is stored in.
  GradientColorsEdit->setRange(2, 255);
  GradientColorsEdit->setValue(255);
  grid->addWidget(NewLabel("Colors:", this), 1, 0);
  grid->addWidget(GradientColorsEdit, 1, 1);

  auto newPanel = [this](const char* name) {
    auto* panel = new TClickLabel(QStringLiteral("Click"), this);
    panel->setObjectName(QLatin1String(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setMinimumHeight(20);
    // Colour 0 matches the initial FStartColor and FEndColor, so panel and stored copy agree
    // before the first object is shown.
    ShowColor(panel, 0);
    return panel;
  };
  GradientStartColorPanel = newPanel("GradientStartColorPanel");
  GradientEndColorPanel = newPanel("GradientEndColorPanel");
  grid->addWidget(NewLabel("Start color:", this), 2, 0);
  grid->addWidget(GradientStartColorPanel, 2, 1);
  grid->addWidget(NewLabel("End color:", this), 3, 0);
  grid->addWidget(GradientEndColorPanel, 3, 1);

  GradientDirectionCombo = new QComboBox(this);
  GradientDirectionCombo->setObjectName(QStringLiteral("GradientDirectionCombo"));
  // In the order of the gradient's Direction values 0 to 3.
  GradientDirectionCombo->addItems({QStringLiteral("Top to Bottom"), QStringLiteral("Bottom to Top"),
                                    QStringLiteral("Left to Right"), QStringLiteral("Right to Left")});
  GradientDirectionCombo->setCurrentIndex(0);
  GradientDirectionCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  GradientDirectionCombo->setMinimumContentsLength(8);
  grid->addWidget(NewLabel("Direction:", this), 4, 0);
  grid->addWidget(GradientDirectionCombo, 4, 1);
  grid->setColumnStretch(1, 1);
  // The empty row 5 takes the spare height and keeps the fields together at the top.
  grid->setRowStretch(5, 1);

  connect(GradientActiveCheck, &QCheckBox::toggled, this, &TGradientPage::GradientActiveCheckClick);
  connect(GradientColorsEdit, &QSpinBox::valueChanged, this, &TGradientPage::GradientColorsEditChange);
  // QComboBox emits activated for a user's choice but not for setCurrentIndex, so ShowGradient can
  // set the direction without running this handler.
  connect(GradientDirectionCombo, &QComboBox::activated, this,
          &TGradientPage::GradientDirectionComboChange);
  connect(GradientStartColorPanel, &TClickLabel::clicked, this, [this] { ChooseGradientColor(false); });
  connect(GradientEndColorPanel, &TClickLabel::clicked, this, [this] { ChooseGradientColor(true); });
}

void TGradientPage::ShowGradient(const TGradientRecord& gradient) {
  GradientActiveCheck->setChecked(gradient.Active);
  GradientColorsEdit->setValue(gradient.Colors);
  FStartColor = gradient.StartColor;
  FEndColor = gradient.EndColor;
  ShowColor(GradientStartColorPanel, FStartColor);
  ShowColor(GradientEndColorPanel, FEndColor);
  // A direction outside 0 .. 3 shows no item.
  GradientDirectionCombo->setCurrentIndex(gradient.Direction < GradientDirectionCombo->count()
                                              ? gradient.Direction
                                              : -1);
}

// Colours the label through its own palette. The Window role is visible because newPanel turned on
// autoFillBackground. Lightness runs from 0 to 255: a dark blue of (0, 0, 128) has 64 and gets
// white text, white has 255 and gets black.
void TGradientPage::ShowColor(TClickLabel* panel, ColorValue color) {
  const QColor shown = ToQColor(color);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, shown);
  // "Click" stays readable on dark and light colours alike.
  palette.setColor(QPalette::WindowText, shown.lightness() < 128 ? Qt::white : Qt::black);
  panel->setPalette(palette);
}

void TGradientPage::GradientActiveCheckClick(bool checked) {
  TPlanObject* target = FState.Target(FDocument.Plan());
  if (!target) return;
  // The edit object is made before the field changes and lives until the handler returns, so it
  // spans the whole change.
  const TObjectEdit edit(FDocument, target, QStringLiteral("Gradient"), TNoChange::Unsaved);
  target->Gradient().Active = checked;
  target->Invalidate();
}

void TGradientPage::GradientColorsEditChange(int colors) {
  TPlanObject* target = FState.Target(FDocument.Plan());
  if (!target) return;
  const TObjectEdit edit(FDocument, target, QStringLiteral("Gradient"), TNoChange::Unsaved);
  // The cast loses nothing, since the spin box keeps the count within 2 to 255.
  target->Gradient().Colors = quint8(colors);
  target->Invalidate();
}

void TGradientPage::GradientDirectionComboChange(int direction) {
  TPlanObject* target = FState.Target(FDocument.Plan());
  // The item index is stored directly as the Direction value, so a negative index, meaning no
  // item, must not reach the cast.
  if (!target || direction < 0) return;
  const TObjectEdit edit(FDocument, target, QStringLiteral("Gradient"), TNoChange::Unsaved);
  target->Gradient().Direction = quint8(direction);
  target->Invalidate();
}

void TGradientPage::ChooseGradientColor(bool end) {
  TMolvexPlan& plan = FDocument.Plan();
  TPlanObject* target = FState.Target(plan);
  if (!target) return;
  // A reference to the page's own copy: the assignment after the dialog updates the member, and
  // the next dialog starts from the new colour.
  ColorValue& shown = end ? FEndColor : FStartColor;
  QColor color = ToQColor(shown);
  if (!FDocument.Dialogs().ChooseColor(FDocument.Window(), color)) return;
  // The dialog ran an event loop: the object may have gone meanwhile.
  if (plan.ActiveObject() != target) return;
  shown = FromQColor(color);
  ShowColor(end ? GradientEndColorPanel : GradientStartColorPanel, shown);
  // Constructed after the dialog, so a cancelled choice leaves the object and the plan's changed
  // state alone.
  const TObjectEdit edit(FDocument, target, QStringLiteral("Gradient"), TNoChange::Unsaved);
  (end ? target->Gradient().EndColor : target->Gradient().StartColor) = shown;
  target->Invalidate();
}

}  // namespace molvex
