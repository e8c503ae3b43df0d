#pragma once
// TLayersPanel: the group "Layers": the plan's layers with their visibility and a lock
// (the read-only flag) each, the current layer, its read-only flag, its object count and
// buttons that move it up and down the list. The layer commands are in
// commands/LayerCommands.cpp; this panel follows the document.

#include <QGroupBox>
#include <QListWidget>

class QCheckBox;
class QLabel;
class QToolButton;

namespace molvex {

class EditorDocument;
class TPlanLayer;

// A list whose check boxes switch without selecting their item: hiding a layer must not
// make it the current one.
class TLayerListBox : public QListWidget {
  Q_OBJECT

 public:
  using QListWidget::QListWidget;
  // Where the item's check box is, in viewport coordinates.
  QRect CheckRect(int row) const;
  // Where the item's lock is (its icon, beside the check box), in viewport coordinates.
  QRect LockRect(int row) const;

 signals:
  // A press on the lock of the row.
  void LockClicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TLayersPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit TLayersPanel(EditorDocument& document, QWidget* parent = nullptr);

  TLayerListBox* LayersListBox = nullptr;
  QCheckBox* LayerReadOnlyCheck = nullptr;
  QLabel* LayerObjectCountLabel = nullptr;
  // The window gives them the Layer menu's Move up and Move down.
  QToolButton* LayerUpButton = nullptr;
  QToolButton* LayerDownButton = nullptr;

 private:
  void RefreshLayers();
  void LayersListBoxClick(int row);
  void LayersListBoxClickCheck(QListWidgetItem* item);
  void LayerReadOnlyCheckClick(bool checked);
  void LayerLockClick(int row);
  void ShowLock(int row, bool locked);
  void ShowObjectCount();

  EditorDocument& FDocument;
  bool FRefreshing = false;
  // The panel's own change of a layer: the list already shows it (and is in the middle
  // of its own signal), so it is not rebuilt under the handler.
  bool FChanging = false;
};

}  // namespace molvex
