#pragma once
// The steps of a random-sequence run of the editor: what a user does, as one short line
// each ("drag 40 50 200 180 1"), so that a failing run prints a list that replays as it
// is. A seed gives the same list every time.

#include <QByteArray>
#include <QString>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace molvex::test {

enum class MonkeyOp {
  Tool,      // tool index: arms a palette tool (0: the select tool)
  Click,     // x y modifiers
  Drag,      // x1 y1 x2 y2 modifiers
  EscDrag,   // x1 y1 x2 y2: a drag given up with Escape before the release
  Handle,    // corner dx dy: a drag from a corner of the active object
  Key,       // key modifiers (kMonkeyKeys)
  Command,   // command answer name (kMonkeyCommands; the answer to questions; a name for inputs)
  Clip,      // kind seed: text for the clipboard (kinds in MonkeyClipText)
  LayerRow,  // row: makes a layer current from the layers list
  LayerShow, // row: switches a layer's check box
  LayerLock, //      switches the current layer's read-only box
};

struct MonkeyStep {
  MonkeyOp Op;
  std::vector<int> Args;
};

struct MonkeyKey {
  const char* Name;
  int Key;
  bool Control;
};
// Keys the plan area or the window's shortcuts answer.
inline constexpr MonkeyKey kMonkeyKeys[] = {
    {"Escape", 0x01000000, false}, {"Left", 0x01000012, false},  {"Up", 0x01000013, false},
    {"Right", 0x01000014, false},  {"Down", 0x01000015, false},  {"Delete", 0x01000007, false},
    {"Ctrl+Z", 'Z', true},         {"Ctrl+Y", 'Y', true},        {"Ctrl+V", 'V', true},
    {"Ctrl+C", 'C', true},         {"Ctrl+L", 'L', true},        {"Ctrl+A", 'A', true},
};
inline constexpr int kMonkeyKeyCount = int(std::size(kMonkeyKeys));

// Menu commands by their action; the names are those of the printed steps.
inline constexpr const char* kMonkeyCommands[] = {
    "Undo",      "Redo",        "SelectAll",   "DeleteSelection", "RemoveObject", "Clone",
    "Copy",      "Paste",       "AddLayer",    "RemoveLayer",     "RenameLayer",  "ZoomIn",
    "ZoomOut",   "ActualSize",  "Save",
};
inline constexpr int kMonkeyCommandCount = int(std::size(kMonkeyCommands));

std::string FormatStep(const MonkeyStep& step);
// nullopt for a line that is no step; blank lines and lines from '#' are no steps either.
std::optional<MonkeyStep> ParseStep(const std::string& line);
std::vector<MonkeyStep> ParseSteps(const std::string& text);

// The clipboard text of a Clip step: hostile bytes, cut blocks, huge numbers, deep
// nesting, unknown kinds, sound blocks. `block` is an object block to cut (may be empty).
QString MonkeyClipText(int kind, int seed, const QByteArray& block);
inline constexpr int kMonkeyClipKinds = 7;

// Random steps over a plan area of `width` x `height` pixels with `tools` palette tools.
class MonkeyStepMaker {
 public:
  explicit MonkeyStepMaker(unsigned seed) : FRandom(seed) {}
  MonkeyStep Next(int width, int height, int tools, int layers);

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
  std::mt19937 FRandom;
};

}  // namespace molvex::test
