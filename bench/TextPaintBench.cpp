// Painting texts: a full PaintTo of 10,000 labels at 1000 x 800, repeated as a window
// repaints an unchanged plan, plus the first paint after every caption changed.

#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanText.h"
#include "platform/drawing/Canvas.h"

using namespace molvex;

namespace {

QByteArray Num(int v) { return QByteArray::number(v); }

// Room labels of 8 to 16 points over a 1000 x 800 plan: one line mostly, every fourth
// wrapped over two or three lines, every tenth turned, a third on a solid brush.
std::unique_ptr<TMolvexPlan> MakePlan(int count) {
  BenchApplication();
  auto plan = std::make_unique<TMolvexPlan>();
  plan->resize(1000, 800);
  QByteArray text = "Scale 1000,800\r\n";
  QRandomGenerator random(7);
  const char* words[] = {"Kitchen", "Office 2.14", "Store B-7", "Lab", "Corridor", "Plant room"};
  const char* aligns[] = {"Left", "Center", "Right"};
  for (int i = 0; i < count; ++i) {
    const int x = random.bounded(960), y = random.bounded(780), w = 30 + random.bounded(60);
    QByteArray caption = words[i % 6];
    if (i % 4 == 1) caption += " and its neighbour across the hall";
    text += "Object Text\r\nCaption=" + caption + " " + Num(i) + "\r\nFontName=DejaVu Sans\r\nFontSize=" +
            Num(8 + i % 9) + "\r\nFontColor=" + Num(random.bounded(0xFFFFFF)) + "\r\nBrushStyle=" +
            (i % 3 == 0 ? "0" : "1") + "\r\nAlignment=" + aligns[i % 3] + "\r\nEscapement=" +
            (i % 10 == 0 ? "90" : "0") + "\r\nX1=" + Num(x) + "\r\nY1=" + Num(y) + "\r\nX2=" + Num(x + w) +
            "\r\nY2=" + Num(y + 16 + (i % 4 == 1 ? 24 : 0)) + "\r\nEnd\r\n";
  }
  plan->ParsePlanText(text);
  return plan;
}

void BM_PaintTexts(benchmark::State& state) {
  auto plan = MakePlan(int(state.range(0)));
  QImage image(1000, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    Canvas canvas(&image);
    plan->PaintTo(canvas, 1000, 800);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintTexts)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Every caption new before each paint: what a paint costs when nothing can be reused.
void BM_PaintChangedTexts(benchmark::State& state) {
  auto plan = MakePlan(int(state.range(0)));
  QImage image(1000, 800, QImage::Format_RGB32);
  const TPlanLayer* layer = plan->CurrentLayer();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (TPlanObject* object : layer->ObjectList()) {
      auto* text = static_cast<TPlanText*>(object);
      QByteArray caption = text->Caption();
      caption.truncate(caption.lastIndexOf(' ') + 1);
      text->SetCaption(caption + Num(round));
    }
    state.ResumeTiming();
    Canvas canvas(&image);
    plan->PaintTo(canvas, 1000, 800);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PaintChangedTexts)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
