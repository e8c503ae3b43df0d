/*
 * Draws evenly spaced lines over the plan and holds the grid's three settings. The constructor
 * hands the document a callback that reads FShown and FSpacing at each paint, so a setter has only
 * to store the value, repaint if the picture changes and emit Changed. PaintGrid asks
 * GridPositions for the pixels of each side, gathers minor and major lines apart and draws them in
 * two passes. Load and Save carry the settings as text.
 */
#include "editor/view/PlanGrid.h"

#include <QColor>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QSettings>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

#include "editor/EditorDocument.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

constexpr char kShowGridKey[] = "ShowGrid";
constexpr char kSnapToGridKey[] = "SnapToGrid";
constexpr char kGridSpacingKey[] = "GridSpacing";

// Light lines on a dark plan, dark lines on a light one, both mostly see-through.
QColor GridColor(ColorValue background, bool major) {
  // The red byte is the lowest. Pure red, 0x0000FF, weighs 255 * 299 / 1000 = 76, which is below
  // 128, so it counts as dark and gets white lines.
  const int r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
  const bool dark = (r * 299 + g * 587 + b * 114) / 1000 < 128;
  const int alpha = major ? 64 : 22;
  return dark ? QColor(255, 255, 255, alpha) : QColor(0, 40, 90, alpha);
}

// Grid line positions along one side: pixel p of each multiple of spacing that falls in
// [from, to], split into major and minor lines.
template <class Visit>
void GridPositions(int from, int to, int size, int scale, int spacing, Visit visit) {
  if (size <= 0 || scale <= 0) return;
  // 1000 units shown on 500 pixels with a spacing of 10 give a step of 5 pixels: too dense for
  // minor lines, while the major ones, 25 pixels apart, still show.
  const double step = double(spacing) * size / scale;  // pixels between lines
  const bool minor = step >= kMinGridGap;
  if (!minor && step * kGridMajorEvery < kMinGridGap) return;
  const qint64 every = minor ? 1 : kGridMajorEvery;
  const double unitsPerPixel = double(scale) / size;
  // One line beyond each end: the pixel of a multiple is cut toward zero.
  qint64 first = qint64(std::floor(from * unitsPerPixel / spacing)) - 1;
  qint64 last = qint64(std::ceil(to * unitsPerPixel / spacing)) + 1;
  // Moves first down to a multiple of every, below zero too: -3 with every 5 becomes -5. Otherwise
  // the loop, going in fives, would step past the major lines.
  first -= ((first % every) + every) % every;
  for (qint64 k = first; k <= last; k += every) {
    const qint64 value = k * spacing;
    // The product is 64 bits wide; what exceeds the largest int is dropped here, before the cast
    // below.
    if (value < -kPixelLimit || value > 2147483647LL) continue;
    const int p = PlanToPixelX(int(value), size, scale);
    // Drops the extra lines taken beyond each end when they fall outside the range.
    if (p < from || p > to) continue;
    visit(p, k % kGridMajorEvery == 0);
  }
}

}  // namespace

// " 25 " gives 25, while "2.5", "0", an empty text and a number too big for int give nothing.
std::optional<int> ParseGridSpacing(const QString& text) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok, 10);
  if (!ok || value < 1 || value > kMaxGridSpacing) return std::nullopt;
  return value;
}

void PaintGrid(QPainter& painter, const QRect& area, const TMolvexPlan& plan, int spacing) {
  // GridPositions divides by spacing, so zero must not get that far.
  if (spacing < 1 || area.isEmpty()) return;
  const QRect visible = area.intersected(QRect(0, 0, plan.width(), plan.height()));
  if (visible.isEmpty()) return;
  QVarLengthArray<QLine, 256> minors, majors;
  GridPositions(visible.left(), visible.right(), plan.width(), plan.ScaleX(), spacing,
                [&](int x, bool major) {
                  (major ? majors : minors).append(QLine(x, visible.top(), x, visible.bottom()));
                });
  GridPositions(visible.top(), visible.bottom(), plan.height(), plan.ScaleY(), spacing,
                [&](int y, bool major) {
                  (major ? majors : minors).append(QLine(visible.left(), y, visible.right(), y));
                });
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setBrush(Qt::NoBrush);
  // A pen of width 0 stays one pixel wide under any painter scaling. The major lines come second,
  // so they lie on top where they cross minor ones.
  painter.setPen(QPen(GridColor(plan.Color(), false), 0));
  painter.drawLines(minors.data(), int(minors.size()));
  painter.setPen(QPen(GridColor(plan.Color(), true), 0));
  painter.drawLines(majors.data(), int(majors.size()));
}

PlanGrid::PlanGrid(EditorDocument& document, QObject* parent) : QObject(parent), FDocument(document) {
  document.SetPaintUnderLayers([this](QPainter& painter, const QRect& area) {
    if (FShown) PaintGrid(painter, area, FDocument.Plan(), FSpacing);
  });
}

void PlanGrid::SetShown(bool shown) {
  if (shown == FShown) return;
  FShown = shown;
  Repaint();
  emit Changed();
}

void PlanGrid::SetSnaps(bool snaps) {
  if (snaps == FSnaps) return;
  FSnaps = snaps;
  emit Changed();
}

void PlanGrid::SetSpacing(int spacing) {
  if (spacing < 1 || spacing > kMaxGridSpacing || spacing == FSpacing) return;
  FSpacing = spacing;
  // A hidden grid looks the same at any spacing, but listeners still hear of the change.
  if (FShown) Repaint();
  emit Changed();
}

void PlanGrid::Repaint() {
  // The layers' change log needs not hear of it: no object moved.
  TMolvexPlan& plan = FDocument.Plan();
  TMolvexPlan::TKnownChanges known(&plan);
  plan.Repaint();
}

void PlanGrid::Load(QSettings& options) {
  // Any whole number but 0 means on; a missing key or a text such as "yes" gives the fallback.
  auto flag = [&options](const char* key, bool fallback) {
    const QVariant value = options.value(QLatin1String(key));
    if (!value.isValid()) return fallback;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number != 0 : fallback;
  };
  const bool shown = flag(kShowGridKey, false);
  const bool snaps = flag(kSnapToGridKey, false);
  const std::optional<int> spacing =
      ParseGridSpacing(options.value(QLatin1String(kGridSpacingKey)).toString());
  // All three values are set before the one signal, so a listener never sees a mix of old and new
  // settings.
  FShown = shown;
  FSnaps = snaps;
  FSpacing = spacing.value_or(kDefaultGridSpacing);
  Repaint();
  emit Changed();
}

void PlanGrid::Save(QSettings& options) const {
  options.setValue(QLatin1String(kShowGridKey), FShown ? QStringLiteral("1") : QStringLiteral("0"));
  options.setValue(QLatin1String(kSnapToGridKey), FSnaps ? QStringLiteral("1") : QStringLiteral("0"));
  options.setValue(QLatin1String(kGridSpacingKey), QString::number(FSpacing));
}

}  // namespace molvex
