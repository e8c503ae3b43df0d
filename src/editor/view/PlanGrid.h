#pragma once
// PlanGrid: the editor's grid, a screen aid drawn over the plan's background and under
// its layers (never printed or exported), and whether the pointer snaps to it. Off by
// default; kept in the settings ("Options/ShowGrid", "Options/SnapToGrid",
// "Options/GridSpacing").

#include <QObject>
#include <QString>
#include <optional>

class QPainter;
class QRect;
class QSettings;

namespace molvex {

class EditorDocument;
class TMolvexPlan;

// Plan units between grid lines unless the settings say otherwise: a fixed step, so the
// grid means the same on every plan; where it would be too dense the finer lines drop.
inline constexpr int kDefaultGridSpacing = 10;
inline constexpr int kMaxGridSpacing = 1'000'000;
// Every this many lines a stronger one.
inline constexpr int kGridMajorEvery = 5;
// Lines closer than this many pixels are not drawn.
inline constexpr int kMinGridGap = 6;

// A typed spacing: a whole number from 1 to kMaxGridSpacing, blanks around allowed.
std::optional<int> ParseGridSpacing(const QString& text);

// Draws the grid lines that cross `area` on a plan shown at W x H pixels.
void PaintGrid(QPainter& painter, const QRect& area, const TMolvexPlan& plan, int spacing);

class PlanGrid : public QObject {
  Q_OBJECT

 public:
  PlanGrid(EditorDocument& document, QObject* parent);

  bool Shown() const { return FShown; }
  bool Snaps() const { return FSnaps; }
  int Spacing() const { return FSpacing; }
  void SetShown(bool shown);
  void SetSnaps(bool snaps);
  // Values outside 1 .. kMaxGridSpacing are ignored.
  void SetSpacing(int spacing);

  // Inside the settings' "Options" group. A missing or malformed value keeps the default.
  void Load(QSettings& options);
  void Save(QSettings& options) const;

 signals:
  void Changed();

 private:
  void Repaint();

  EditorDocument& FDocument;
  bool FShown = false;
  bool FSnaps = false;
  int FSpacing = kDefaultGridSpacing;
};

}  // namespace molvex
