#pragma once
// TSelectionEdit: a style change of every selected object, and of the plan's values, as
// one undo step, the way TObjectEdit makes one of a single object.
//
//   const TSelectionEdit edit(document, QStringLiteral("Pen colour"));
//   for (TPlanObject* object : edit.Objects()) ... change the object ...
//
// Objects() holds the active object and the other selected objects that may be edited
// (not read only, not on a read-only layer), outermost only: a composite passes a pen
// or a brush down to its children itself, and its block holds theirs, so each change is
// recorded once. Inside another edit, or while an object is shown, it records nothing
// of its own, as TObjectEdit does; the objects are the same either way.

#include <QList>
#include <QString>
#include <vector>

#include "editor/undo/ObjectEdit.h"

namespace molvex {

class TPlanText;

class TSelectionEdit {
 public:
  TSelectionEdit(EditorDocument& document, QString caption, TNoChange noChange = TNoChange::Saved);
  ~TSelectionEdit();
  TSelectionEdit(const TSelectionEdit&) = delete;
  TSelectionEdit& operator=(const TSelectionEdit&) = delete;

  const QList<TPlanObject*>& Objects() const { return FObjects; }
  // The texts among the objects and inside them (a font is no composite's to pass down).
  QList<TPlanText*> Texts() const;

 private:
  EditorUndo& FUndo;
  bool FRecords = false;
  TNoChange FNoChange;
  QString FCaption;
  QList<TPlanObject*> FObjects;
  std::vector<TObjectRef> FRefs;
  std::vector<TObjectRecord> FBefore;
  TPlanDefaults FDefaults;
};

// Whether the kind draws a brush: lines and open polylines have none to fill.
bool HasBrush(const TPlanObject& object);

}  // namespace molvex
