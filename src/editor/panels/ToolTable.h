#pragma once
// The drawing tools of the palette, built from the kind registry: the editor's kind table
// (kinds/EditorKinds) gives each known kind its button, glyph and place, the registry its
// hint (the kind's display name); a registered kind the table does not know still gets
// a tool, so a new kind shows up by registering.

#include <QString>
#include <vector>

namespace molvex {

struct TPlanObjectClass;
class TPlanObjectInfoList;

enum class TToolGlyph {
  Arrow, Line, Rectangle, Circle, Ellipse, Text, Polygon, PolyLine, TraceLine, Picture,
  FilmStrip, Gif, Generic
};

// One button of the palette.
struct TToolSpec {
  const TPlanObjectClass* Class;  // none: the select tool
  QString Name;                   // object name of the button
  QString Hint;
  TToolGlyph Glyph;
};

// The palette's buttons in palette order, two to a row: the select tool, the kinds the
// table places (in the table's order), then the kinds it does not know (in registry
// order). A class registered under several type words gets one tool.
std::vector<TToolSpec> PaletteTools(const TPlanObjectInfoList& kinds);

}  // namespace molvex
