// Plan menu: the standard picture and animated GIF managers; the answers to the plan's
// "need" events while it reads.

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

void BindImageManagerCommands(EditorActions&, EditorDocument&) {}

}  // namespace molvex
