#pragma once
// The glyphs of the palette's tool buttons, drawn rather than loaded so they stay sharp
// at any device pixel ratio.

#include <QIcon>

#include "editor/panels/ToolTable.h"

namespace molvex {

// A glyph of `side` x `side` pixels.
QIcon ToolGlyphIcon(TToolGlyph glyph, int side = 20);

}  // namespace molvex
