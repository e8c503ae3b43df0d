// Showing an object in the editor (the inspector, the style strip, the commands' state)
// on a plan of 100,000 objects of every drawn kind with custom properties, and how
// often that rebuilds the layers list (it must not).

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "EditorBench.h"
#include "editor/MainForm.h"

using namespace molvex;

namespace {

struct Editor {
  BenchEditor Window{100'000, true};
  std::vector<TPlanObject*> objects;
};

Editor& SharedEditor() {
  static Editor* editor = [] {
    auto* e = new Editor;
    TPlanLayer* layer = e->Window.Form->Plan->Layers()[0];
    for (int i = 0; i < layer->Count(); i += 997) e->objects.push_back(layer->Objects(i));
    return e;
  }();
  return *editor;
}

// One object shown as a click on it shows it: the inspector's pages, the style strip and
// the commands' state, drawn.
void BM_ShowObjectOn100k(benchmark::State& state) {
  Editor& e = SharedEditor();
  int layerRebuilds = 0;
  auto counter = QObject::connect(&e.Window.Form->Plan->Document(), &TPlanDocument::LayersChanged,
                                  [&] { ++layerRebuilds; });
  size_t next = 0;
  for (auto _ : state) {
    TPlanObject* object = e.objects[next++ % e.objects.size()];
    e.Window.Form->Plan->SetActiveObject(object);
    e.Window.Form->Document().ShowObject(object);
    QApplication::processEvents();
  }
  QObject::disconnect(counter);
  state.counters["layer_rebuilds"] = layerRebuilds;
  state.SetLabel(std::to_string(e.Window.Form->Plan->ObjectCount()) + " objects");
}
BENCHMARK(BM_ShowObjectOn100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
