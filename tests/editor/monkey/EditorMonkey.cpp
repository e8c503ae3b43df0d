#include "editor/monkey/EditorMonkey.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <csignal>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <unistd.h>

#include "editor/MainForm.h"
#include "editor/ScriptedDialogs.h"
#include "editor/panels/LayersPanel.h"
#include "editor/panels/ToolPalette.h"
#include "editor/undo/EditorUndo.h"

#if defined(__SANITIZE_ADDRESS__)
#define MOLVEX_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLVEX_MONKEY_SANITIZED 1
#endif
#endif
#ifdef MOLVEX_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace molvex::test {

namespace {

// Three layers; boxes, a composite, a line, a circle, an ellipse, a polygon and a text,
// and a box at the far end of the coordinates, where moves and clones must not overflow.
const char kOpeningPlan[] =
    "Scale 500,400\r\nSetPenColor Black\r\nSetBrushColor White\r\n"
    "NewLayer Default,1,0\r\nNewLayer Second,1,0\r\nNewLayer Third,1,0\r\n"
    "Object Box\r\n  Name=B1\r\n  Layer=0\r\n  ID=1\r\n  X1=100\r\n  Y1=100\r\n  X2=200\r\n  Y2=200\r\nEnd\r\n"
    "Object Composite\r\n  Name=C1\r\n  Layer=0\r\n  ID=2\r\n  X1=300\r\n  Y1=50\r\n  X2=450\r\n  Y2=150\r\n"
    "  Object Box\r\n    Name=CB\r\n    Layer=0\r\n    ID=3\r\n    X1=310\r\n    Y1=60\r\n    X2=350\r\n    Y2=100\r\n  End\r\n"
    "  Object Line\r\n    Name=CL\r\n    Layer=0\r\n    ID=4\r\n    X1=360\r\n    Y1=60\r\n    X2=440\r\n    Y2=140\r\n  End\r\n"
    "End\r\n"
    "Object Line\r\n  Name=L1\r\n  Layer=0\r\n  ID=5\r\n  X1=20\r\n  Y1=300\r\n  X2=200\r\n  Y2=350\r\nEnd\r\n"
    "Object Box\r\n  Name=Far\r\n  Layer=0\r\n  ID=6\r\n  X1=2147483000\r\n  Y1=-2147483000\r\n"
    "  X2=2147483640\r\n  Y2=-2147482000\r\nEnd\r\n"
    "Object Circle\r\n  Name=K1\r\n  Layer=1\r\n  ID=7\r\n  X=400\r\n  Y=300\r\n  Radius=30\r\nEnd\r\n"
    "Object Ellipse\r\n  Name=E1\r\n  Layer=1\r\n  ID=8\r\n  X1=220\r\n  Y1=220\r\n  X2=320\r\n  Y2=280\r\nEnd\r\n"
    "Object Polygon\r\n  Name=P1\r\n  Layer=1\r\n  ID=9\r\n  X1=30\r\n  Y1=30\r\n  X2=90\r\n  Y2=40\r\n"
    "  X3=60\r\n  Y3=90\r\n  PointCount=3\r\nEnd\r\n"
    "Object Text\r\n  Name=T1\r\n  Layer=2\r\n  ID=10\r\n  X1=250\r\n  Y1=320\r\n  X2=480\r\n  Y2=380\r\n"
    "  Caption=Hello\r\nEnd\r\n";

// The area steps are made for: the plan at 1:1 and a margin beyond it.
constexpr int kAreaWidth = 560, kAreaHeight = 460;
constexpr int kMaxLayers = 6, kMaxTools = 32;
// Places of the layer commands in kMonkeyCommands.
constexpr int kAddLayer = 8, kRemoveLayer = 9;

// The steps played so far, kept as text for a sanitizer report or a crash.
std::string gPlayedText;
void PrintPlayed() {
  const std::string text = "\n---- editor monkey: steps played before the end ----\n" + gPlayedText +
                           "---- end of steps ----\n";
  [[maybe_unused]] const ssize_t written = ::write(2, text.data(), text.size());
}
void CrashSignal(int signal) {
  PrintPlayed();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}
void WatchForDeath() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#ifdef MOLVEX_MONKEY_SANITIZED
  __sanitizer_set_death_callback(PrintPlayed);
#endif
  for (const int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE}) std::signal(signal, CrashSignal);
}

// A plan script with the order of the objects (and of composites' children) taken out:
// selecting brings an object to the front, which changes no saved value. The header
// lines, then every top-level block, sorted. A block stands for its children by their
// digests, sorted, so that a hostile paste nested a thousand deep costs linear work
// (and no recursion) at every step.
using TPlanBlocks = std::vector<QByteArray>;
TPlanBlocks Unordered(const QList<QByteArray>& lines) {
  struct TNode {
    QByteArray Text;
    int Parent;
    std::vector<QByteArray> ChildDigests;
  };
  std::vector<TNode> nodes{{{}, -1, {}}};
  std::vector<int> open{0};
  for (const QByteArray& line : lines) {
    const QByteArray word = line.trimmed();
    if (word.startsWith("Object ")) {
      nodes.push_back({line + "|", open.back(), {}});
      open.push_back(int(nodes.size()) - 1);
    } else if (word == "End" && open.size() > 1) {
      nodes[size_t(open.back())].Text += line + "|";
      open.pop_back();
    } else {
      nodes[size_t(open.back())].Text += line + "|";
    }
  }
  // Children come after their parents: from the end, every child is done before its
  // parent takes its digest.
  TPlanBlocks blocks{nodes[0].Text};
  for (size_t i = nodes.size() - 1; i > 0; --i) {
    TNode& node = nodes[i];
    std::sort(node.ChildDigests.begin(), node.ChildDigests.end());
    QByteArray flat = node.Text;
    for (const QByteArray& digest : node.ChildDigests) flat += "child " + digest + "|";
    if (node.Parent == 0)
      blocks.push_back(flat);
    else
      nodes[size_t(node.Parent)].ChildDigests.push_back(
          QCryptographicHash::hash(flat, QCryptographicHash::Sha1).toHex());
    node = TNode();
  }
  std::sort(blocks.begin() + 1, blocks.end());
  return blocks;
}

// Showing an object in select mode makes its pen width the plan's default (a line of
// the header) and is no step, so undo and redo cannot be asked to give that line back;
// the saved mark still has to tell the truth about it.
TPlanBlocks WithoutDefaultWidth(TPlanBlocks blocks) {
  if (blocks.empty()) return blocks;
  QList<QByteArray> lines = blocks[0].split('|');
  lines.removeIf([](const QByteArray& line) { return line.startsWith("SetLineWidth "); });
  blocks[0] = lines.join('|');
  return blocks;
}

// What one plan holds and the other does not, for the failure message.
std::string FirstDifference(const TPlanBlocks& plan, const TPlanBlocks& other) {
  auto shown = [](const QByteArray& text) { return "\"" + text.left(400).toStdString() + "\""; };
  if (plan.empty() || other.empty()) return "an empty plan";
  if (plan[0] != other[0]) return "headers " + shown(plan[0]) + " and " + shown(other[0]);
  TPlanBlocks only, otherOnly;
  std::set_difference(plan.begin() + 1, plan.end(), other.begin() + 1, other.end(), std::back_inserter(only));
  std::set_difference(other.begin() + 1, other.end(), plan.begin() + 1, plan.end(), std::back_inserter(otherOnly));
  return "the plan alone has " + std::to_string(only.size()) + " block(s)" +
         (only.empty() ? "" : ", first " + shown(only[0])) + "; the other alone " +
         std::to_string(otherOnly.size()) + (otherOnly.empty() ? "" : ", first " + shown(otherOnly[0]));
}

bool DrawingStep(const MonkeyStep& step);

class Monkey {
 public:
  Monkey() : FSettings(FDir.filePath("settings.ini")) {
    FForm = std::make_unique<TMainForm>(FDialogs, FSettings);
  }
  ~Monkey() {
    FDialogs.Answers.clear();
    FForm.reset();
  }

  std::string Open() {
    FPlanFile = FDir.filePath("monkey.pln");
    QFile file(FPlanFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(kOpeningPlan) < 0) return "cannot write the plan";
    file.close();
    // What an earlier run left on the clipboard would make the steps play otherwise.
    QApplication::clipboard()->clear();
    FForm->OpenPlanFile(FPlanFile);
    FForm->show();
    FForm->activateWindow();
    if (!QTest::qWaitForWindowActive(FForm.get())) return "the window never became active";
    QApplication::processEvents();
    // Every step of a run stays in the history, so that all of them can be undone.
    History().SetLimit(1 << 20);
    FOpening = FSaved = Script();
    FOpeningLayer = CurrentLayerName();
    return Check("opening");
  }

  std::string Play(const MonkeyStep& step) {
    const auto arg = [&step](size_t i) { return i < step.Args.size() ? step.Args[i] : 0; };
    // Every question gets the step's answer once, and Cancel after; inputs likewise.
    const int answer = step.Op == MonkeyOp::Command ? arg(1) : 0;
    const QMessageBox::StandardButton answers[] = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    FDialogs.Answers = {answers[std::clamp(answer, 0, 2)]};
    FDialogs.Answers.resize(8, QMessageBox::Cancel);
    FDialogs.Inputs = {InputName(step.Op == MonkeyOp::Command ? arg(2) : 0)};
    FDialogs.Inputs.resize(8, std::nullopt);
    FDialogs.OpenNames.assign(64, QString());
    FDialogs.SaveNames.assign(64, QString());
    FDialogs.Colors.assign(4, std::nullopt);
    FDialogs.Fonts.assign(4, std::nullopt);

    TMolvexPlan& plan = *FForm->Plan;
    if (plan.NewObject() && !FCommandsWhileDrawing && !DrawingStep(step)) return {};
    switch (step.Op) {
      case MonkeyOp::Tool: {
        QButtonGroup* group = FForm->ToolPalette().ToolGroup;
        const QList<QAbstractButton*> buttons = group->buttons();
        if (!buttons.isEmpty()) group->button(arg(0) % int(buttons.size()))->click();
        break;
      }
      case MonkeyOp::Click:
        QTest::mouseClick(&plan, Qt::LeftButton, Modifiers(arg(2)), Inside(arg(0), arg(1)));
        break;
      case MonkeyOp::Drag:
        Drag(Inside(arg(0), arg(1)), Inside(arg(2), arg(3)), Modifiers(arg(4)), false);
        break;
      case MonkeyOp::EscDrag:
        Drag(Inside(arg(0), arg(1)), Inside(arg(2), arg(3)), {}, true);
        break;
      case MonkeyOp::Handle:
        if (TPlanObject* active = plan.ActiveObject()) {
          const QRect bounds = active->GetBoundsRect();
          const int corner = arg(0) & 3;
          const QPoint from(corner & 1 ? bounds.x() + bounds.width() : bounds.x(),
                            corner & 2 ? bounds.y() + bounds.height() : bounds.y());
          Drag(Inside(from.x(), from.y()), Inside(from.x() + arg(1), from.y() + arg(2)), {}, false);
        }
        break;
      case MonkeyOp::Key: {
        const MonkeyKey& key = kMonkeyKeys[std::clamp(arg(0), 0, kMonkeyKeyCount - 1)];
        Qt::KeyboardModifiers modifiers = key.Control ? Qt::ControlModifier : Qt::NoModifier;
        if (arg(1)) modifiers |= Qt::ShiftModifier;
        plan.setFocus();
        QTest::keyClick(&plan, Qt::Key(key.Key), modifiers);
        break;
      }
      case MonkeyOp::Command:
        if (QAction* action = Action(arg(0))) {
          action->trigger();
          if (action == FForm->Actions().PlanSaveItem) TakeSavedFile();
        }
        break;
      case MonkeyOp::Clip: {
        QByteArray block;
        if (TPlanObject* active = plan.ActiveObject()) {
          StringList lines;
          active->WriteBlock(0, lines);
          for (const QByteArray& line : lines) block += line + "\r\n";
        }
        QApplication::clipboard()->setText(MonkeyClipText(arg(0), arg(1), block));
        break;
      }
      case MonkeyOp::LayerRow: {
        QListWidget* list = FForm->LayersPanel().LayersListBox;
        if (list->count() > 0) list->setCurrentRow(arg(0) % list->count());
        break;
      }
      case MonkeyOp::LayerShow: {
        QListWidget* list = FForm->LayersPanel().LayersListBox;
        if (list->count() > 0) {
          QListWidgetItem* item = list->item(arg(0) % list->count());
          item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        break;
      }
      case MonkeyOp::LayerLock:
        FForm->LayersPanel().LayerReadOnlyCheck->click();
        break;
    }
    QApplication::processEvents();
    return Check("after the step");
  }

  // Undoes every step, then redoes them.
  std::string UndoAndRedoAll() {
    // A drawing in progress is given up first: it is no step.
    if (!FForm->Document().SelectMode()) FForm->ToolPalette().ToolGroup->button(0)->click();
    QApplication::processEvents();
    const TPlanBlocks last = Script();
    QUndoStack& stack = History().Stack();
    // Steps undone by the run and not redone stay undone at the end.
    const int steps = stack.index();
    for (int i = 0; i < steps && stack.canUndo(); ++i) {
      FForm->Actions().EditUndoItem->trigger();
      if (std::string failure = Check("while undoing every step"); !failure.empty()) return failure;
    }
    if (stack.canUndo()) return "undo still possible after undoing every step";
    const TPlanBlocks opening = WithoutDefaultWidth(Script());
    if (opening != WithoutDefaultWidth(FOpening))
      return "undoing every step does not give back the opening plan: " +
             FirstDifference(opening, WithoutDefaultWidth(FOpening));
    if (!FLayerChosen && !FLayersAddedOrRemoved && CurrentLayerName() != FOpeningLayer)
      return "undoing every step leaves layer \"" + CurrentLayerName() + "\" current instead of \"" +
             FOpeningLayer + "\"";
    for (int i = 0; i < steps && stack.canRedo(); ++i) {
      FForm->Actions().EditRedoItem->trigger();
      if (std::string failure = Check("while redoing every step"); !failure.empty()) return failure;
    }
    const TPlanBlocks again = WithoutDefaultWidth(Script());
    if (again != WithoutDefaultWidth(last))
      return "redoing every step does not give back the last plan: " +
             FirstDifference(again, WithoutDefaultWidth(last));
    return {};
  }

  void SetCommandsWhileDrawing(bool on) { FCommandsWhileDrawing = on; }

  // The run chose a layer itself, or added or removed one: the undo of an added layer
  // makes its neighbour current, not the layer current before.
  void NoteStep(const MonkeyStep& step) {
    FLayerChosen = FLayerChosen || step.Op == MonkeyOp::LayerRow;
    const bool layerCommand = step.Op == MonkeyOp::Command && !step.Args.empty() &&
                              (step.Args[0] == kAddLayer || step.Args[0] == kRemoveLayer);
    FLayersAddedOrRemoved = FLayersAddedOrRemoved || layerCommand;
  }

 private:
  EditorUndo& History() { return FForm->Document().Undo(); }

  TPlanBlocks Script() {
    QApplication::processEvents();
    StringList lines;
    FForm->Plan->WritePlan(lines);
    return Unordered(lines);
  }
  std::string CurrentLayerName() const {
    const TPlanLayer* layer = FForm->Plan->CurrentLayer();
    return layer ? layer->Name().toStdString() : "<none>";
  }

  // What the saved file holds now; a save that failed left the last one.
  void TakeSavedFile() {
    QFile file(FPlanFile);
    if (!file.open(QIODevice::ReadOnly)) return;
    QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray& line : lines)
      if (line.endsWith('\r')) line.chop(1);
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    FSaved = Unordered(lines);
  }

  std::string Check(const char* when) {
    QApplication::processEvents();
    TMolvexPlan& plan = *FForm->Plan;
    // The plan's own lists hold only objects and layers that are there.
    std::map<const TPlanObject*, bool> listed;
    bool layerListed = plan.CurrentLayer() == nullptr && plan.Layers().Count() == 0;
    for (int i = 0; i < plan.Layers().Count(); ++i) {
      const TPlanLayer* layer = plan.Layers()[i];
      layerListed = layerListed || layer == plan.CurrentLayer();
      for (const TPlanObject* object : layer->ObjectList()) listed[object] = true;
    }
    const std::string at = std::string(when) + ": ";
    if (!layerListed) return at + "the current layer is none of the plan's layers";
    if (plan.ActiveObject() && !listed.count(plan.ActiveObject()))
      return at + "the active object is in no layer";
    for (const TPlanObject* object : plan.SelectedObjects().ItemList())
      if (!listed.count(object)) return at + "a selected object is in no layer";
    const bool saved = FForm->Saved();
    if (FForm->windowTitle().startsWith(QLatin1Char('*')) == saved)
      return at + "the caption \"" + FForm->windowTitle().toStdString() + "\" disagrees with Saved=" +
             (saved ? "true" : "false");
    // Half drawn, an object is in the plan but not yet a change.
    if (plan.NewObject()) return {};
    const TPlanBlocks script = Script();
    if (saved && script != FSaved)
      return at + "marked saved, but the plan differs from the saved one: " + FirstDifference(script, FSaved);
    return {};
  }

  QAction* Action(int command) {
    EditorActions& a = FForm->Actions();
    QAction* const actions[] = {a.EditUndoItem,   a.EditRedoItem,     a.EditSelectAllItem, a.EditDeleteItem,
                                a.ObjectDeleteItem, a.CloneObjectItem, a.ObjectCopyItem,   a.ObjectPasteItem,
                                a.LayerAddItem,   a.LayerDeleteItem,  a.LayerRenameItem,   a.ScaleZoomItem,
                                a.ScaleUnzoomItem, a.Scale100Item,    a.PlanSaveItem};
    static_assert(std::size(actions) == size_t(kMonkeyCommandCount));
    QAction* action = actions[std::clamp(command, 0, kMonkeyCommandCount - 1)];
    // A menu item that is off cannot be chosen.
    return action && action->isEnabled() ? action : nullptr;
  }

  QString InputName(int name) const {
    const QString names[] = {QStringLiteral("Layer A"), QString(), QStringLiteral("a,b"),
                             QStringLiteral("Default"), QString(300, QLatin1Char('x')), QStringLiteral("second")};
    return names[std::clamp(name, 0, 5)];
  }

  static Qt::KeyboardModifiers Modifiers(int code) {
    return code == 1 ? Qt::ShiftModifier : code == 2 ? Qt::ControlModifier : Qt::NoModifier;
  }
  QPoint Inside(int x, int y) const {
    const QSize size = FForm->Plan->size();
    return {std::clamp(x, 0, std::max(size.width() - 1, 0)), std::clamp(y, 0, std::max(size.height() - 1, 0))};
  }

  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, bool escape) {
    TMolvexPlan* plan = FForm->Plan;
    QTest::mousePress(plan, Qt::LeftButton, modifiers, from);
    QTest::mouseMove(plan, from + (to - from) / 2);
    QTest::mouseMove(plan, to);
    if (escape) {
      plan->setFocus();
      QTest::keyClick(plan, Qt::Key_Escape);
      QTest::mouseMove(plan, to + QPoint(5, 5));
    }
    QTest::mouseRelease(plan, Qt::LeftButton, modifiers, escape ? to + QPoint(5, 5) : to);
  }

  QTemporaryDir FDir;
  QString FSettings;
  QString FPlanFile;
  ScriptedDialogs FDialogs;
  std::unique_ptr<TMainForm> FForm;
  TPlanBlocks FOpening, FSaved;
  std::string FOpeningLayer;
  bool FLayerChosen = false;
  bool FLayersAddedOrRemoved = false;
  bool FCommandsWhileDrawing = true;
};

// What a user does to an object being drawn: more points, Escape, another tool.
bool DrawingStep(const MonkeyStep& step) {
  switch (step.Op) {
    case MonkeyOp::Tool:
    case MonkeyOp::Click:
    case MonkeyOp::Drag:
    case MonkeyOp::EscDrag:
      return true;
    case MonkeyOp::Key:
      return !step.Args.empty() && step.Args[0] == 0;
    default:
      return false;
  }
}

}  // namespace

std::vector<MonkeyStep> MonkeySteps(unsigned seed, int count) {
  MonkeyStepMaker maker(seed);
  std::vector<MonkeyStep> steps;
  steps.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) steps.push_back(maker.Next(kAreaWidth, kAreaHeight, kMaxTools, kMaxLayers));
  return steps;
}

std::vector<MonkeyStep> ShrinkMonkey(std::vector<MonkeyStep> steps, bool commandsWhileDrawing) {
  for (size_t chunk = std::max<size_t>(steps.size() / 2, 1);; chunk /= 2) {
    for (size_t at = 0; at + chunk <= steps.size() && steps.size() > 1;) {
      std::vector<MonkeyStep> shorter(steps.begin(), steps.begin() + ptrdiff_t(at));
      shorter.insert(shorter.end(), steps.begin() + ptrdiff_t(at + chunk), steps.end());
      MonkeyOutcome outcome = PlayMonkey(shorter, "shrinking", commandsWhileDrawing);
      if (!outcome.Failure.empty())
        steps = std::move(outcome.Played);  // the steps after the failing one go too
      else
        at += chunk;
    }
    if (chunk == 1) return steps;
  }
}

std::string FormatSteps(const std::vector<MonkeyStep>& steps, const std::string& title) {
  std::string text = "# " + title + "\n";
  for (const MonkeyStep& step : steps) text += FormatStep(step) + "\n";
  return text;
}

MonkeyOutcome PlayMonkey(const std::vector<MonkeyStep>& steps, const std::string& title,
                         bool commandsWhileDrawing) {
  WatchForDeath();
  MonkeyOutcome outcome;
  gPlayedText = "# " + title + "\n";
  Monkey monkey;
  monkey.SetCommandsWhileDrawing(commandsWhileDrawing);
  auto fail = [&](const std::string& failure) {
    outcome.Failure = failure;
    return outcome;
  };
  if (std::string failure = monkey.Open(); !failure.empty()) return fail(failure);
  for (const MonkeyStep& step : steps) {
    outcome.Played.push_back(step);
    gPlayedText += FormatStep(step) + "\n";
    ++outcome.Steps;
    monkey.NoteStep(step);
    if (std::string failure = monkey.Play(step); !failure.empty())
      return fail("step " + std::to_string(outcome.Steps) + " (" + FormatStep(step) + "), " + failure);
  }
  gPlayedText += "# (undoing and redoing every step)\n";
  if (std::string failure = monkey.UndoAndRedoAll(); !failure.empty()) return fail("at the end, " + failure);
  gPlayedText += "# (closing the window)\n";
  return outcome;
}

}  // namespace molvex::test
