/*
 * Prints and reads steps through one table of words and value counts, draws random steps, and
 * builds the clipboard text a Clip step stands for. A printed list can be parsed back into the
 * steps it came from, so a failing run replays without its seed. Randomness comes from the step
 * maker's generator, and for clipboard text from one seeded by the step's own value. Adding,
 * dropping or reordering a draw changes what existing seeds produce, while lists kept as text
 * still give the same steps.
 */
#include "editor/monkey/MonkeySteps.h"

#include <array>
#include <sstream>

namespace molvex::test {

namespace {

struct OpName {
  MonkeyOp Op;
  const char* Name;
  int Args;
};
// Args is the exact number of values ParseStep demands, so it must match what
// MonkeyStepMaker::Next puts in a step of that kind; otherwise the printed step would not parse.
constexpr OpName kOps[] = {
    {MonkeyOp::Tool, "tool", 1},         {MonkeyOp::Click, "click", 3},
    {MonkeyOp::Drag, "drag", 5},         {MonkeyOp::EscDrag, "escdrag", 4},
    {MonkeyOp::Handle, "handle", 3},     {MonkeyOp::Key, "key", 2},
    {MonkeyOp::Command, "cmd", 3},       {MonkeyOp::Clip, "clip", 2},
    {MonkeyOp::LayerRow, "layer", 1},    {MonkeyOp::LayerShow, "layershow", 1},
    {MonkeyOp::LayerLock, "layerlock", 0},
};

const OpName& Named(MonkeyOp op) {
  for (const OpName& name : kOps)
    if (name.Op == op) return name;
  return kOps[0];
}

// Values a hostile block puts where numbers belong.
constexpr std::array<const char*, 9> kHugeNumbers = {
    "2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999999999999",
    "0",          "-1",          "1e9",        "0x7FFFFFFF"};

}  // namespace

std::string FormatStep(const MonkeyStep& step) {
  std::string line = Named(step.Op).Name;
  for (const int arg : step.Args) line += " " + std::to_string(arg);
  return line;
}

// Everything from '#' on is cut first, so a commented-out line has no word left and gives nullopt.
// A number too large for int stops the reading, leaves the count short and rejects the line.
std::optional<MonkeyStep> ParseStep(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  if (!(in >> word)) return std::nullopt;
  for (const OpName& name : kOps) {
    if (word != name.Name) continue;
    MonkeyStep step{name.Op, {}};
    int value = 0;
    while (in >> value) step.Args.push_back(value);
    if (int(step.Args.size()) != name.Args) return std::nullopt;
    return step;
  }
  return std::nullopt;
}

// Lines that are no step are dropped silently: a mistyped line shortens the sequence instead of
// failing the parse.
std::vector<MonkeyStep> ParseSteps(const std::string& text) {
  std::vector<MonkeyStep> steps;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (std::optional<MonkeyStep> step = ParseStep(line)) steps.push_back(*step);
  return steps;
}

QString MonkeyClipText(int kind, int seed, const QByteArray& block) {
  std::mt19937 random{unsigned(seed)};
  // The upper bound is left out and n must be at least 1: below(6) gives 0 to 5.
  auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  const QByteArray sound = block.isEmpty()
                               ? QByteArray("Object Box\r\n  Name=P1\r\n  Layer=0\r\n  ID=77\r\n  X1=10\r\n"
                                            "  Y1=10\r\n  X2=40\r\n  Y2=40\r\nEnd\r\n")
                               : block;
  QByteArray text;
  switch (kind) {
    case 0: {  // bytes of any value, line breaks among them
      const int size = below(400);
      for (int i = 0; i < size; ++i) text += char(below(6) == 0 ? '\n' : below(256));
      return QString::fromLatin1(text);
    }
    // The + 1 lets the cut keep the whole block as well as nothing of it.
    case 1:  // a block cut anywhere
      return QString::fromLatin1(sound.left(below(int(sound.size()) + 1)));
    case 2: {  // every number of a block replaced by an extreme one
      const char* kinds[] = {"Box", "Line", "Circle", "Ellipse", "Polygon", "Text"};
      text = "Object " + QByteArray(kinds[below(6)]) + "\r\n  Name=H\r\n";
      const char* fields[] = {"Layer", "ID", "X1", "Y1", "X2", "Y2", "X", "Y", "Radius", "PenWidth", "Points"};
      for (const char* field : fields)
        if (below(4) != 0) text += "  " + QByteArray(field) + "=" + kHugeNumbers[size_t(below(int(kHugeNumbers.size())))] + "\r\n";
      return QString::fromLatin1(text + "End\r\n");
    }
    case 3: {  // composites nested deeper than anyone draws
      const int depth = 1 + below(3000);
      for (int i = 0; i < depth; ++i) text += "Object Composite\r\n  Name=N\r\n  X1=0\r\n  Y1=0\r\n  X2=50\r\n  Y2=50\r\n";
      // The bound is drawn anew on each pass, yet at most two composites stay open: with depth 10,
      // passes 0 to 7 always run, and 8 and 9 depend on the draw.
      for (int i = 0; i < depth - below(3); ++i) text += "End\r\n";
      return QString::fromLatin1(text);
    }
    case 4:  // a kind nobody knows, or no Object line at all
      return below(2) ? QStringLiteral("Object Zeppelin\r\n  X1=1\r\nEnd\r\n")
                      : QStringLiteral("Name=P1\r\nEnd\r\nEnd\r\n");
    case 5: {  // a sound block somewhere on the plan
      text = "Object Box\r\n  Name=S" + QByteArray::number(below(1000)) + "\r\n  Layer=" +
             QByteArray::number(below(3)) + "\r\n  X1=" + QByteArray::number(below(400)) +
             "\r\n  Y1=" + QByteArray::number(below(300)) + "\r\n  X2=" + QByteArray::number(below(500)) +
             "\r\n  Y2=" + QByteArray::number(below(400)) + "\r\nEnd\r\n";
      return QString::fromLatin1(text);
    }
    // Kind 6, the last below kMonkeyClipKinds, lands here and gives a null string.
    default:
      return QString();
  }
}

// One roll of 100 picks the step, each limit being cumulative: 10 to 29 is a click, so 20 in 100.
// Position is drawn first even for steps without one. Values inside braces are evaluated left to
// right, which keeps the order of draws fixed.
MonkeyStep MonkeyStepMaker::Next(int width, int height, int tools, int layers) {
  const int x = Below(std::max(width, 1)), y = Below(std::max(height, 1));
  auto modifiers = [this] {
    const int roll = Below(10);
    return roll < 7 ? 0 : roll < 9 ? 1 : 2;
  };
  const int roll = Below(100);
  if (roll < 10) return {MonkeyOp::Tool, {Below(std::max(tools, 1))}};
  if (roll < 30) return {MonkeyOp::Click, {x, y, modifiers()}};
  if (roll < 44) {
    // Mostly short drags, as moves and resizes are.
    const int reach = Below(3) == 0 ? std::max(width, height) : 60;
    // With a reach of 60 the end lies from 60 before the start to 59 past it, so it may fall
    // outside the plan area.
    return {MonkeyOp::Drag, {x, y, x + Below(2 * reach) - reach, y + Below(2 * reach) - reach, modifiers()}};
  }
  if (roll < 47) return {MonkeyOp::EscDrag, {x, y, x + Below(80) - 40, y + Below(80) - 40}};
  if (roll < 53) return {MonkeyOp::Handle, {Below(4), Below(80) - 40, Below(80) - 40}};
  if (roll < 68) {
    const int key = Below(kMonkeyKeyCount);
    return {MonkeyOp::Key, {key, kMonkeyKeys[key].Control ? 0 : Below(3) == 0}};
  }
  if (roll < 87) {
    // Rolls 0 to 5 give answer 0, 6 gives 1 and 7 gives 2.
    const int answer = Below(8);
    return {MonkeyOp::Command, {Below(kMonkeyCommandCount), answer < 6 ? 0 : answer - 5, Below(6)}};
  }
  if (roll < 92) return {MonkeyOp::Clip, {Below(kMonkeyClipKinds), Below(1 << 30)}};
  if (roll < 96) return {MonkeyOp::LayerRow, {Below(std::max(layers, 1))}};
  if (roll < 98) return {MonkeyOp::LayerShow, {Below(std::max(layers, 1))}};
  return {MonkeyOp::LayerLock, {}};
}

}  // namespace molvex::test
