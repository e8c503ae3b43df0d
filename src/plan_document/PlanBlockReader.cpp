#include "plan_document/PlanBlockReader.h"

#include <vector>

#include "plan_document/BlockNesting.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/ScriptScanner.h"

namespace molvex {

namespace {

using K = TScriptCommandKind;

struct TNode {
  const TPlanObjectClass* Class;
  int Parent;  // -1: the block's object, joined to the container
  std::vector<QByteArrayView> Lines;
};

}  // namespace

TBlockResult ReadObjectBlock(TPlanDocument& plan, TPlanObject* container, const QByteArray& text,
                             TPlanObject*& made, TBlockLineForm wanted) {
  made = nullptr;
  TScriptLines lines(text);
  QByteArrayView line;
  TScriptCommand command;
  if (!lines.Next(line)) return TBlockResult::NotABlock;
  const bool header = ReadScriptCommand(line, 1, command) && command.kind == K::Object;
  if (!lines.Next(line) || !header) return TBlockResult::NotABlock;
  // The argument lies in the text, not in `line`.
  const TPlanObjectClass* kind = BlockKind(BlockKindWord(command.argument));
  if (!kind) return TBlockResult::UnknownKind;

  // The whole tree is read before anything is made, so a bad block leaves the plan alone.
  std::vector<TNode> nodes{{kind, -1, {}}};
  TBlockNesting<int, -1> blocks;
  blocks.Open(0);
  qsizetype number = 1;
  do {
    const bool found = ReadScriptCommand(line, lines.FindSemicolon(line), ++number, command);
    if (found && command.kind == K::Object) {
      if (blocks.Depth() == 0) break;  // a second block: one object is made
      const TPlanObjectClass* childKind = BlockKind(BlockKindWord(command.argument));
      if (!childKind) return TBlockResult::UnknownKind;
      if (blocks.Depth() > size_t(kMaxPastedDepth)) return TBlockResult::TooDeep;
      nodes.push_back({childKind, blocks.Parent(), {}});
      blocks.Open(int(nodes.size()) - 1);
    } else if (found && command.kind == K::End) {
      blocks.Close();
    } else if (wanted == TBlockLineForm::Unchanged) {
      nodes[size_t(blocks.LinesTo())].Lines.push_back(line);
    } else if (found && command.kind == K::Property) {
      const int to = blocks.LinesTo();
      nodes[size_t(to)].Lines.push_back(to == 0 ? line : command.line);
    }
  } while (lines.Next(line));

  std::vector<TPlanObject*> objects;
  objects.reserve(nodes.size());
  TPlanObject* loose = nullptr;  // made but not yet joined to its parent
  try {
    for (const TNode& node : nodes) {
      loose = node.Class->Create(&plan);
      loose->SetParent(node.Parent < 0 ? container : objects[size_t(node.Parent)]);
      TPlanObject* object = loose;
      objects.push_back(object);
      loose = nullptr;
      TPropertyList& properties = object->Properties();
      for (const QByteArrayView nodeLine : node.Lines) properties.Append(nodeLine);
      object->ApplyProperties();
    }
  } catch (...) {
    // The block's object takes its children along.
    if (loose) loose->Delete();
    if (!objects.empty()) objects.front()->Delete();
    throw;
  }
  made = objects.front();
  return TBlockResult::Made;
}

}  // namespace molvex
