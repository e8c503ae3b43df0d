// A plan of 1,000,000 objects of every kind in one plan widget: read from its file,
// drawn once, hit at many points of the current layer, written back, replaced by an
// empty plan; the time of each step and the memory the whole process holds at its peak
// (the file text included) per object. The target is at most 2 KB per object. The plan
// is the file given (argument or MOLVEX_MILLION_PLAN), else one generated for the run
// (about 420 MB, ~100 s).
// Runs for minutes, so `bench/run` leaves it out unless MOLVEX_BENCH_MILLION is set
// (`make bench-million`).
//
// usage: bench_MillionBench [benchmark flags] [PLAN.pln]

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

#include "BenchApplication.h"
#include "GeneratedPlan.h"
#include "plan_control/MolvexPlan.h"

using namespace molvex;

namespace {

constexpr int kObjects = 1'000'000;
constexpr int kMaxSide = 32767;

QString PlanFile;
QTemporaryDir* OutputDir = nullptr;
std::unique_ptr<TMolvexPlan> Plan;

void MemoryCounters(benchmark::State& state) {
  const double objects = Plan ? Plan->ObjectCount() : 0;
  state.counters["objects"] = objects;
  state.counters["peak_MB"] = PeakResidentBytes() / 1e6;
  state.counters["peak_B_per_obj"] = objects > 0 ? PeakResidentBytes() / objects : 0;
  state.counters["rss_MB"] = ResidentBytes() / 1e6;
}

void Load() {
  Plan.reset();
  Plan = std::make_unique<TMolvexPlan>();
  Plan->LoadFromFile(PlanFile);
  Plan->resize(std::clamp(Plan->ScaleX(), 1, kMaxSide), std::clamp(Plan->ScaleY(), 1, kMaxSide));
}

TMolvexPlan& LoadedPlan() {
  if (!Plan) Load();
  return *Plan;
}

void BM_1_Read(benchmark::State& state) {
  for (auto _ : state) Load();
  state.counters["file_MB"] = double(QFileInfo(PlanFile).size()) / 1e6;
  MemoryCounters(state);
}

void BM_2_Draw(benchmark::State& state) {
  TMolvexPlan& plan = LoadedPlan();
  QImage image;
  for (auto _ : state) {
    image = plan.RenderImage();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(std::to_string(image.width()) + "x" + std::to_string(image.height()));
  MemoryCounters(state);
}

// Points of a 97 x 89 grid over the plan, one per iteration, as the pointer's moves ask.
void BM_3_HitTest(benchmark::State& state) {
  TMolvexPlan& plan = LoadedPlan();
  const int w = std::max(plan.width(), 1), h = std::max(plan.height(), 1);
  int i = 0, hits = 0;
  for (auto _ : state) {
    const int gx = i % 97, gy = (i / 97) % 89;
    ++i;
    plan.SetPointerPos(QPoint(gx * w / 97, gy * h / 89));
    quint8 handle = 0;
    if (plan.ObjectAt(handle)) ++hits;
  }
  state.counters["hit_share"] = i > 0 ? double(hits) / i : 0;
  state.counters["layer_objects"] = plan.CurrentLayer() ? plan.CurrentLayer()->Count() : 0;
  MemoryCounters(state);
}

void BM_4_Write(benchmark::State& state) {
  TMolvexPlan& plan = LoadedPlan();
  const QString out = OutputDir->filePath(QStringLiteral("saved.pln"));
  for (auto _ : state) plan.SaveToFile(out);
  state.counters["file_MB"] = double(QFileInfo(out).size()) / 1e6;
  MemoryCounters(state);
}

// Replacing the plan by an empty one, as opening another plan or a new one does: every
// object deleted.
void BM_5_Replace(benchmark::State& state) {
  TMolvexPlan& plan = LoadedPlan();
  const double objects = plan.ObjectCount();
  for (auto _ : state) plan.ParsePlanText("Scale 500,400\r\n");
  state.counters["objects_deleted"] = objects;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchApplication();
  QTemporaryDir dir;
  OutputDir = &dir;
  PlanFile = BenchPlanFile(argc, argv, "MOLVEX_MILLION_PLAN", kObjects, dir);
  if (PlanFile.isEmpty()) return 0;
  benchmark::RegisterBenchmark("BM_1_Read", BM_1_Read)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_2_Draw", BM_2_Draw)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_3_HitTest", BM_3_HitTest)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_4_Write", BM_4_Write)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_5_Replace", BM_5_Replace)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Plan.reset();
  return 0;
}
