// What a user of the editor waits for: from the input event to the finished paint of the
// frame, in the real window (MainForm and its plan widget, a 1280 x 880 view) on a
// generated plan of 100,000 objects of every kind. Each step is an event as the user
// makes it (a pointer move with the button down, an arrow key, Ctrl+A, the undo and redo
// keys, a zoom step), then the event loop runs until the plan widget has painted; a zoom
// step waits for the sharp paint, not a stretched preview.
//
// The plan: the first free argument, else MOLVEX_FRAME_PLAN, else one generated of
// MOLVEX_FRAME_OBJECTS objects (100,000 unless told).

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

#include "EditorBench.h"
#include "GeneratedPlan.h"
#include "editor/EditorActions.h"
#include "editor/view/PlanNavigator.h"
#include "editor/view/ZoomPreview.h"

using namespace molvex;

namespace {

constexpr QSize kView(1280, 880);

QString gPlanFile;

struct FrameEditor {
  QTemporaryDir Dir;
  NoDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
  quint64 Paints = 0;

  FrameEditor() {
    Form = std::make_unique<TMainForm>(Dialogs, Dir.filePath(QStringLiteral("settings.ini")));
    Form->resize(kView + QSize(300, 200));
    Form->show();
    // The window's frame around the scroll box differs with the style: grow or shrink
    // the window until the view is the size asked for.
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      const QSize view = Form->PlanScrollBox->viewport()->size();
      Form->resize(Form->size() + kView - view);
    }
    QApplication::processEvents();
    Form->OpenPlanFile(gPlanFile);
    QApplication::processEvents();
    QObject::connect(Form->Plan, &TMolvexPlan::Painted, [this] { ++Paints; });
    // A long read's progress window takes the activation with it when it closes, and
    // the offscreen platform gives it back to nobody: the plan's keys would go nowhere.
    Form->activateWindow();
    QTest::qWaitForWindowActive(Form.get());
    Form->Plan->setFocus();
    Settle();
  }

  TMolvexPlan& Plan() const { return *Form->Plan; }
  bool Previewing() const { return Form->Navigator().Preview().Active(); }

  // Runs the event loop until the plan widget has painted (for real, not a preview)
  // after what `input` did; false when no such paint came within ten seconds.
  template <class Input>
  bool Frame(Input&& input) {
    const quint64 before = Paints;
    input();
    QElapsedTimer waited;
    waited.start();
    while (Paints == before || Previewing()) {
      if (waited.elapsed() > 10'000) return false;
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    QApplication::processEvents();
    return true;
  }
  // Lets every pending paint and timer run: the next step starts from a still window.
  void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  void Label(benchmark::State& state) const {
    const QSize view = Form->PlanScrollBox->viewport()->size();
    state.SetLabel(std::to_string(Plan().ObjectCount()) + " objects, " +
                   std::to_string(Plan().SelectedObjects().Count()) + " selected, view " +
                   std::to_string(view.width()) + "x" + std::to_string(view.height()));
  }
  void SelectAll() { Form->Actions().EditSelectAllItem->trigger(); }
  void ClearSelection() {
    Frame([&] { QTest::keyClick(&Plan(), Qt::Key_Escape); });
  }
};

FrameEditor& Editor() {
  static FrameEditor* editor = new FrameEditor;
  return *editor;
}

bool Check(benchmark::State& state, bool painted) {
  if (!painted) state.SkipWithError("no paint came after the step");
  return painted;
}

bool HavePlan(benchmark::State& state) {
  if (gPlanFile.isEmpty()) state.SkipWithError("no plan file");
  return !gPlanFile.isEmpty();
}

// A point on the current layer where an object lies, away from the view's edges.
TPlanObject* GrabbableAt(TMolvexPlan& plan, QPoint& at) {
  TPlanLayer* layer = plan.CurrentLayer();
  if (!layer) return nullptr;
  const QRect view = plan.visibleRegion().boundingRect().adjusted(100, 100, -100, -100);
  for (int i = layer->Count() / 2; i < layer->Count(); ++i) {
    TPlanObject* object = layer->Objects(i);
    if (object->Parent() || object->ReadOnly() || !object->Visible()) continue;
    const QPoint centre = object->GetBoundsRect().center();
    if (!view.contains(centre)) continue;
    plan.SetPointerPos(centre);
    quint8 handle = 0;
    if (plan.ObjectAt(handle) == object && handle == 0) {
      at = centre;
      return object;
    }
  }
  return nullptr;
}

// One pointer move of a drag of one object, to and fro by a few pixels.
void BM_FrameDragStep(benchmark::State& state) {
  if (!HavePlan(state)) return;
  FrameEditor& e = Editor();
  e.ClearSelection();
  QPoint at;
  if (!GrabbableAt(e.Plan(), at)) {
    state.SkipWithError("no object to grab");
    return;
  }
  QTest::mousePress(&e.Plan(), Qt::LeftButton, {}, at);
  e.Frame([&] { QTest::mouseMove(&e.Plan(), at + QPoint(8, 8)); });
  int step = 0;
  for (auto _ : state) {
    ++step;
    const QPoint to = at + QPoint(8 + step % 7, 8 + step % 5);
    if (!Check(state, e.Frame([&] { QTest::mouseMove(&e.Plan(), to); }))) break;
  }
  e.Label(state);
  e.Frame([&] { QTest::mouseRelease(&e.Plan(), Qt::LeftButton, {}, at + QPoint(8, 8)); });
  e.Settle();
}
BENCHMARK(BM_FrameDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// An arrow key with every object of the current layer selected, right and left by turns.
void BM_FrameNudgeAll(benchmark::State& state) {
  if (!HavePlan(state)) return;
  FrameEditor& e = Editor();
  e.Frame([&] { e.SelectAll(); });
  bool right = true;
  for (auto _ : state) {
    const Qt::Key key = right ? Qt::Key_Right : Qt::Key_Left;
    right = !right;
    if (!Check(state, e.Frame([&] { QTest::keyClick(&e.Plan(), key); }))) break;
  }
  e.Label(state);
  e.Settle();
}
BENCHMARK(BM_FrameNudgeAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Undo of a nudge of the whole selection, and its redo, each timed with the other one
// made between.
void UndoRedo(benchmark::State& state, bool timeUndo) {
  if (!HavePlan(state)) return;
  FrameEditor& e = Editor();
  e.Frame([&] { e.SelectAll(); });
  e.Frame([&] { QTest::keyClick(&e.Plan(), Qt::Key_Down); });
  QAction* undo = e.Form->Actions().EditUndoItem;
  QAction* redo = e.Form->Actions().EditRedoItem;
  for (auto _ : state) {
    if (!timeUndo) state.PauseTiming();
    if (!Check(state, e.Frame([&] { undo->trigger(); }))) break;
    if (timeUndo) state.PauseTiming();
    if (!timeUndo) state.ResumeTiming();
    if (!Check(state, e.Frame([&] { redo->trigger(); }))) break;
    if (timeUndo) state.ResumeTiming();
  }
  e.Label(state);
  e.Settle();
}
void BM_FrameUndoNudge(benchmark::State& state) { UndoRedo(state, true); }
void BM_FrameRedoNudge(benchmark::State& state) { UndoRedo(state, false); }
BENCHMARK(BM_FrameUndoNudge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameRedoNudge)->Unit(benchmark::kMillisecond);

// Ctrl+A on the current layer, from nothing selected (Escape, not timed).
void BM_FrameSelectAll(benchmark::State& state) {
  if (!HavePlan(state)) return;
  FrameEditor& e = Editor();
  for (auto _ : state) {
    state.PauseTiming();
    e.ClearSelection();
    state.ResumeTiming();
    if (!Check(state, e.Frame([&] { QTest::keyClick(&e.Plan(), Qt::Key_A, Qt::ControlModifier); }))) break;
  }
  e.Label(state);
  e.Settle();
}
BENCHMARK(BM_FrameSelectAll)->Unit(benchmark::kMillisecond);

// A zoom step about the middle of the view, in and out by turns, until the sharp paint.
void BM_FrameZoomStep(benchmark::State& state) {
  if (!HavePlan(state)) return;
  FrameEditor& e = Editor();
  e.ClearSelection();
  PlanNavigator& view = e.Form->Navigator();
  bool in = true;
  for (auto _ : state) {
    const bool zoomIn = in;
    in = !in;
    if (!Check(state, e.Frame([&] {
          if (zoomIn)
            view.ZoomInAt(view.ViewCentre());
          else
            view.ZoomOutAt(view.ViewCentre());
        })))
      break;
  }
  e.Label(state);
  e.Settle();
}
BENCHMARK(BM_FrameZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  BenchApplication();
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const int objects = qEnvironmentVariableIsEmpty("MOLVEX_FRAME_OBJECTS")
                          ? 100'000
                          : qEnvironmentVariableIntValue("MOLVEX_FRAME_OBJECTS");
  gPlanFile = BenchPlanFile(argc, argv, "MOLVEX_FRAME_PLAN", objects, dir);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
