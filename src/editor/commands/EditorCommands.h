#pragma once
// The command families of the menus and the speed bar. Each binds its actions to the
// document (which makes them visible) and keeps their enabled state; commands talk to
// the document and the plan only.

#include <functional>

class QMainWindow;
class QUrl;

namespace molvex {

class EditorActions;
class EditorDocument;

// Plan menu: New, Open, Reopen, Save, Save as, Exit; Help: the home page.
void BindPlanFileCommands(EditorActions& actions, EditorDocument& document, QMainWindow& window,
                          std::function<QUrl()> homePage);
// View menu: zoom in, zoom out, actual size and the view options.
void BindViewCommands(EditorActions& actions, EditorDocument& document);
// Layer menu: Add, Remove, Rename.
void BindLayerCommands(EditorActions& actions, EditorDocument& document);
// Format menu: font and background.
void BindFormatCommands(EditorActions& actions, EditorDocument& document);
// Object menu: the enabled state of the object commands and of Paste (the clipboard).
void BindObjectCommandStates(EditorActions& actions, EditorDocument& document);

}  // namespace molvex
