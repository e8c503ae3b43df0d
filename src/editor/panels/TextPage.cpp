/*
 * Builds the form for one text object, loads it from the object and writes edits back. The
 * constructor creates the fields and connects their signals last; ShowObject then fills them,
 * which fires those same signals whenever a value differs. Corner, turn, caption and alignment
 * edits go through EditActive, while the border handler finds its target and opens its undo step
 * itself.
 */
#include "editor/panels/TextPage.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/ObjectEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace molvex {

using namespace kind_page;

TTextPage::TTextPage(EditorDocument& document, const TInspectorState& state, QWidget* parent)
    : TKindPage("Text", document, state, parent) {
  QWidget* page = this;
  const TPageGrids grids = NewPageGrids(page);
  NewCorners(page, grids.Corners, "Text", TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit);
  TextEdit = new QLineEdit(page);
  TextEdit->setObjectName(QStringLiteral("TextEdit"));
  AddRow(grids.More, "Text:", TextEdit, true);
  TextEscapementEdit = NewEdit(page, "TextEscapementEdit", 0, 359);
  AddRow(grids.More, "Esc:", TextEscapementEdit, false);
  TextAlignmentCombo = new QComboBox(page);
  TextAlignmentCombo->setObjectName(QStringLiteral("TextAlignmentCombo"));
  // The order must match TTextAlign: the index is cast to the enum when written and back again
  // when shown.
  TextAlignmentCombo->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
  TextAlignmentCombo->setCurrentIndex(0);
  AddRow(grids.More, "Alignment:", TextAlignmentCombo, false);
  TextBorderCheck = new QCheckBox(QStringLiteral("Border"), page);
  TextBorderCheck->setObjectName(QStringLiteral("TextBorderCheck"));
  grids.More->addWidget(TextBorderCheck, grids.More->rowCount(), 0, 1, 3);
  // Five boxes share one handler, which ignores the changed value and reads all of them again.
  for (QSpinBox* edit : {TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit, TextEscapementEdit})
    connect(edit, &QSpinBox::valueChanged, this, &TTextPage::TextEditChange);
  connect(TextEdit, &QLineEdit::textChanged, this, &TTextPage::TextCaptionChange);
  connect(TextAlignmentCombo, &QComboBox::currentIndexChanged, this,
          &TTextPage::TextAlignmentChange);
  connect(TextBorderCheck, &QCheckBox::toggled, this, &TTextPage::TextBorderCheckClick);
}

// The cast is unchecked, so the caller must pass a TPlanText.
void TTextPage::ShowObject(TPlanObject& object) {
  const auto& text = static_cast<TPlanText&>(object);
  ShowCorners(text, TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit);
  TextEscapementEdit->setValue(text.Escapement());
  TextEdit->setText(DecodePlanText(text.Caption()));
  // setText leaves the cursor at the end, which would scroll a long caption's start out of view.
  TextEdit->setCursorPosition(0);
  // An alignment beyond taCenter has no entry; index -1 blanks the combo, and TextAlignmentChange
  // ignores it, so the object keeps its value.
  TextAlignmentCombo->setCurrentIndex(text.Alignment() <= taCenter ? int(text.Alignment()) : -1);
  TextBorderCheck->setChecked(text.Pen().mode == pmCopy);
}

void TTextPage::TextEditChange() {
  EditActive<TPlanText>(FDocument, FState, [this](TPlanText& text) {
    SetCorners(text, TextX1Edit, TextY1Edit, TextX2Edit, TextY2Edit);
    text.SetEscapement(TextEscapementEdit->value());
  });
}

void TTextPage::TextCaptionChange(const QString& caption) {
  EditActive<TPlanText>(FDocument, FState, [&caption](TPlanText& text) {
    // Only the stored caption is trimmed: typing "Hall " stores "Hall" while the field keeps the
    // space.
    text.SetCaption(EncodePlanText(caption.trimmed()));
  });
}

void TTextPage::TextAlignmentChange(int index) {
  if (index < 0) return;
  EditActive<TPlanText>(FDocument, FState,
                        [index](TPlanText& text) { text.SetAlignment(TTextAlign(index)); });
}

// Checked draws the text's frame (copy mode); unchecked hides it (no-operation mode).
// Not held back while an object is shown: the check then only says what the pen mode
// is, and a text whose mode is neither of the two gets the no-operation mode when the
// check goes off.
void TTextPage::TextBorderCheckClick(bool checked) {
  auto* text = dynamic_cast<TPlanText*>(FState.Target(FDocument.Plan()));
  if (!text) return;
  TPen pen = text->Pen();
  pen.mode = checked ? pmCopy : pmNop;
  // Leaves before an undo step is opened when the mode already matches, as when ShowObject checks
  // the box for a pmCopy text.
  if (pen == text->Pen()) return;
  const TObjectEdit edit(FDocument, text, QStringLiteral("Text border"));
  text->SetPen(pen);
  text->Invalidate();
}

}  // namespace molvex
