#pragma once
// The editor's side of each kind, one row a kind: its tool (button, glyph, place in the
// palette), the inspector page and header that show it, its place in Find's type list,
// and what the editor asks once one is drawn. The palette (ToolTable), the inspector's
// notebook, the after-draw set-up (NewObjectSetup) and Find read this table; what users
// call a kind comes from the plan's kind registry.

#include <span>

namespace molvex {

class EditorDocument;
class TPlanObject;
class TPlanObjectInfoList;
struct TKindPageType;
struct TPlanObjectClass;
enum class TToolGlyph;

// How a kind's presses place it, which the status bar explains while its tool is armed.
enum class TDrawGesture {
  None,             // not drawn
  TwoPoints,        // start and end point
  TwoCorners,       // one corner and the opposite one
  CentreAndRadius,  // centre, then a point on the rim
  ClosedOutline,    // corners until a press on the first one closes it
  OpenChain,        // points until a double click (a press on the last one) ends it
};

struct TEditorKind {
  static constexpr int kNoTool = -1;     // ToolOrder: made otherwise than by drawing
  static constexpr int kBaseItem = -1;   // FindOrder: found by the item of a base class

  const TPlanObjectClass* (*Class)();
  // The tool: object name of its button, glyph, place after the select tool.
  const char* ToolName;
  TToolGlyph Glyph;
  int ToolOrder;
  // The inspector: the page and the header it shows the kind with.
  const TKindPageType* (*Page)();
  const char* InspectorName;
  // Find: place of the item that finds the kind and the classes derived from it,
  // captioned with the kind's display name.
  int FindOrder;
  // What the editor asks once one is drawn (a caption, a file); none: nothing. False:
  // what the user gave was refused, and the drawn object goes again.
  bool (*AfterDraw)(EditorDocument& document, TPlanObject& object);
  // How its presses place it.
  TDrawGesture Gesture;
};

// One row a kind. The inspector makes its pages in the order this table first names them.
std::span<const TEditorKind> EditorKinds();

// The row of the exact class; none for a class without one.
const TEditorKind* EditorKindOf(const TPlanObjectClass* cls);
// The row of the object's class or else of its nearest registered base: the registry
// lists bases first, so the last registered class that matches is the nearest.
const TEditorKind* EditorKindOf(const TPlanObject& object, const TPlanObjectInfoList& kinds);
const TEditorKind* EditorKindOf(const TPlanObject& object);

}  // namespace molvex
