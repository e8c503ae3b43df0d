// TPlanLayer and TPlanLayers: the plan's named layers, each owning its objects.

#include <algorithm>

#include "codecs/TextCase.h"
#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjects.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// A partial repaint of a big layer asks its index when the painted area is at most this
// share of the plan; beyond it the plain walk through the list is cheaper.
constexpr qint64 kPartialPaintShare = 8;

// Whether listing the object in the layer may change which top-level object must draw
// what: a parent link now crosses layers, or ties an unknown kind to a parent.
bool ChangesDrawingLinks(const TPlanObject* object, const TPlanLayer* layer) {
  if (const TPlanObject* parent = object->Parent())
    if (parent->ListedIn() != layer || !TLayerIndex::DrawsInsideReach(object)) return true;
  for (const TPlanObject* child : object->Children())
    if (child->ListedIn() != layer) return true;
  return false;
}

}  // namespace

// ---- TPlanLayer ----

TPlanLayer::TPlanLayer(TPlanContext* plan, const QByteArray& name, int index)
    : FPlan(plan), FName(name), FIndex(index) {}

TPlanLayer::~TPlanLayer() { ClearObjects(); }

void TPlanLayer::SetName(const QByteArray& name) {
  if (FOwner) FOwner->FNames.Rename(FIndex, FName, name);
  FName = name;
  FPlan->NoteLayersChanged();
}

void TPlanLayer::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  FPlan->InvalidateAll();
  FPlan->NoteLayersChanged();
}

void TPlanLayer::SetReadOnly(bool value) {
  FReadOnly = value;
  TPlanObject* active = FPlan->ActiveObject();
  if (value && active && active->ListedIn() == this) active->Deselect();
  FPlan->NoteLayersChanged();
}

void TPlanLayer::AddObject(TPlanObject* object) { Append(object, true); }

void TPlanLayer::Append(TPlanObject* object, bool joins) {
  if (!object) return;
  if (object->FListedIn) object->FListedIn->RemoveObject(object);
  FObjects.append(object);
  object->FListedIn = this;
  if (FSpatialIndex) FSpatialIndex->Added(object);
  if (ChangesDrawingLinks(object, this)) ++FPlan->ChangeLog().Structure;
  if (joins) FPlan->NoteAdded(object);
}

int TPlanLayer::IndexOfObject(const TPlanObject* object) const {
  if (!object || object->FListedIn != this) return -1;
  // Recently added or selected objects sit at the end.
  for (qsizetype i = FObjects.size() - 1; i >= 0; --i)
    if (FObjects[i] == object) return int(i);
  return -1;
}

bool TPlanLayer::RemoveObject(TPlanObject* object) {
  if (!object || object->FListedIn != this) return false;
  object->FListedIn = nullptr;
  if (FSpatialIndex) FSpatialIndex->Removed(object);
  // A parented object out of every list is drawn by its parent all the same.
  if (object->Parent() || !object->Children().isEmpty()) ++FPlan->ChangeLog().Structure;
  if (FObjects.isEmpty()) return false;
  if (FObjects.last() == object) {
    FObjects.removeLast();
    return true;
  }
  if (FObjects.first() == object) {
    FObjects.removeFirst();  // cheap in Qt 6: the list just moves its start
    return true;
  }
  const qsizetype i = FObjects.indexOf(object);
  if (i < 0) return false;
  FObjects.remove(i);
  return true;
}

void TPlanLayer::DeleteObject(int index) {
  if (index < 0 || index >= FObjects.size()) return;
  TPlanObject* object = FObjects[index];
  object->Delete();  // takes itself out of the list
}

void TPlanLayer::ClearObjects() {
  FSpatialIndex.reset();  // cheaper than taking every object out of it
  // From the end: a composite's children follow it in the list, so each object taken
  // out is the last one. From the front, every child left the middle of the list and
  // moved its tail: 2.6 s to clear a million objects instead of a fraction of one.
  while (!FObjects.isEmpty()) DeleteObject(int(FObjects.size()) - 1);
}

bool TPlanLayer::IsPartialPaint(const QRect& area, int W, int H) {
  return qint64(area.width()) * area.height() * kPartialPaintShare <= qint64(W) * H;
}

void TPlanLayer::Draw(Canvas& canvas, int W, int H) {
  if (FPlan->UpdateLock() > 0 || !FVisible) return;
  // A small area of a big layer (a window repaint after a drag): only the objects the
  // index says may draw there, in list order. The index works in control pixels, and
  // updates itself as it answers, so bands painted side by side walk the list.
  if (!canvas.IsBand() && FObjects.size() >= TLayerIndex::kMinObjects && W == FPlan->PixelWidth() &&
      H == FPlan->PixelHeight()) {
    const QRect area = canvas.ClipRect();
    if (IsPartialPaint(area, W, H)) {
      if (!FSpatialIndex) FSpatialIndex = std::make_unique<TLayerIndex>(this);
      std::vector<TPlanObject*> objects;
      if (FSpatialIndex->DrawCandidatesIn(area, objects)) {
        for (TPlanObject* object : objects) object->Draw(canvas, W, H);
        return;
      }
    }
  }
  // Copy: an object's drawing must not invalidate the iteration.
  const QList<TPlanObject*> objects = FObjects;
  for (TPlanObject* object : objects)
    if (!object->Parent()) object->Draw(canvas, W, H);
}

TPlanObject* TPlanLayer::ObjectAt(int X, int Y, quint8& handle) const {
  handle = 0;
  if (!FVisible || FObjects.isEmpty()) return nullptr;
  // A big layer asks its index which objects may lie at the point, topmost first; the
  // tests below are the same either way.
  const bool indexed = FObjects.size() >= TLayerIndex::kMinObjects;
  if (indexed) {
    if (!FSpatialIndex) FSpatialIndex = std::make_unique<TLayerIndex>(const_cast<TPlanLayer*>(this));
    FSpatialIndex->CandidatesAt(QPoint(X, Y), FCandidates);
  } else {
    FSpatialIndex.reset();
  }
  const qsizetype count = indexed ? qsizetype(FCandidates.size()) : FObjects.size();
  for (qsizetype k = 0; k < count; ++k) {
    TPlanObject* object = indexed ? FCandidates[size_t(k)] : FObjects[count - 1 - k];
    const bool candidate = object->Visible() || !object->ReadOnly();
    quint8 h = 0;
    if (object->HitHandle(X, Y, h) && candidate) {
      handle = h;
      return object;
    }
    if (object->HitTest(X, Y) && candidate) {
      quint8 ch = 0;
      if (TPlanObject* child = object->ChildAt(X, Y, ch)) {
        handle = ch;
        return child;
      }
      handle = 0;
      return object;
    }
  }
  return nullptr;
}

void TPlanLayer::MoveObjectTo(TPlanObject* object, int index) {
  if (!object || object->FListedIn != this) return;
  const qsizetype from = IndexOfObject(object);
  if (from < 0) return;
  const qsizetype to = std::clamp<qsizetype>(index, 0, FObjects.size() - 1);
  if (from == to) return;
  FObjects.move(from, to);
  // The index orders objects by when they joined the list; a reordered list needs a new one.
  FSpatialIndex.reset();
  ++FPlan->ChangeLog().Structure;
  FPlan->InvalidateAll();
}

void TPlanLayer::BringToFront(TPlanObject* object) {
  if (!object || object->FListedIn != this) return;
  if (FObjects.isEmpty() || FObjects.last() != object) {
    // Same layer, same links: nothing changes about who draws what.
    const quint64 structure = FPlan->ChangeLog().Structure;
    RemoveObject(object);
    Append(object, false);
    FPlan->ChangeLog().Structure = structure;
  }
  if (TPlanObject* parent = object->Parent()) parent->BringChildToFront(object);
}

// ---- TPlanLayers ----

TPlanLayers::~TPlanLayers() { Clear(); }

int TPlanLayers::Add(const QByteArray& name) { return Insert(Count(), name); }

int TPlanLayers::Insert(int index, const QByteArray& name) {
  index = std::clamp(index, 0, Count());
  FLayers.insert(FLayers.begin() + index, std::make_unique<TPlanLayer>(FPlan, name, index));
  FLayers[size_t(index)]->FOwner = this;
  for (int i = index + 1; i < Count(); ++i) FLayers[size_t(i)]->FIndex = i;
  FNames.Insert(index, name);
  FPlan->NoteLayersChanged();
  return index;
}

void TPlanLayers::Delete(int index) {
  if (RemoveLayer(index)) FPlan->NoteLayersChanged();
}

void TPlanLayers::Move(int from, int to) {
  if (from < 0 || from >= Count()) return;
  to = std::clamp(to, 0, Count() - 1);
  if (from == to) return;
  std::unique_ptr<TPlanLayer> layer = std::move(FLayers[size_t(from)]);
  FNames.Remove(from, layer->Name());
  FLayers.erase(FLayers.begin() + from);
  FNames.Insert(to, layer->Name());
  FLayers.insert(FLayers.begin() + to, std::move(layer));
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) FLayers[size_t(i)]->FIndex = i;
  FPlan->InvalidateAll();
  FPlan->NoteLayersChanged();
}

bool TPlanLayers::RemoveLayer(int index) {
  if (index < 0 || index >= Count()) return false;
  TPlanLayer* layer = FLayers[size_t(index)].get();
  layer->ClearObjects();
  // Nothing may keep pointing at the layer once it is gone.
  const bool wasCurrent = FPlan->FCurrentLayer == layer;
  TPlanObject* drawn = FPlan->FNewObject;
  FNames.Remove(index, layer->Name());
  FLayers.erase(FLayers.begin() + index);
  for (int i = index; i < Count(); ++i) FLayers[size_t(i)]->FIndex = i;
  if (wasCurrent) FPlan->FCurrentLayer = Count() > 0 ? FLayers.front().get() : nullptr;
  if (drawn && drawn->FLayer == layer) drawn->FLayer = FPlan->FCurrentLayer;
  return true;
}

// ASCII rules never take two names for the same that the locale's keep apart, so the
// ASCII match is among the locale's candidates.
int TPlanLayers::IndexOf(QByteArrayView name) const {
  return FNames.First(name, [&](int i) { return SameTextAscii(FLayers[size_t(i)]->Name(), name); });
}

TPlanLayer* TPlanLayers::Find(QByteArrayView name) const {
  const int i = FNames.First(name, [&](int i) { return SameTextLocale(FLayers[size_t(i)]->Name(), name); });
  return i < 0 ? nullptr : FLayers[size_t(i)].get();
}

// The objects go layer by layer from the first, as deleting each first layer did; the
// layers then go from the last, so no later layer is renumbered once for every earlier one.
void TPlanLayers::Clear() {
  for (const auto& layer : FLayers) layer->ClearObjects();
  // One change for all: a listener rebuilding its list of layers at each would take
  // the square of their number.
  bool removed = false;
  while (!FLayers.empty()) removed |= RemoveLayer(Count() - 1);
  if (removed) FPlan->NoteLayersChanged();
}

void TPlanLayers::WriteLayers(StringList& lines) const {
  for (const auto& layer : FLayers)
    lines.append("NewLayer " + layer->Name() + "," + (layer->Visible() ? "1" : "0") + "," +
                 (layer->ReadOnly() ? "1" : "0"));
}

}  // namespace molvex
