// Showing an object in the editor (the inspector, the style strip, the commands' state)
// on a plan of 100,000 objects of every drawn kind with custom properties, and how
// often that rebuilds the layers list (it must not).

#include <QApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "BenchApplication.h"
#include "editor/EditorDialogs.h"
#include "editor/MainForm.h"

using namespace molvex;

namespace {

// Answers every question with Cancel: a benchmark shows no dialog.
class NoDialogs final : public EditorDialogs {
 public:
  QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon, const QString&,
                                  QMessageBox::StandardButtons) override {
    return QMessageBox::Cancel;
  }
  void ShowError(QWidget*, const QString&) override {}
  QString GetOpenFileName(QWidget*, const FileDialogRequest&) override { return {}; }
  QString GetSaveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
  void OpenAddress(const QUrl&) override {}
  bool InputQuery(QWidget*, const QString&, const QString&, QString&) override { return false; }
  bool ChooseColor(QWidget*, QColor&) override { return false; }
  bool ChooseFont(QWidget*, TFont&) override { return false; }
  bool PrintSetup(QWidget*, QPrinter&) override { return false; }
  bool PrintDialog(QWidget*, QPrinter&) override { return false; }
};

QByteArray BigPlan(int count) {
  QByteArray text = "Scale 1000,800\r\nNewLayer Default,1,0\r\nNewLayer Second,1,0\r\n";
  QRandomGenerator random(42);
  const char* kinds[] = {"Line", "Box", "Ellipse", "Circle", "Polygon", "Text"};
  auto num = [](int v) { return QByteArray::number(v); };
  for (int i = 0; i < count; ++i) {
    const int x = random.bounded(1000), y = random.bounded(800), s = 5 + random.bounded(35);
    const int kind = i % 6;
    text += QByteArray("Object ") + kinds[kind] + "\r\nName=O" + num(i) + "\r\nID=" + num(i) +
            "\r\nLayer=" + num(i % 2) + "\r\n$Room=R" + num(i % 97) + "\r\n$Area=" + num(s * s) +
            "\r\n";
    if (kind == 3) {
      text += "X=" + num(x) + "\r\nY=" + num(y) + "\r\nRadius=" + num(s / 2) + "\r\n";
    } else if (kind == 4) {
      text += "PointCount=3\r\nX1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) +
              "\r\nY2=" + num(y) + "\r\nX3=" + num(x) + "\r\nY3=" + num(y + s) + "\r\n";
    } else {
      text += "X1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) + "\r\nY2=" + num(y + s) + "\r\n";
      if (kind == 5) text += "Caption=Room " + num(i) + "\r\n";
    }
    text += "End\r\n";
  }
  return text;
}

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
