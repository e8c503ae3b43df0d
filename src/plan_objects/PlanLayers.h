#pragma once
// Layers of plan objects (each owning its objects in drawing order) and the selection
// list. They belong to a plan context, whose scale, size and change log they follow.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_objects/LayerIndex.h"
#include "plan_objects/NameIndex.h"

namespace molvex {

class Canvas;
class TPlanContext;
class TPlanObject;

// ---- layers ----
class TPlanLayers;

class TPlanLayer {
 public:
  TPlanLayer(TPlanContext* plan, const QByteArray& name, int index);
  ~TPlanLayer();  // deletes every object of the layer
  TPlanLayer(const TPlanLayer&) = delete;
  TPlanLayer& operator=(const TPlanLayer&) = delete;

  // Whether painting `area` of a W x H control is a partial repaint, for which a big
  // layer asks its spatial index rather than walking its list.
  static bool IsPartialPaint(const QRect& area, int W, int H);

  TPlanContext* Plan() const { return FPlan; }
  const QByteArray& Name() const { return FName; }
  void SetName(const QByteArray& name);
  int Index() const { return FIndex; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  int Count() const { return int(FObjects.size()); }
  TPlanObject* Objects(int index) const { return FObjects.at(index); }
  const QList<TPlanObject*>& ObjectList() const { return FObjects; }
  // Appends; an object listed in a layer already leaves that list first, so that every
  // object stays in exactly one list.
  void AddObject(TPlanObject* object);
  int IndexOfObject(const TPlanObject* object) const;
  // Removes the object from the list without deleting it; false when it was not listed.
  // Cheap when the object is last or first in the list.
  bool RemoveObject(TPlanObject* object);
  void DeleteObject(int index);
  void ClearObjects();
  void Draw(Canvas& canvas, int W, int H);
  TPlanObject* ObjectAt(int X, int Y, quint8& handle) const;
  void BringToFront(TPlanObject* object);
  // Puts a listed object at a position of the list (clamped), keeping the others' order.
  void MoveObjectTo(TPlanObject* object, int index);
  // The object's geometry may have changed (see LayerIndex.h).
  void NoteGeometryChanged(TPlanObject* object) {
    if (FSpatialIndex) FSpatialIndex->Changed(object);
  }

 private:
  friend class TPlanLayers;
  // AddObject; `joins` is false for an object only moved within the list.
  void Append(TPlanObject* object, bool joins);
  // Built at the first hit test of a big layer.
  mutable std::unique_ptr<TLayerIndex> FSpatialIndex;
  mutable std::vector<TPlanObject*> FCandidates;
  TPlanContext* FPlan;
  TPlanLayers* FOwner = nullptr;  // the list that indexes the name
  QList<TPlanObject*> FObjects;
  bool FVisible = true;
  bool FReadOnly = false;
  QByteArray FName;
  int FIndex = 0;
};

class TPlanLayers {
 public:
  explicit TPlanLayers(TPlanContext* plan) : FPlan(plan) {}
  ~TPlanLayers();
  TPlanLayers(const TPlanLayers&) = delete;
  TPlanLayers& operator=(const TPlanLayers&) = delete;

  TPlanContext* Plan() const { return FPlan; }
  int Count() const { return int(FLayers.size()); }
  TPlanLayer* Layers(int index) const { return FLayers.at(size_t(index)).get(); }
  TPlanLayer* operator[](int index) const { return Layers(index); }
  int Add(const QByteArray& name);  // no test for an existing name
  // The first layer of a name wins both lookups.
  // A new empty layer at a position (clamped); later layers move one up.
  int Insert(int index, const QByteArray& name);
  void Delete(int index);
  // Puts the layer at `from` at position `to` (clamped), the others keeping their order;
  // objects follow their layer, so their "Layer" numbers change with it.
  void Move(int from, int to);
  int IndexOf(QByteArrayView name) const;     // ignoring ASCII case; -1 if none
  TPlanLayer* Find(QByteArrayView name) const;  // by the locale's rules; none if none
  void Clear();
  void WriteLayers(StringList& lines) const;

 private:
  // Delete without the change notification; false for an index out of range.
  bool RemoveLayer(int index);
  friend class TPlanLayer;
  TPlanContext* FPlan;
  std::vector<std::unique_ptr<TPlanLayer>> FLayers;
  TNameIndex FNames;  // the layers' names by position
};

// The selected objects, in order, without duplicates; owns nothing.
class TSelectedObjectList {
 public:
  int Count() const { return int(FItems.size()); }
  TPlanObject* Items(int index) const { return FItems.at(index); }
  const QList<TPlanObject*>& ItemList() const { return FItems; }
  int Add(TPlanObject* object);  // its position, or -1 when already listed
  int IndexOf(const TPlanObject* object) const;
  bool Contains(const TPlanObject* object) const { return FMembers.contains(object); }
  void Delete(int index);  // also deselects; errors are swallowed
  void Remove(TPlanObject* object);
  void DragTo(QPoint point);
  void Clear();
  // Runs after every change of the list.
  void SetChangeHandler(std::function<void()> handler) { FChanged = std::move(handler); }
  // Runs a change of many objects (Clear) as one: the owner's repaints and signals then
  // come once, at the end.
  void SetBulkChangeHandler(std::function<void(const std::function<void()>&)> handler) {
    FBulkChange = std::move(handler);
  }

 private:
  std::function<void()> FChanged;
  std::function<void(const std::function<void()>&)> FBulkChange;
  QList<TPlanObject*> FItems;
  // Membership apart from the order, so that selecting or clearing thousands of objects
  // stays linear.
  QSet<const TPlanObject*> FMembers;
};

}  // namespace molvex
