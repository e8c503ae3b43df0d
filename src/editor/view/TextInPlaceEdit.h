#pragma once
// TextInPlaceEdit: a double click on a text in select mode (or the "Edit text" command)
// opens a one-line field over its caption, where the caption is drawn, at the view's zoom
// and in the text's font and colours. Enter and leaving the field apply the caption as
// one undo step; Escape closes it and changes nothing. Captions are one line: the plan
// script keeps each on one property line, and the inspector edits them the same way.

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include "editor/view/EditorTool.h"

namespace molvex {

class EditorDocument;
class TPlanObject;
class TPlanText;

class TextInPlaceEdit : public QObject, public EditorTool {
  Q_OBJECT

 public:
  TextInPlaceEdit(EditorDocument& document, QObject* parent);
  ~TextInPlaceEdit() override;

  // The text the field would edit: the active object when it is a text that may change.
  TPlanText* EditableText() const;
  // Opens the field over the text; false when it may not be edited.
  bool Open(TPlanText* text);
  // The open field, or none.
  QLineEdit* Field() const { return FField; }
  void Apply();
  void Close();

  bool DoubleClick(ToolSite site, QMouseEvent& event) override;
  bool Notice(ToolSite site, QObject& receiver, QEvent& event) override;
  void Cancel() override { Apply(); }

 private:
  bool Editable(const TPlanObject* object) const;
  void Place();

  EditorDocument& FDocument;
  QPointer<QLineEdit> FField;
  TPlanText* FText = nullptr;
};

}  // namespace molvex
