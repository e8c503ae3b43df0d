/*
 * Builds the main window's menus and speed bar from actions that start hidden, and keeps empty
 * menus and stray separators out of sight as actions are shown or hidden. BuildMenus lays out the
 * menus first, then helpers insert further items beside ones already placed, so the order of those
 * calls matters. BuildSpeedBar adds groups of buttons with a separator after each. From then on
 * eventFilter watches the menus and the bar and recomputes visibility on each action change.
 * Button pictures come from the desktop icon theme, with style pixmaps or glyphs painted here as
 * the fallback.
 */
#include "editor/EditorActions.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <algorithm>

#include "editor/RecentFiles.h"

namespace molvex {

namespace {

// The owner is the parent and deletes the action; adding it to a menu does not pass ownership. The
// object name is the handle for finding the action by name, so renaming one affects such lookups.
QAction* NewAction(QObject* owner, const char* name, const QString& caption,
                   const QKeySequence& shortcut = QKeySequence()) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  action->setVisible(false);  // shown once a command is bound to it
  return action;
}

// A speed bar hint "Short|Long" gives the tooltip; without a bar the whole text is both.
QAction* NewButton(QObject* owner, const char* name, const QString& hint, const QIcon& icon) {
  auto* button = new QAction(icon, QString(), owner);
  button->setObjectName(QLatin1String(name));
  // "New|" gives the text and tooltip "New" with an empty status tip, while "Zoom In" without a
  // bar is used for all three.
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  button->setText(bar < 0 ? hint : hint.left(bar));
  button->setToolTip(button->text());
  button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  button->setVisible(false);
  return button;
}

// The theme is asked first; the style's pixmap is used where no theme has an icon of that name.
QIcon ThemeIcon(const char* name, QStyle* style, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

// Glyphs drawn here for the commands that the style's stock pixmaps do not picture
// (zoom, layers); a desktop icon theme still wins.
enum class Glyph {
  ZoomIn, ZoomOut, ZoomActual, LayerAdd, LayerRename, LayerRemove,
  // The order counts: DrawnIcon hands every glyph from PlanToClipboard on to DrawMoreGlyphs. A
  // glyph added to this row needs a case there, or its icon stays blank.
  PlanToClipboard, PrintSetup, Print, Find, Clone, CopyObject, PasteObject
};

// A sheet of paper with a folded corner, the base of the object and printing glyphs.
void DrawSheet(QPainter& p, const QRectF& r, const QColor& ink) {
  // Pen and brush are left changed for the caller, who must set its own before drawing on.
  p.setPen(QPen(ink, 1));
  p.setBrush(Qt::white);
  // The corner is cut by 3 units: a sheet at (4.5, 1.5) sized 9 by 7 has its right edge at 13.5,
  // so the cut runs from (10.5, 1.5) to (13.5, 4.5). Half-unit coordinates let a pen of width 1
  // cover whole pixels.
  p.drawPolygon(QPolygonF({r.topLeft(), {r.right() - 3, r.top()}, {r.right(), r.top() + 3},
                           r.bottomRight(), r.bottomLeft()}));
}

// Paints on the 18 by 18 canvas set up by DrawnIcon. Later shapes cover earlier ones and the pen
// and brush carry over from one shape to the next, so statements within a case cannot be reordered
// freely.
void DrawMoreGlyphs(QPainter& p, Glyph glyph, const QColor& ink, const QColor& accent) {
  switch (glyph) {
    case Glyph::PlanToClipboard:
      p.setPen(QPen(ink, 1));
      p.setBrush(QColor(0xC8, 0x9B, 0x5E));
      p.drawRoundedRect(QRectF(2.5, 2.5, 13, 14.5), 1.5, 1.5);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 5.5, 9, 9.5));
      p.setBrush(QColor(0x90, 0x90, 0x90));
      // The clip lies across the top edge of the board, from 1.5 to 4.5 against 2.5, so it has to
      // be painted after it.
      p.drawRect(QRectF(6.5, 1.5, 5, 3));
      p.setPen(QPen(accent, 1.4));
      // The clip's grey brush is still set here, so the mark is a filled box with an accent
      // outline.
      p.drawRect(QRectF(6, 8, 6, 5));
      break;
    case Glyph::PrintSetup:
    case Glyph::Print:
      // Back to front: the sheet going in, then the printer body over its lower edge, then the
      // printed sheet over the body. Both printing glyphs share this picture.
      DrawSheet(p, QRectF(4.5, 1.5, 9, 7), ink);
      p.setPen(QPen(ink, 1));
      p.setBrush(QColor(0x8A, 0x94, 0xA0));
      p.drawRoundedRect(QRectF(1.5, 7.5, 15, 7), 1.5, 1.5);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(4.5, 12.5, 9, 4));
      // Print setup differs only by a ring at the lower right. Centre 14, radius 3 and half the
      // pen's width reach 17.8, just inside the canvas.
      if (glyph == Glyph::PrintSetup) {
        p.setPen(QPen(accent, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(14, 14), 3, 3);
      }
      break;
    case Glyph::Find:
      p.setPen(QPen(ink, 1.6));
      p.setBrush(QColor(0xE8, 0xF1, 0xFB));
      p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
      p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
      // The lens is centred on (7, 7) with radius 5.5, so its edge crosses the diagonal near 10.9;
      // the handle starts at 11.5, where the thick round cap joins the ring.
      p.drawLine(QPointF(11.5, 11.5), QPointF(16.5, 16.5));
      p.setPen(QPen(accent, 1.4));
      p.setBrush(Qt::NoBrush);
      // Centred in the lens: 4.5 to 9.5 on both axes, around the same point (7, 7).
      p.drawRect(QRectF(4.5, 4.5, 5, 5));
      break;
    case Glyph::Clone:
      p.setPen(QPen(ink, 1));
      p.setBrush(QColor(0xCF, 0xD8, 0xE3));
      p.drawRect(QRectF(1.5, 1.5, 10, 10));
      p.setBrush(QColor(0x9C, 0xC3, 0xF0));
      // The copy is painted second so that it overlaps the original between 6.5 and 11.5.
      p.drawRect(QRectF(6.5, 6.5, 10, 10));
      break;
    case Glyph::CopyObject:
    case Glyph::PasteObject:
      // Copy and paste share the sheet with a circle on it and differ in the colour and direction
      // of the arrow.
      DrawSheet(p, QRectF(1.5, 1.5, 10, 13), ink);
      p.setPen(QPen(accent, 1.4));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(3.5, 4.5, 6, 6));
      p.setPen(QPen(glyph == Glyph::CopyObject ? QColor(0x2E, 0x8B, 0x3A) : QColor(0x1E, 0x6F, 0xC8),
                    2, Qt::SolidLine, Qt::RoundCap));
      if (glyph == Glyph::CopyObject) {
        // The arrow leaves the sheet, whose right edge is at 11.5: a shaft and two short strokes
        // meeting at the tip (16.5, 13).
        p.drawLine(QPointF(11, 13), QPointF(16.5, 13));
        p.drawLine(QPointF(14.5, 11), QPointF(16.5, 13));
        p.drawLine(QPointF(14.5, 15), QPointF(16.5, 13));
      } else {
        // Mirrored: the tip is at 11.5, on the edge of the sheet, so the arrow points into it.
        p.drawLine(QPointF(17, 13), QPointF(11.5, 13));
        p.drawLine(QPointF(13.5, 11), QPointF(11.5, 13));
        p.drawLine(QPointF(13.5, 15), QPointF(11.5, 13));
      }
      break;
    // Zoom and layer glyphs are painted by DrawnIcon itself and do not come here.
    default:
      break;
  }
}

// Paints a glyph at 18 by 18, the icon size set for the speed bar, so at that size it needs no
// scaling. All coordinates here and in DrawMoreGlyphs assume this canvas.
QIcon DrawnIcon(Glyph glyph) {
  QPixmap pixmap(18, 18);
  // A new pixmap has undefined contents; without the fill the background would show garbage around
  // the glyph.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(0x30, 0x30, 0x30);
  const QColor accent(0x1E, 0x6F, 0xC8);
  // Relies on the order of the enum: the glyphs declared before PlanToClipboard are handled in the
  // branches below.
  if (glyph >= Glyph::PlanToClipboard) {
    DrawMoreGlyphs(p, glyph, ink, accent);
  } else if (glyph == Glyph::ZoomIn || glyph == Glyph::ZoomOut || glyph == Glyph::ZoomActual) {
    p.setPen(QPen(ink, 1.6));
    p.setBrush(QColor(0xE8, 0xF1, 0xFB));
    p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.5, 11.5), QPointF(16.5, 16.5));
    p.setPen(QPen(accent, 1.8));
    // The lens is too small for normal text, so the label gets a bold 7 pixel font, centred in the
    // square around the ring.
    if (glyph == Glyph::ZoomActual) {
      QFont font = p.font();
      font.setPixelSize(7);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRectF(1.5, 1.5, 11, 11), Qt::AlignCenter, QStringLiteral("1:1"));
    } else {
      // The horizontal stroke serves both zoom glyphs; zooming in adds the vertical one to turn
      // the minus into a plus.
      p.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
      if (glyph == Glyph::ZoomIn) p.drawLine(QPointF(7, 4.5), QPointF(7, 9.5));
    }
  } else {
    // Two stacked sheets, and a mark for what happens to the top one.
    p.setPen(QPen(ink, 1));
    // The lower sheet comes first; the upper one has the same outline 4 units higher and hides
    // part of it.
    p.setBrush(QColor(0xCF, 0xD8, 0xE3));
    p.drawPolygon(QPolygonF({{1, 11}, {7, 8}, {13, 11}, {7, 14}}));
    p.setBrush(QColor(0xF5, 0xF7, 0xFA));
    p.drawPolygon(QPolygonF({{1, 7}, {7, 4}, {13, 7}, {7, 10}}));
    if (glyph == Glyph::LayerRename) {
      p.setPen(QPen(accent, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(10, 16), QPointF(16.5, 9.5));
    } else {
      // Only adding and removing are left here: a green plus or a red minus, again sharing the
      // horizontal stroke.
      p.setPen(QPen(glyph == Glyph::LayerAdd ? QColor(0x2E, 0x8B, 0x3A) : QColor(0xC0, 0x30, 0x30),
                    2.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(11, 14.5), QPointF(17, 14.5));
      if (glyph == Glyph::LayerAdd) p.drawLine(QPointF(14, 11.5), QPointF(14, 17.5));
    }
  }
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pixmap);
}

// The fallback is an argument and so is painted on every call, even when the theme then supplies
// the icon.
QIcon ThemeIcon(const char* name, Glyph fallback) {
  return QIcon::fromTheme(QLatin1String(name), DrawnIcon(fallback));
}

}  // namespace

// Parented to the window, which thereby deletes this object and, through it, the actions.
EditorActions::EditorActions(QMainWindow* window) : QObject(window) {
  BuildMenus(window);
  BuildSpeedBar(window);
}

// Creates menus left to right in the order they appear on the bar. Statement order is also item
// order, except for what the helpers insert later next to an existing item.
void EditorActions::BuildMenus(QMainWindow* window) {
  QMenuBar* bar = window->menuBar();

  PlanMenu = bar->addMenu(QStringLiteral("&Plan"));
  PlanMenu->setObjectName(QStringLiteral("PlanMenu"));
  PlanNewItem = NewAction(this, "PlanNewItem", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
  PlanOpenItem = NewAction(this, "PlanOpenItem", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  PlanMenu->addAction(PlanNewItem);
  PlanMenu->addAction(PlanOpenItem);
  FileReopenMenu = PlanMenu->addMenu(QStringLiteral("&Reopen"));
  FileReopenMenu->setObjectName(QStringLiteral("FileReopenMenu"));
  // The recent files object is given the submenu, which stands between Open and Save because it
  // was added at this point.
  PlanMRUManager = new RecentFiles(FileReopenMenu, this);
  PlanSaveItem = NewAction(this, "PlanSaveItem", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  PlanSaveAsItem = NewAction(this, "PlanSaveAsItem", QStringLiteral("Save &as..."));
  PlanMenu->addAction(PlanSaveItem);
  PlanMenu->addAction(PlanSaveAsItem);
  PlanMenu->addSeparator();
  PlanCopyToClipboardItem = NewAction(this, "PlanCopyToClipboardItem", QStringLiteral("Copy to clipboard"));
  PlanPaintToDesktopItem = NewAction(this, "PlanPaintToDesktopItem", QStringLiteral("Paint to desktop"));
  PlanMenu->addAction(PlanCopyToClipboardItem);
  PlanMenu->addAction(PlanPaintToDesktopItem);
  ExportMenu = PlanMenu->addMenu(QStringLiteral("&Export"));
  ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
  // Needs ExportMenu to exist already, since it adds one item for each export format to it.
  BuildExportMenu();
  PlanMenu->addSeparator();
  PrintSetupItem = NewAction(this, "PrintSetupItem", QStringLiteral("Print setup..."));
  PrintItem = NewAction(this, "PrintItem", QStringLiteral("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P));
  PrintWhiteReplacementColorItem = NewAction(this, "PrintWhiteReplacementColorItem",
                                             QStringLiteral("clWhite replacement color..."));
  PlanMenu->addActions({PrintSetupItem, PrintItem, PrintWhiteReplacementColorItem});
  PlanMenu->addSeparator();
  StandardPicturesItem = NewAction(this, "StandardPicturesItem", QStringLiteral("Standard &pictures manager..."),
                                   QKeySequence(Qt::Key_F2));
  StandardAniGifsItem = NewAction(this, "StandardAniGifsItem", QStringLiteral("Standard &animated GIFs manager..."),
                                  QKeySequence(Qt::Key_F3));
  PlanMenu->addActions({StandardPicturesItem, StandardAniGifsItem});
  PlanMenu->addSeparator();
  ExitItem = NewAction(this, "ExitItem", QStringLiteral("Exit"));
  PlanMenu->addAction(ExitItem);
  // Both helpers insert before items added above, so they can run only now. An anchor that is not
  // yet in the menu would send the new item to the end instead.
  BuildOutputItems();
  BuildImportItems();

  EditMenu = bar->addMenu(QStringLiteral("&Edit"));
  EditMenu->setObjectName(QStringLiteral("EditMenu"));
  // A standard key follows the platform's own convention for the command, unlike the fixed
  // combinations used for most items here.
  EditUndoItem = NewAction(this, "EditUndoItem", QStringLiteral("&Undo"), QKeySequence::Undo);
  EditRedoItem = NewAction(this, "EditRedoItem", QStringLiteral("&Redo"));
  // The first of the two is the primary shortcut, the one a menu shows beside the item; Ctrl+Y
  // works just as well.
  EditRedoItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  EditMenu->addActions({EditUndoItem, EditRedoItem});
  EditMenu->addSeparator();
  EditSelectAllItem = NewAction(this, "EditSelectAllItem", QStringLiteral("Select &all in the layer"),
                                QKeySequence::SelectAll);
  EditDeleteItem = NewAction(this, "EditDeleteItem", QStringLiteral("&Delete selection"), QKeySequence::Delete);
  EditMenu->addActions({EditSelectAllItem, EditDeleteItem});

  ObjectMenu = bar->addMenu(QStringLiteral("&Object"));
  ObjectMenu->setObjectName(QStringLiteral("ObjectMenu"));
  FindObjectItem = NewAction(this, "FindObjectItem", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F));
  ObjectMenu->addAction(FindObjectItem);
  ObjectMenu->addSeparator();
  ObjectStartBlinkItem = NewAction(this, "ObjectStartBlinkItem", QStringLiteral("&Animate"), QKeySequence(Qt::Key_F5));
  ObjectStopBlinkItem = NewAction(this, "ObjectStopBlinkItem", QStringLiteral("&Stop animating"), QKeySequence(Qt::Key_F8));
  ObjectMenu->addActions({ObjectStartBlinkItem, ObjectStopBlinkItem});
  ObjectMenu->addSeparator();
  ObjectMoveItem = NewAction(this, "ObjectMoveItem", QStringLiteral("Move..."));
  ObjectResizeItem = NewAction(this, "ObjectResizeItem", QStringLiteral("Resize..."));
  ObjectMenu->addActions({ObjectMoveItem, ObjectResizeItem});
  // Adds its submenu at the current end of the Object menu, so the place of this call puts Align
  // right after Move and Resize.
  BuildAlignMenu();
  ObjectMenu->addSeparator();
  ObjectSelectByColorItem = NewAction(this, "ObjectSelectByColorItem", QStringLiteral("Select by c&olor..."));
  ObjectUnselectColorItem = NewAction(this, "ObjectUnselectColorItem", QStringLiteral("Re&move color selection"));
  ObjectMenu->addActions({ObjectSelectByColorItem, ObjectUnselectColorItem});
  ObjectMenu->addSeparator();
  CloneObjectItem = NewAction(this, "CloneObjectItem", QStringLiteral("C&lone"), QKeySequence(Qt::CTRL | Qt::Key_L));
  ObjectCopyItem = NewAction(this, "ObjectCopyItem", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  ObjectPasteItem = NewAction(this, "ObjectPasteItem", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  // Ctrl+Delete rather than Delete, which EditDeleteItem uses: two enabled actions with the same
  // key in one window are ambiguous to Qt, and neither would be triggered.
  ObjectDeleteItem = NewAction(this, "ObjectDeleteItem", QStringLiteral("&Remove"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  ObjectMenu->addActions({CloneObjectItem, ObjectCopyItem, ObjectPasteItem, ObjectDeleteItem});
  ObjectMenu->addSeparator();
  ObjectAddPropertyItem = NewAction(this, "ObjectAddPropertyItem", QStringLiteral("A&dd custom property"));
  ObjectDeletePropertyItem = NewAction(this, "ObjectDeletePropertyItem", QStringLiteral("R&emove custom property"));
  ObjectSavePropertiesItem = NewAction(this, "ObjectSavePropertiesItem", QStringLiteral("Sa&ve properties"));
  ObjectMenu->addActions({ObjectAddPropertyItem, ObjectDeletePropertyItem, ObjectSavePropertiesItem});

  LayerMenu = bar->addMenu(QStringLiteral("&Layer"));
  LayerMenu->setObjectName(QStringLiteral("LayerMenu"));
  LayerAddItem = NewAction(this, "LayerAddItem", QStringLiteral("&Add"));
  LayerDeleteItem = NewAction(this, "LayerDeleteItem", QStringLiteral("&Remove"));
  LayerRenameItem = NewAction(this, "LayerRenameItem", QStringLiteral("Re&name"));
  LayerMenu->addActions({LayerAddItem, LayerDeleteItem, LayerRenameItem});

  FormatMenu = bar->addMenu(QStringLiteral("&Format"));
  FormatMenu->setObjectName(QStringLiteral("FormatMenu"));
  FormatFontItem = NewAction(this, "FormatFontItem", QStringLiteral("&Font..."));
  FormatMenu->addAction(FormatFontItem);
  BackgroundMenu = FormatMenu->addMenu(QStringLiteral("&Background"));
  BackgroundMenu->setObjectName(QStringLiteral("BackgroundMenu"));
  // The object name has the same spelling as the member, and a lookup by name has to use exactly
  // these letters.
  BackgroundPictrureRemoveItem = NewAction(this, "BackgroundPictrureRemoveItem", QStringLiteral("&Clear"));
  BackgroundColorItem = NewAction(this, "BackgroundColorItem", QStringLiteral("&Fill color..."));
  BackgroundPictureSelectItem = NewAction(this, "BackgroundPictureSelectItem", QStringLiteral("&Select picture..."));
  BackgroundMenu->addActions({BackgroundPictrureRemoveItem, BackgroundColorItem, BackgroundPictureSelectItem});

  ScaleMenu = bar->addMenu(QStringLiteral("&View"));
  ScaleMenu->setObjectName(QStringLiteral("ScaleMenu"));
  ScaleZoomItem = NewAction(this, "ScaleZoomItem", QStringLiteral("Zoom &in"), QKeySequence(Qt::CTRL | Qt::Key_I));
  ScaleUnzoomItem = NewAction(this, "ScaleUnzoomItem", QStringLiteral("Zoom &out"), QKeySequence(Qt::CTRL | Qt::Key_U));
  Scale100Item = NewAction(this, "Scale100Item", QStringLiteral("&Actual size"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  // The keys drawing programs use as well.
  ScaleZoomItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_I), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                               QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  // setShortcuts replaces the whole list, so the key already given to NewAction is repeated here,
  // in first place to remain the primary one.
  ScaleUnzoomItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  ViewFitToWindowItem = NewAction(this, "ViewFitToWindowItem", QStringLiteral("&Fit to window"),
                                  QKeySequence(Qt::CTRL | Qt::Key_0));
  ScaleMenu->addActions({ScaleZoomItem, ScaleUnzoomItem, Scale100Item, ViewFitToWindowItem});
  ScaleMenu->addSeparator();
  ViewShowGridItem = NewAction(this, "ViewShowGridItem", QStringLiteral("Show &grid"));
  ViewSnapToGridItem = NewAction(this, "ViewSnapToGridItem", QStringLiteral("&Snap to grid"));
  // Both start unchecked, the default for a checkable action.
  for (QAction* item : {ViewShowGridItem, ViewSnapToGridItem}) item->setCheckable(true);
  ViewGridSpacingItem = NewAction(this, "ViewGridSpacingItem", QStringLiteral("Grid s&pacing..."));
  ScaleMenu->addActions({ViewShowGridItem, ViewSnapToGridItem, ViewGridSpacingItem});
  ScaleMenu->addSeparator();
  ViewDoubleBufferedItem = NewAction(this, "ViewDoubleBufferedItem", QStringLiteral("DoubleBuffered"));
  ViewAutoAnimateItem = NewAction(this, "ViewAutoAnimateItem", QStringLiteral("Au&to animate"));
  ViewChildrenClippingItem = NewAction(this, "ViewChildrenClippingItem", QStringLiteral("&Children clipping"));
  SavePicturesItem = NewAction(this, "SavePicturesItem", QStringLiteral("Save pictures"));
  SaveBackgroundPictureItem = NewAction(this, "SaveBackgroundPictureItem", QStringLiteral("Save background picture"));
  SaveStandardPicturesItem = NewAction(this, "SaveStandardPicturesItem", QStringLiteral("Save \"standard\" pictures"));
  for (QAction* item : {ViewDoubleBufferedItem, ViewAutoAnimateItem, ViewChildrenClippingItem,
                        SavePicturesItem, SaveBackgroundPictureItem, SaveStandardPicturesItem}) {
    item->setCheckable(true);
    // Everything in this list starts checked except children clipping. Nothing can be connected to
    // these new actions yet, so setting the state here runs no handler.
    item->setChecked(item != ViewChildrenClippingItem);
    ScaleMenu->addAction(item);
  }
  // This item and the undo history start unchecked, which is why they are kept out of the loop
  // above.
  ViewKeepAnimationItem = NewAction(this, "ViewKeepAnimationItem", QStringLiteral("&Keep animation with the plan"));
  ViewKeepAnimationItem->setCheckable(true);
  ScaleMenu->addAction(ViewKeepAnimationItem);
  ViewUndoHistoryItem = NewAction(this, "ViewUndoHistoryItem", QStringLiteral("Undo &history"));
  ViewUndoHistoryItem->setCheckable(true);
  ScaleMenu->addAction(ViewUndoHistoryItem);

  HelpMenu = bar->addMenu(QStringLiteral("Help"));
  HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
  WWWItem = NewAction(this, "WWWItem", QStringLiteral("Go to the Molvex Plan Library homepage"));
  HelpMenu->addAction(WWWItem);

  // Comes this late because it inserts before ObjectAddPropertyItem and appends to LayerMenu; both
  // must exist by now.
  BuildArrangeItems();
  ObjectEditTextItem = NewAction(this, "ObjectEditTextItem", QStringLiteral("Edit &text"),
                                 QKeySequence(Qt::CTRL | Qt::Key_E));
  ObjectMenu->addSeparator();
  ObjectMenu->addAction(ObjectEditTextItem);
  HelpShortcutsItem = NewAction(this, "HelpShortcutsItem", QStringLiteral("&Keyboard shortcuts"),
                                QKeySequence(Qt::Key_F1));
  HelpMenu->addAction(HelpShortcutsItem);

  // FileReopenMenu is left out, so its visibility is not managed by this filter. ArrangeMenu is
  // absent too because BuildArrangeItems has already set it up.
  for (QMenu* menu : {PlanMenu, ExportMenu, EditMenu, ObjectMenu, ObjectAlignMenu, LayerMenu, FormatMenu,
                      BackgroundMenu, ScaleMenu, HelpMenu}) {
    menu->installEventFilter(this);
    // The filter saw none of the items added earlier, so the first state is worked out by hand.
    // Hiding a submenu here changes an item of its parent, whose filter then recomputes the
    // parent; that is why ExportMenu may follow PlanMenu in the list.
    UpdateMenuVisibility(menu);
  }
}

void EditorActions::BuildImportItems() {
  PlanImportItem = NewAction(this, "PlanImportItem", QStringLiteral("&Import..."),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  // Lands directly before Save and therefore after the Reopen submenu.
  PlanMenu->insertAction(PlanSaveItem, PlanImportItem);
}

void EditorActions::BuildOutputItems() {
  PlanNewFromTemplateItem = NewAction(this, "PlanNewFromTemplateItem", QStringLiteral("New from &template..."),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  // Inserting before Open gives the order New, New from template, Open.
  PlanMenu->insertAction(PlanOpenItem, PlanNewFromTemplateItem);
  PlanSaveAsTemplateItem = NewAction(this, "PlanSaveAsTemplateItem", QStringLiteral("Save as te&mplate..."));
  const QList<QAction*> items = PlanMenu->actions();
  // Qt can only insert before an action, so the one following Save as is looked up: with Save as
  // at index 5, the anchor is the action at 6. Were Save as the last, value would give null and
  // insertAction would append.
  PlanMenu->insertAction(items.value(items.indexOf(PlanSaveAsItem) + 1), PlanSaveAsTemplateItem);
  PrintPreviewItem = NewAction(this, "PrintPreviewItem", QStringLiteral("Print pre&view..."),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  PlanMenu->insertAction(PrintWhiteReplacementColorItem, PrintPreviewItem);
  PrintStretchItem = NewAction(this, "PrintStretchItem", QStringLiteral("Stretch the print to the page"));
  PrintStretchItem->setCheckable(true);
  // Both items go in front of the same anchor, each landing behind the one inserted earlier:
  // Print, Print preview, Stretch, then the replacement colour.
  PlanMenu->insertAction(PrintWhiteReplacementColorItem, PrintStretchItem);
}

void EditorActions::BuildExportMenu() {
  // The classic names of the built-in formats' items, found by the format's default suffix.
  const struct {
    // Points to the member that receives the action, so one loop can fill all the named members.
    QAction* EditorActions::*Item;
    const char* Name;
    const char* Suffix;
  } named[] = {
      {&EditorActions::ExportBitmapItem, "ExportBitmapItem", "bmp"},
      {&EditorActions::ExportMetafileItem, "ExportMetafileItem", "wmf"},
      {&EditorActions::ExportJpegItem, "ExportJpegItem", "jpg"},
      {&EditorActions::ExportGIFItem, "ExportGIFItem", "gif"},
      {&EditorActions::ExportPngItem, "ExportPngItem", "png"},
      {&EditorActions::ExportSvgItem, "ExportSvgItem", "svg"},
      {&EditorActions::ExportPdfItem, "ExportPdfItem", "pdf"},
  };
  // The order of the format list is the order of the menu. A format whose suffix is not in the
  // table still gets an item, only without a member of its own.
  for (const TExportFormat& format : ExportFormats()) {
    // The comparison is exact and case-sensitive: a default suffix "JPG" would not match "jpg" and
    // would go the general way.
    const auto classic = std::find_if(std::begin(named), std::end(named), [&](const auto& n) {
      return format.DefaultSuffix() == QLatin1String(n.Suffix);
    });
    QAction* item;
    if (classic != std::end(named)) {
      item = NewAction(this, classic->Name, format.MenuCaption);
      // Should two formats share a listed suffix, both appear in the menu but the member points to
      // the later one.
      this->*classic->Item = item;
    } else {
      const QString suffix = format.DefaultSuffix();
      // A suffix "tiff" gives "ExportTiffItem", in the pattern of the classic names.
      const QString name = "Export" + suffix.left(1).toUpper() + suffix.mid(1) + "Item";
      // The temporary byte array lives to the end of this statement, long enough because NewAction
      // turns the name into a QString at once.
      item = NewAction(this, name.toLatin1().constData(), format.MenuCaption);
    }
    ExportMenu->addAction(item);
    // Ties each item to its format, so the format behind a chosen action can be found without
    // going through the named members.
    ExportItems.push_back({item, format});
  }
}

// Alt+Shift and the edge's letter, as in the drawing programs users come from.
void EditorActions::BuildAlignMenu() {
  ObjectAlignMenu = ObjectMenu->addMenu(QStringLiteral("Ali&gn"));
  ObjectAlignMenu->setObjectName(QStringLiteral("ObjectAlignMenu"));
  // Each letter is used once in this submenu; a new entry needs a free one, as a repeated key
  // would be ambiguous.
  const auto key = [](Qt::Key letter) { return QKeySequence(Qt::ALT | Qt::SHIFT | letter); };
  AlignLeftItem = NewAction(this, "AlignLeftItem", QStringLiteral("Align &left"), key(Qt::Key_L));
  AlignCentersItem = NewAction(this, "AlignCentersItem", QStringLiteral("Align &centres"), key(Qt::Key_C));
  AlignRightItem = NewAction(this, "AlignRightItem", QStringLiteral("Align &right"), key(Qt::Key_R));
  AlignTopItem = NewAction(this, "AlignTopItem", QStringLiteral("Align &top"), key(Qt::Key_T));
  AlignMiddlesItem = NewAction(this, "AlignMiddlesItem", QStringLiteral("Align &middles"), key(Qt::Key_M));
  AlignBottomItem = NewAction(this, "AlignBottomItem", QStringLiteral("Align &bottom"), key(Qt::Key_B));
  DistributeHorizontallyItem = NewAction(this, "DistributeHorizontallyItem",
                                         QStringLiteral("Distribute &horizontally"), key(Qt::Key_H));
  DistributeVerticallyItem = NewAction(this, "DistributeVerticallyItem",
                                       QStringLiteral("Distribute &vertically"), key(Qt::Key_V));
  // Left to right alignment, top to bottom alignment and distribution form three groups. A group
  // whose items are all hidden leaves no doubled separator, since QMenu folds them.
  ObjectAlignMenu->addActions({AlignLeftItem, AlignCentersItem, AlignRightItem});
  ObjectAlignMenu->addSeparator();
  ObjectAlignMenu->addActions({AlignTopItem, AlignMiddlesItem, AlignBottomItem});
  ObjectAlignMenu->addSeparator();
  ObjectAlignMenu->addActions({DistributeHorizontallyItem, DistributeVerticallyItem});
}

// Duplicate, Group, Ungroup and the Arrange submenu in one group before the custom
// property items; the layer order at the end of the Layer menu.
void EditorActions::BuildArrangeItems() {
  ObjectDuplicateItem = NewAction(this, "ObjectDuplicateItem", QStringLiteral("Dupl&icate"),
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
  ObjectGroupItem = NewAction(this, "ObjectGroupItem", QStringLiteral("&Group"), QKeySequence(Qt::CTRL | Qt::Key_G));
  ObjectUngroupItem = NewAction(this, "ObjectUngroupItem", QStringLiteral("&Ungroup"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
  // All the insertions before ObjectAddPropertyItem line up in call order: Duplicate, Group,
  // Ungroup, the Arrange submenu, then the separator.
  ObjectMenu->insertActions(ObjectAddPropertyItem, {ObjectDuplicateItem, ObjectGroupItem, ObjectUngroupItem});
  // Made by hand because addMenu would append it at the end; as its parent, ObjectMenu deletes it.
  ArrangeMenu = new QMenu(QStringLiteral("Arra&nge"), ObjectMenu);
  ArrangeMenu->setObjectName(QStringLiteral("ArrangeMenu"));
  ObjectMenu->insertMenu(ObjectAddPropertyItem, ArrangeMenu);
  ObjectMenu->insertSeparator(ObjectAddPropertyItem);
  // These four keys have no modifier and apply to the whole window, so a focused widget that wants
  // Home or Page Up for itself has to claim the key before the shortcut does.
  ArrangeBringToFrontItem = NewAction(this, "ArrangeBringToFrontItem", QStringLiteral("Bring to &front"),
                                      QKeySequence(Qt::Key_Home));
  ArrangeSendToBackItem = NewAction(this, "ArrangeSendToBackItem", QStringLiteral("Send to &back"),
                                    QKeySequence(Qt::Key_End));
  ArrangeRaiseItem = NewAction(this, "ArrangeRaiseItem", QStringLiteral("&Raise"), QKeySequence(Qt::Key_PageUp));
  ArrangeLowerItem = NewAction(this, "ArrangeLowerItem", QStringLiteral("&Lower"), QKeySequence(Qt::Key_PageDown));
  ArrangeMenu->addActions({ArrangeBringToFrontItem, ArrangeSendToBackItem, ArrangeRaiseItem, ArrangeLowerItem});
  // The loop at the end of BuildMenus does not cover this submenu, so it gets its filter and first
  // visibility here.
  ArrangeMenu->installEventFilter(this);
  UpdateMenuVisibility(ArrangeMenu);

  LayerMoveUpItem = NewAction(this, "LayerMoveUpItem", QStringLiteral("Move &up"));
  LayerMoveDownItem = NewAction(this, "LayerMoveDownItem", QStringLiteral("Move &down"));
  LayerMoveUpItem->setStatusTip(QStringLiteral("Move the current layer one place up the list: drawn earlier"));
  LayerMoveDownItem->setStatusTip(QStringLiteral("Move the current layer one place down the list: drawn later"));
  // Appended, so the order items follow Add, Remove and Rename.
  LayerMenu->addSeparator();
  LayerMenu->addActions({LayerMoveUpItem, LayerMoveDownItem});
}

// Creates the buttons as separate actions, not shared with the menu items, so a command present in
// both places has two actions to bind and to keep in step.
void EditorActions::BuildSpeedBar(QMainWindow* window) {
  QStyle* look = window->style();
  SpeedBar = new QToolBar(QStringLiteral("Speed bar"), window);
  SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
  SpeedBar->setMovable(false);
  SpeedBar->setFloatable(false);
  // Without this a right click would reach the main window, which offers a popup for hiding its
  // tool bars.
  SpeedBar->setContextMenuPolicy(Qt::PreventContextMenu);
  SpeedBar->setIconSize(QSize(18, 18));
  // The main window's popup lists bars by this action; hidden, it leaves the user no entry there
  // for switching the bar off.
  SpeedBar->toggleViewAction()->setVisible(false);
  window->addToolBar(Qt::TopToolBarArea, SpeedBar);

  // The trailing bar in the hint gives an empty status tip, where a hint without one would repeat
  // its text there.
  NewPlanButton = NewButton(this, "NewPlanButton", QStringLiteral("New|"),
                            ThemeIcon("document-new", look, QStyle::SP_FileIcon));
  OpenButton = NewButton(this, "OpenButton", QStringLiteral("Load from file"),
                         ThemeIcon("document-open", look, QStyle::SP_DialogOpenButton));
  SaveButton = NewButton(this, "SaveButton", QStringLiteral("Save to file"),
                         ThemeIcon("document-save", look, QStyle::SP_DialogSaveButton));
  PlanCopyToClipboardButton = NewButton(this, "PlanCopyToClipboardButton", QStringLiteral("Copy to clipboard|"),
                                        ThemeIcon("edit-copy", Glyph::PlanToClipboard));
  PrintSetupButton = NewButton(this, "PrintSetupButton", QStringLiteral("Print setup|"),
                               ThemeIcon("document-page-setup", Glyph::PrintSetup));
  PrintButton = NewButton(this, "PrintButton", QStringLiteral("Print|"),
                          ThemeIcon("document-print", Glyph::Print));
  FindObjectButton = NewButton(this, "FindObjectButton", QStringLiteral("Find object|"),
                               ThemeIcon("edit-find", Glyph::Find));
  StartStopAnimateButton = NewButton(this, "StartStopAnimateButton", QStringLiteral("Animate"),
                                     ThemeIcon("media-playback-start", look, QStyle::SP_MediaPlay));
  ObjectCloneButton = NewButton(this, "ObjectCloneButton", QStringLiteral("Clone object|"),
                                ThemeIcon("edit-duplicate", Glyph::Clone));
  CopyObjectButton = NewButton(this, "CopyObjectButton", QStringLiteral("Copy object to clipboard|"),
                               ThemeIcon("edit-copy", Glyph::CopyObject));
  ObjectPasteButton = NewButton(this, "ObjectPasteButton", QStringLiteral("Paste object from clipboard|"),
                                ThemeIcon("edit-paste", Glyph::PasteObject));
  ObjectDeleteButton = NewButton(this, "ObjectDeleteButton", QStringLiteral("Remove object|"),
                                 ThemeIcon("edit-delete", look, QStyle::SP_TrashIcon));
  LayerAddButton = NewButton(this, "LayerAddButton", QStringLiteral("Add layer"),
                             ThemeIcon("list-add", Glyph::LayerAdd));
  LayerRenameButton = NewButton(this, "LayerRenameButton", QStringLiteral("Rename layer"),
                                ThemeIcon("edit-rename", Glyph::LayerRename));
  LayerDeleteButton = NewButton(this, "LayerDeleteButton", QStringLiteral("Remove layer"),
                                ThemeIcon("list-remove", Glyph::LayerRemove));
  ZoomInButton = NewButton(this, "ZoomInButton", QStringLiteral("Zoom In"),
                           ThemeIcon("zoom-in", Glyph::ZoomIn));
  ZoomOutButton = NewButton(this, "ZoomOutButton", QStringLiteral("Zoom Out"),
                            ThemeIcon("zoom-out", Glyph::ZoomOut));
  ActualSizeButton = NewButton(this, "ActualSizeButton", QStringLiteral("Actual size"),
                               ThemeIcon("zoom-original", Glyph::ZoomActual));
  WWWButton = NewButton(this, "WWWButton", QStringLiteral("Go to the Molvex Plan Library homepage|"),
                        ThemeIcon("go-home", look, QStyle::SP_DirHomeIcon));
  ExitButton = NewButton(this, "ExitButton", QStringLiteral("Exit"),
                         ThemeIcon("application-exit", look, QStyle::SP_DialogCloseButton));

  // The exit button is in none of these groups because it is placed apart at the right end.
  const QList<QList<QAction*>> groups = {
      {NewPlanButton, OpenButton, SaveButton},
      {PlanCopyToClipboardButton, PrintSetupButton, PrintButton},
      {FindObjectButton, StartStopAnimateButton, ObjectCloneButton, CopyObjectButton,
       ObjectPasteButton, ObjectDeleteButton},
      {LayerAddButton, LayerRenameButton, LayerDeleteButton},
      {ZoomInButton, ZoomOutButton, ActualSizeButton},
      {WWWButton},
  };
  for (const QList<QAction*>& group : groups) {
    SpeedBar->addActions(group);
    // Separator i stands directly after group i, including the last group.
    // UpdateSpeedBarSeparators depends on this pairing, so buttons added to the bar later must
    // stay inside a group.
    FSpeedBarSeparators.append(SpeedBar->addSeparator());
  }
  // The exit button keeps to the right end whatever the width of the bar.
  auto* spring = new QWidget(SpeedBar);
  // The empty widget takes all the spare width and so pushes what follows it to the right edge.
  spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  SpeedBar->addWidget(spring);
  SpeedBar->addAction(ExitButton);
  // Installed only when the bar is complete, so the additions above cause no recomputing; the call
  // after it sets the first state.
  SpeedBar->installEventFilter(this);
  UpdateSpeedBarSeparators();
}

// Only watches: the event goes on to the menu or bar as usual. ActionChanged also arrives for
// changes of text or enabled state, so the updates called here must be cheap and harmless when
// repeated.
bool EditorActions::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved ||
      type == QEvent::ActionChanged) {
    if (watched == SpeedBar) {
      UpdateSpeedBarSeparators();
    } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
      UpdateMenuVisibility(menu);
    }
  }
  return QObject::eventFilter(watched, event);
}

// A menu without a visible item is not shown at all; QMenu already folds separators
// that have nothing between them.
void EditorActions::UpdateMenuVisibility(QMenu* menu) {
  const QList<QAction*> items = menu->actions();
  // A submenu counts through its own menu action, so a menu holding nothing but hidden submenus is
  // hidden as well.
  const bool any = std::any_of(items.begin(), items.end(), [](const QAction* item) {
    return !item->isSeparator() && item->isVisible();
  });
  // Set only on a real change, because it raises another ActionChanged in the parent. That is how
  // hiding climbs: when Background loses its last visible item it vanishes from Format, which then
  // checks itself.
  if (menu->menuAction()->isVisible() != any) menu->menuAction()->setVisible(any);
}

// One separator between two groups that both show a button, none elsewhere.
void EditorActions::UpdateSpeedBarSeparators() {
  // Showing or hiding a separator sends ActionChanged back through eventFilter to this method; the
  // flag stops that recursion.
  if (FUpdatingSeparators || FSpeedBarSeparators.isEmpty()) return;
  FUpdatingSeparators = true;
  QList<bool> groupShown;
  bool shown = false;
  for (QAction* action : SpeedBar->actions()) {
    if (FSpeedBarSeparators.contains(action)) {
      // A separator closes the group before it: store whether that group showed a button, then
      // start the next with a clean flag.
      groupShown.append(shown);
      shown = false;
    } else if (groupShown.size() < FSpeedBarSeparators.size() && action->isVisible()) {
      // Counts only while a separator is still to come; the spring and the exit button after the
      // last one belong to no group.
      shown = true;
    }
  }
  for (int i = 0; i < FSpeedBarSeparators.size() && i < groupShown.size(); ++i) {
    // With groups shown as 1 0 1 0 0 1, the separators after the first and third groups appear and
    // the others stay hidden. The last separator has no group after it and is therefore never
    // shown.
    const bool laterGroupShown =
        std::any_of(groupShown.begin() + i + 1, groupShown.end(), [](bool b) { return b; });
    FSpeedBarSeparators[i]->setVisible(groupShown[i] && laterGroupShown);
  }
  FUpdatingSeparators = false;
}

}  // namespace molvex
