// One zoom step in the editor (about the middle of the view, as the keys and the wheel
// zoom) and the repaint of what the window shows, on a plan of 100,000 objects of
// every drawn kind, with and without the grid: while steps come the view shows a
// stretched picture (ZoomPreview). Beside it, the two parts alone: the resize (every
// object follows the new size) and the real paint that comes once the steps stop.

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchApplication.h"
#include "editor/EditorDialogs.h"
#include "editor/MainForm.h"
#include "editor/view/PlanGrid.h"
#include "editor/view/PlanNavigator.h"
#include "editor/view/ZoomPreview.h"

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
            "\r\nLayer=" + num(i % 2) + "\r\n";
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
};

Editor& SharedEditor() {
  static Editor* editor = [] {
    BenchApplication();
    auto* e = new Editor;
    e->form = std::make_unique<TMainForm>(e->dialogs, e->dir.filePath("settings.ini"));
    e->form->resize(1260, 880);
    e->form->show();
    const QString name = e->dir.filePath("big.pln");
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(BigPlan(100'000));
    file.close();
    e->form->OpenPlanFile(name);
    QApplication::processEvents();
    return e;
  }();
  return *editor;
}

// Zooms in and out by turns, so the plan stays between 1000 and 1200 pixels wide: a step
// and the paint of the visible part of the plan.
void ZoomSteps(benchmark::State& state, bool grid) {
  Editor& e = SharedEditor();
  e.form->Grid().SetShown(grid);
  PlanNavigator& view = e.form->Navigator();
  e.form->Plan->resize(1000, 800);
  QApplication::processEvents();
  bool in = true;
  for (auto _ : state) {
    if (in)
      view.ZoomInAt(view.ViewCentre());
    else
      view.ZoomOutAt(view.ViewCentre());
    in = !in;
    e.form->Plan->repaint();
    QApplication::processEvents();
  }
  e.form->Grid().SetShown(false);
  state.SetLabel(std::to_string(e.form->Plan->ObjectCount()) + " objects, view " +
                 std::to_string(e.form->PlanScrollBox->viewport()->width()) + "x" +
                 std::to_string(e.form->PlanScrollBox->viewport()->height()));
}

void BM_ZoomStepOn100k(benchmark::State& state) { ZoomSteps(state, false); }

void BM_ResizeOnlyOn100k(benchmark::State& state) {
  Editor& e = SharedEditor();
  bool in = true;
  for (auto _ : state) {
    e.form->Plan->resize(in ? QSize(1200, 960) : QSize(1000, 800));
    in = !in;
  }
}
BENCHMARK(BM_ResizeOnlyOn100k)->Unit(benchmark::kMillisecond);

void BM_SettledRepaintOn100k(benchmark::State& state) {
  Editor& e = SharedEditor();
  e.form->Navigator().Preview().Settle();
  e.form->Plan->resize(1000, 800);
  QApplication::processEvents();
  for (auto _ : state) {
    e.form->Plan->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_SettledRepaintOn100k)->Unit(benchmark::kMillisecond);
void BM_ZoomStepOn100kWithGrid(benchmark::State& state) { ZoomSteps(state, true); }
BENCHMARK(BM_ZoomStepOn100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStepOn100kWithGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
