#pragma once
// The three picture file dialogs of the editor (inspector, tools, background, image
// managers): open dialogs with a preview of the picture under the cursor.

#include "editor/EditorDialogs.h"

namespace molvex {

class Picture;
class TPlanPicture;

// Every picture type the plan reads.
FileDialogRequest SelectPictureDialog();
// A bitmap strip of frames side by side.
FileDialogRequest SelectAniPictureDialog();
FileDialogRequest SelectAniGifDialog();

// A picture just loaded from a file made ready for where the plan keeps it, so that it
// looks the same after the plan is saved and opened again: a transparency the plan's
// reading would not give back is flattened (FitTransparencyToKeyPixels), and the user is
// told so once. For an object's own picture (a strip as cut now):
void FitLoadedPicture(EditorDialogs& dialogs, QWidget* parent, Picture& picture, const TPlanPicture& object);
// For a strip about to be cut into `frames` frames:
void FitLoadedStrip(EditorDialogs& dialogs, QWidget* parent, Picture& picture, int frames);
// For the background and the standard pictures:
void FitLoadedPlanPicture(EditorDialogs& dialogs, QWidget* parent, Picture& picture);

}  // namespace molvex
