// Reading and writing generated plans as users make them (every kind, and the seven
// drawing kinds), against the floor of a memchr line scan of the same bytes.
//
// The plans come from ../shared/tools/genplan.py (100,000 objects, seed 1), made once
// into a temporary folder, or from MOLVEX_BENCH_PLANS: a folder holding every.pln and
// seven.pln made by that tool.

#include <benchmark/benchmark.h>
#include "HeapInUse.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <cstring>
#include <map>
#include <memory>

#include "BenchApplication.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_control/MolvexPlan.h"

using namespace molvex;

namespace {

constexpr int kObjects = 100000;

struct TGeneratedPlan {
  QByteArray text;
  QString error;
};

QString PlanFolder() {
  static QTemporaryDir made;
  const QByteArray given = qgetenv("MOLVEX_BENCH_PLANS");
  return given.isEmpty() ? made.path() : QString::fromLocal8Bit(given);
}

const TGeneratedPlan& Plan(const QString& name) {
  static std::map<QString, TGeneratedPlan> plans;
  auto found = plans.find(name);
  if (found != plans.end()) return found->second;
  TGeneratedPlan& plan = plans[name];
  const QString path = PlanFolder() + "/" + name + ".pln";
  if (!QFile::exists(path)) {
    const QString tool = QStringLiteral(MOLVEX_SOURCE_DIR "/../shared/tools/genplan.py");
    if (!QFile::exists(tool)) {
      plan.error = "genplan.py not found beside the project";
      return plan;
    }
    QStringList args{tool, "--objects", QString::number(kObjects), "--seed", "1", "-o",
                     PlanFolder() + "/" + name};
    if (name == "seven") args << "--kinds" << "Line,Box,Ellipse,Circle,Polygon,PolyLine,TraceLine";
    if (QProcess::execute("python3", args) != 0) {
      plan.error = "genplan.py failed";
      return plan;
    }
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    plan.error = "cannot read " + path;
    return plan;
  }
  plan.text = file.readAll();
  return plan;
}

// Milliseconds of the floor per plan, for the ratio counters of the runs after it.
std::map<QString, double>& FloorMs() {
  static std::map<QString, double> floor;
  return floor;
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of all the process's threads: a read's helpers (the scanner, the page
// faulting) count too, and the figure swings less with the machine than wall time.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void SetCounters(benchmark::State& state, const QString& name, double totalMs) {
  const QByteArray& text = Plan(name).text;
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.counters["file_MB"] = double(text.size()) / 1e6;
  const auto floor = FloorMs().find(name);
  if (floor != FloorMs().end() && floor->second > 0 && state.iterations() > 0)
    state.counters["x_floor"] = totalMs / double(state.iterations()) / floor->second;
}

std::unique_ptr<TMolvexPlan> NewPlan() {
  BenchApplication();
  auto plan = std::make_unique<TMolvexPlan>();
  ApplyEditorPlanDefaults(*plan);
  plan->resize(1000, 800);
  return plan;
}

// Lines as the reader finds them: every CR or LF looked for with memchr.
void BM_MemchrLineScanFloor(benchmark::State& state, const QString& name) {
  const TGeneratedPlan& plan = Plan(name);
  if (!plan.error.isEmpty()) return state.SkipWithError(plan.error.toUtf8().constData());
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const char* p = plan.text.constData();
    const char* end = p + plan.text.size();
    qsizetype lines = 0;
    while (p < end) {
      const void* lf = std::memchr(p, '\n', size_t(end - p));
      p = lf ? static_cast<const char*>(lf) + 1 : end;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
    totalMs += MsSince(start);
  }
  FloorMs()[name] = totalMs / double(state.iterations());
  SetCounters(state, name, totalMs);
}

void BM_ReadPlan(benchmark::State& state, const QString& name) {
  const TGeneratedPlan& plan = Plan(name);
  if (!plan.error.isEmpty()) return state.SkipWithError(plan.error.toUtf8().constData());
  double totalMs = 0;
  double cpuMs = 0;
  size_t heapGrowth = 0;
  int objects = 0;
  // Every plan read stays until the end, so that each read, like an editor's first,
  // takes fresh memory rather than the holes the one before left.
  std::vector<std::unique_ptr<TMolvexPlan>> read;
  for (auto _ : state) {
    state.PauseTiming();
    auto control = NewPlan();
    const size_t before = HeapInUse();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    control->ParsePlanText(plan.text);
    totalMs += MsSince(start);
    cpuMs += ProcessCpuMs() - cpuStart;
    state.PauseTiming();
    heapGrowth = HeapInUse() - before;
    objects = control->ObjectCount();
    read.push_back(std::move(control));
    state.ResumeTiming();
  }
  read.clear();
  SetCounters(state, name, totalMs);
  // The file's text is shared with the caller here, so all the growth is beyond it.
  state.counters["heap_B_per_object"] = double(heapGrowth) / std::max(objects, 1);
  state.counters["cpu_ms_all_threads"] = cpuMs / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["objects"] = objects;
}

void BM_WritePlan(benchmark::State& state, const QString& name) {
  const TGeneratedPlan& plan = Plan(name);
  if (!plan.error.isEmpty()) return state.SkipWithError(plan.error.toUtf8().constData());
  auto control = NewPlan();
  control->ParsePlanText(plan.text);
  double totalMs = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuMs();
    const QByteArray text = control->PlanScriptText();
    totalMs += MsSince(start);
    cpuMs += ProcessCpuMs() - cpuStart;
    if (text != plan.text) state.SkipWithError("the plan written differs from the plan read");
  }
  SetCounters(state, name, totalMs);
  state.counters["cpu_ms_all_threads"] = cpuMs / double(std::max<int64_t>(state.iterations(), 1));
}

}  // namespace

BENCHMARK_CAPTURE(BM_MemchrLineScanFloor, every, QStringLiteral("every"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPlan, every, QStringLiteral("every"))->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_WritePlan, every, QStringLiteral("every"))->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_MemchrLineScanFloor, seven, QStringLiteral("seven"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadPlan, seven, QStringLiteral("seven"))->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BM_WritePlan, seven, QStringLiteral("seven"))->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
