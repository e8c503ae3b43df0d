#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/commands/EditorCommands.h"

namespace molvex {

void BindFormatCommands(EditorActions&, EditorDocument&) {}

}  // namespace molvex
