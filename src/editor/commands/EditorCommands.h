#pragma once
// The command families of the menus and the speed bar. Each binds its actions to the
// document (which makes them visible) and keeps their enabled state; commands talk to
// the document and the plan only.

#include <functional>

class QMainWindow;
class QUrl;
class QWidget;

namespace molvex {

class EditorActions;
class EditorDocument;
class TPlanSelectionTool;
class PlanGrid;
class PlanNavigator;

// Plan menu: New, Open, Reopen, Save, Save as, Exit; Help: the home page.
void BindPlanFileCommands(EditorActions& actions, EditorDocument& document, QMainWindow& window,
                          std::function<QUrl()> homePage);
// Edit menu: undo, redo, select all, delete; Escape and the arrow keys over the plan
// area (the widget holding the plan).
void BindEditCommands(EditorActions& actions, EditorDocument& document, QWidget& planArea,
                      TPlanSelectionTool& selection);
// View menu: zoom in, zoom out, actual size and fit to window (through the navigator,
// which keeps the middle of the view), the grid and the view options.
void BindViewCommands(EditorActions& actions, EditorDocument& document, PlanNavigator& navigator,
                      PlanGrid& grid);
// Layer menu: Add, Remove, Rename.
void BindLayerCommands(EditorActions& actions, EditorDocument& document);
// Format menu: font and background.
void BindFormatCommands(EditorActions& actions, EditorDocument& document);
// Object, Align: align and distribute the selection.
void BindAlignCommands(EditorActions& actions, EditorDocument& document);
// Object menu: clone, copy, paste, remove, find, move, resize, colour selection, and
// their enabled states; binds the two families below as well.
void BindObjectCommandStates(EditorActions& actions, EditorDocument& document, const PlanGrid& grid);
// Object menu and speed bar: copy the active object to the clipboard, paste one (a
// grid step off a like object it would cover).
void BindObjectClipboardCommands(EditorActions& actions, EditorDocument& document, const PlanGrid& grid);
// Object menu and speed bar: find an object; move or resize the active one by steps.
void BindObjectDialogCommands(EditorActions& actions, EditorDocument& document);
// Object menu and speed bar: animate and stop animating.
void BindAnimationCommands(EditorActions& actions, EditorDocument& document);
// Object menu: Arrange (Home, End and the page keys work over the plan area), Group,
// Ungroup, Duplicate (one grid step off).
void BindArrangeCommands(EditorActions& actions, EditorDocument& document, QWidget& planArea,
                         const PlanGrid& grid);
// Plan menu: export, clipboard, desktop, printing.
void BindExportCommands(EditorActions& actions, EditorDocument& document);
// Plan menu: the standard image managers; the plan's "need" events.
void BindImageManagerCommands(EditorActions& actions, EditorDocument& document);
// Plan menu: new from template, save as template.
void BindTemplateCommands(EditorActions& actions, EditorDocument& document);
// Plan menu: Import, a drawing brought in as new layers of the plan.
void BindImportCommands(EditorActions& actions, EditorDocument& document);

}  // namespace molvex
