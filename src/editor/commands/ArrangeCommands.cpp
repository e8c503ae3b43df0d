// Object menu: the Arrange submenu (stacking order within the layer, children within
// their parent), Group, Ungroup and Duplicate.

#include <QAction>
#include <QHash>
#include <QSet>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "codecs/TextCase.h"
#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/CopyOffset.h"
#include "editor/commands/EditorCommands.h"
#include "editor/undo/ArrangeSteps.h"
#include "editor/undo/EditorUndo.h"
#include "editor/undo/PictureDataKept.h"
#include "editor/view/PlanStatusReadout.h"
#include "plan_document/PlanBlockReader.h"
#include "plan_objects/PlanComposite.h"

namespace molvex {

namespace {

bool LayerEditable(const TMolvexPlan& plan) {
  const TPlanLayer* layer = plan.CurrentLayer();
  return !plan.ReadOnly() && layer && layer->Visible() && !layer->ReadOnly();
}

// The selection, or the active object when nothing is selected, as the objects that stand
// for it: a selected composite for its children. Read-only objects stay as they are.
QList<TPlanObject*> Arranged(const TMolvexPlan& plan) {
  QList<TPlanObject*> objects = plan.SelectedObjects().ItemList();
  if (objects.isEmpty() && plan.ActiveObject()) objects.append(plan.ActiveObject());
  QList<TPlanObject*> arranged;
  arranged.reserve(objects.size());
  // Only a composite can come twice (itself and for its children, or for two children),
  // so only composites go in the set: a select all of plain objects adds none.
  QSet<const TPlanObject*> composites;
  for (TPlanObject* object : objects) {
    const TPlanObject* given = object;
    while (object->Parent() && object->Parent()->Selected()) object = object->Parent();
    if (object->ReadOnly()) continue;
    if (object != given || object->ChildCount() > 0) {
      if (composites.contains(object)) continue;
      composites.insert(object);
    }
    arranged.append(object);
  }
  return arranged;
}

// The list an object's stacking order lives in, as the objects that draw in it.
struct TStack {
  TPlanObject* Parent;
  TPlanLayer* Layer;
  int Count() const { return Parent ? Parent->ChildCount() : Layer->Count(); }
  TPlanObject* At(int i) const { return Parent ? Parent->GetChild(i) : Layer->Objects(i); }
  int IndexOf(const TPlanObject* object) const {
    return Parent ? int(Parent->Children().indexOf(object)) : Layer->IndexOfObject(object);
  }
  void Move(TPlanObject* object, int index) const {
    if (Parent)
      Parent->MoveChildTo(object, index);
    else
      Layer->MoveObjectTo(object, index);
  }
  // A layer lists children too, but only its top-level objects draw from it.
  bool Draws(const TPlanObject* object) const { return Parent || !object->Parent(); }
};

// Selecting makes the last object active, which brings it to the front: the order a
// command just made stays.
void SelectInOrder(TMolvexPlan& plan, const QList<TPlanObject*>& objects) {
  const TPlanOptions options = plan.Options();
  plan.SetOptions(TPlanOptions(options | poKeepOrderOnClick));
  try {
    plan.SelectObjects(objects);
  } catch (...) {
    plan.SetOptions(options);
    throw;
  }
  plan.SetOptions(options);
}

TStack StackOf(TPlanObject* object) { return {object->Parent(), object->Parent() ? nullptr : object->ListedIn()}; }

enum class TRestack { Front, Back, Raise, Lower };

// Moves the members of one list; they keep their order among themselves.
// Where each object of the list stands, found in one pass: a selection of thousands is
// not looked up one by one.
QHash<const TPlanObject*, int> PlacesIn(const TStack& stack) {
  QHash<const TPlanObject*, int> places;
  places.reserve(stack.Count());
  for (int i = 0; i < stack.Count(); ++i) places.insert(stack.At(i), i);
  return places;
}

void RestackList(const TStack& stack, QList<TPlanObject*> members, TRestack how) {
  {
    const QHash<const TPlanObject*, int> places = PlacesIn(stack);
    std::sort(members.begin(), members.end(),
              [&places](const TPlanObject* a, const TPlanObject* b) { return places.value(a) < places.value(b); });
  }
  const QSet<const TPlanObject*> memberSet(members.cbegin(), members.cend());
  const auto member = [&memberSet](const TPlanObject* o) { return memberSet.contains(o); };
  switch (how) {
    case TRestack::Front:
      for (TPlanObject* object : members) stack.Move(object, stack.Count() - 1);
      break;
    case TRestack::Back:
      for (auto it = members.rbegin(); it != members.rend(); ++it) stack.Move(*it, 0);
      break;
    case TRestack::Raise:
      // From the top down, each past the next object above it that is no member.
      for (auto it = members.rbegin(); it != members.rend(); ++it) {
        const int from = stack.IndexOf(*it);
        for (int j = from + 1; j < stack.Count(); ++j) {
          const TPlanObject* next = stack.At(j);
          if (member(next)) break;
          if (stack.Draws(next)) {
            stack.Move(*it, j);
            break;
          }
        }
      }
      break;
    case TRestack::Lower:
      for (TPlanObject* object : members) {
        const int from = stack.IndexOf(object);
        for (int j = from - 1; j >= 0; --j) {
          const TPlanObject* next = stack.At(j);
          if (member(next)) break;
          if (stack.Draws(next)) {
            stack.Move(object, j);
            break;
          }
        }
      }
      break;
  }
}

void Restack(EditorDocument& document, TRestack how, const QString& text) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  const QList<TPlanObject*> objects = Arranged(plan);
  if (objects.isEmpty()) return;
  document.Undo().Settle();
  // One list a parent or layer, each in the order the objects were found.
  QList<QPair<TStack, QList<TPlanObject*>>> lists;
  for (TPlanObject* object : objects) {
    const TStack stack = StackOf(object);
    if (!stack.Parent && !stack.Layer) continue;
    auto it = std::find_if(lists.begin(), lists.end(), [&stack](const auto& list) {
      return list.first.Parent == stack.Parent && list.first.Layer == stack.Layer;
    });
    if (it == lists.end())
      lists.append({stack, {object}});
    else
      it->second.append(object);
  }
  EditorUndo& undo = document.Undo();
  std::vector<TStackPlace> places;
  for (const auto& [stack, members] : lists) {
    std::vector<TStackPlace> before;
    {
      const QHash<const TPlanObject*, int> at = PlacesIn(stack);
      for (TPlanObject* object : members) before.push_back({undo.Refs().RefOf(object), at.value(object, -1), 0});
    }
    RestackList(stack, members, how);
    const QHash<const TPlanObject*, int> after = PlacesIn(stack);
    for (TStackPlace& place : before) {
      place.After = after.value(place.Object->Object, -1);
      if (place.After != place.Before) places.push_back(place);
    }
    if (stack.Parent) stack.Parent->Invalidate();
  }
  if (places.empty()) return;
  undo.Record(new TRestackCommand(undo.Context(), text, std::move(places)));
}

// ---- grouping ----

void Group(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  TPlanLayer* layer = plan.CurrentLayer();
  QList<TPlanObject*> members;
  for (TPlanObject* object : Arranged(plan))
    if (!object->Parent() && object->ListedIn() == layer && PlanUnitBounds(*object)) members.append(object);
  if (members.isEmpty()) return;
  // In their drawing order, which becomes their order as children.
  std::sort(members.begin(), members.end(), [layer](const TPlanObject* a, const TPlanObject* b) {
    return layer->IndexOfObject(a) < layer->IndexOfObject(b);
  });
  QRect bounds;
  for (const TPlanObject* member : members) bounds = bounds.united(*PlanUnitBounds(*member));
  EditorUndo& undo = document.Undo();
  undo.Settle();
  std::vector<int> apart;
  for (const TPlanObject* member : members) apart.push_back(layer->IndexOfObject(member));
  const QByteArray block = "Object Composite\r\n  Layer=" + QByteArray::number(layer->Index()) +
                           "\r\n  X1=" + QByteArray::number(bounds.left()) +
                           "\r\n  Y1=" + QByteArray::number(bounds.top()) +
                           "\r\n  X2=" + QByteArray::number(bounds.right()) +
                           "\r\n  Y2=" + QByteArray::number(bounds.bottom()) + "\r\nEnd\r\n";
  TPlanObject* composite = nullptr;
  if (ReadObjectBlock(plan.Document(), nullptr, block, composite) != TBlockResult::Made || !composite) return;
  // Its frame is drawn with the pen new objects get, as a composite drawn by hand is.
  composite->TPlanObject::SetPen(plan.Pen());
  {
    TMolvexPlan::TKnownChanges known(&plan);
    plan.SelectedObjects().Clear();
    plan.SetActiveObject(nullptr);
  }
  // Where the topmost member drew, so the group draws there.
  layer->MoveObjectTo(composite, layer->IndexOfObject(members.last()) + 1);
  for (TPlanObject* member : members) member->SetParent(composite);
  ++plan.Document().ChangeLog().Structure;
  plan.InvalidateAll();
  undo.Record(new TGroupCommand(undo.Context(), QStringLiteral("Group %1 objects").arg(members.size()),
                                composite, members, std::move(apart), true));
  SelectInOrder(plan, {composite});
  document.NotifyObjectsChanged();
  if (TPlanObject* active = plan.ActiveObject()) document.ShowObject(active);
}

void Ungroup(EditorDocument& document) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  // The top-level composite a chosen object is or belongs to: a click picks the
  // innermost child, and its group is what the user sees.
  QList<TPlanObject*> composites;
  for (TPlanObject* object : Arranged(plan)) {
    TPlanObject* top = object;
    while (top->Parent()) top = top->Parent();
    if (dynamic_cast<TPlanCompositeObject*>(top) && !top->ReadOnly() && top->ListedIn() == plan.CurrentLayer() &&
        !composites.contains(top))
      composites.append(top);
  }
  if (composites.isEmpty()) return;
  EditorUndo& undo = document.Undo();
  undo.Settle();
  {
    TMolvexPlan::TKnownChanges known(&plan);
    plan.SelectedObjects().Clear();
    plan.SetActiveObject(nullptr);
  }
  QList<TPlanObject*> freed;
  const bool several = composites.size() > 1;
  const QString text = several ? QStringLiteral("Ungroup %1 composites").arg(composites.size())
                               : QStringLiteral("Ungroup");
  if (several) undo.BeginSteps(text);
  for (TPlanObject* composite : composites) {
    const QList<TPlanObject*> children = composite->Children();
    undo.Record(new TGroupCommand(undo.Context(), text, composite, children, {}, false));
    freed.append(children);
  }
  if (several) undo.EndSteps();
  SelectInOrder(plan, freed);
  document.NotifyObjectsChanged();
  if (TPlanObject* active = plan.ActiveObject()) document.ShowObject(active);
}

// ---- duplicate ----

void Duplicate(EditorDocument& document, const PlanGrid& grid) {
  TMolvexPlan& plan = document.Plan();
  if (!LayerEditable(plan)) return;
  QList<TPlanObject*> originals = Arranged(plan);
  if (originals.isEmpty()) return;
  // Copies keep the originals' order among themselves.
  std::stable_sort(originals.begin(), originals.end(), [](const TPlanObject* a, const TPlanObject* b) {
    const TPlanLayer* la = a->ListedIn();
    const TPlanLayer* lb = b->ListedIn();
    if (la != lb) return (la ? la->Index() : -1) < (lb ? lb->Index() : -1);
    return (la ? la->IndexOfObject(a) : 0) < (lb ? lb->IndexOfObject(b) : 0);
  });
  document.Undo().Settle();
  const int step = CopyOffset(grid);
  QList<TPlanObject*> copies;
  {
    const TPictureDataKept keepImages(plan);
    for (TPlanObject* original : originals) {
      StringList lines;
      original->WriteBlock(0, lines);
      QByteArray block;
      for (const QByteArray& line : lines) block.append(line).append("\r\n");
      TPlanObject* copy = nullptr;
      if (ReadObjectBlock(plan.Document(), original->Parent(), block, copy, TBlockLineForm::Unchanged) !=
              TBlockResult::Made ||
          !copy)
        continue;
      // As a pasted copy: the next ID.
      if (copy->ID() < std::numeric_limits<qint32>::max()) copy->SetID(copy->ID() + 1);
      copy->MoveBy(step, step);
      plan.NoteGeometryChanged(copy);
      copies.append(copy);
    }
  }
  if (copies.isEmpty()) return;
  {
    TMolvexPlan::TKnownChanges known(&plan);
    plan.SelectedObjects().Clear();
    plan.SetActiveObject(nullptr);
  }
  SelectInOrder(plan, copies);
  document.Undo().ObjectsAdded(copies, copies.size() == 1
                                           ? QStringLiteral("Duplicate %1").arg(DecodePlanText(copies.front()->GetObjectType()))
                                           : QStringLiteral("Duplicate %1 objects").arg(copies.size()));
  document.NotifyObjectsChanged();
  if (TPlanObject* active = plan.ActiveObject()) document.ShowObject(active);
}

}  // namespace

void BindArrangeCommands(EditorActions& a, EditorDocument& document, QWidget& planArea, const PlanGrid& grid) {
  EditorDocument* d = &document;
  const struct {
    QAction* Item;
    TRestack How;
    const char* Text;
  } restacks[] = {
      {a.ArrangeBringToFrontItem, TRestack::Front, "Bring to front"},
      {a.ArrangeSendToBackItem, TRestack::Back, "Send to back"},
      {a.ArrangeRaiseItem, TRestack::Raise, "Raise"},
      {a.ArrangeLowerItem, TRestack::Lower, "Lower"},
  };
  for (const auto& restack : restacks) {
    const TRestack how = restack.How;
    const QString text = QLatin1String(restack.Text);
    document.Command(restack.Item, [d, how, text] { Restack(*d, how, text); });
    // Home, End and the page keys belong to the plan only while it has the focus:
    // fields and lists keep them for their own moves.
    restack.Item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    planArea.addAction(restack.Item);
  }
  document.Command(a.ObjectGroupItem, [d] { Group(*d); });
  document.Command(a.ObjectUngroupItem, [d] { Ungroup(*d); });
  const PlanGrid* g = &grid;
  document.Command(a.ObjectDuplicateItem, [d, g] { Duplicate(*d, *g); });

  EditorActions* actions = &a;
  QObject::connect(&document, &EditorDocument::CommandsChanged, actions, [actions, d] {
    const TMolvexPlan& plan = d->Plan();
    const QList<TPlanObject*> objects = LayerEditable(plan) ? Arranged(plan) : QList<TPlanObject*>();
    const bool any = !objects.isEmpty();
    for (QAction* item : {actions->ArrangeBringToFrontItem, actions->ArrangeSendToBackItem, actions->ArrangeRaiseItem,
                          actions->ArrangeLowerItem, actions->ObjectDuplicateItem, actions->ObjectGroupItem})
      item->setEnabled(any);
    const bool grouped = std::any_of(objects.begin(), objects.end(), [](const TPlanObject* object) {
      while (object->Parent()) object = object->Parent();
      return dynamic_cast<const TPlanCompositeObject*>(object) != nullptr;
    });
    actions->ObjectUngroupItem->setEnabled(grouped);
  });
}

}  // namespace molvex
