// The drawing and PNG writing of `molvex-plan export` on generated plans of 100,000
// objects at their actual size (1000 x 800): the seven shape kinds, and every kind (texts
// and pictures included). Drawing in one band and in the bands the machine gets; PNG
// writing through Qt at several zlib levels, and as export writes it, in one part and in
// as many as it uses. Skipped when the generator beside the project is absent.

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

#include "BenchApplication.h"
#include "plan_document/BandedRender.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_control/MolvexPlan.h"
#include "platform/raster/PngWriter.h"

using namespace molvex;

namespace {

const char* const kShapeKinds = "Line,Box,Ellipse,Circle,Polygon,PolyLine,TraceLine";

// 0: the seven shape kinds, 1: every kind; made once, sized as the export sizes them.
TMolvexPlan* Plan(int which) {
  static std::map<int, std::unique_ptr<TMolvexPlan>> plans;
  if (auto found = plans.find(which); found != plans.end()) return found->second.get();
  BenchApplication();
  const QString generator = QStringLiteral(MOLVEX_SOURCE_DIR "/../shared/tools/genplan.py");
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("plan"));
  QStringList args = {generator, QStringLiteral("--objects"), QStringLiteral("100000"),
                      QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--no-svg"),
                      QStringLiteral("-o"), prefix};
  if (which == 0) args << QStringLiteral("--kinds") << QString::fromLatin1(kShapeKinds);
  if (!QFileInfo::exists(generator) || QProcess::execute(QStringLiteral("python3"), args) != 0)
    return nullptr;
  auto plan = std::make_unique<TMolvexPlan>();
  ApplyEditorPlanDefaults(*plan);
  plan->LoadFromFile(prefix + QStringLiteral(".pln"));
  plan->resize(plan->ScaleX(), plan->ScaleY());
  plan->Resize();
  return (plans[which] = std::move(plan)).get();
}

// range(0): the plan; range(1): bands, 0 for the count the machine gets.
void BM_RenderImage(benchmark::State& state) {
  TMolvexPlan* plan = Plan(int(state.range(0)));
  if (!plan) {
    state.SkipWithError("genplan.py not found or failed");
    return;
  }
  const int bands = state.range(1) > 0 ? int(state.range(1)) : RenderBandCount(plan->size());
  state.counters["bands"] = bands;
  for (auto _ : state) benchmark::DoNotOptimize(RenderPlanImage(*plan, bands));
}
BENCHMARK(BM_RenderImage)
    ->ArgNames({"every_kind", "bands"})
    ->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The plan of range(0) drawn on one thread; null, with the benchmark skipped, when the
// plan could not be made.
QImage DrawnPlan(benchmark::State& state) {
  TMolvexPlan* plan = Plan(int(state.range(0)));
  if (!plan) {
    state.SkipWithError("genplan.py not found or failed");
    return {};
  }
  return RenderPlanImage(*plan, 1);
}

// range(0): the plan; range(1): Qt's PNG quality (-1: its default, zlib level 6).
void BM_PngWrite(benchmark::State& state) {
  const QImage image = DrawnPlan(state);
  if (image.isNull()) return;
  qint64 size = 0;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(int(state.range(1)));
    if (!writer.write(image)) state.SkipWithError("PNG write failed");
    size = buffer.size();
  }
  state.counters["bytes"] = double(size);
}
BENCHMARK(BM_PngWrite)
    ->ArgNames({"every_kind", "quality"})
    ->ArgsProduct({{0, 1}, {-1, 50, 60, 70, 80}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// What export writes: unfiltered rows at level 4 in parts. range(1): the parts (0: as
// many as export uses).
void BM_OpaquePng(benchmark::State& state) {
  const QImage image = DrawnPlan(state);
  if (image.isNull()) return;
  const int parts = state.range(1) > 0 ? int(state.range(1)) : PngPartCount(image);
  state.counters["parts"] = parts;
  qint64 size = 0;
  for (auto _ : state) size = EncodeOpaquePng(image, parts).size();
  state.counters["bytes"] = double(size);
}
BENCHMARK(BM_OpaquePng)
    ->ArgNames({"every_kind", "parts"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
