#include "editor/commands/ObjectBlockReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "plan_control/MolvexPlan.h"
#include "plan_document/ScriptText.h"

namespace molvex {

namespace {

// A line as the reader sees it: trimmed, without its ";" comment.
QByteArrayView ScriptLine(QByteArrayView line) {
  line = TrimControls(line);
  const qsizetype semicolon = line.indexOf(';');
  return semicolon >= 0 ? line.first(semicolon) : line;
}

// Carriage return, line feed or both end a line; no empty line follows a final line
// end; a zero byte ends the text (it could not have come from a plan file).
std::vector<QByteArrayView> SplitLines(QByteArrayView text) {
  const void* zero = std::memchr(text.data(), '\0', size_t(text.size()));
  if (zero) text = text.first(static_cast<const char*>(zero) - text.data());
  std::vector<QByteArrayView> lines;
  qsizetype start = 0;
  const qsizetype size = text.size();
  while (start < size) {
    qsizetype end = start;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    lines.push_back(text.sliced(start, end - start));
    if (end < size && text[end] == '\r') ++end;
    if (end < size && text[end] == '\n') ++end;
    start = end;
  }
  return lines;
}

const TPlanObjectClass* KindOf(QByteArrayView word) {
  const TPlanObjectClass* cls = PlanObjectKinds().FindKind(word.first(std::min<qsizetype>(word.size(), 255)));
  return cls && cls->Create ? cls : nullptr;
}

struct Node {
  const TPlanObjectClass* Class;
  int Parent;  // -1: the pasted object
  std::vector<QByteArrayView> Lines;
};

constexpr QByteArrayView kObject = "OBJECT ";

}  // namespace

TBlockResult MakeObjectFromBlock(TMolvexPlan& plan, TPlanObject* container, QByteArrayView text,
                                 TPlanObject*& made, TChildLines childLines) {
  made = nullptr;
  std::vector<QByteArrayView> lines = SplitLines(text);
  if (lines.size() < 2) return TBlockResult::NotABlock;
  const QByteArrayView first = TrimControls(lines.front());
  if (!StartsWithUpper(first, kObject)) return TBlockResult::NotABlock;
  const TPlanObjectClass* kind = KindOf(first.sliced(kObject.size()));
  if (!kind) return TBlockResult::UnknownKind;
  lines.erase(lines.begin());
  if (!lines.empty() && StartsWithUpper(TrimControls(lines.back()), "END")) lines.pop_back();

  // The whole tree is read before anything is made, so a bad block leaves the plan alone.
  std::vector<Node> nodes{{kind, -1, {}}};
  std::vector<int> open{0};
  for (const QByteArrayView line : lines) {
    const QByteArrayView script = ScriptLine(line);
    if (StartsWithUpper(script, kObject)) {
      const TPlanObjectClass* childKind = KindOf(script.sliced(kObject.size()));
      if (!childKind) return TBlockResult::UnknownKind;
      if (int(open.size()) > kMaxPastedDepth) return TBlockResult::TooDeep;
      nodes.push_back({childKind, open.back(), {}});
      open.push_back(int(nodes.size()) - 1);
    } else if (StartsWithUpper(script, "END")) {
      open.pop_back();
      if (open.empty()) break;  // the pasted block is closed: one object is pasted
    } else if (open.back() == 0 || childLines == TChildLines::Unchanged) {
      nodes[size_t(open.back())].Lines.push_back(line);
    } else if (!script.isEmpty()) {
      nodes[size_t(open.back())].Lines.push_back(script);
    }
  }

  std::vector<TPlanObject*> objects;
  objects.reserve(nodes.size());
  TPlanObject* loose = nullptr;  // made but not yet joined to its parent
  try {
    for (const Node& node : nodes) {
      loose = node.Class->Create(&plan);
      loose->SetParent(node.Parent < 0 ? container : objects[size_t(node.Parent)]);
      TPlanObject* object = loose;
      objects.push_back(object);
      loose = nullptr;
      TPropertyList& properties = object->Properties();
      for (const QByteArrayView line : node.Lines) properties.Append(line);
      object->ApplyProperties();
    }
  } catch (...) {
    // The pasted object takes its children along.
    if (loose) loose->Delete();
    if (!objects.empty()) objects.front()->Delete();
    throw;
  }
  made = objects.front();
  return TBlockResult::Made;
}

}  // namespace molvex
