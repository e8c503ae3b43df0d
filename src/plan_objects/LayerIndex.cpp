// TLayerIndex: a uniform grid of stamp-sorted object lists behind a layer.

#include "plan_objects/LayerIndex.h"

#include <algorithm>

#include "plan_objects/PlanContext.h"
#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

namespace {

constexpr int kMaxCellsPerAxis = 128;
constexpr int kMaxCellsPerObject = 64;
constexpr size_t kMaxLoggedAreas = 256;
// The widest hit tolerance of any kind beyond its bounds, besides the pen width.
constexpr int kReachMargin = 4 * HandleSize + 2;
// A paint query gives up (everything is drawn) on a child nested deeper than this.
constexpr int kMaxRootWalk = 64;

void InsertSorted(std::vector<std::pair<quint64, TPlanObject*>>& list, quint64 stamp, TPlanObject* object) {
  const std::pair<quint64, TPlanObject*> item{stamp, object};
  if (list.empty() || list.back().first < stamp) {
    list.push_back(item);
    return;
  }
  list.insert(std::lower_bound(list.begin(), list.end(), item,
                               [](const auto& a, const auto& b) { return a.first < b.first; }),
              item);
}

void EraseSorted(std::vector<std::pair<quint64, TPlanObject*>>& list, quint64 stamp) {
  if (!list.empty() && list.back().first == stamp) {
    list.pop_back();
    return;
  }
  auto it = std::lower_bound(list.begin(), list.end(), stamp,
                             [](const auto& a, quint64 s) { return a.first < s; });
  if (it != list.end() && it->first == stamp) list.erase(it);
}

}  // namespace

// ---- TPlanChangeLog ----

void TPlanChangeLog::Record(const QRect& area) {
  if (KnownDepth > 0 || area.isEmpty()) return;
  ++Seq;
  if (Areas.size() >= kMaxLoggedAreas) {
    Areas.clear();
    EverythingSince = Seq;
    return;
  }
  Areas.emplace_back(Seq, area);
}

void TPlanChangeLog::RecordEverything() {
  if (KnownDepth > 0) return;
  ++Seq;
  Areas.clear();
  EverythingSince = Seq;
}

// ---- TLayerIndex ----

TLayerIndex::TLayerIndex(TPlanLayer* layer) : FLayer(layer), FPlan(layer->Plan()) { Rebuild(); }

void TLayerIndex::Added(TPlanObject* object) {
  Entry& entry = FEntries[object];
  if (!entry.Cells.isNull() || entry.Large) Unplace(object, entry);
  entry.Stamp = FNextStamp++;
  Changed(object);
}

void TLayerIndex::Removed(TPlanObject* object) {
  auto it = FEntries.find(object);
  if (it == FEntries.end()) return;
  Unplace(object, *it);
  FEntries.erase(it);
  // A stale pointer in FDirty is skipped: it has no entry any more.
}

void TLayerIndex::Changed(TPlanObject* object) {
  auto it = FEntries.find(object);
  if (it == FEntries.end() || it->Dirty) return;
  it->Dirty = true;
  FDirty.push_back(object);
}

int TLayerIndex::CellOf(int v, int cellSize, int count) const {
  // Floor division; points and objects beyond the grid share its border cells.
  const int c = v >= 0 ? v / cellSize : -((-v + cellSize - 1) / cellSize);
  return std::clamp(c, 0, count - 1);
}

QRect TLayerIndex::CellRange(const QRect& pixels) const {
  return QRect(QPoint(CellOf(pixels.left(), FCellSize, FColumns), CellOf(pixels.top(), FCellSize, FRows)),
               QPoint(CellOf(pixels.right(), FCellSize, FColumns), CellOf(pixels.bottom(), FCellSize, FRows)));
}

void TLayerIndex::Place(TPlanObject* object, Entry& entry) {
  entry.Dirty = false;
  if (!object->Parent() && NeedsAlways(object)) {
    entry.Always = true;
    InsertSorted(FAlways, entry.Stamp, object);
  }
  const int grow = std::clamp(object->Pen().width, 0, 1000000) + kReachMargin;
  QRect reach = object->GetBoundsRect();
  if (reach.isNull()) return;  // nothing to hit (no points)
  reach = reach.normalized().adjusted(-grow, -grow, grow, grow);
  const QRect cells = CellRange(reach);
  if (cells.width() * cells.height() > kMaxCellsPerObject) {
    entry.Large = true;
    InsertSorted(FLarge, entry.Stamp, object);
    return;
  }
  entry.Cells = cells;
  for (int y = cells.top(); y <= cells.bottom(); ++y)
    for (int x = cells.left(); x <= cells.right(); ++x)
      InsertSorted(FCells[size_t(y * FColumns + x)], entry.Stamp, object);
}

void TLayerIndex::Unplace(TPlanObject*, Entry& entry) {
  if (entry.Large) EraseSorted(FLarge, entry.Stamp);
  if (entry.Always) EraseSorted(FAlways, entry.Stamp);
  if (!entry.Cells.isNull())
    for (int y = entry.Cells.top(); y <= entry.Cells.bottom(); ++y)
      for (int x = entry.Cells.left(); x <= entry.Cells.right(); ++x)
        EraseSorted(FCells[size_t(y * FColumns + x)], entry.Stamp);
  entry.Large = false;
  entry.Always = false;
  entry.Cells = QRect();
}

void TLayerIndex::Rebuild() {
  FWidth = FPlan->PixelWidth();
  FHeight = FPlan->PixelHeight();
  FScaleX = FPlan->ScaleX();
  FScaleY = FPlan->ScaleY();
  FSyncedSeq = FPlan->ChangeLog().Seq;
  FSyncedStructure = FPlan->ChangeLog().Structure;
  FCellSize = 32;
  while ((FWidth / FCellSize > kMaxCellsPerAxis || FHeight / FCellSize > kMaxCellsPerAxis) && FCellSize < (1 << 24))
    FCellSize *= 2;
  FColumns = std::max(1, (std::max(FWidth, 1) + FCellSize - 1) / FCellSize);
  FRows = std::max(1, (std::max(FHeight, 1) + FCellSize - 1) / FCellSize);
  FCells.assign(size_t(FColumns) * size_t(FRows), {});
  FLarge.clear();
  FAlways.clear();
  FDirty.clear();
  FEntries.clear();
  FEntries.reserve(FLayer->Count());
  for (TPlanObject* object : FLayer->ObjectList()) {
    Entry& entry = FEntries[object];
    entry.Stamp = FNextStamp++;
    Place(object, entry);
  }
}

bool TLayerIndex::OutOfDate(const QRect& area) const {
  if (FPlan->PixelWidth() != FWidth || FPlan->PixelHeight() != FHeight || FPlan->ScaleX() != FScaleX ||
      FPlan->ScaleY() != FScaleY)
    return true;
  const TPlanChangeLog& log = FPlan->ChangeLog();
  if (log.Seq == FSyncedSeq) return false;
  if (log.EverythingSince > FSyncedSeq) return true;
  for (auto it = log.Areas.rbegin(); it != log.Areas.rend() && it->first > FSyncedSeq; ++it)
    if (it->second.adjusted(-kReachMargin, -kReachMargin, kReachMargin, kReachMargin).intersects(area))
      return true;
  return false;
}

void TLayerIndex::Refresh(const QRect& area) {
  if (OutOfDate(area)) {
    Rebuild();
  } else if (!FDirty.empty()) {
    const std::vector<TPlanObject*> dirty = std::move(FDirty);
    FDirty.clear();
    for (TPlanObject* object : dirty) {
      auto it = FEntries.find(object);
      if (it == FEntries.end() || !it->Dirty) continue;
      Unplace(object, *it);
      Place(object, *it);
    }
  }
}

void TLayerIndex::CandidatesAt(QPoint point, std::vector<TPlanObject*>& out) {
  out.clear();
  Refresh(QRect(point, QSize(1, 1)));
  const std::vector<Item>& cell =
      FCells[size_t(CellOf(point.y(), FCellSize, FRows) * FColumns + CellOf(point.x(), FCellSize, FColumns))];
  // Merge the cell and the large objects, highest stamp first.
  auto a = cell.rbegin();
  auto b = FLarge.rbegin();
  out.reserve(cell.size() + FLarge.size());
  while (a != cell.rend() || b != FLarge.rend()) {
    if (b == FLarge.rend() || (a != cell.rend() && a->first > b->first))
      out.push_back((a++)->second);
    else
      out.push_back((b++)->second);
  }
}

bool TLayerIndex::DrawsInsideReach(const TPlanObject* object) {
  // Declared with each kind's registration; exact classes only.
  return PlanObjectKinds().TraitsOf(object).DrawsInsideReach;
}

bool TLayerIndex::NeedsAlways(TPlanObject* object) const {
  if (!DrawsInsideReach(object)) return true;
  if (object->Children().isEmpty()) return false;
  // A descendant in another layer (or none) has no cells here; one of an unknown kind
  // may draw beyond them. Iterative: nesting depth is no limit.
  std::vector<const TPlanObject*> pending(object->Children().begin(), object->Children().end());
  while (!pending.empty()) {
    const TPlanObject* next = pending.back();
    pending.pop_back();
    if (next->ListedIn() != FLayer || !DrawsInsideReach(next)) return true;
    for (const TPlanObject* child : next->Children()) pending.push_back(child);
  }
  return false;
}

bool TLayerIndex::DrawCandidatesIn(const QRect& area, std::vector<TPlanObject*>& out) {
  out.clear();
  const TPlanChangeLog& log = FPlan->ChangeLog();
  if (log.Structure != FSyncedStructure || OutOfDate(area)) {
    // A rebuild costs more than one walk through the list: a plan that keeps changing
    // (a host moving objects at every frame) is walked as before, and only a change
    // that has settled since the last paint is worth a rebuild.
    const std::pair<quint64, quint64> state{log.Seq, log.Structure};
    if (state != FStaleState) {
      FStaleState = state;
      return false;
    }
    Rebuild();
  }
  Refresh(area);
  FGathered.clear();
  bool answered = true;
  // A child stands for the top-level object that draws it; one whose top-level
  // ancestor is listed elsewhere is drawn by that layer.
  auto gather = [&](const Item& item) {
    TPlanObject* object = item.second;
    if (!object->Parent()) {
      FGathered.push_back(item);
      return;
    }
    int depth = 0;
    while (object->Parent() && depth++ < kMaxRootWalk) object = object->Parent();
    if (object->Parent()) {
      answered = false;
      return;
    }
    if (object->ListedIn() != FLayer) return;
    auto it = FEntries.constFind(object);
    if (it == FEntries.cend()) {
      answered = false;
      return;
    }
    FGathered.emplace_back(it->Stamp, object);
  };
  if (!area.isEmpty()) {
    const QRect cells = CellRange(area);
    for (int y = cells.top(); y <= cells.bottom() && answered; ++y)
      for (int x = cells.left(); x <= cells.right() && answered; ++x)
        for (const Item& item : FCells[size_t(y * FColumns + x)]) gather(item);
    for (const Item& item : FLarge) gather(item);
  }
  // Through gather as well: an object may have been given a parent since it was placed.
  for (const Item& item : FAlways) gather(item);
  if (!answered) return false;
  std::sort(FGathered.begin(), FGathered.end(),
            [](const Item& a, const Item& b) { return a.first < b.first; });
  out.reserve(FGathered.size());
  quint64 last = 0;
  for (const Item& item : FGathered)
    if (item.first != last) {
      out.push_back(item.second);
      last = item.first;
    }
  return true;
}

}  // namespace molvex
