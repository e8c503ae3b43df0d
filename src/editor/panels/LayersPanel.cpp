/*
 * Shows the plan's layers as a list with a visibility box and a padlock on each row, and carries
 * clicks back to the plan. A list row is the layer's index in the plan, and the slots rely on that
 * to find their layer. An edit takes the layer's state first, changes the layer, then gives the
 * undo the earlier state. Two flags keep the directions apart: FChanging stops a rebuild while the
 * panel changes the plan, and FRefreshing stops the list's signals from acting as clicks while it
 * is refilled.
 */
#include "editor/panels/LayersPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include "codecs/TextCase.h"
#include "editor/EditorDocument.h"
#include "editor/undo/EditorUndo.h"

namespace molvex {

namespace {

// A padlock, shut for a locked layer; open and faint for one that is not.
QIcon LockIcon(bool locked) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = locked ? QColor(0x30, 0x30, 0x30) : QColor(0x30, 0x30, 0x30, 0x60);
  p.setPen(QPen(ink, 1.6));
  p.setBrush(Qt::NoBrush);
  // The shackle: closed into the body, or lifted and swung open.
  if (locked)
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
  else
    p.drawArc(QRectF(7.5, 0.5, 7, 8), 0, 180 * 16);
  p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
  if (locked) p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
  p.setPen(QPen(ink, 1));
  p.setBrush(locked ? QColor(0xC8, 0x9B, 0x2E) : QColor(0xE0, 0xE0, 0xE0, 0x60));
  p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
  // Painting ends before the icon takes the pixmap, so that the icon is not made from a pixmap
  // still being drawn on.
  p.end();
  return QIcon(pixmap);
}

}  // namespace

// ---- the list ----

QRect TLayerListBox::CheckRect(int row) const {
  const QListWidgetItem* it = item(row);
  // A row without an item gives an empty rectangle, which contains no point, so a hit test against
  // it fails.
  if (!it) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(it);
  option.features |= QStyleOptionViewItem::HasCheckIndicator;
  option.text = it->text();
  // The style is asked where it puts the indicator, so the hit area follows the platform's look
  // instead of fixed offsets.
  return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
}

QRect TLayerListBox::LockRect(int row) const {
  const QListWidgetItem* it = item(row);
  if (!it) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualItemRect(it);
  // The check indicator is named along with the decoration because the style lays both out in one
  // row: without it the padlock's rectangle would be computed as if no box took up room beside it.
  option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
  option.text = it->text();
  option.icon = it->icon();
  // A list with no icon size set reports an invalid one; 16 by 16 then matches the pixmap LockIcon
  // draws.
  option.decorationSize = iconSize().isValid() ? iconSize() : QSize(16, 16);
  return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

void TLayerListBox::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const QModelIndex index = indexAt(pos);
  // A press on the padlock or the check box does not reach the base class, so it leaves the
  // current row alone: with row 0 current, locking or hiding row 3 keeps row 0 current.
  if (event->button() == Qt::LeftButton && index.isValid() && LockRect(index.row()).contains(pos)) {
    event->accept();
    emit LockClicked(index.row());
    return;
  }
  if (event->button() == Qt::LeftButton && index.isValid() && CheckRect(index.row()).contains(pos)) {
    QListWidgetItem* it = item(index.row());
    // Setting the state emits itemChanged, and through it LayersListBoxClickCheck changes the
    // layer; nothing more is needed here.
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    event->accept();
    return;
  }
  QListWidget::mousePressEvent(event);
}

// The second press of a quick double click on a check box switches it back, as a
// second single click would; elsewhere it is a plain press.
void TLayerListBox::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

// ---- the panel ----

TLayersPanel::TLayersPanel(EditorDocument& document, QWidget* parent)
    : QGroupBox(QStringLiteral("Layers"), parent), FDocument(document) {
  setObjectName(QStringLiteral("LayersGroupBox"));
  setMinimumHeight(92);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 2, 4, 2);
  column->setSpacing(2);
  LayersListBox = new TLayerListBox(this);
  LayersListBox->setObjectName(QStringLiteral("LayersListBox"));
  LayersListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  column->addWidget(LayersListBox, 1);
  auto* bottom = new QHBoxLayout();
  LayerReadOnlyCheck = new QCheckBox(QStringLiteral("Readonly layer"), this);
  LayerReadOnlyCheck->setObjectName(QStringLiteral("LayerReadOnlyCheck"));
  bottom->addWidget(LayerReadOnlyCheck);
  LayerObjectCountLabel = new QLabel(this);
  LayerObjectCountLabel->setObjectName(QStringLiteral("LayerObjectCountLabel"));
  LayerObjectCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  bottom->addWidget(LayerObjectCountLabel, 1);
  LayerUpButton = new QToolButton(this);
  LayerUpButton->setObjectName(QStringLiteral("LayerUpButton"));
  LayerUpButton->setArrowType(Qt::UpArrow);
  LayerDownButton = new QToolButton(this);
  LayerDownButton->setObjectName(QStringLiteral("LayerDownButton"));
  LayerDownButton->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {LayerUpButton, LayerDownButton}) {
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bottom->addWidget(button);
  }
  column->addLayout(bottom);

  connect(LayersListBox, &QListWidget::currentRowChanged, this, &TLayersPanel::LayersListBoxClick);
  connect(LayersListBox, &QListWidget::itemChanged, this, &TLayersPanel::LayersListBoxClickCheck);
  // The signal is clicked and not toggled: setChecked does not emit clicked, so the slots below
  // can set the box to mirror a layer without starting another edit.
  connect(LayerReadOnlyCheck, &QCheckBox::clicked, this, &TLayersPanel::LayerReadOnlyCheckClick);
  connect(LayersListBox, &TLayerListBox::LockClicked, this, &TLayersPanel::LayerLockClick);
  // Only layer changes rebuild the list (a plan has few layers); the object count
  // follows the commands' update, which the document gathers into one per turn.
  TPlanDocument* plan = &document.Plan().Document();
  connect(plan, &TPlanDocument::LayersChanged, this, &TLayersPanel::RefreshLayers);
  connect(plan, &TPlanDocument::ReadingFinished, this, &TLayersPanel::RefreshLayers);
  connect(&document, &EditorDocument::CommandsChanged, this, &TLayersPanel::ShowObjectCount);
  // The first fill comes last, since it uses the list and the read-only box made above.
  RefreshLayers();
}

void TLayersPanel::RefreshLayers() {
  // A change signal that arrives during the panel's own edit must not rebuild the list: clearing
  // it would delete the very item whose click is being handled.
  if (FChanging) return;
  // The rollback holds until the method returns, so it also covers the LayerReadOnlyCheckClick
  // call at the end. That call's own rollback restores the value it found, true, and not false.
  const QScopedValueRollback<bool> changing(FChanging, true);
  TMolvexPlan& plan = FDocument.Plan();
  const TPlanLayers& layers = plan.Layers();
  // Clearing, adding and checking items and setting the row all emit signals. Unguarded, they
  // would make a passing row the current layer or record visibility edits.
  FRefreshing = true;
  LayersListBox->clear();
  TPlanLayer* current = plan.CurrentLayer();
  int currentRow = -1;
  for (int i = 0; i < layers.Count(); ++i) {
    // Giving the list as parent appends the item at once, so it is already at row i when ShowLock
    // looks it up.
    auto* item = new QListWidgetItem(DecodePlanText(layers[i]->Name()), LayersListBox);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(layers[i]->Visible() ? Qt::Checked : Qt::Unchecked);
    ShowLock(i, layers[i]->ReadOnly());
    // The current layer itself, not the first of its name: two layers may share one.
    if (layers[i] == current) currentRow = i;
  }
  // With no current layer the row stays -1, which selects nothing, and the read-only box keeps its
  // last state.
  LayersListBox->setCurrentRow(currentRow);
  FRefreshing = false;
  if (current) {
    LayerReadOnlyCheck->setChecked(current->ReadOnly());
    // As the check's click would: a read-only current layer lets go of its active object.
    LayerReadOnlyCheckClick(current->ReadOnly());
  }
}

void TLayersPanel::LayersListBoxClick(int row) {
  // The row is -1 when the list has no current item, which names no layer to switch to.
  if (FRefreshing || row < 0) return;
  TMolvexPlan& plan = FDocument.Plan();
  if (row >= plan.Layers().Count()) return;
  TPlanLayer* layer = plan.Layers()[row];
  {
    const QScopedValueRollback<bool> changing(FChanging, true);
    plan.SetCurrentLayer(layer);
  }
  LayerReadOnlyCheck->setChecked(layer->ReadOnly());
  FDocument.UpdateCommands();
}

// itemChanged reports icon and tool tip changes as well as check marks, so ShowLock can also lead
// here outside a refill; the visibility is then set from the box as it stands.
void TLayersPanel::LayersListBoxClickCheck(QListWidgetItem* item) {
  if (FRefreshing) return;
  const int row = LayersListBox->row(item);
  TMolvexPlan& plan = FDocument.Plan();
  if (row < 0 || row >= plan.Layers().Count()) return;
  TPlanLayer* layer = plan.Layers()[row];
  const TLayerState before = EditorUndo::StateOf(layer);
  {
    const QScopedValueRollback<bool> changing(FChanging, true);
    layer->SetVisible(item->checkState() == Qt::Checked);
  }
  // The step's name is chosen after the change: clearing the box makes the layer invisible and
  // gives "Hide layer".
  FDocument.Undo().LayerChanged(row, before, layer->Visible() ? QStringLiteral("Show layer") : QStringLiteral("Hide layer"));
}

void TLayersPanel::LayerReadOnlyCheckClick(bool checked) {
  TPlanLayer* layer = FDocument.Plan().CurrentLayer();
  if (!layer) return;
  const TLayerState before = EditorUndo::StateOf(layer);
  {
    const QScopedValueRollback<bool> changing(FChanging, true);
    layer->SetReadOnly(checked);
  }
  // The layer's own index serves as the row here, because the click came from the box below the
  // list and names no row.
  ShowLock(layer->Index(), checked);
  FDocument.Undo().LayerChanged(layer->Index(), before,
                                checked ? QStringLiteral("Lock layer") : QStringLiteral("Unlock layer"));
  FDocument.UpdateCommands();
}

void TLayersPanel::ShowLock(int row, bool locked) {
  QListWidgetItem* item = LayersListBox->item(row);
  if (!item) return;
  item->setIcon(LockIcon(locked));
  item->setToolTip(locked ? QStringLiteral("Locked: click the padlock to unlock")
                          : QStringLiteral("Click the padlock to lock the layer"));
}

void TLayersPanel::LayerLockClick(int row) {
  TMolvexPlan& plan = FDocument.Plan();
  if (row < 0 || row >= plan.Layers().Count()) return;
  TPlanLayer* layer = plan.Layers()[row];
  const TLayerState before = EditorUndo::StateOf(layer);
  // The new state comes from the layer, not from the icon shown. The layer need not be the current
  // one: with layer 0 current, a click on layer 2's padlock flips layer 2 and leaves the read-only
  // box as it is.
  const bool locked = !layer->ReadOnly();
  {
    const QScopedValueRollback<bool> changing(FChanging, true);
    layer->SetReadOnly(locked);
  }
  ShowLock(row, locked);
  if (layer == plan.CurrentLayer()) LayerReadOnlyCheck->setChecked(locked);
  FDocument.Undo().LayerChanged(row, before, locked ? QStringLiteral("Lock layer") : QStringLiteral("Unlock layer"));
  FDocument.UpdateCommands();
}

void TLayersPanel::ShowObjectCount() {
  const TPlanLayer* layer = FDocument.Plan().CurrentLayer();
  // Without a current layer the label reads "Objects: 0".
  LayerObjectCountLabel->setText(QStringLiteral("Objects: %1").arg(layer ? layer->Count() : 0));
}

}  // namespace molvex
