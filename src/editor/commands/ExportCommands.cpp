// Plan menu: export, copy to clipboard, paint to desktop, print setup, print and the
// white replacement colour.

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

void BindExportCommands(EditorActions&, EditorDocument&) {}

}  // namespace molvex
