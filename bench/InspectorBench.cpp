// Showing an object in the editor (the inspector, the style strip, the commands' state)
// on a plan of 100,000 objects of every drawn kind with custom properties, and how
// often that rebuilds the layers list (it must not).

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "BenchApplication.h"
#include "EditorBench.h"
#include "editor/MainForm.h"

using namespace molvex;

namespace {

struct Editor {
  QTemporaryDir dir;
  NoDialogs dialogs;
  std::unique_ptr<TMainForm> form;
  std::vector<TPlanObject*> objects;
};

Editor& SharedEditor() {
  static Editor* editor = [] {
    BenchApplication();
    auto* e = new Editor;
    e->form = std::make_unique<TMainForm>(e->dialogs, e->dir.filePath("settings.ini"));
    e->form->show();
    const QString name = e->dir.filePath("big.pln");
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(BigPlan(100'000));
    file.close();
    e->form->OpenPlanFile(name);
    QApplication::processEvents();
    TPlanLayer* layer = e->form->Plan->Layers()[0];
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
  auto counter = QObject::connect(&e.form->Document(), &EditorDocument::LayersChanged,
                                  [&] { ++layerRebuilds; });
  size_t next = 0;
  for (auto _ : state) {
    TPlanObject* object = e.objects[next++ % e.objects.size()];
    e.form->Plan->SetActiveObject(object);
    e.form->Document().ShowObject(object);
    QApplication::processEvents();
  }
  QObject::disconnect(counter);
  state.counters["layer_rebuilds"] = layerRebuilds;
  state.SetLabel(std::to_string(e.form->Plan->ObjectCount()) + " objects");
}
BENCHMARK(BM_ShowObjectOn100k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
