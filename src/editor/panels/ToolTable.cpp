/*
 * Turns the registered kinds into the palette's ordered list of buttons. PaletteTools sorts each
 * drawable class into a placed or an unknown group, orders the placed ones, and joins both behind
 * the select tool.
 */
#include "editor/panels/ToolTable.h"

#include <algorithm>

#include "codecs/TextCase.h"
#include "editor/kinds/EditorKinds.h"
#include "plan_objects/PlanObjectKinds.h"

namespace molvex {

namespace {

// "TPlanStar" -> "DrawStarButton".
QString UnknownKindButtonName(const TPlanObjectClass* cls) {
  // A null class name counts as empty and gives "DrawButton".
  QString name = QString::fromLatin1(cls->ClassName ? cls->ClassName : "");
  if (name.startsWith(QLatin1String("TPlan"))) name.remove(0, 5);
  return QStringLiteral("Draw") + name + QStringLiteral("Button");
}

// What users call the kind; its type word when it was registered without a name.
QString KindHint(const TPlanObjectInfoList::Entry& kind) {
  return kind.DisplayName.isEmpty() ? DecodePlanText(kind.TypeWord) : QString::fromUtf8(kind.DisplayName);
}

}  // namespace

std::vector<TToolSpec> PaletteTools(const TPlanObjectInfoList& kinds) {
  std::vector<std::pair<int, TToolSpec>> placed;
  std::vector<TToolSpec> unknown;
  std::vector<const TPlanObjectClass*> seen;
  for (int i = 0; i < kinds.Count(); ++i) {
    const TPlanObjectInfoList::Entry& kind = kinds.Entries(i);
    // An abstract class cannot be drawn.
    if (!kind.Class || !kind.Class->Create) continue;
    // The first entry of a class wins, so its name becomes the hint.
    if (std::find(seen.begin(), seen.end(), kind.Class) != seen.end()) continue;
    seen.push_back(kind.Class);
    if (const TEditorKind* entry = EditorKindOf(kind.Class)) {
      // A kind marked this way gets no button at all; it does not fall through to the unknown
      // ones.
      if (entry->ToolOrder == TEditorKind::kNoTool) continue;
      placed.push_back({entry->ToolOrder,
                        {kind.Class, QLatin1String(entry->ToolName), KindHint(kind), entry->Glyph}});
    } else {
      unknown.push_back({kind.Class, UnknownKindButtonName(kind.Class), KindHint(kind),
                         TToolGlyph::Generic});
    }
  }
  // Stable, so kinds with equal order keep their registry order.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<TToolSpec> tools;
  // Must stay first with a null class: the palette takes its front button as the select tool and
  // finds it by null.
  tools.push_back({nullptr, QStringLiteral("SelectButton"), QStringLiteral("Select objects"),
                   TToolGlyph::Arrow});
  for (auto& [order, tool] : placed) tools.push_back(std::move(tool));
  for (TToolSpec& tool : unknown) tools.push_back(std::move(tool));
  return tools;
}

}  // namespace molvex
