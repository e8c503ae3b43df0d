#pragma once

namespace molvex {
class TPlanDocument;

// Sets a plan widget up as the editor's window defines it before any file is read:
// 500 x 400 pixels, scale 500 x 400, white pen, black brush, white "MS Sans Serif" 8 pt,
// options to animate and to save pictures, standard pictures and the background, and
// the five-line start script.
void ApplyEditorPlanDefaults(TPlanDocument& plan);

}  // namespace molvex
