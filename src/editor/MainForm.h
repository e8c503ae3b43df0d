#pragma once
// TMainForm: the editor's one window. It only composes: the plan widget (`Plan`) in its
// scroll box, the document around it, the menus and speed bar (EditorActions), the
// panels (panels/) and the command families (commands/), the status bar, settings and
// the window's placement.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "editor/EditorActions.h"
#include "editor/EditorDocument.h"
#include "editor/dialogs/ShortcutsDialog.h"
#include "plan_control/MolvexPlan.h"

class QCloseEvent;
class QShowEvent;
class QUrl;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSettings;
class QSplitter;
class QWidget;

namespace molvex {

class AutoRecovery;
class CancelledDrag;
class DrawTool;
class HoverHighlight;
class ObjectContextMenu;
class EditorDialogs;
class RecentFiles;
class GridSnap;
class PlanGrid;
class PlanNavigator;
class PlanStatusReadout;
class PlanToolChain;
class RubberBandTool;
class TLayersPanel;
class TObjectInspector;
class TToolPalette;
class TStyleStrip;
class TPlanSelectionTool;
class TUndoHistoryPanel;
class TextInPlaceEdit;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // settingsFile: an INI file to keep the settings in instead of the user's own (tests);
  // recovery files then go beside it too.
  explicit TMainForm(EditorDialogs& dialogs, const QString& settingsFile = QString(),
                     QWidget* parent = nullptr);
  ~TMainForm() override;

  EditorDocument& Document() const { return *FDocument; }
  EditorActions& Actions() const { return *FActions; }
  TLayersPanel& LayersPanel() const { return *FLayersPanel; }
  TObjectInspector& Inspector() const { return *FInspector; }
  TToolPalette& ToolPalette() const { return *FToolPalette; }
  TStyleStrip& StyleStrip() const { return *FStyleStrip; }
  TPlanSelectionTool& SelectionTool() const { return *FSelectionTool; }
  RubberBandTool& RubberBand() const { return *FRubberBand; }
  DrawTool& Drawing() const { return *FDrawTool; }
  TextInPlaceEdit& TextEditor() const { return *FTextEdit; }
  // The keyboard shortcuts list last opened (Help), while it is open.
  TShortcutsDialog* Shortcuts() const { return FShortcuts; }
  PlanToolChain& Tools() const { return *FTools; }
  TUndoHistoryPanel& UndoHistory() const { return *FUndoHistory; }
  AutoRecovery& Recovery() const { return *FRecovery; }
  HoverHighlight& Highlight() const { return *FHighlight; }
  ObjectContextMenu& ContextMenu() const { return *FContextMenu; }
  PlanNavigator& Navigator() const { return *FNavigator; }
  PlanGrid& Grid() const { return *FGrid; }

  // ---- state ----
  const QString& FileName() const { return FDocument->FileName(); }
  bool Saved() const { return FDocument->Saved(); }
  const QString& BaseCaption() const { return FBaseCaption; }
  EditorDialogs& Dialogs() const { return FDialogs; }
  RecentFiles& PlanMRUManager() const { return *FActions->PlanMRUManager; }
  // The address the home-page command opens: setting "Options/HomePage", else the
  // installed README.
  QUrl HomePage() const;

  // ---- shared operations (the document's) ----
  void SetSaved(bool saved) { FDocument->SetSaved(saved); }
  void UpdateCommands() { FDocument->UpdateCommands(); }
  void OpenPlanFile(const QString& name) { FDocument->OpenPlanFile(name); }
  void LoadSettings();
  void SaveSettings();
  // At start-up: offers the plans that sessions ended without a clean exit left behind.
  void OfferRecovery();

  // ---- errors ----
  void RunCommand(const std::function<void()>& command) { FDocument->Run(command); }
  void ShowException(const std::exception& error) { FDocument->ShowException(error); }
  bool HasCommand(const QAction* action) const { return FDocument->HasCommand(action); }

  // ---- components ----
  TMolvexPlan* Plan = nullptr;

  // Regions around the plan.
  QWidget* Panel1 = nullptr;
  QWidget* ToolsPanel = nullptr;
  QSplitter* RxSplitter1 = nullptr;
  QWidget* InfoPanel = nullptr;
  QSplitter* RxSplitter2 = nullptr;
  QWidget* PropertiesPanel = nullptr;
  QWidget* BottomPanel = nullptr;
  QLabel* StatusPanel = nullptr;
  QProgressBar* ParseProgressBar = nullptr;
  QLabel* PointerPanel = nullptr;    // the pointer's position in plan units
  QLabel* SelectionPanel = nullptr;  // the selection's count and size
  QLabel* PlanInfoPanel = nullptr;
  QScrollArea* PlanScrollBox = nullptr;
  QLabel* FixedPicture = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildRegions();
  void BuildPanels();
  void BuildViewAids();
  void BindCommands();
  void FollowDocument();
  void FormCreate();
  void SetCaptionFor(const QString& fileName);
  void UpdateCaption();
  void ShowHoverObject(TPlanObject* object);
  void LinkPlanTools();
  void BindTextAndHelpCommands();
  void UpdatePlanArea();
  std::unique_ptr<QSettings> OpenSettings() const;
  void RestorePlacement();
  void SavePlacement(QSettings& settings) const;

  EditorDialogs& FDialogs;
  QString FSettingsFile;
  QString FBaseCaption;
  QString FCaptionFileName;  // the file the caption names: one that was read or written
  EditorDocument* FDocument = nullptr;
  EditorActions* FActions = nullptr;
  TLayersPanel* FLayersPanel = nullptr;
  TObjectInspector* FInspector = nullptr;
  TToolPalette* FToolPalette = nullptr;
  TStyleStrip* FStyleStrip = nullptr;
  TPlanSelectionTool* FSelectionTool = nullptr;
  TUndoHistoryPanel* FUndoHistory = nullptr;
  int FUndoLimit = 200;
  AutoRecovery* FRecovery = nullptr;
  HoverHighlight* FHighlight = nullptr;
  ObjectContextMenu* FContextMenu = nullptr;
  PlanGrid* FGrid = nullptr;
  std::unique_ptr<GridSnap> FGridSnap;
  CancelledDrag* FCancelledDrag = nullptr;
  DrawTool* FDrawTool = nullptr;
  TextInPlaceEdit* FTextEdit = nullptr;
  QPointer<TShortcutsDialog> FShortcuts;
  RubberBandTool* FRubberBand = nullptr;
  PlanNavigator* FNavigator = nullptr;
  PlanStatusReadout* FStatusReadout = nullptr;
  PlanToolChain* FTools = nullptr;
  bool FPlacementRestored = false;
  QWidget* FPlanArea = nullptr;
};

}  // namespace molvex
