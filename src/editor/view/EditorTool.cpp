/*
 * Defaults for a tool that takes nothing: each handler returns false, which leaves the event to
 * others, and Cancel has no gesture to end. A tool overrides just the events it works with.
 */
#include "editor/view/EditorTool.h"

namespace molvex {

bool EditorTool::Press(ToolSite, QMouseEvent&) { return false; }
bool EditorTool::DoubleClick(ToolSite, QMouseEvent&) { return false; }
bool EditorTool::Move(ToolSite, QMouseEvent&) { return false; }
bool EditorTool::Release(ToolSite, QMouseEvent&) { return false; }
bool EditorTool::Wheel(ToolSite, QWheelEvent&) { return false; }
bool EditorTool::Key(QObject&, QKeyEvent&) { return false; }
bool EditorTool::ContextMenu(QContextMenuEvent&) { return false; }
bool EditorTool::Notice(ToolSite, QObject&, QEvent&) { return false; }
void EditorTool::Cancel() {}

}  // namespace molvex
