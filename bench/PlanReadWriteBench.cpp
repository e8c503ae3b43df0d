// Reading and writing large plans: 100,000 line objects with custom properties
// (about 40 MB), against the floor of merely splitting the same bytes into lines.

#include <benchmark/benchmark.h>
#include "HeapInUse.h"

#include <QApplication>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "codecs/TextLines.h"
#include "plan_control/MolvexPlan.h"

using namespace molvex;

namespace {

constexpr int kObjects = 100000;

// Built once and shared by the benchmarks, so the text read, split and written from is the same
// everywhere.
const QByteArray& PlanText() {
  static const QByteArray text = [] {
    QByteArray t;
    t.reserve(45 * 1024 * 1024);
    t += "Scale 10000,10000\r\nSetPenColor White\r\nSetBrushColor Black\r\nSetLineWidth 1\r\n";
    t += "NewLayer Walls,1,0\r\nNewLayer Pipes,1,0\r\n";
    // Objects alternate between the two layers, and the remainders keep coordinates inside the
    // 10000 x 10000 scale while spreading them out. For i = 10000 the line runs from (27, 2081) to
    // (189, 3296). The number in the name and material makes those values differ from object to
    // object.
    for (int i = 0; i < kObjects; ++i) {
      const QByteArray n = QByteArray::number(i);
      t += "Object Line\r\n  Name=Segment" + n + "\r\n  ID=" + n + "\r\n  Layer=" +
           QByteArray::number(i % 2) +
           "\r\n  PenColor=Silver\r\n  PenStyle=0\r\n  PenMode=4\r\n  PenWidth=2\r\n"
           "  BrushColor=Black\r\n  BrushStyle=0\r\n  Cursor=0\r\n  ReadOnly=0\r\n"
           "  GradientStartColor=Black\r\n  GradientEndColor=Black\r\n  GradientDirection=0\r\n"
           "  GradientColors=255\r\n  GradientActive=0\r\n  Visible=1\r\n"
           "  X1=" + QByteArray::number(i % 9973) + "\r\n  Y1=" + QByteArray::number(i % 7919) +
           "\r\n  X2=" + QByteArray::number((i * 7) % 9973) + "\r\n  Y2=" +
           QByteArray::number((i * 13) % 7919) +
           "\r\n  Material=Galvanised steel, grade " + n +
           "\r\n  Installed=2019-04-" + QByteArray::number(1 + i % 28) +
           "\r\n  Inspector=Maintenance team north wing" +
           "\r\n  Note=Checked during the yearly survey of the building services\r\nEnd\r\n";
    }
    return t;
  }();
  return text;
}

std::unique_ptr<TMolvexPlan> NewPlan() {
  auto plan = std::make_unique<TMolvexPlan>();
  plan->resize(1000, 800);
  return plan;
}

// The inverted rate yields time per object: the value is 0.1, so a pass of 2 s gives 2 / 0.1 = 20
// microseconds. Bytes and file_MB come from the source text, also in the writing benchmarks,
// whatever size the output has.
void SetCounters(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * PlanText().size());
  state.counters["us_per_object"] = benchmark::Counter(
      double(kObjects) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["file_MB"] = double(PlanText().size()) / 1e6;
}

void BM_SplitLinesFloor(benchmark::State& state) {
  for (auto _ : state) {
    StringList lines = SplitTextLines(PlanText());
    benchmark::DoNotOptimize(lines.data());
  }
  SetCounters(state);
}

void BM_ReadPlan(benchmark::State& state) {
  size_t heapGrowth = 0;
  for (auto _ : state) {
    // Creating the plan, measuring the heap and deleting the plan stay outside the timing, which
    // covers ParsePlanText alone.
    state.PauseTiming();
    auto plan = NewPlan();
    // Taken after the empty plan exists, so the difference counts what reading added and not the
    // widget itself.
    const size_t before = HeapInUse();
    state.ResumeTiming();
    plan->ParsePlanText(PlanText());
    state.PauseTiming();
    heapGrowth = HeapInUse() - before;
    // Guards against a fast but incomplete read being reported as a good time.
    if (plan->ObjectCount() != kObjects) state.SkipWithError("not every object was read");
    // Deleted here, while the clock is stopped; left to the end of the scope, freeing 100,000
    // objects would be timed.
    plan.reset();
    state.ResumeTiming();
  }
  SetCounters(state);
  // What the read plan keeps on the heap beyond the file's own size, per object.
  state.counters["heap_bytes_per_object_beyond_file"] =
      (double(heapGrowth) - double(PlanText().size())) / kObjects;
  // Total growth without the file size taken off: 80,000,000 bytes would show as 800 per object.
  state.counters["heap_bytes_per_object"] = double(heapGrowth) / kObjects;
}

void BM_LoadFromFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("big.pln");
  {
    // The inner scope closes the file, which flushes its buffered bytes before the first load
    // reads it.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(PlanText());
  }
  auto plan = NewPlan();
  // The same plan is loaded again on each pass, so from the second pass on the time includes
  // replacing the previous contents, unlike BM_ReadPlan.
  for (auto _ : state) plan->LoadFromFile(path);
  SetCounters(state);
}

void BM_WritePlan(benchmark::State& state) {
  auto plan = NewPlan();
  plan->ParsePlanText(PlanText());
  // The timing covers both halves of producing the text, the list of lines and the joining, as
  // well as freeing them.
  for (auto _ : state) {
    StringList lines;
    plan->WritePlan(lines);
    QByteArray text = JoinTextLines(lines);
    benchmark::DoNotOptimize(text.data());
  }
  SetCounters(state);
}

void BM_SaveToFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath("out.pln");
  auto plan = NewPlan();
  plan->ParsePlanText(PlanText());
  // Each pass writes over the same file; the temporary directory removes it at the end.
  for (auto _ : state) plan->SaveToFile(path);
  SetCounters(state);
}

// 100,000 layers, or 40,000 standard pictures or animated GIFs, and nothing else: each
// name is looked up before it is added (state.range(0): 0 layers, 1 pictures, 2 GIFs).
const QByteArray& NamesText(int kind) {
  // The first call builds all three texts, whichever kind is asked for. The running number makes
  // every name new, so each lookup ends without a match. The index is unchecked and must be 0 to
  // 2.
  static const std::array<QByteArray, 3> texts = [] {
    QByteArray layers = "Scale 500,400\r\n", pictures = layers, gifs = layers;
    for (int i = 0; i < 100'000; ++i) layers += "NewLayer Layer " + QByteArray::number(i) + ",1,0\r\n";
    for (int i = 0; i < 40'000; ++i) {
      pictures += "StandardPicture Picture " + QByteArray::number(i) + ",BMP,0,\r\n";
      gifs += "StandardAniGif Gif " + QByteArray::number(i) + ",\r\n";
    }
    return std::array<QByteArray, 3>{layers, pictures, gifs};
  }();
  return texts[kind];
}

void BM_ReadNames(benchmark::State& state) {
  // Fetched before the loop so that building the texts is not timed.
  const QByteArray& text = NamesText(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = NewPlan();
    state.ResumeTiming();
    plan->ParsePlanText(text);
    state.PauseTiming();
    const int read = state.range(0) == 0   ? plan->Layers().Count()
                     : state.range(0) == 1 ? plan->StandardPictureCount()
                                           : plan->StandardAniGifCount();
    // The count must match exactly: a dropped or merged name, or an additional layer, fails the
    // run.
    if (read != (state.range(0) == 0 ? 100'000 : 40'000)) state.SkipWithError("a name was lost");
    plan.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
  state.SetLabel(state.range(0) == 0 ? "100000 layers" : state.range(0) == 1 ? "40000 pictures" : "40000 gifs");
}

}  // namespace

BENCHMARK(BM_ReadNames)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SplitLinesFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadPlan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WritePlan)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  // Set before QApplication, which chooses the platform as it is built. The plan is a widget, so
  // the application object must exist before any benchmark creates one.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
