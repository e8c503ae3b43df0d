#pragma once
// TFindObjectForm: finds an object by kind, name and ID, or a text by part of its caption.
// Made once and shown again and again, so it keeps what was typed in it between uses.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace molvex {

class EditorDocument;
class TPlanObject;
struct TPlanObjectClass;

class TFindObjectForm : public QDialog {
  Q_OBJECT

 public:
  TFindObjectForm(EditorDocument& document, QWidget* parent);

  // The kind class of a TypeCombo item; none for an index out of the list.
  static const TPlanObjectClass* ClassOfItem(int index);

  // Shows the form modally; the object found, or none when cancelled or nothing matched.
  TPlanObject* Execute();

  // The handlers, public so that tests drive them.
  void FindButtonClick();
  void NameCheckClick();
  void IDCheckClick();
  void TextCheckClick();

  TPlanObject* FoundObject() const { return FFoundObject; }

  QComboBox* TypeCombo = nullptr;
  QCheckBox* NameCheck = nullptr;
  QLineEdit* NameEdit = nullptr;
  QCheckBox* IDCheck = nullptr;
  QSpinBox* IDEdit = nullptr;
  QCheckBox* TextCheck = nullptr;
  QLineEdit* TextEdit = nullptr;
  QPushButton* FindButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;

 private:
  void ShowError(const QString& text);
  // The next text after the active object (from the start, wrapping round) whose caption
  // holds `part` and that has the name and ID when they are given.
  TPlanObject* FindText(const TPlanObjectClass* cls, const QString& part, const QString& name, qint32 id) const;

  EditorDocument& FDocument;
  TPlanObject* FFoundObject = nullptr;
};

}  // namespace molvex
