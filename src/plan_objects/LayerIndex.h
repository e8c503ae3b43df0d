#pragma once
// A spatial index behind a layer: which objects may be hit at a point, topmost first.
//
// The layer's list order is the drawing order and the hit-test order (last = topmost).
// Objects only ever join a list at its end and leave it without reordering the rest, so
// a counter stamped on every joining object orders them exactly as the list does (the one
// exception, TPlanLayer::MoveObjectTo, drops the index for a rebuild). The
// index keeps, per grid cell, the objects whose reach (bounds grown by the widest hit
// tolerance) touches the cell, sorted by stamp; a query walks its cell from the highest
// stamp down. Points outside the grid fall into its border cells, objects reaching far
// beyond many cells go to one short list that every query also walks.
//
// Keeping the reach current: an object's geometry changes either through an operation
// the plan knows (pointer drags, resizes, drawing, blinking: these name the object, and
// only it is re-placed at the next query), or through something else, which by the
// plan's redraw rule invalidates the object's old and new area. Invalidation of the plan
// is therefore logged (every invalidation of the plan context goes through it); a query at a point inside an
// area logged since the index was last brought up to date re-places every object first.
// A change of the control's size or of the plan's scale does the same.
//
// Painting asks the same index which top-level objects may draw into a small area. The
// reach holds all that the built-in kinds draw (pen, selection marks, vertex marks,
// arrow heads, start dots), and a child's cells lead to its top-level ancestor, which
// draws it. A top-level object whose drawing the cells cannot vouch for is drawn by
// every partial repaint: one of a kind not known to stay inside its bounds, or one with
// a descendant of such a kind or listed in another layer (or none). Parent links that
// could change this are counted in the change log (Structure); a paint query after
// such a change rebuilds (from the second paint on, see DrawCandidatesIn).

#include <QHash>
#include <QPoint>
#include <QRect>
#include <utility>
#include <vector>

namespace molvex {

class TPlanContext;
class TPlanLayer;
class TPlanObject;

// Invalidations of the plan that no known operation explains.
struct TPlanChangeLog {
  quint64 Seq = 0;              // number of the last entry
  quint64 EverythingSince = 0;  // an entry of unknown or unbounded extent
  std::vector<std::pair<quint64, QRect>> Areas;
  int KnownDepth = 0;           // inside a known change nothing is logged
  quint64 Structure = 0;        // bumped when a parent link may cross layers or kinds

  void Record(const QRect& area);
  void RecordEverything();
};

class TLayerIndex {
 public:
  // Layers with fewer objects are scanned without an index.
  static constexpr int kMinObjects = 512;

  explicit TLayerIndex(TPlanLayer* layer);

  void Added(TPlanObject* object);
  void Removed(TPlanObject* object);
  // The object's geometry may have changed: it is re-placed at the next query.
  void Changed(TPlanObject* object);
  // The objects that may be hit at the point, topmost first.
  void CandidatesAt(QPoint point, std::vector<TPlanObject*>& out);
  // The objects without a parent whose drawing (their descendants' included) may reach
  // into the area, in list order. False when the layer is better walked whole: nesting
  // too deep to follow, or the index out of date for the area at the first paint since
  // the plan last changed (the next paint rebuilds it if nothing changed in between).
  bool DrawCandidatesIn(const QRect& area, std::vector<TPlanObject*>& out);
  // Whether the built-in drawing of the object's kind stays inside the reach the index
  // gives it; objects of other kinds are drawn by every partial repaint.
  static bool DrawsInsideReach(const TPlanObject* object);

 private:
  struct Entry {
    quint64 Stamp = 0;
    QRect Cells;        // cell range it is listed in; null when not placed
    bool Large = false; // listed in FLarge instead of cells
    bool Always = false;  // top-level, drawn by every partial repaint (FAlways)
    bool Dirty = false;
  };
  using Item = std::pair<quint64, TPlanObject*>;  // stamp, object; cells sort by stamp

  void Rebuild();
  void Place(TPlanObject* object, Entry& entry);
  void Unplace(TPlanObject* object, Entry& entry);
  QRect CellRange(const QRect& pixels) const;
  int CellOf(int v, int cellSize, int count) const;
  bool OutOfDate(const QRect& area) const;
  // Brings the index up to date for a query of the area.
  void Refresh(const QRect& area);
  // Whether the top-level object's drawing, with its descendants', may leave its cells.
  bool NeedsAlways(TPlanObject* object) const;

  TPlanLayer* FLayer;
  TPlanContext* FPlan;
  QHash<TPlanObject*, Entry> FEntries;
  std::vector<std::vector<Item>> FCells;
  std::vector<Item> FLarge;
  std::vector<Item> FAlways;
  std::vector<Item> FGathered;  // scratch of DrawCandidatesIn
  std::vector<TPlanObject*> FDirty;
  quint64 FNextStamp = 1;
  int FCellSize = 32, FColumns = 0, FRows = 0;
  // What the placement was computed for.
  int FWidth = -1, FHeight = -1, FScaleX = -1, FScaleY = -1;
  quint64 FSyncedSeq = 0;
  quint64 FSyncedStructure = 0;
  std::pair<quint64, quint64> FStaleState{~quint64(0), ~quint64(0)};  // change log at a stale paint
};

}  // namespace molvex
