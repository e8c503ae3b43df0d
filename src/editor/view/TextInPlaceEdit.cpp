#include "editor/view/TextInPlaceEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "codecs/TextCase.h"
#include "editor/EditorDocument.h"
#include "editor/undo/ObjectEdit.h"
#include "plan_objects/PlanText.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// The field takes the keys it edits with before the window's shortcuts do (Escape,
// Delete, the arrows, Ctrl+Z are commands over the plan otherwise).
class CaptionField : public QLineEdit {
 public:
  CaptionField(TextInPlaceEdit& owner, QWidget* parent) : QLineEdit(parent), FOwner(owner) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
      if (mods == Qt::NoModifier || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
          key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
          key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll)) {
        event->accept();
        return true;
      }
    }
    return QLineEdit::event(event);
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        FOwner.Apply();
        return;
      case Qt::Key_Escape:
        FOwner.Close();
        return;
      default:
        QLineEdit::keyPressEvent(event);
    }
  }
  // A popup (the field's own menu) takes the focus for a while; anything else ends the edit.
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason) FOwner.Apply();
  }

 private:
  TextInPlaceEdit& FOwner;
};

// The caption's font as the plan draws it at the view's size (points at 96 pixels an
// inch, a negative size a pixel height).
QFont DrawnFont(const TPlanText& text) {
  const TFont& font = text.Font();
  QFont shown(QString::fromUtf8(font.name));
  const int size = text.DrawnFontSize();
  const int pixels = size >= 0 ? int(std::lround(size * 96.0 / 72.0)) : -size;
  // Too small to read or larger than a window: the field stays usable.
  shown.setPixelSize(std::clamp(pixels, 9, 400));
  shown.setBold(font.style & fsBold);
  shown.setItalic(font.style & fsItalic);
  shown.setUnderline(font.style & fsUnderline);
  shown.setStrikeOut(font.style & fsStrikeOut);
  return shown;
}

}  // namespace

TextInPlaceEdit::TextInPlaceEdit(EditorDocument& document, QObject* parent)
    : QObject(parent), FDocument(document) {
  // A text that goes while it is edited takes the field along, unapplied.
  connect(&document.Plan().Document(), &TPlanDocument::ObjectRemoved, this, [this](TPlanObject* object) {
    if (object == FText) Close();
  });
  connect(&document, &EditorDocument::PlanReplaced, this, &TextInPlaceEdit::Close);
}

TextInPlaceEdit::~TextInPlaceEdit() { delete FField; }

bool TextInPlaceEdit::Editable(const TPlanObject* object) const {
  const TMolvexPlan& plan = FDocument.Plan();
  const TPlanLayer* layer = object ? object->Layer() : nullptr;
  return object && PlanClass<TPlanText>()->IsClassOf(object) && FDocument.SelectMode() && !plan.ReadOnly() &&
         layer && !layer->ReadOnly() && layer->Visible() && !object->ReadOnly();
}

TPlanText* TextInPlaceEdit::EditableText() const {
  TPlanObject* active = FDocument.Plan().ActiveObject();
  return Editable(active) ? static_cast<TPlanText*>(active) : nullptr;
}

bool TextInPlaceEdit::Open(TPlanText* text) {
  Apply();
  if (!Editable(text)) return false;
  FText = text;
  auto* field = new CaptionField(*this, &FDocument.Plan());
  field->setObjectName(QStringLiteral("CaptionField"));
  FField = field;
  field->setFrame(false);
  field->setFont(DrawnFont(*text));
  QPalette colours = field->palette();
  const bool filled = text->Brush().style == bsSolid;
  colours.setColor(QPalette::Base, ToQColor(filled ? text->Brush().color : FDocument.Plan().Color()));
  colours.setColor(QPalette::Text, ToQColor(text->Font().color));
  field->setPalette(colours);
  field->setAlignment(text->Alignment() == taRightJustify ? Qt::AlignRight
                      : text->Alignment() == taCenter     ? Qt::AlignHCenter
                                                          : Qt::AlignLeft);
  field->setText(DecodePlanText(text->Caption()));
  field->selectAll();
  Place();
  field->show();
  field->setFocus(Qt::OtherFocusReason);
  return true;
}

// Over the caption's box as the plan draws it: the corners at the view's size, inside
// the handles; at least wide and tall enough to type in.
void TextInPlaceEdit::Place() {
  if (!FField || !FText) return;
  const TMolvexPlan& plan = FDocument.Plan();
  const int W = plan.width(), H = plan.height();
  const QPoint p1(PlanToPixelX(FText->X1(), W, plan.ScaleX()), PlanToPixelY(FText->Y1(), H, plan.ScaleY()));
  const QPoint p2(PlanToPixelX(FText->X2(), W, plan.ScaleX()), PlanToPixelY(FText->Y2(), H, plan.ScaleY()));
  QRect box = QRect(p1, p2).normalized().adjusted(HandleSize, HandleSize, -HandleSize, -HandleSize);
  const QSize least(std::max(80, FField->fontMetrics().averageCharWidth() * 8), FField->sizeHint().height());
  box.setSize(box.size().expandedTo(least));
  FField->setGeometry(box);
}

void TextInPlaceEdit::Apply() {
  if (!FField) return;
  TPlanText* text = FText;
  const QByteArray caption = EncodePlanText(FField->text().trimmed());
  Close();
  if (!text || caption == text->Caption()) return;
  FDocument.Run([&] {
    {
      const TObjectEdit edit(FDocument, text, QStringLiteral("Edit text"));
      text->SetCaption(caption);
    }
    // The inspector shows the caption it had.
    if (FDocument.Plan().ActiveObject() == text) FDocument.ShowObject(text);
  });
}

void TextInPlaceEdit::Close() {
  FText = nullptr;
  QLineEdit* field = FField;
  FField = nullptr;
  if (!field) return;
  field->hide();
  field->deleteLater();
  if (TMolvexPlan* plan = &FDocument.Plan(); plan->isVisible()) plan->setFocus(Qt::OtherFocusReason);
}

bool TextInPlaceEdit::DoubleClick(ToolSite site, QMouseEvent& event) {
  if (site != ToolSite::Plan || event.button() != Qt::LeftButton) return false;
  // The press before made the object under the pointer active.
  TPlanText* text = EditableText();
  if (!text || !text->GetBoundsRect().contains(event.position().toPoint())) return false;
  return Open(text);
}

// A zoom or a new size moves the caption: the edit ends with what was typed.
bool TextInPlaceEdit::Notice(ToolSite site, QObject&, QEvent& event) {
  if (site == ToolSite::Plan && FField && event.type() == QEvent::Resize) Apply();
  return false;
}

}  // namespace molvex
