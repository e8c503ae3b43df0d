#pragma once
// An object block taken from the clipboard made into a new object of the plan. Nested
// blocks become the object's children as the plan reader makes them, so a pasted
// composite shows its children at once. The text comes from outside the program: its
// nesting depth is limited and nothing in it can make the plan raise.

#include <QByteArrayView>

namespace molvex {

class TMolvexPlan;
class TPlanObject;

enum class TBlockResult {
  Made,         // the object was made
  NotABlock,    // fewer than two lines, or no "Object " line first: nothing to do
  UnknownKind,  // a kind word the registry does not know
  TooDeep,      // blocks nested deeper than kMaxPastedDepth
};

// Levels of nested blocks below the pasted object that a paste accepts.
inline constexpr int kMaxPastedDepth = 1000;

// How the lines of nested blocks are taken: as the plan reader takes them (comments and
// empty lines dropped), or unchanged like the first block's own, so that an object the
// undo history wrote out comes back with every line its children had.
enum class TChildLines { AsRead, Unchanged };

// Makes the object of the block in `text` (plan bytes), joined to `container` (none: a
// top-level object). The first block's own lines go to its property list unchanged;
// lines after the block's closing "End" are ignored. `made` gets the object when the
// result is Made. An error of the object's ApplyProperties passes on, nothing pasted.
TBlockResult MakeObjectFromBlock(TMolvexPlan& plan, TPlanObject* container, QByteArrayView text,
                                 TPlanObject*& made, TChildLines childLines = TChildLines::AsRead);

}  // namespace molvex
