// One zoom step in the editor (about the middle of the view, as the keys and the wheel
// zoom) and the repaint of what the window shows, on a plan of 100,000 objects of
// every drawn kind, with and without the grid: while steps come the view shows a
// stretched picture (ZoomPreview). Beside it, the two parts alone: the resize (every
// object follows the new size) and the real paint that comes once the steps stop.

#include <QApplication>
#include <QScrollArea>
#include <benchmark/benchmark.h>
#include <memory>

#include "EditorBench.h"
#include "editor/view/PlanGrid.h"
#include "editor/view/PlanNavigator.h"
#include "editor/view/ZoomPreview.h"

using namespace molvex;

namespace {

BenchEditor& SharedEditor() {
  static BenchEditor* editor = new BenchEditor(100'000, false, QSize(1260, 880));
  return *editor;
}

// Zooms in and out by turns, so the plan stays between 1000 and 1200 pixels wide: a step
// and the paint of the visible part of the plan.
void ZoomSteps(benchmark::State& state, bool grid) {
  BenchEditor& e = SharedEditor();
  e.Form->Grid().SetShown(grid);
  PlanNavigator& view = e.Form->Navigator();
  e.Form->Plan->resize(1000, 800);
  QApplication::processEvents();
  bool in = true;
  for (auto _ : state) {
    if (in)
      view.ZoomInAt(view.ViewCentre());
    else
      view.ZoomOutAt(view.ViewCentre());
    in = !in;
    e.Form->Plan->repaint();
    QApplication::processEvents();
  }
  e.Form->Grid().SetShown(false);
  state.SetLabel(std::to_string(e.Form->Plan->ObjectCount()) + " objects, view " +
                 std::to_string(e.Form->PlanScrollBox->viewport()->width()) + "x" +
                 std::to_string(e.Form->PlanScrollBox->viewport()->height()));
}

void BM_ZoomStepOn100k(benchmark::State& state) { ZoomSteps(state, false); }

void BM_ResizeOnlyOn100k(benchmark::State& state) {
  BenchEditor& e = SharedEditor();
  bool in = true;
  for (auto _ : state) {
    e.Form->Plan->resize(in ? QSize(1200, 960) : QSize(1000, 800));
    in = !in;
  }
}
BENCHMARK(BM_ResizeOnlyOn100k)->Unit(benchmark::kMillisecond);

void BM_SettledRepaintOn100k(benchmark::State& state) {
  BenchEditor& e = SharedEditor();
  e.Form->Navigator().Preview().Settle();
  e.Form->Plan->resize(1000, 800);
  QApplication::processEvents();
  for (auto _ : state) {
    e.Form->Plan->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SettledRepaintOn100k)->Unit(benchmark::kMillisecond);
void BM_ZoomStepOn100kWithGrid(benchmark::State& state) { ZoomSteps(state, true); }
BENCHMARK(BM_ZoomStepOn100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStepOn100kWithGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
