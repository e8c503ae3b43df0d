// The editor's window opening a plan of 100,000 objects of every kind through its Open
// command until it is ready for input: the file read, the panels told, the plan widget
// painted once and the event loop idle. The plan is the file given (argument or
// MOLVEX_OPEN_PLAN), else one generated for the run.
//
// usage: bench_EditorOpenBench [benchmark flags] [PLAN.pln]

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "EditorBench.h"
#include "GeneratedPlan.h"
#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/MainForm.h"

using namespace molvex;

namespace {

constexpr int kObjects = 100'000;
constexpr qint64 kPaintDeadlineMs = 600'000;

QString PlanFile;

struct PaintWatch : QObject {
  bool Painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted = true;
    return false;
  }
};

// Runs the event loop until every event posted so far has been handled.
void UntilIdle() {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, &QEventLoop::quit);
  loop.exec();
}

void BM_OpenUntilReady(benchmark::State& state) {
  BenchApplication();
  const double base = ResidentBytes();
  QTemporaryDir settings;
  NoDialogs dialogs;
  dialogs.OpenName = PlanFile;
  TMainForm form(dialogs, settings.filePath(QStringLiteral("settings.ini")));
  form.resize(1280, 960);
  form.show();
  UntilIdle();
  PaintWatch paints;
  form.Plan->installEventFilter(&paints);
  for (auto _ : state) {
    state.PauseTiming();
    form.Document().New();
    UntilIdle();
    paints.Painted = false;
    state.ResumeTiming();

    form.Actions().PlanOpenItem->trigger();
    QElapsedTimer waited;
    waited.start();
    while (!paints.Painted && !waited.hasExpired(kPaintDeadlineMs))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    UntilIdle();

    state.PauseTiming();
    if (!dialogs.Errors.isEmpty()) {
      state.SkipWithError(qPrintable(dialogs.Errors.join(QStringLiteral("; "))));
      break;
    }
    if (!paints.Painted) {
      state.SkipWithError("the plan was never painted");
      break;
    }
    state.ResumeTiming();
  }
  const double objects = form.Plan->ObjectCount();
  state.counters["objects"] = objects;
  state.counters["file_MB"] = double(QFileInfo(PlanFile).size()) / 1e6;
  state.counters["peak_MB"] = PeakResidentBytes() / 1e6;
  state.counters["peak_B_per_obj"] = objects > 0 ? PeakResidentBytes() / objects : 0;
  state.counters["held_B_per_obj"] = objects > 0 ? (ResidentBytes() - base) / objects : 0;
  state.SetLabel(QFileInfo(PlanFile).fileName().toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchApplication();
  QTemporaryDir dir;
  PlanFile = BenchPlanFile(argc, argv, "MOLVEX_OPEN_PLAN", kObjects, dir);
  if (PlanFile.isEmpty()) return 0;
  benchmark::RegisterBenchmark("BM_OpenUntilReady", BM_OpenUntilReady)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
