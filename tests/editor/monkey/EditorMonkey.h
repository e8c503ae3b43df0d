#pragma once
// A random-sequence run of the real editor window: steps (MonkeySteps.h) are played on a
// TMainForm over scripted dialogs, and after each one the unsaved mark is checked
// against the plan: whenever the plan differs from the one last saved, the mark and the
// caption's "*" must be set (a difference is one of the saved file's content: the order
// of objects, which selecting changes, is none). At the end every step is undone, which
// must give back the opening plan, and redone, which must give back the last.
//
// A failure names the step; the steps so far are printed so that they replay. Under the
// sanitizers a report ends the process: the steps played are printed then too.

#include <QString>
#include <string>
#include <vector>

#include "editor/monkey/MonkeySteps.h"

namespace molvex::test {

struct MonkeyOutcome {
  std::string Failure;  // empty: every check held
  int Steps = 0;        // steps played
  std::vector<MonkeyStep> Played;
};

// The steps a seed makes: `count` of them over the opening plan.
std::vector<MonkeyStep> MonkeySteps(unsigned seed, int count);
// Plays steps on a new window, checking after each; `title` heads the printed list.
// Without `commandsWhileDrawing`, a step other than a click, a drag, Escape or a tool
// is passed over while an object is half drawn.
MonkeyOutcome PlayMonkey(const std::vector<MonkeyStep>& steps, const std::string& title,
                         bool commandsWhileDrawing = true);
// A shorter list that still fails a check: chunks of steps are left out while it does.
// For failures of the checks only (a crash ends the process).
std::vector<MonkeyStep> ShrinkMonkey(std::vector<MonkeyStep> failing, bool commandsWhileDrawing = true);
// The list printed for a failure: a title line and one step a line.
std::string FormatSteps(const std::vector<MonkeyStep>& steps, const std::string& title);

}  // namespace molvex::test
