// DXF import of 100,000 entities (lines, arcs, circles, closed polylines and texts on
// ten layers, written here as ASCII DXF): the import to a plan script alone, and the
// import with the script read into a plan, as molvex-plan import does.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "plan_document/PlanDocument.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_document/importers/DxfImport.h"

using namespace molvex;

namespace {

// Times ImportDxf over one DXF text held in memory, alone and followed by LoadImportedPlan.
// Drawing() composes that text from Group() pairs on its first call and keeps it, so both
// benchmarks read the same bytes and building it stays outside their timed loops. main creates the
// Qt application before any benchmark runs.
constexpr int kEntities = 100000;

// Counts and flags go in as strings because a bare int would pick the double overload: Group(70,
// "4") ends in "4", Group(70, 4) in "4.000".
QByteArray Group(int code, const QByteArray& value) { return QByteArray::number(code) + "\n" + value + "\n"; }
QByteArray Group(int code, double value) { return Group(code, QByteArray::number(value, 'f', 3)); }

const QByteArray& Drawing() {
  static const QByteArray dxf = [] {
    QByteArray t = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$INSUNITS") + Group(70, "4") +
                   Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "TABLES") + Group(0, "TABLE") +
                   Group(2, "LAYER") + Group(70, "10");
    for (int l = 0; l < 10; ++l)
      t += Group(0, "LAYER") + Group(2, "Layer" + QByteArray::number(l)) + Group(70, "0") +
           Group(62, QByteArray::number(l + 1)) + Group(6, "CONTINUOUS");
    t += Group(0, "ENDTAB") + Group(0, "ENDSEC") + Group(0, "SECTION") + Group(2, "ENTITIES");
    for (int i = 0; i < kEntities; ++i) {
      // Since 5 divides 10, a layer holds a single kind: Layer1 and Layer6 get only arcs.
      const QByteArray layer = Group(8, "Layer" + QByteArray::number(i % 10));
      // The integer division picks the row of a 400-wide grid: i = 401 lands at x = 50, y = 50.
      const double x = (i % 400) * 50.0, y = (i / 400) * 50.0;
      switch (i % 5) {
        case 0:
          t += Group(0, "LINE") + layer + Group(10, x) + Group(20, y) + Group(11, x + 40) + Group(21, y + 30);
          break;
        case 1:
          t += Group(0, "ARC") + layer + Group(10, x) + Group(20, y) + Group(40, 20.0) + Group(50, 10.0) +
               Group(51, 200.0);
          break;
        case 2:
          t += Group(0, "CIRCLE") + layer + Group(10, x) + Group(20, y) + Group(40, 15.0);
          break;
        case 3:
          // Order matters here: the bulge (42) belongs to the vertex written just before it, so
          // only the side from the second to the third corner is curved.
          t += Group(0, "LWPOLYLINE") + layer + Group(90, "4") + Group(70, "1") + Group(10, x) + Group(20, y) +
               Group(10, x + 30) + Group(20, y) + Group(42, 0.5) + Group(10, x + 30) + Group(20, y + 30) +
               Group(10, x) + Group(20, y + 30);
          break;
        default:
          t += Group(0, "TEXT") + layer + Group(10, x) + Group(20, y) + Group(40, 5.0) +
               Group(1, "Room " + QByteArray::number(i));
      }
    }
    t += Group(0, "ENDSEC") + Group(0, "EOF");
    return t;
  }();
  return dxf;
}

void BM_ImportDxf(benchmark::State& state) {
  const QByteArray& dxf = Drawing();
  for (auto _ : state) {
    TImportResult result;
    QString error;
    if (!ImportDxf(dxf, result, error)) state.SkipWithError(error.toUtf8().constData());
    benchmark::DoNotOptimize(result.PlanScript.size());
  }
  state.counters["entities"] = kEntities;
  state.counters["MB"] = dxf.size() / 1e6;
}

void BM_ImportDxfIntoPlan(benchmark::State& state) {
  const QByteArray& dxf = Drawing();
  for (auto _ : state) {
    TImportResult result;
    QString error;
    ImportDxf(dxf, result, error);
    // The plan is built and destroyed within the iteration, so both costs count in the time.
    TPlanDocument plan;
    LoadImportedPlan(plan, result);
    benchmark::DoNotOptimize(plan.ObjectCount());
  }
}

}  // namespace

BENCHMARK(BM_ImportDxf)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ImportDxfIntoPlan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  // Must precede the application, which picks its platform when constructed; unlike
  // BenchApplication(), this replaces a platform already set.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
