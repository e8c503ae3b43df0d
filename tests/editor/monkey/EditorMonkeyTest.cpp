// Random sequences of what users do in the editor window, from fixed seeds, with the
// unsaved mark and the undo history checked after every step (EditorMonkey.h); sequences
// that once failed replay as they were found.
//
// MOLVEX_MONKEY_SECONDS makes the long run go on for that long from MOLVEX_MONKEY_SEED
// (default 1000) on; MOLVEX_MONKEY_REPLAY names a file of printed steps to play;
// MOLVEX_MONKEY_WHILE_DRAWING=0 passes over commands while an object is half drawn;
// MOLVEX_MONKEY_SHRINK=1 also prints the shortest failing list found.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "editor/monkey/EditorMonkey.h"

namespace molvex::test {
namespace {

constexpr int kStepsASeed = 400;

// With MOLVEX_MONKEY_SHRINK set, a failure also prints the shortest list found that
// still fails.
std::string Shrunk(const MonkeyOutcome& outcome, bool whileDrawing) {
  if (outcome.Failure.empty() || qEnvironmentVariableIsEmpty("MOLVEX_MONKEY_SHRINK")) return {};
  const std::vector<MonkeyStep> shorter = ShrinkMonkey(outcome.Played, whileDrawing);
  const MonkeyOutcome again = PlayMonkey(shorter, "shrunk", whileDrawing);
  return FormatSteps(shorter, "shrunk to " + std::to_string(shorter.size()) + " steps: " + again.Failure);
}

void ExpectHolds(const std::vector<MonkeyStep>& steps, const std::string& title, bool whileDrawing) {
  const MonkeyOutcome outcome = PlayMonkey(steps, title, whileDrawing);
  EXPECT_EQ(outcome.Failure, "") << FormatSteps(outcome.Played, title) << Shrunk(outcome, whileDrawing);
}

class EditorMonkeySeed : public ::testing::TestWithParam<unsigned> {};

TEST_P(EditorMonkeySeed, UnsavedMarkAndHistoryHold) {
  const unsigned seed = GetParam();
  ExpectHolds(MonkeySteps(seed, kStepsASeed),
              "seed " + std::to_string(seed) + ", " + std::to_string(kStepsASeed) + " steps", true);
}

INSTANTIATE_TEST_SUITE_P(EditorMonkey, EditorMonkeySeed, ::testing::Range(1u, 21u));

// Sequences that went wrong once, shortened by hand to what still showed the fault.
struct Replay {
  const char* Name;
  const char* Steps;
};
const Replay kReplays[] = {
    // Escape with a selection in select mode forgot the history and called the plan saved.
    {"escape keeps the unsaved move", "click 150 150 0\ndrag 150 150 170 170 0\nclick 150 150 0\nkey 0 0\n"},
    // A drawing given up after two clicks left the history a dangling object.
    {"polygon given up, then paste", "tool 7\nclick 40 40 0\nclick 90 60 0\nkey 0 0\nclip 5 3\ncmd 7 0 0\n"},
    {"circle given up by another tool, then undo", "tool 3\nclick 60 60 0\nclick 80 80 0\ntool 1\nkey 6 0\n"},
    // Moves and clones at the far end of the coordinates.
    {"nudge at the coordinate limit", "cmd 2 0 0\nkey 3 1\nkey 3 1\nkey 3 1\nkey 3 1\nkey 3 1\nkey 3 1\nkey 3 1\n"},
    // A paste into the shown container, or a drawing inside it, was also recorded as an
    // edit of the container: redo nested a second copy.
    {"redo of a drawing nests it in the one before",
     "tool 3\nclick 414 110 0\nclick 464 410 1\ntool 1\ndrag 318 209 376 162 0\n"},
    {"redo of a paste nests it in the one before", "clip 5 3\ncmd 7 0 0\ncmd 7 0 0\n"},
    // Commands given while an object was half drawn acted on it or left it behind, as no
    // step, with the plan marked saved.
    {"delete while drawing an ellipse", "tool 5\ndrag 461 164 439 131 0\nkey 5 0\n"},
    {"undo while drawing a polygon", "tool 6\nclick 525 415 0\nhandle 1 14 13\nkey 6 0\n"},
    {"remove the layer while drawing a trace line", "tool 8\nclick 98 337 1\ncmd 9 0 2\n"},
    // A handle pulled out and back to its press (a zoomed view) changed the object, but
    // a release where the press was counted as no move: no step, so redo lost it.
    {"handle dragged back to its press", "cmd 12 2 5\ntool 1\ndrag 419 431 452 415 0\nclick 376 332 0\n"
     "key 2 0\ndrag 553 357 558 375 0\n"},
    // Undoing a removed layer brought back its top-level objects only: a child listed in
    // it under a parent of another layer was lost.
    {"a removed layer takes its children of other parents along",
     "cmd 11 0 1\nlayer 1\ncmd 11 0 4\nlayershow 0\ndrag 354 391 89 36 0\n"
     "cmd 6 0 0\nlayer 0\nlayershow 3\ncmd 13 0 4\nclick 353 148 1\n"
     "cmd 7 0 4\ncmd 14 1 0\nlayer 4\ncmd 9 0 4\n"},
    // An object made again by undo took its children's lines as the reader does, so an
    // empty line a pasted and cloned child kept went missing from the saved plan.
    {"a child comes back with every line it had",
     "clip 1 968693405\ncmd 7 0 5\nkey 8 0\ncmd 14 0 0\ncmd 9 0 2\n"},
    // The plan's pen width that showing a pasted object set (the style strip takes the
    // shown object's width) became a step of its own when an edit was pending.
    {"showing a pasted object is no step", "layershow 1\nlayershow 1\ntool 19\nclip 2 1037308667\nlayer 4\n"
     "tool 10\ndrag 0 422 -456 442 0\ndrag 437 104 460 157 0\nkey 8 0\ndrag 208 241 119 368 0\n"},
};

TEST(EditorMonkey, FoundSequencesReplay) {
  for (const Replay& replay : kReplays) {
    SCOPED_TRACE(replay.Name);
    const std::vector<MonkeyStep> steps = ParseSteps(replay.Steps);
    ASSERT_FALSE(steps.empty());
    ExpectHolds(steps, replay.Name, true);
  }
}

TEST(EditorMonkey, StepsPrintAsTheyParse) {
  const std::vector<MonkeyStep> steps = MonkeySteps(7, 400);
  const std::vector<MonkeyStep> again = ParseSteps(FormatSteps(steps, "seed 7"));
  ASSERT_EQ(again.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(FormatStep(again[i]), FormatStep(steps[i]));
    EXPECT_EQ(again[i].Op, steps[i].Op);
  }
  EXPECT_FALSE(ParseStep("drag 1 2").has_value()) << "too few values";
  EXPECT_FALSE(ParseStep("fly 1 2").has_value());
  EXPECT_FALSE(ParseStep("# click 1 2 0").has_value());
}

// `make fuzz`: seeds one after another for as long as asked.
TEST(EditorMonkey, ForAsLongAsAsked) {
  const int seconds = qEnvironmentVariableIntValue("MOLVEX_MONKEY_SECONDS");
  const QString replay = qEnvironmentVariable("MOLVEX_MONKEY_REPLAY");
  const bool whileDrawing = qEnvironmentVariable("MOLVEX_MONKEY_WHILE_DRAWING") != QLatin1String("0");
  if (!replay.isEmpty()) {
    QFile file(replay);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << replay.toStdString();
    ExpectHolds(ParseSteps(file.readAll().toStdString()), replay.toStdString(), whileDrawing);
    return;
  }
  if (seconds <= 0) GTEST_SKIP() << "MOLVEX_MONKEY_SECONDS is not set";
  bool given = false;
  unsigned seed = unsigned(qEnvironmentVariableIntValue("MOLVEX_MONKEY_SEED", &given));
  if (!given) seed = 1000;
  QElapsedTimer clock;
  clock.start();
  long long steps = 0;
  int seeds = 0, failures = 0;
  const unsigned first = seed;
  while (clock.elapsed() < qint64(seconds) * 1000 && failures < 20) {
    const std::string title = "seed " + std::to_string(seed) + ", " + std::to_string(kStepsASeed) + " steps";
    const MonkeyOutcome outcome = PlayMonkey(MonkeySteps(seed, kStepsASeed), title, whileDrawing);
    steps += outcome.Steps;
    ++seeds;
    if (!outcome.Failure.empty()) {
      ++failures;
      ADD_FAILURE() << outcome.Failure << "\n" << FormatSteps(outcome.Played, title) << Shrunk(outcome, whileDrawing);
    }
    ++seed;
  }
  std::printf("editor monkey: %d seeds (%u to %u), %lld steps, %lld s, %d failing\n", seeds, first,
              seed - 1, steps, clock.elapsed() / 1000, failures);
}

}  // namespace
}  // namespace molvex::test
