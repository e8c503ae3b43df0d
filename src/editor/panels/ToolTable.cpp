/*
 * Turns the list of registered object kinds into the ordered buttons of the tool palette.
 * PaletteTools walks the registry once, looks up the classes that can be drawn in a constant table
 * and splits them into kinds with a known place and kinds without a row. The first group is
 * ordered by the table, the second keeps its registry order, and the select tool goes before both.
 * Nothing is kept between calls, so a kind registered later shows up when the list is built again.
 */
#include "editor/panels/ToolTable.h"

#include <algorithm>

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanComposite.h"
#include "plan_objects/PlanPicture.h"
#include "plan_objects/PlanPolygons.h"
#include "plan_objects/PlanShapes.h"
#include "plan_objects/PlanText.h"

namespace molvex {

namespace {

constexpr int kNoTool = -1;

// Class is a function called at lookup, so the table holds no class pointer that would have to
// exist when it is initialised.
struct TToolTableEntry {
  const TPlanObjectClass* (*Class)();
  const char* Name;
  const char* Hint;
  TToolGlyph Glyph;
  int Order;  // place in the palette after the select tool; kNoTool: the kind has none
};

// Rows of two: line | rectangle, circle | text, ellipse | polygon, polyline | trace
// line, picture | animated picture, animated GIF (the select tool comes first).
const TToolTableEntry kToolTable[] = {
    {&PlanClass<TPlanLine>, "DrawLineButton", "Line", TToolGlyph::Line, 0},
    {&PlanClass<TPlanBox>, "DrawBoxButton", "Rectangle", TToolGlyph::Rectangle, 1},
    {&PlanClass<TPlanCircle>, "DrawCircleButton", "Circle", TToolGlyph::Circle, 2},
    {&PlanClass<TPlanText>, "DrawTextButton", "Text", TToolGlyph::Text, 3},
    {&PlanClass<TPlanEllipse>, "DrawEllipseButton", "Ellipse", TToolGlyph::Ellipse, 4},
    {&PlanClass<TPlanPolygon>, "DrawPolygonButton", "Polygon", TToolGlyph::Polygon, 5},
    {&PlanClass<TPlanPolyLine>, "DrawPolyLineButton", "Polyline", TToolGlyph::PolyLine, 6},
    {&PlanClass<TPlanTraceLine>, "DrawTraceLineButton", "Trace line", TToolGlyph::TraceLine, 7},
    {&PlanClass<TPlanPicture>, "DrawPictureButton", "Picture", TToolGlyph::Picture, 8},
    {&PlanClass<TPlanAniPicture>, "DrawAniPictureButton", "Animated picture",
     TToolGlyph::FilmStrip, 9},
    {&PlanClass<TPlanAniGif>, "DrawAniGifButton", "Animated GIF", TToolGlyph::Gif, 10},
    // Composites are made by grouping objects, not by drawing.
    {&PlanClass<TPlanCompositeObject>, "", "", TToolGlyph::Generic, kNoTool},
};

const TToolTableEntry* FindEntry(const TPlanObjectClass* cls) {
  for (const TToolTableEntry& entry : kToolTable)
    if (entry.Class() == cls) return &entry;
  return nullptr;
}

// "TPlanStar" -> "DrawStarButton".
QString UnknownKindButtonName(const TPlanObjectClass* cls) {
  // A name without the prefix is kept whole, so "TStar" gives "DrawTStarButton"; a null class name
  // gives "DrawButton".
  QString name = QString::fromLatin1(cls->ClassName ? cls->ClassName : "");
  if (name.startsWith(QLatin1String("TPlan"))) name.remove(0, 5);
  return QStringLiteral("Draw") + name + QStringLiteral("Button");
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
    // The first entry of a class wins, so an unknown kind takes its hint from the first type word
    // it was registered under.
    if (std::find(seen.begin(), seen.end(), kind.Class) != seen.end()) continue;
    seen.push_back(kind.Class);
    if (const TToolTableEntry* entry = FindEntry(kind.Class)) {
      // A row without a place differs from no row at all: with no row the kind would take the
      // branch below and get a generic button.
      if (entry->Order == kNoTool) continue;
      placed.push_back({entry->Order,
                        {kind.Class, QLatin1String(entry->Name), QLatin1String(entry->Hint),
                         entry->Glyph}});
    } else {
      unknown.push_back({kind.Class, UnknownKindButtonName(kind.Class),
                         DecodePlanText(kind.TypeWord), TToolGlyph::Generic});
    }
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  std::vector<TToolSpec> tools;
  tools.push_back({nullptr, QStringLiteral("SelectButton"), QStringLiteral("Select objects"),
                   TToolGlyph::Arrow});
  // Order ranks the tools but fixes no position: if the circle (2) is not registered, the text
  // tool (3) directly follows the rectangle (1).
  for (auto& [order, tool] : placed) tools.push_back(std::move(tool));
  for (TToolSpec& tool : unknown) tools.push_back(std::move(tool));
  return tools;
}

}  // namespace molvex
