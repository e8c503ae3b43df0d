#pragma once
// EditorActions: every menu, menu item and speed bar button of the editor, built in one
// place under their classic names.
//
// An action stays hidden until a command is bound to it (EditorDocument::Command), so
// nothing shows that does nothing. A menu shows itself once it has a visible item, and
// the speed bar shows a group separator only between visible groups.

#include <QList>
#include <QObject>
#include <vector>

#include "plan_document/ExportFormats.h"

// Pointers need no more than these declarations, which spares includers the widget headers. Code
// that calls through a pointer must include that class's header itself.
class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace molvex {

class RecentFiles;

class EditorActions : public QObject {
  Q_OBJECT

 public:
  explicit EditorActions(QMainWindow* window);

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
  QAction* ExportPngItem = nullptr;
  QAction* ExportSvgItem = nullptr;
  QAction* ExportPdfItem = nullptr;
  // The Export menu in menu order: one item a format registered when the menu was built,
  // with a copy of its entry; the named items above are among them.
  struct TExportItem {
    QAction* Item;
    TExportFormat Format;
  };
  std::vector<TExportItem> ExportItems;
  QAction* PrintSetupItem = nullptr;
  QAction* PrintItem = nullptr;
  QAction* PrintWhiteReplacementColorItem = nullptr;
  QAction* StandardPicturesItem = nullptr;
  QAction* StandardAniGifsItem = nullptr;
  QAction* ExitItem = nullptr;

  QMenu* EditMenu = nullptr;
  QAction* EditUndoItem = nullptr;
  QAction* EditRedoItem = nullptr;
  QAction* EditSelectAllItem = nullptr;
  QAction* EditDeleteItem = nullptr;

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
  // Object, Align: to the selection's bounding box, and equal gaps.
  QMenu* ObjectAlignMenu = nullptr;
  QAction* AlignLeftItem = nullptr;
  QAction* AlignCentersItem = nullptr;
  QAction* AlignRightItem = nullptr;
  QAction* AlignTopItem = nullptr;
  QAction* AlignMiddlesItem = nullptr;
  QAction* AlignBottomItem = nullptr;
  QAction* DistributeHorizontallyItem = nullptr;
  QAction* DistributeVerticallyItem = nullptr;

  QMenu* LayerMenu = nullptr;
  QAction* LayerAddItem = nullptr;
  QAction* LayerDeleteItem = nullptr;
  QAction* LayerRenameItem = nullptr;

  // Arranging: the Object menu's Arrange submenu (stacking order), grouping and
  // duplicating, and the Layer menu's order of layers.
  QMenu* ArrangeMenu = nullptr;
  QAction* ArrangeBringToFrontItem = nullptr;
  QAction* ArrangeSendToBackItem = nullptr;
  QAction* ArrangeRaiseItem = nullptr;
  QAction* ArrangeLowerItem = nullptr;
  QAction* ObjectDuplicateItem = nullptr;
  QAction* ObjectGroupItem = nullptr;
  QAction* ObjectUngroupItem = nullptr;
  QAction* LayerMoveUpItem = nullptr;
  QAction* LayerMoveDownItem = nullptr;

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
  QAction* ViewFitToWindowItem = nullptr;
  QAction* ViewShowGridItem = nullptr;
  QAction* ViewSnapToGridItem = nullptr;
  QAction* ViewGridSpacingItem = nullptr;
  QAction* ViewDoubleBufferedItem = nullptr;
  QAction* ViewAutoAnimateItem = nullptr;
  QAction* ViewChildrenClippingItem = nullptr;
  QAction* SavePicturesItem = nullptr;
  QAction* SaveBackgroundPictureItem = nullptr;
  QAction* SaveStandardPicturesItem = nullptr;
  QAction* ViewKeepAnimationItem = nullptr;
  QAction* ViewUndoHistoryItem = nullptr;

  QMenu* HelpMenu = nullptr;
  QAction* WWWItem = nullptr;

  // Captions edited on the plan, and the list of every command's keys.
  QAction* ObjectEditTextItem = nullptr;
  QAction* HelpShortcutsItem = nullptr;

  // Buttons are actions of their own, not the menu items shown twice. Enabling, checking or hiding
  // SaveButton leaves PlanSaveItem as it was, so a change of state has to reach both.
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

  RecentFiles* PlanMRUManager = nullptr;

  // ---- output and templates (items placed among the Plan menu's own) ----
  QAction* PlanNewFromTemplateItem = nullptr;
  QAction* PlanSaveAsTemplateItem = nullptr;
  QAction* PrintPreviewItem = nullptr;
  QAction* PrintStretchItem = nullptr;

  // ---- drawing import (placed after Reopen) ----
  QAction* PlanImportItem = nullptr;

 protected:
  // Qt calls this before the watched object sees the event, and only for objects it was installed
  // on. Returning true would keep the event from them.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus(QMainWindow* window);
  void BuildExportMenu();
  void BuildAlignMenu();
  void BuildArrangeItems();
  void BuildOutputItems();
  void BuildImportItems();
  void BuildSpeedBar(QMainWindow* window);
  void UpdateMenuVisibility(QMenu* menu);
  void UpdateSpeedBarSeparators();

  // Showing or hiding a separator makes Qt send the bar an action event of its own, so an update
  // started from the event filter could re-enter itself without such a flag.
  bool FUpdatingSeparators = false;
  QList<QAction*> FSpeedBarSeparators;
};

}  // namespace molvex
