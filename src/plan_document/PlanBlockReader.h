#pragma once
// One object made from an object block: a block pasted from the clipboard, or one the
// editor's undo history kept of an object it brings back. The block is read with the
// plan reader's lines and commands (ScriptScanner.h) and its nesting (BlockNesting.h),
// so nested blocks become the object's children as a reading of the plan makes them.
// The text may come from outside the program: its nesting depth is limited and nothing
// in it can make the plan raise.

#include <QByteArray>

namespace molvex {

class TPlanDocument;
class TPlanObject;

enum class TBlockResult {
  Made,         // the object was made
  NotABlock,    // fewer than two lines, or no "Object " line first: nothing to do
  UnknownKind,  // a kind word the registry does not know
  TooDeep,      // blocks nested deeper than kMaxPastedDepth
};

// Levels of nested blocks below the block's object that a block may hold.
inline constexpr int kMaxPastedDepth = 1000;

// Which lines of the blocks become property lines, and in what form.
enum class TBlockLineForm {
  // The lines the plan reader takes as property lines (not the empty ones, comments or
  // the plan's own commands such as "Scale ", which a block has no business running):
  // the first block's own as they stand, so that a value with a ";" or an end blank
  // comes through a copy whole; the nested blocks' as the reader files them.
  AsRead,
  // Every line but the "Object " and "End" lines, as it stands: an object the undo
  // history wrote out comes back with every line it and its children had.
  Unchanged,
};

// Makes the object of the first block of `text` (plan bytes), joined to `container`
// (none: a top-level object). The text ends at the next block: property lines after
// the first block's "End" go where the reader gives them, to the object of its last
// "Object " line. Everything is read before an object is made, so a block that cannot
// be made leaves the plan alone. `made` gets the object when the result is Made. An error of an object's
// ApplyProperties passes on, nothing made.
TBlockResult ReadObjectBlock(TPlanDocument& plan, TPlanObject* container, const QByteArray& text,
                             TPlanObject*& made, TBlockLineForm lines = TBlockLineForm::AsRead);

}  // namespace molvex
