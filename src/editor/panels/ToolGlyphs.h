#pragma once
// The glyphs of the palette's tool buttons, drawn rather than loaded so they stay sharp
// at any device pixel ratio.

#include <QColor>
#include <QIcon>

#include "editor/panels/ToolTable.h"

namespace molvex {

// A glyph of `side` x `side` pixels, outlined in `ink` (the buttons' text colour, so the
// glyphs read on a dark palette too).
QIcon ToolGlyphIcon(TToolGlyph glyph, int side = 20, const QColor& ink = QColor(0x20, 0x20, 0x20));

}  // namespace molvex
