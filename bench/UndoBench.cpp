// The undo history on a plan of 100,000 objects: one undo and one redo of a drag of 1,000
// selected objects, repainted; and what 200 such steps hold in memory.

#include <QApplication>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "EditorBench.h"
#include "editor/MainForm.h"
#include "editor/undo/EditorUndo.h"

using namespace molvex;

namespace {

constexpr int kDragged = 1000;

struct Editor {
  BenchEditor Window{100'000, true};
  QList<TPlanObject*> dragged;
};

Editor& SharedEditor() {
  static Editor* editor = [] {
    auto* e = new Editor;
    TPlanLayer* layer = e->Window.Form->Plan->Layers()[0];
    const int step = layer->Count() / kDragged;
    for (int i = 0; i < kDragged; ++i) e->dragged.append(layer->Objects(i * step));
    e->Window.Form->Plan->SelectObjects(e->dragged);
    return e;
  }();
  return *editor;
}

// A drag of the selection as the pointer makes it: coordinates taken, objects dragged
// through the plan's own drag, the step recorded.
void DragSelection(Editor& e, int dx) {
  TMolvexPlan& plan = *e.Window.Form->Plan;
  EditorUndo& undo = e.Window.Form->Document().Undo();
  const TGeometrySnapshot before = TGeometrySnapshot::Capture(undo.Refs(), e.dragged);
  {
    TMolvexPlan::TKnownChanges known(&plan);
    for (TPlanObject* object : e.dragged) {
      object->MoveBy(dx, 1);
      plan.NoteGeometryChanged(object);
    }
  }
  undo.GeometryChanged(before, QStringLiteral("Move objects"));
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// The step itself: coordinates back, panels told, the plan's areas invalidated. The
// repaint that follows is the same as after the drag and is timed apart.
void TimedStep(benchmark::State& state, bool timeUndo) {
  Editor& e = SharedEditor();
  EditorUndo& undo = e.Window.Form->Document().Undo();
  DragSelection(e, timeUndo ? 3 : 5);
  QApplication::processEvents();
  for (auto _ : state) {
    if (!timeUndo) state.PauseTiming();
    undo.Undo();
    if (timeUndo) state.PauseTiming();
    QApplication::processEvents();
    if (!timeUndo) state.ResumeTiming();
    undo.Redo();
    if (!timeUndo) state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(e.dragged.size()) + " of " +
                 std::to_string(e.Window.Form->Plan->ObjectCount()));
}

void BM_UndoDragOf1000On100k(benchmark::State& state) { TimedStep(state, true); }
BENCHMARK(BM_UndoDragOf1000On100k)->Unit(benchmark::kMillisecond);

void BM_RedoDragOf1000On100k(benchmark::State& state) { TimedStep(state, false); }
BENCHMARK(BM_RedoDragOf1000On100k)->Unit(benchmark::kMillisecond);

// Undo with the repaint it causes: 1,000 objects spread over the whole plan make the
// whole plan repaint, as their drag did.
void BM_UndoDragOf1000On100kRepainted(benchmark::State& state) {
  Editor& e = SharedEditor();
  EditorUndo& undo = e.Window.Form->Document().Undo();
  DragSelection(e, 3);
  QApplication::processEvents();
  for (auto _ : state) {
    undo.Undo();
    QApplication::processEvents();
    state.PauseTiming();
    undo.Redo();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_UndoDragOf1000On100kRepainted)->Unit(benchmark::kMillisecond);

// The same repaint after the drag itself, for comparison.
void BM_RepaintAfterDragOf1000On100k(benchmark::State& state) {
  Editor& e = SharedEditor();
  int dx = 1;
  for (auto _ : state) {
    state.PauseTiming();
    DragSelection(e, dx = -dx);
    state.ResumeTiming();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_RepaintAfterDragOf1000On100k)->Unit(benchmark::kMillisecond);

// 200 drag steps (the default limit): bytes the steps hold, and the process's growth.
void BM_MemoryOf200DragSteps(benchmark::State& state) {
  Editor& e = SharedEditor();
  EditorUndo& undo = e.Window.Form->Document().Undo();
  qsizetype held = 0;
  long grown = 0;
  for (auto _ : state) {
    undo.Clear();
    const long start = ResidentBytes();
    for (int i = 0; i < EditorUndo::kDefaultLimit; ++i) DragSelection(e, (i % 2) ? 1 : -1);
    grown = ResidentBytes() - start;
    held = undo.Bytes();
  }
  state.counters["steps"] = double(undo.Stack().count());
  state.counters["held_KiB"] = double(held) / 1024.0;
  state.counters["rss_growth_KiB"] = double(grown) / 1024.0;
}
BENCHMARK(BM_MemoryOf200DragSteps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
