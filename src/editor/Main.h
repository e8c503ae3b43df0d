#pragma once
// TMainForm: the editor's one window around one plan widget (`Plan`): menus, speed bar,
// the panels around the plan, plan files, recent files, settings and closing.
//
// The menus and the speed bar hold every command of the editor in its final place.
// Commands whose handlers are not written yet exist as hidden actions; the code that
// brings a command connects its handler (through Command(), so its errors reach the
// error box) and makes the action visible. A menu shows itself once it has a visible
// item, and the speed bar shows a group separator only between visible groups.

#include <QMainWindow>
#include <QSet>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

#include "plan_control/MolvexPlan.h"

class QAction;
class QCloseEvent;
class QShowEvent;
class QUrl;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSettings;
class QSpinBox;
class QSplitter;
class QToolBar;
class QWidget;

namespace molvex {

class EditorDialogs;
class RecentFiles;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // settingsFile: an INI file to keep the settings in instead of the user's own (tests).
  explicit TMainForm(EditorDialogs& dialogs, const QString& settingsFile = QString(),
                     QWidget* parent = nullptr);
  ~TMainForm() override;

  // ---- state ----
  const QString& FileName() const { return FFileName; }
  bool Saved() const { return FSaved; }
  const QString& BaseCaption() const { return FBaseCaption; }
  bool InspectorLoading = false;
  EditorDialogs& Dialogs() const { return FDialogs; }
  RecentFiles& PlanMRUManager() const { return *FPlanMRUManager; }
  // The address the home-page command opens: setting "Options/HomePage", else the
  // installed README.
  QUrl HomePage() const;

  // ---- shared operations ----
  void SetSaved(bool saved);
  void UpdateCommands();
  void RefreshLayers();
  void RefreshStandardLists();
  // Reads a plan file. Rethrows the reading error after putting the window in order;
  // the caller (a command) lets it reach the error box.
  void OpenPlanFile(const QString& name);
  void LoadSettings();
  void SaveSettings();
  void ClipboardChanged();

  // ---- commands ----
  void PlanNewItemClick();
  void PlanOpenItemClick();
  void FileReopenClick(const QString& name);
  void PlanSaveItemClick();
  void PlanSaveAsItemClick();
  void WWWItemClick();
  // The unsaved-plan question: false when the user cancelled.
  bool AskToSaveChanges();

  // ---- plan events ----
  void PlanObjectMouseMove(TMolvexPlan* plan, TPlanObject* object);
  void PlanParseProgress(TMolvexPlan* plan, int percentsCompleted);

  // ---- errors ----
  // Runs a command; an error it raises goes to the error box and the program goes on.
  void RunCommand(const std::function<void()>& command);
  void ShowException(const std::exception& error);
  // Connects an action to a command run through RunCommand.
  void Command(QAction* action, const std::function<void()>& command);
  // Whether Command gave the action a handler: a visible item without one would do nothing.
  bool HasCommand(const QAction* action) const { return FCommandActions.contains(action); }

  // ---- components ----
  TMolvexPlan* Plan = nullptr;

  QMenu* PlanMenu = nullptr;
  QAction* PlanNewItem = nullptr;
  QAction* PlanOpenItem = nullptr;
  QMenu* FileReopenMenu = nullptr;
  QAction* PlanSaveItem = nullptr;
  QAction* PlanSaveAsItem = nullptr;
  QAction* PlanCopyToClipboardItem = nullptr;
  QAction* PlanPaintToDesktopItem = nullptr;
  QMenu* ExportMenu = nullptr;
  QAction* ExportBitmapItem = nullptr;
  QAction* ExportMetafileItem = nullptr;
  QAction* ExportJpegItem = nullptr;
  QAction* ExportGIFItem = nullptr;
  QAction* PrintSetupItem = nullptr;
  QAction* PrintItem = nullptr;
  QAction* PrintWhiteReplacementColorItem = nullptr;
  QAction* StandardPicturesItem = nullptr;
  QAction* StandardAniGifsItem = nullptr;
  QAction* ExitItem = nullptr;

  QMenu* ObjectMenu = nullptr;
  QAction* FindObjectItem = nullptr;
  QAction* ObjectStartBlinkItem = nullptr;
  QAction* ObjectStopBlinkItem = nullptr;
  QAction* ObjectMoveItem = nullptr;
  QAction* ObjectResizeItem = nullptr;
  QAction* ObjectSelectByColorItem = nullptr;
  QAction* ObjectUnselectColorItem = nullptr;
  QAction* CloneObjectItem = nullptr;
  QAction* ObjectCopyItem = nullptr;
  QAction* ObjectPasteItem = nullptr;
  QAction* ObjectDeleteItem = nullptr;
  QAction* ObjectAddPropertyItem = nullptr;
  QAction* ObjectDeletePropertyItem = nullptr;
  QAction* ObjectSavePropertiesItem = nullptr;

  QMenu* LayerMenu = nullptr;
  QAction* LayerAddItem = nullptr;
  QAction* LayerDeleteItem = nullptr;
  QAction* LayerRenameItem = nullptr;

  QMenu* FormatMenu = nullptr;
  QAction* FormatFontItem = nullptr;
  QMenu* BackgroundMenu = nullptr;
  QAction* BackgroundPictrureRemoveItem = nullptr;
  QAction* BackgroundColorItem = nullptr;
  QAction* BackgroundPictureSelectItem = nullptr;

  QMenu* ScaleMenu = nullptr;
  QAction* ScaleZoomItem = nullptr;
  QAction* ScaleUnzoomItem = nullptr;
  QAction* Scale100Item = nullptr;
  QAction* ViewDoubleBufferedItem = nullptr;
  QAction* ViewAutoAnimateItem = nullptr;
  QAction* ViewChildrenClippingItem = nullptr;
  QAction* SavePicturesItem = nullptr;
  QAction* SaveBackgroundPictureItem = nullptr;
  QAction* SaveStandardPicturesItem = nullptr;

  QMenu* HelpMenu = nullptr;
  QAction* WWWItem = nullptr;

  QToolBar* SpeedBar = nullptr;
  QAction* NewPlanButton = nullptr;
  QAction* OpenButton = nullptr;
  QAction* SaveButton = nullptr;
  QAction* PlanCopyToClipboardButton = nullptr;
  QAction* PrintSetupButton = nullptr;
  QAction* PrintButton = nullptr;
  QAction* FindObjectButton = nullptr;
  QAction* StartStopAnimateButton = nullptr;
  QAction* ObjectCloneButton = nullptr;
  QAction* CopyObjectButton = nullptr;
  QAction* ObjectPasteButton = nullptr;
  QAction* ObjectDeleteButton = nullptr;
  QAction* LayerAddButton = nullptr;
  QAction* LayerRenameButton = nullptr;
  QAction* LayerDeleteButton = nullptr;
  QAction* ZoomInButton = nullptr;
  QAction* ZoomOutButton = nullptr;
  QAction* ActualSizeButton = nullptr;
  QAction* WWWButton = nullptr;
  QAction* ExitButton = nullptr;

  // Regions around the plan. The style strip and the tool palette stay hidden until
  // they hold a widget.
  QWidget* Panel1 = nullptr;
  QWidget* ToolsPanel = nullptr;
  QSplitter* RxSplitter1 = nullptr;
  QWidget* InfoPanel = nullptr;
  QSplitter* RxSplitter2 = nullptr;
  QGroupBox* LayersGroupBox = nullptr;
  QLabel* LayerObjectCountLabel = nullptr;
  QWidget* PropertiesPanel = nullptr;
  QWidget* BottomPanel = nullptr;
  QLabel* StatusPanel = nullptr;
  QProgressBar* ParseProgressBar = nullptr;
  QLabel* PlanInfoPanel = nullptr;
  QScrollArea* PlanScrollBox = nullptr;
  QLabel* FixedPicture = nullptr;

  // Style strip controls that a read plan updates; created with the style strip.
  QSpinBox* ScaleXEdit = nullptr;
  QSpinBox* ScaleYEdit = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSet<const QAction*> FCommandActions;
  void BuildMenus();
  void BuildSpeedBar();
  void BuildPanels();
  void ConnectCommands();
  void FormCreate();
  void SetCaptionFor(const QString& fileName);
  void ShowProgress(int percents);
  void EndOpen();
  bool CloseQuery();
  void ViewOptionClick(QAction* item, TPlanOption option);
  void UpdateMenuVisibility(QMenu* menu);
  void UpdateSpeedBarSeparators();
  void UpdatePlanArea();
  std::unique_ptr<QSettings> OpenSettings() const;
  void RestorePlacement();
  void SavePlacement(QSettings& settings) const;

  EditorDialogs& FDialogs;
  QString FSettingsFile;
  QString FFileName;
  bool FSaved = true;
  QString FBaseCaption;
  RecentFiles* FPlanMRUManager = nullptr;
  QMetaObject::Connection ClipboardMonitor;
  int FShownProgress = -1;
  bool FPlacementRestored = false;
  bool FUpdatingSeparators = false;
  QWidget* FPlanArea = nullptr;
  QList<QAction*> FSpeedBarSeparators;
};

}  // namespace molvex
