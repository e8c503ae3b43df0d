#pragma once
// The three picture file dialogs of the editor (inspector, tools, background, image
// managers): open dialogs with a preview of the picture under the cursor.

#include "editor/EditorDialogs.h"

namespace molvex {

// Every picture type the plan reads.
FileDialogRequest SelectPictureDialog();
// A bitmap strip of frames side by side.
FileDialogRequest SelectAniPictureDialog();
FileDialogRequest SelectAniGifDialog();

}  // namespace molvex
