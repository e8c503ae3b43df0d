// Painting big plans: a full PaintTo of 10,000 and 100,000 mixed objects at 1000 x 800,
// the repaint of the area one dragged object invalidates on the 100,000-object plan, and
// a full PaintTo of a generated plan of every kind.

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "plan_control/MolvexPlan.h"
#include "platform/drawing/Canvas.h"

using namespace molvex;

namespace {

// Mixed lines, boxes, ellipses and circles of 5 to 40 units over a 1000 x 800 plan.
std::unique_ptr<TMolvexPlan> MakePlan(int count) {
  BenchApplication();
  auto plan = std::make_unique<TMolvexPlan>();
  plan->resize(1000, 800);
  QByteArray text = "Scale 1000,800\r\n";
  QRandomGenerator random(42);
  const char* kinds[] = {"Line", "Box", "Ellipse", "Circle"};
  for (int i = 0; i < count; ++i) {
    const int x = random.bounded(1000), y = random.bounded(800), s = 5 + random.bounded(35);
    text += QByteArray("Object ") + kinds[i % 4] + "\r\nPenColor=" + QByteArray::number(random.bounded(0xFFFFFF)) +
            "\r\nBrushStyle=" + QByteArray::number(i % 3) + "\r\n";
    if (i % 4 == 3)
      text += "X=" + QByteArray::number(x) + "\r\nY=" + QByteArray::number(y) + "\r\nRadius=" +
              QByteArray::number(s / 2) + "\r\n";
    else
      text += "X1=" + QByteArray::number(x) + "\r\nY1=" + QByteArray::number(y) + "\r\nX2=" +
              QByteArray::number(x + s) + "\r\nY2=" + QByteArray::number(y + s) + "\r\n";
    if (i % 50 == 0) text += "GradientActive=1\r\nGradientEndColor=White\r\n";
    text += "End\r\n";
  }
  plan->ParsePlanText(text);
  return plan;
}

void BM_PaintToFull(benchmark::State& state) {
  auto plan = MakePlan(int(state.range(0)));
  QImage image(1000, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    Canvas canvas(&image);
    plan->PaintTo(canvas, 1000, 800);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintToFull)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The area a drag of one box invalidates: its old and new bounds, painted clipped as a
// window paint event does.
void BM_DragRepaint(benchmark::State& state) {
  auto plan = MakePlan(100'000);
  QImage image(1000, 800, QImage::Format_RGB32);
  TPlanLayer* layer = plan->CurrentLayer();
  auto* box = dynamic_cast<TPlanBox*>(layer->Objects(layer->Count() - 3));
  const QRect before = box->GetBoundsRect().adjusted(-8, -8, 8, 8);
  box->MoveBy(6, 4);
  const QRect after = box->GetBoundsRect().adjusted(-8, -8, 8, 8);
  const QRegion area = QRegion(before) | QRegion(after);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setClipRegion(area);
    Canvas canvas(painter, area.boundingRect());
    plan->PaintTo(canvas, 1000, 800);
  }
}
BENCHMARK(BM_DragRepaint)->Unit(benchmark::kMillisecond);

// A generated plan of every kind (texts, pictures, composites, GIFs included) of this
// many objects on a control of 1000 x 800, as the generator beside the project makes it;
// null when the generator is absent or fails.
std::unique_ptr<TMolvexPlan> GeneratedPlan(int objects) {
  BenchApplication();
  const QString generator = QStringLiteral(MOLVEX_SOURCE_DIR "/../shared/tools/genplan.py");
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("plan"));
  if (!QFileInfo::exists(generator) ||
      QProcess::execute(QStringLiteral("python3"), {generator, QStringLiteral("--objects"), QString::number(objects),
                                                    QStringLiteral("--no-svg"), QStringLiteral("-o"), prefix}) != 0)
    return nullptr;
  auto plan = std::make_unique<TMolvexPlan>();
  plan->resize(1000, 800);
  plan->LoadFromFile(prefix + QStringLiteral(".pln"));
  return plan;
}

void BM_PaintGeneratedPlan(benchmark::State& state) {
  auto plan = GeneratedPlan(int(state.range(0)));
  if (!plan) {
    state.SkipWithError("genplan.py not found or failed");
    return;
  }
  QImage image(1000, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    Canvas canvas(&image);
    plan->PaintTo(canvas, 1000, 800);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintGeneratedPlan)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same plan painted as its window is (a paint event over the whole control), on the
// GUI thread alone (bands 1) and in the bands chosen for the machine (bands 0).
void BM_WindowPaintGeneratedPlan(benchmark::State& state) {
  auto plan = GeneratedPlan(int(state.range(0)));
  if (!plan) {
    state.SkipWithError("genplan.py not found or failed");
    return;
  }
  plan->SetPaintBands(int(state.range(1)));
  QImage image(1000, 800, QImage::Format_RGB32);
  for (auto _ : state) plan->render(&image);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowPaintGeneratedPlan)
    ->ArgNames({"objects", "bands"})
    ->Args({100'000, 1})->Args({100'000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
