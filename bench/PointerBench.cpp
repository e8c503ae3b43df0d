// Pointer work on a big plan: the hit test at the pointer and one pointer move while a
// selection is dragged (hover hit test, DragTo of the selection and its invalidation,
// not the repaint), on 100,000 objects on one layer.

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <vector>

#include "BenchApplication.h"
#include "plan_control/MolvexPlan.h"

using namespace molvex;

namespace {

// Lines, boxes, ellipses, circles, polygons and polylines of 5 to 40 units over a
// 1000 x 800 plan shown at 1000 x 800.
std::unique_ptr<TMolvexPlan> MakePlan(int count) {
  BenchApplication();
  auto plan = std::make_unique<TMolvexPlan>();
  plan->resize(1000, 800);
  plan->show();
  QByteArray text = "Scale 1000,800\r\n";
  QRandomGenerator random(42);
  const char* kinds[] = {"Line", "Box", "Ellipse", "Circle", "Polygon", "PolyLine"};
  auto num = [](int v) { return QByteArray::number(v); };
  for (int i = 0; i < count; ++i) {
    const int x = random.bounded(1000), y = random.bounded(800), s = 5 + random.bounded(35);
    const int kind = i % 6;
    text += QByteArray("Object ") + kinds[kind] + "\r\nBrushStyle=" + num(i % 3) + "\r\n";
    if (kind == 3) {
      text += "X=" + num(x) + "\r\nY=" + num(y) + "\r\nRadius=" + num(s / 2) + "\r\n";
    } else if (kind >= 4) {
      text += "PointCount=4\r\nX1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) +
              "\r\nY2=" + num(y) + "\r\nX3=" + num(x + s) + "\r\nY3=" + num(y + s) + "\r\nX4=" +
              num(x + s / 2) + "\r\nY4=" + num(y + s / 3) + "\r\n";
    } else {
      text += "X1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) + "\r\nY2=" + num(y + s) + "\r\n";
    }
    text += "End\r\n";
  }
  plan->ParsePlanText(text);
  QApplication::processEvents();
  return plan;
}

TMolvexPlan& SharedPlan() {
  static std::unique_ptr<TMolvexPlan> plan = MakePlan(100'000);
  return *plan;
}

std::vector<QPoint> RandomPoints(int n) {
  QRandomGenerator random(7);
  std::vector<QPoint> points;
  for (int i = 0; i < n; ++i) points.emplace_back(random.bounded(1000), random.bounded(800));
  return points;
}

// The hit test at random pointer positions (most land on some object).
void BM_HitTestAtPointer(benchmark::State& state) {
  TMolvexPlan& plan = SharedPlan();
  const std::vector<QPoint> points = RandomPoints(1024);
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    plan.SetPointerPos(points[i++ & 1023]);
    quint8 handle = 0;
    hits += plan.ObjectAt(handle) != nullptr;
  }
  state.counters["hit_ratio"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_HitTestAtPointer)->Unit(benchmark::kMicrosecond);

// The hit test where nothing lies: the whole layer is examined.
void BM_HitTestOnEmptySpace(benchmark::State& state) {
  TMolvexPlan& plan = SharedPlan();
  plan.SetPointerPos(QPoint(-50, -50));
  for (auto _ : state) {
    quint8 handle = 0;
    benchmark::DoNotOptimize(plan.ObjectAt(handle));
  }
}
BENCHMARK(BM_HitTestOnEmptySpace)->Unit(benchmark::kMicrosecond);

// One pointer move with the left button down while `range` selected objects are dragged.
void BM_DragStep(benchmark::State& state) {
  TMolvexPlan& plan = SharedPlan();
  const int selected = int(state.range(0));
  TPlanLayer* layer = plan.CurrentLayer();
  // Select objects from the middle of the list, then press on the last one.
  plan.SelectedObjects().Clear();
  for (int k = 0; k < selected; ++k) layer->Objects(layer->Count() / 2 + k)->Select();
  TPlanObject* grabbed = plan.ActiveObject();
  const QPoint at = grabbed->GetBoundsRect().center();
  plan.SetPointerPos(at);
  // Press as the handlers do, on the body of the grabbed object.
  plan.SetPressPoint(at);
  plan.SetPressedHandle(0);
  for (int k = 0; k < plan.SelectedObjects().Count(); ++k) plan.SelectedObjects().Items(k)->StoreDragOrigin();
  plan.SetDragArmed(true);
  int step = 0;
  for (auto _ : state) {
    ++step;
    const QPoint to = at + QPoint(step % 40, (step / 40) % 30);
    plan.MouseMove({}, Qt::LeftButton, to.x(), to.y());
  }
  plan.MouseUp(Qt::LeftButton, {}, Qt::NoButton, at.x(), at.y());
  QApplication::processEvents();  // the accumulated repaint, after the timing
}
BENCHMARK(BM_DragStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  BenchApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
