#pragma once
// The undo steps of arranging: objects restacked within their list, a layer moved among
// the layers, and objects grouped into a composite or a composite's children let out.
// Each keeps positions and references only (a composite's own lines for grouping), never
// the objects' blocks, and is pushed after its change was made.

#include <QUndoCommand>
#include <vector>

#include "editor/undo/PlanUndoCommands.h"

namespace molvex {

// Where an object stands in the list its stacking order lives in: its parent's children
// for a child, its layer's list for a top-level object.
struct TStackPlace {
  TObjectRef Object;
  int Before = 0;
  int After = 0;
};

// Puts objects at positions of their lists, the others keeping their order: the given
// objects go to the end first and then, from the lowest position up, to their own.
void PutAtStackPlaces(const std::vector<std::pair<TPlanObject*, int>>& places);

class TRestackCommand : public QUndoCommand {
 public:
  TRestackCommand(TUndoContext& context, const QString& text, std::vector<TStackPlace> places);
  void undo() override;
  void redo() override;

 private:
  void Apply(bool after);

  TUndoContext& FContext;
  std::vector<TStackPlace> FPlaces;
  bool FDone = true;
};

class TLayerMoveCommand : public QUndoCommand {
 public:
  TLayerMoveCommand(TUndoContext& context, const QString& text, int from, int to);
  void undo() override;
  void redo() override;

 private:
  TUndoContext& FContext;
  int FFrom;
  int FTo;
  bool FDone = true;
};

// A composite and the objects that are its children while grouped. Grouped, the
// composite stands at its recorded place and the members are its children in their
// order; apart, the composite is gone and the members are top-level. Each state keeps
// the members' positions in their layers' lists.
class TGroupCommand : public QUndoCommand {
 public:
  // `grouped`: the step grouped (its undo lets the members out); otherwise it let them
  // out (its undo groups them again). Made in the state the step led to, with the
  // members' layer positions of the other state.
  TGroupCommand(TUndoContext& context, const QString& text, TPlanObject* composite,
                const QList<TPlanObject*>& members, std::vector<int> otherPlaces, bool grouped);
  void undo() override;
  void redo() override;

 private:
  void Group();
  void Ungroup();
  std::vector<int> MemberPlaces() const;

  TUndoContext& FContext;
  bool FGrouped;
  bool FFirst = true;
  TObjectRef FComposite;
  std::vector<TObjectRef> FMembers;
  // The composite's own lines, taken when it goes, and its place then.
  TObjectRecord FRecord;
  std::vector<int> FGroupedPlaces;
  std::vector<int> FApartPlaces;
};

}  // namespace molvex
