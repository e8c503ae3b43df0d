/*
 * Runs the main window of the plan editor, from building its widgets in code to storing its
 * settings on closing. The constructor builds panels, menus and speed bar, connects the commands
 * and then loads the settings, each step relying on widgets made before it. Menu items and speed
 * bar buttons reach their handlers through RunCommand, which turns a standard exception into an
 * error dialog. The current file name and the saved flag are shared state: opening, saving and
 * closing use them to decide whether to ask and where to write.
 */
#include "editor/Main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QSvgRenderer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "codecs/PlanUtils.h"
#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/RecentFiles.h"
#include "plan_control/EditorPlanDefaults.h"

// Stays outside the namespace because Q_INIT_RESOURCE declares a function of the global namespace
// and fails to link from inside another one. The explicit call keeps the resources registered even
// when they are linked in from a static library.
static void InitEditorResources() { Q_INIT_RESOURCE(editor); }

namespace molvex {

namespace {

constexpr char kBaseCaption[] = "Molvex Plan Editor (09.06.2000)";
// With the application name below, this forms the path of the user's INI file, so changing either
// one makes the editor start with no stored settings.
constexpr char kSettingsOrganisation[] = "Molvex Plan Editor";
constexpr char kSettingsApplication[] = "molvex-plan-editor";
constexpr char kPlanFilter[] = "Plan files (*.pln)";
constexpr char kUnsavedQuestion[] = "Current Plan is not saved. Do you want to save it now?";
constexpr char kExitQuestion[] = "Exit the Molvex Plan Editor?";
// Lies outside the 0 to 100 range that ShowProgress clamps to, so the first percentage of a new
// file, even 0, differs from it and is drawn.
constexpr int kProgressHidden = -1;
// The largest plan widget we make: beyond it a scale read from a file would only cost
// memory, and window systems stop at 32767 anyway.
constexpr int kMaxPlanSide = 32767;

// Ties a key in the settings file to a menu item and a plan option. Item is a pointer to a member,
// so the table can be a constant shared by the class; a method gets the real action with
// this->*option.Item.
struct ViewOption {
  const char* Key;
  QAction* TMainForm::*Item;
  TPlanOption Option;
};

// The stored view options, in the order they are read.
constexpr ViewOption kViewOptions[] = {
    {"AutoAnimate", &TMainForm::ViewAutoAnimateItem, poAutoAnimate},
    {"ChildrenClipping", &TMainForm::ViewChildrenClippingItem, poChildrenClipping},
    {"SavePictures", &TMainForm::SavePicturesItem, poSavePictures},
    {"SaveBackgroundPicture", &TMainForm::SaveBackgroundPictureItem, poSaveBackgroundPicture},
    {"SaveStandardPictures", &TMainForm::SaveStandardPicturesItem, poSaveStandardPictures},
};

// A stored option is an integer, non-zero meaning on; anything else counts as missing.
bool ReadOption(QSettings& settings, const char* key, bool fallback) {
  // An INI file carries no types, so a plain value comes back as a string, while a line with
  // commas such as "1,2" comes back as a string list and falls to the fallback. For strings, "7"
  // gives true, "0" gives false and "yes" gives the fallback.
  const QVariant value = settings.value(QLatin1String(key));
  if (!value.isValid() || value.typeId() != QMetaType::QString) return fallback;
  qint32 number = 0;
  if (!TryStrToInt(value.toString().toUtf8(), number)) return fallback;
  return number != 0;
}

// The object name repeats the member name, so the action can be found with findChild. An action
// made with visible false cannot be chosen by the user, by its shortcut either, until something
// shows it.
QAction* NewAction(QObject* owner, const char* name, const QString& caption,
                   const QKeySequence& shortcut = QKeySequence(), bool visible = true) {
  auto* action = new QAction(caption, owner);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  action->setVisible(visible);
  return action;
}

// A speed bar hint "Short|Long" gives the tooltip; without a bar the whole text is both.
QAction* NewButton(QObject* owner, const char* name, const QString& hint, const QIcon& icon,
                   bool visible) {
  auto* button = new QAction(icon, QString(), owner);
  button->setObjectName(QLatin1String(name));
  // "New|" gives the text and tooltip "New" and an empty status tip, because the part after the
  // bar is empty. "Load from file" has no bar, so the whole text serves as all three.
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  button->setText(bar < 0 ? hint : hint.left(bar));
  button->setToolTip(button->text());
  button->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  button->setVisible(visible);
  return button;
}

// Desktops without an icon theme, or with one that lacks this name, get the style's own standard
// icon, so the button is not left blank.
QIcon ThemeIcon(const char* name, QStyle* style, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

// Draws the SVG anew at each size instead of scaling one bitmap, which keeps the small icons
// sharp. If the resource cannot be read, the result is a null icon.
QIcon EditorIcon() {
  QIcon icon;
  QSvgRenderer renderer(QStringLiteral(":/molvex/molvex-plan-editor.svg"));
  if (!renderer.isValid()) return icon;
  for (int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(side, side);
    // A new pixmap holds undefined pixels, so it has to be cleared before the logo is drawn over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting ends before the pixmap is handed to the icon, because a pixmap should not be copied
    // while a painter is still active on it.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The picture kept behind the plan: it shows where the plan is smaller than the window.
QPixmap FixedPicturePixmap() {
  QPixmap pixmap(352, 288);
  pixmap.fill(QColor(0x1E, 0x3A, 0x5F));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x2F, 0x55, 0x86), 1));
  // The grid step of 16 divides both sides evenly, giving 22 columns and 18 rows of whole cells.
  // The logo below is centred across the width: 128 + 96 + 128 = 352.
  for (int x = 0; x < 352; x += 16) painter.drawLine(x, 0, x, 288);
  for (int y = 0; y < 288; y += 16) painter.drawLine(0, y, 352, y);
  QSvgRenderer logo(QStringLiteral(":/molvex/molvex-plan-editor.svg"));
  if (logo.isValid()) logo.render(&painter, QRectF(128, 72, 96, 96));
  painter.setPen(QColor(0xDD, 0xE8, 0xF5));
  QFont font = painter.font();
  font.setPointSize(14);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 180, 352, 40), Qt::AlignCenter, QStringLiteral("Molvex Plan Editor"));
  return pixmap;
}

// Exception texts are taken as UTF-8, which is why OpenPlanFile encodes its own message with
// toUtf8 before throwing it.
QString ErrorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

}  // namespace

TMainForm::TMainForm(EditorDialogs& dialogs, const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), FDialogs(dialogs), FSettingsFile(settingsFile) {
  // Has to come first, because both the window icon and the picture drawn in BuildPanels read the
  // SVG from these resources.
  InitEditorResources();
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QLatin1String(kBaseCaption));
  setWindowIcon(EditorIcon());
  resize(817, 658);

  BuildPanels();
  BuildMenus();
  BuildSpeedBar();
  ConnectCommands();
  // Comes last because it sets the state of widgets from all the builders: SetSaved needs the Save
  // item and button, and UpdateCommands needs the plan, its labels and the layer and object
  // actions.
  FormCreate();
}

// The clipboard belongs to the application and outlives this window, so the link is cut before the
// members go. If closeEvent has already cut it, this second call just returns false.
TMainForm::~TMainForm() { QObject::disconnect(ClipboardMonitor); }

// ---- building the window ----

void TMainForm::BuildPanels() {
  // The column stacks three rows: Panel1 at the top, the middle row with the tools and the
  // splitter, and the status row. Only the middle row has a stretch factor, so it takes the height
  // the fixed rows leave.
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = new QWidget(central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(45);
  Panel1->setVisible(false);  // the style strip shows it once it holds its groups
  column->addWidget(Panel1);

  auto* middle = new QHBoxLayout();
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  column->addLayout(middle, 1);

  ToolsPanel = new QWidget(central);
  ToolsPanel->setObjectName(QStringLiteral("ToolsPanel"));
  ToolsPanel->setFixedWidth(61);
  ToolsPanel->setVisible(false);  // the tool palette shows it once it holds its buttons
  middle->addWidget(ToolsPanel);

  RxSplitter1 = new QSplitter(Qt::Horizontal, central);
  RxSplitter1->setObjectName(QStringLiteral("RxSplitter1"));
  RxSplitter1->setHandleWidth(3);
  RxSplitter1->setChildrenCollapsible(false);
  middle->addWidget(RxSplitter1, 1);

  PlanScrollBox = new QScrollArea(RxSplitter1);
  PlanScrollBox->setObjectName(QStringLiteral("PlanScrollBox"));
  // The scroll area must not resize its content, because UpdatePlanArea works out the size from
  // the plan and the picture behind it.
  PlanScrollBox->setWidgetResizable(false);
  PlanScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Made without a parent because setWidget below hands ownership to the scroll area.
  FPlanArea = new QWidget();
  FPlanArea->setObjectName(QStringLiteral("PlanArea"));
  FixedPicture = new QLabel(FPlanArea);
  FixedPicture->setObjectName(QStringLiteral("FixedPicture"));
  FixedPicture->setPixmap(FixedPicturePixmap());
  FixedPicture->setGeometry(100, 100, 352, 288);
  Plan = new TMolvexPlan(FPlanArea);
  Plan->setObjectName(QStringLiteral("Plan"));
  Plan->move(0, 0);
  // The plan and the picture are siblings in the same area, so the stacking order decides which
  // one covers the other where they overlap.
  Plan->raise();
  // Lets eventFilter see the plan move or change size, so that the scrollable area follows it.
  Plan->installEventFilter(this);
  PlanScrollBox->setWidget(FPlanArea);
  RxSplitter1->addWidget(PlanScrollBox);

  InfoPanel = new QWidget(RxSplitter1);
  InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
  auto* info = new QVBoxLayout(InfoPanel);
  info->setContentsMargins(0, 0, 0, 0);
  info->setSpacing(0);
  RxSplitter2 = new QSplitter(Qt::Vertical, InfoPanel);
  RxSplitter2->setObjectName(QStringLiteral("RxSplitter2"));
  RxSplitter2->setHandleWidth(3);
  RxSplitter2->setChildrenCollapsible(false);
  info->addWidget(RxSplitter2, 1);

  LayersGroupBox = new QGroupBox(QStringLiteral("Layers"), RxSplitter2);
  LayersGroupBox->setObjectName(QStringLiteral("LayersGroupBox"));
  LayersGroupBox->setMinimumHeight(92);
  auto* layers = new QVBoxLayout(LayersGroupBox);
  layers->addStretch(1);
  LayerObjectCountLabel = new QLabel(LayersGroupBox);
  LayerObjectCountLabel->setObjectName(QStringLiteral("LayerObjectCountLabel"));
  LayerObjectCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layers->addWidget(LayerObjectCountLabel);
  RxSplitter2->addWidget(LayersGroupBox);

  // The inspector's place below the splitter stays even while the inspector is hidden,
  // so the layers group keeps its height instead of filling the column.
  auto* inspectorPlace = new QWidget(RxSplitter2);
  inspectorPlace->setObjectName(QStringLiteral("InspectorPlace"));
  auto* place = new QVBoxLayout(inspectorPlace);
  place->setContentsMargins(0, 0, 0, 0);
  PropertiesPanel = new QWidget(inspectorPlace);
  PropertiesPanel->setObjectName(QStringLiteral("PropertiesPanel"));
  place->addWidget(PropertiesPanel);
  RxSplitter2->addWidget(inspectorPlace);
  // With stretch 0 for the layers and 1 for the inspector's place, extra height goes to the lower
  // part. The start sizes are 92 and 658 - 92 = 566 pixels, taken from the window's height.
  RxSplitter2->setStretchFactor(0, 0);
  RxSplitter2->setStretchFactor(1, 1);
  RxSplitter2->setSizes({92, 658 - 92});
  PropertiesPanel->setVisible(false);  // shown with the first object in the inspector

  RxSplitter1->addWidget(InfoPanel);
  // Extra width goes to the plan, while the info panel keeps its width. The start width of the
  // plan is 817 - 61 - 216 - 3 = 537 pixels: the window less the tools panel, the info panel and
  // the splitter handle.
  RxSplitter1->setStretchFactor(0, 1);
  RxSplitter1->setStretchFactor(1, 0);
  RxSplitter1->setSizes({817 - 61 - 216 - 3, 216});

  BottomPanel = new QWidget(central);
  BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
  BottomPanel->setFixedHeight(21);
  auto* bottom = new QHBoxLayout(BottomPanel);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->setSpacing(2);
  StatusPanel = new QLabel(BottomPanel);
  StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
  StatusPanel->setFrameShape(QFrame::Panel);
  StatusPanel->setFrameShadow(QFrame::Sunken);
  // The text shown here comes from the plan's objects, so plain format makes a name that contains
  // markup appear literally.
  StatusPanel->setTextFormat(Qt::PlainText);
  // Without an explicit minimum the label would demand room for its whole text, and a long object
  // name under the mouse could force the window wider.
  StatusPanel->setMinimumWidth(1);
  bottom->addWidget(StatusPanel, 1);
  ParseProgressBar = new QProgressBar(BottomPanel);
  ParseProgressBar->setObjectName(QStringLiteral("ParseProgressBar"));
  ParseProgressBar->setRange(0, 100);
  ParseProgressBar->setFixedWidth(150);
  ParseProgressBar->setTextVisible(false);
  ParseProgressBar->setVisible(false);
  bottom->addWidget(ParseProgressBar);
  PlanInfoPanel = new QLabel(BottomPanel);
  PlanInfoPanel->setObjectName(QStringLiteral("PlanInfoPanel"));
  PlanInfoPanel->setFrameShape(QFrame::Panel);
  PlanInfoPanel->setFrameShadow(QFrame::Sunken);
  PlanInfoPanel->setFixedWidth(125);
  bottom->addWidget(PlanInfoPanel);
  column->addWidget(BottomPanel);

  setCentralWidget(central);

  ApplyEditorPlanDefaults(*Plan);
  // Called directly because Qt holds back the resize and move events of a widget that is not yet
  // visible, so the event filter has not reported the size set by the defaults.
  UpdatePlanArea();
  // These callbacks capture this. The plan is a descendant of the window's central widget, so it
  // is destroyed along with the window that the callbacks point to.
  Plan->OnObjectMouseMove = [this](TMolvexPlan* plan, TPlanObject* object) {
    PlanObjectMouseMove(plan, object);
  };
  Plan->OnParseProgress = [this](TMolvexPlan* plan, int percents) {
    PlanParseProgress(plan, percents);
  };
}

void TMainForm::BuildMenus() {
  QMenuBar* bar = menuBar();
  // Passed as the visible argument. The menus still list these actions in their final order, and
  // making one visible is enough for eventFilter to bring back its menu too.
  const bool later = false;  // commands whose handlers come with their own code

  PlanMenu = bar->addMenu(QStringLiteral("&Plan"));
  PlanMenu->setObjectName(QStringLiteral("PlanMenu"));
  PlanNewItem = NewAction(this, "PlanNewItem", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
  PlanOpenItem = NewAction(this, "PlanOpenItem", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  PlanMenu->addAction(PlanNewItem);
  PlanMenu->addAction(PlanOpenItem);
  FileReopenMenu = PlanMenu->addMenu(QStringLiteral("&Reopen"));
  FileReopenMenu->setObjectName(QStringLiteral("FileReopenMenu"));
  // The manager gets the Reopen submenu to work with and reports a chosen name through Clicked,
  // which ConnectCommands links to FileReopenClick. LoadSettings and SaveSettings use it as well,
  // so it must exist before FormCreate runs.
  FPlanMRUManager = new RecentFiles(FileReopenMenu, this);
  PlanSaveItem = NewAction(this, "PlanSaveItem", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  PlanSaveAsItem = NewAction(this, "PlanSaveAsItem", QStringLiteral("Save &as..."));
  PlanMenu->addAction(PlanSaveItem);
  PlanMenu->addAction(PlanSaveAsItem);
  PlanMenu->addSeparator();
  PlanCopyToClipboardItem = NewAction(this, "PlanCopyToClipboardItem", QStringLiteral("Copy to clipboard"), {}, later);
  PlanPaintToDesktopItem = NewAction(this, "PlanPaintToDesktopItem", QStringLiteral("Paint to desktop"), {}, later);
  PlanMenu->addAction(PlanCopyToClipboardItem);
  PlanMenu->addAction(PlanPaintToDesktopItem);
  ExportMenu = PlanMenu->addMenu(QStringLiteral("&Export"));
  ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
  ExportBitmapItem = NewAction(this, "ExportBitmapItem", QStringLiteral("&Bitmap..."), {}, later);
  ExportMetafileItem = NewAction(this, "ExportMetafileItem", QStringLiteral("&Metafile..."), {}, later);
  ExportJpegItem = NewAction(this, "ExportJpegItem", QStringLiteral("&Jpeg..."), {}, later);
  ExportGIFItem = NewAction(this, "ExportGIFItem", QStringLiteral("&GIF..."), {}, later);
  ExportMenu->addActions({ExportBitmapItem, ExportMetafileItem, ExportJpegItem, ExportGIFItem});
  PlanMenu->addSeparator();
  PrintSetupItem = NewAction(this, "PrintSetupItem", QStringLiteral("Print setup..."), {}, later);
  PrintItem = NewAction(this, "PrintItem", QStringLiteral("Print..."), QKeySequence(Qt::CTRL | Qt::Key_P), later);
  PrintWhiteReplacementColorItem = NewAction(this, "PrintWhiteReplacementColorItem",
                                             QStringLiteral("clWhite replacement color..."), {}, later);
  PlanMenu->addActions({PrintSetupItem, PrintItem, PrintWhiteReplacementColorItem});
  PlanMenu->addSeparator();
  StandardPicturesItem = NewAction(this, "StandardPicturesItem", QStringLiteral("Standard &pictures manager..."),
                                   QKeySequence(Qt::Key_F2), later);
  StandardAniGifsItem = NewAction(this, "StandardAniGifsItem", QStringLiteral("Standard &animated GIFs manager..."),
                                  QKeySequence(Qt::Key_F3), later);
  PlanMenu->addActions({StandardPicturesItem, StandardAniGifsItem});
  PlanMenu->addSeparator();
  ExitItem = NewAction(this, "ExitItem", QStringLiteral("Exit"));
  PlanMenu->addAction(ExitItem);

  ObjectMenu = bar->addMenu(QStringLiteral("&Object"));
  ObjectMenu->setObjectName(QStringLiteral("ObjectMenu"));
  FindObjectItem = NewAction(this, "FindObjectItem", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), later);
  ObjectMenu->addAction(FindObjectItem);
  ObjectMenu->addSeparator();
  ObjectStartBlinkItem = NewAction(this, "ObjectStartBlinkItem", QStringLiteral("&Animate"), QKeySequence(Qt::Key_F5), later);
  ObjectStopBlinkItem = NewAction(this, "ObjectStopBlinkItem", QStringLiteral("&Stop animating"), QKeySequence(Qt::Key_F8), later);
  ObjectMenu->addActions({ObjectStartBlinkItem, ObjectStopBlinkItem});
  ObjectMenu->addSeparator();
  ObjectMoveItem = NewAction(this, "ObjectMoveItem", QStringLiteral("Move..."), {}, later);
  ObjectResizeItem = NewAction(this, "ObjectResizeItem", QStringLiteral("Resize..."), {}, later);
  ObjectMenu->addActions({ObjectMoveItem, ObjectResizeItem});
  ObjectMenu->addSeparator();
  ObjectSelectByColorItem = NewAction(this, "ObjectSelectByColorItem", QStringLiteral("Select by c&olor..."), {}, later);
  ObjectUnselectColorItem = NewAction(this, "ObjectUnselectColorItem", QStringLiteral("Re&move color selection"), {}, later);
  ObjectMenu->addActions({ObjectSelectByColorItem, ObjectUnselectColorItem});
  ObjectMenu->addSeparator();
  CloneObjectItem = NewAction(this, "CloneObjectItem", QStringLiteral("C&lone"), QKeySequence(Qt::CTRL | Qt::Key_L), later);
  ObjectCopyItem = NewAction(this, "ObjectCopyItem", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), later);
  ObjectPasteItem = NewAction(this, "ObjectPasteItem", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V), later);
  ObjectDeleteItem = NewAction(this, "ObjectDeleteItem", QStringLiteral("&Remove"), QKeySequence(Qt::CTRL | Qt::Key_Delete), later);
  ObjectMenu->addActions({CloneObjectItem, ObjectCopyItem, ObjectPasteItem, ObjectDeleteItem});
  ObjectMenu->addSeparator();
  ObjectAddPropertyItem = NewAction(this, "ObjectAddPropertyItem", QStringLiteral("A&dd custom property"), {}, later);
  ObjectDeletePropertyItem = NewAction(this, "ObjectDeletePropertyItem", QStringLiteral("R&emove custom property"), {}, later);
  ObjectSavePropertiesItem = NewAction(this, "ObjectSavePropertiesItem", QStringLiteral("Sa&ve properties"), {}, later);
  ObjectMenu->addActions({ObjectAddPropertyItem, ObjectDeletePropertyItem, ObjectSavePropertiesItem});

  LayerMenu = bar->addMenu(QStringLiteral("&Layer"));
  LayerMenu->setObjectName(QStringLiteral("LayerMenu"));
  LayerAddItem = NewAction(this, "LayerAddItem", QStringLiteral("&Add"), {}, later);
  LayerDeleteItem = NewAction(this, "LayerDeleteItem", QStringLiteral("&Remove"), {}, later);
  LayerRenameItem = NewAction(this, "LayerRenameItem", QStringLiteral("Re&name"), {}, later);
  LayerMenu->addActions({LayerAddItem, LayerDeleteItem, LayerRenameItem});

  FormatMenu = bar->addMenu(QStringLiteral("&Format"));
  FormatMenu->setObjectName(QStringLiteral("FormatMenu"));
  FormatFontItem = NewAction(this, "FormatFontItem", QStringLiteral("&Font..."), {}, later);
  FormatMenu->addAction(FormatFontItem);
  BackgroundMenu = FormatMenu->addMenu(QStringLiteral("&Background"));
  BackgroundMenu->setObjectName(QStringLiteral("BackgroundMenu"));
  BackgroundPictrureRemoveItem = NewAction(this, "BackgroundPictrureRemoveItem", QStringLiteral("&Clear"), {}, later);
  BackgroundColorItem = NewAction(this, "BackgroundColorItem", QStringLiteral("&Fill color..."), {}, later);
  BackgroundPictureSelectItem = NewAction(this, "BackgroundPictureSelectItem", QStringLiteral("&Select picture..."), {}, later);
  BackgroundMenu->addActions({BackgroundPictrureRemoveItem, BackgroundColorItem, BackgroundPictureSelectItem});

  ScaleMenu = bar->addMenu(QStringLiteral("&View"));
  ScaleMenu->setObjectName(QStringLiteral("ScaleMenu"));
  ScaleZoomItem = NewAction(this, "ScaleZoomItem", QStringLiteral("Zoom &in"), QKeySequence(Qt::CTRL | Qt::Key_I), later);
  ScaleUnzoomItem = NewAction(this, "ScaleUnzoomItem", QStringLiteral("Zoom &out"), QKeySequence(Qt::CTRL | Qt::Key_U), later);
  Scale100Item = NewAction(this, "Scale100Item", QStringLiteral("&Actual size"), QKeySequence(Qt::CTRL | Qt::Key_Q), later);
  ScaleMenu->addActions({ScaleZoomItem, ScaleUnzoomItem, Scale100Item});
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
    // Children clipping starts unchecked and the other five start checked. For the stored options
    // these states are also the defaults, because LoadSettings passes isChecked to ReadOption as
    // the fallback for a missing key.
    item->setChecked(item != ViewChildrenClippingItem);
    ScaleMenu->addAction(item);
  }

  HelpMenu = bar->addMenu(QStringLiteral("Help"));
  HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
  WWWItem = NewAction(this, "WWWItem", QStringLiteral("Go to the Molvex Plan Library homepage"));
  HelpMenu->addAction(WWWItem);

  // The filter goes in before the first update, so a submenu that hides itself also updates its
  // parent. FormatMenu first stays visible because of its Background entry; when BackgroundMenu
  // then finds its items hidden, its entry disappears, FormatMenu gets an ActionChanged event and
  // hides as well.
  for (QMenu* menu : {PlanMenu, ExportMenu, ObjectMenu, LayerMenu, FormatMenu, BackgroundMenu,
                      ScaleMenu, HelpMenu}) {
    menu->installEventFilter(this);
    UpdateMenuVisibility(menu);
  }
}

void TMainForm::BuildSpeedBar() {
  QStyle* look = style();
  const bool later = false;
  SpeedBar = new QToolBar(QStringLiteral("Speed bar"), this);
  SpeedBar->setObjectName(QStringLiteral("SpeedBar"));
  SpeedBar->setMovable(false);
  SpeedBar->setFloatable(false);
  SpeedBar->setContextMenuPolicy(Qt::PreventContextMenu);
  SpeedBar->setIconSize(QSize(18, 18));
  // Hides the bar's own show/hide entry, so the window offers no menu command that would make the
  // bar vanish.
  SpeedBar->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, SpeedBar);

  NewPlanButton = NewButton(this, "NewPlanButton", QStringLiteral("New|"),
                            ThemeIcon("document-new", look, QStyle::SP_FileIcon), true);
  OpenButton = NewButton(this, "OpenButton", QStringLiteral("Load from file"),
                         ThemeIcon("document-open", look, QStyle::SP_DialogOpenButton), true);
  SaveButton = NewButton(this, "SaveButton", QStringLiteral("Save to file"),
                         ThemeIcon("document-save", look, QStyle::SP_DialogSaveButton), true);
  PlanCopyToClipboardButton = NewButton(this, "PlanCopyToClipboardButton", QStringLiteral("Copy to clipboard|"),
                                        ThemeIcon("edit-copy", look, QStyle::SP_FileDialogDetailedView), later);
  PrintSetupButton = NewButton(this, "PrintSetupButton", QStringLiteral("Print setup|"),
                               ThemeIcon("document-page-setup", look, QStyle::SP_FileDialogInfoView), later);
  PrintButton = NewButton(this, "PrintButton", QStringLiteral("Print|"),
                          ThemeIcon("document-print", look, QStyle::SP_DriveHDIcon), later);
  FindObjectButton = NewButton(this, "FindObjectButton", QStringLiteral("Find object|"),
                               ThemeIcon("edit-find", look, QStyle::SP_FileDialogContentsView), later);
  StartStopAnimateButton = NewButton(this, "StartStopAnimateButton", QStringLiteral("Animate"),
                                     ThemeIcon("media-playback-start", look, QStyle::SP_MediaPlay), later);
  ObjectCloneButton = NewButton(this, "ObjectCloneButton", QStringLiteral("Clone object|"),
                                ThemeIcon("edit-duplicate", look, QStyle::SP_FileDialogNewFolder), later);
  CopyObjectButton = NewButton(this, "CopyObjectButton", QStringLiteral("Copy object to clipboard|"),
                               ThemeIcon("edit-copy", look, QStyle::SP_FileIcon), later);
  ObjectPasteButton = NewButton(this, "ObjectPasteButton", QStringLiteral("Paste object from clipboard|"),
                                ThemeIcon("edit-paste", look, QStyle::SP_FileLinkIcon), later);
  ObjectDeleteButton = NewButton(this, "ObjectDeleteButton", QStringLiteral("Remove object|"),
                                 ThemeIcon("edit-delete", look, QStyle::SP_TrashIcon), later);
  LayerAddButton = NewButton(this, "LayerAddButton", QStringLiteral("Add layer"),
                             ThemeIcon("list-add", look, QStyle::SP_FileDialogNewFolder), later);
  LayerRenameButton = NewButton(this, "LayerRenameButton", QStringLiteral("Rename layer"),
                                ThemeIcon("edit-rename", look, QStyle::SP_FileDialogListView), later);
  LayerDeleteButton = NewButton(this, "LayerDeleteButton", QStringLiteral("Remove layer"),
                                ThemeIcon("list-remove", look, QStyle::SP_DialogDiscardButton), later);
  ZoomInButton = NewButton(this, "ZoomInButton", QStringLiteral("Zoom In"),
                           ThemeIcon("zoom-in", look, QStyle::SP_ArrowUp), later);
  ZoomOutButton = NewButton(this, "ZoomOutButton", QStringLiteral("Zoom Out"),
                            ThemeIcon("zoom-out", look, QStyle::SP_ArrowDown), later);
  ActualSizeButton = NewButton(this, "ActualSizeButton", QStringLiteral("Actual size"),
                               ThemeIcon("zoom-original", look, QStyle::SP_BrowserReload), later);
  WWWButton = NewButton(this, "WWWButton", QStringLiteral("Go to the Molvex Plan Library homepage|"),
                        ThemeIcon("go-home", look, QStyle::SP_DirHomeIcon), true);
  ExitButton = NewButton(this, "ExitButton", QStringLiteral("Exit"),
                         ThemeIcon("application-exit", look, QStyle::SP_DialogCloseButton), true);

  // The order of the groups matters: each one is followed by its own separator, and
  // UpdateSpeedBarSeparators pairs group i with separator i.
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
    FSpeedBarSeparators.append(SpeedBar->addSeparator());
  }
  // The exit button keeps to the right end whatever the width of the bar.
  auto* spring = new QWidget(SpeedBar);
  spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  SpeedBar->addWidget(spring);
  SpeedBar->addAction(ExitButton);
  // Installed only after the bar is filled, so the separators are worked out once by the call
  // below and not again for each action added.
  SpeedBar->installEventFilter(this);
  UpdateSpeedBarSeparators();
}

// A menu item and its speed bar button share one handler, so both ways behave alike. Going through
// Command rather than a bare connect is what gives a handler its error dialog.
void TMainForm::ConnectCommands() {
  Command(PlanNewItem, [this] { PlanNewItemClick(); });
  Command(NewPlanButton, [this] { PlanNewItemClick(); });
  Command(PlanOpenItem, [this] { PlanOpenItemClick(); });
  Command(OpenButton, [this] { PlanOpenItemClick(); });
  Command(PlanSaveItem, [this] { PlanSaveItemClick(); });
  Command(SaveButton, [this] { PlanSaveItemClick(); });
  Command(PlanSaveAsItem, [this] { PlanSaveAsItemClick(); });
  Command(ExitItem, [this] { close(); });
  Command(ExitButton, [this] { close(); });
  Command(WWWItem, [this] { WWWItemClick(); });
  Command(WWWButton, [this] { WWWItemClick(); });
  // This item is not in kViewOptions, so its state is neither read from nor written to the
  // settings; a click passes it straight to the plan.
  Command(ViewDoubleBufferedItem,
          [this] { Plan->SetDoubleBuffered(ViewDoubleBufferedItem->isChecked()); });
  for (const ViewOption& option : kViewOptions) {
    QAction* item = this->*option.Item;
    const TPlanOption planOption = option.Option;
    Command(item, [this, item, planOption] { ViewOptionClick(item, planOption); });
  }
  // The name is captured by value, so the text stays valid for the whole command whatever happens
  // to the recent list, which OpenPlanFile changes by adding the same name again.
  connect(FPlanMRUManager, &RecentFiles::Clicked, this,
          [this](const QString& name) { RunCommand([this, name] { FileReopenClick(name); }); });
}

void TMainForm::FormCreate() {
  // Takes the plain title before a file name is put in front of it; SetCaptionFor builds later
  // titles from this copy.
  FBaseCaption = windowTitle();
  SetSaved(true);
  InspectorLoading = false;
  FFileName.clear();
  // Called once by hand because the signal connected below reports only later changes, not what
  // the clipboard holds at start.
  ClipboardChanged();
  ClipboardMonitor = connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                             &TMainForm::ClipboardChanged);
  RefreshLayers();
  RefreshStandardLists();
  // Comes after the menus have their default check marks, since those marks stand in for missing
  // keys.
  LoadSettings();
  // The scale editors may be absent, so the pointers are tested; where they exist, their values
  // decide the plan's starting scale.
  if (ScaleXEdit) Plan->SetScaleX(ScaleXEdit->value());
  if (ScaleYEdit) Plan->SetScaleY(ScaleYEdit->value());
}

// ---- menus and speed bar keep themselves tidy ----

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // ActionChanged also arrives when an action is only renamed or enabled. The handlers recompute
  // everything from the current state, so such extra calls do no harm.
  if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved ||
      type == QEvent::ActionChanged) {
    if (watched == SpeedBar) {
      UpdateSpeedBarSeparators();
    } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
      UpdateMenuVisibility(menu);
    }
  } else if (watched == Plan && (type == QEvent::Resize || type == QEvent::Move)) {
    UpdatePlanArea();
  }
  // Passes the event on, so the watched widget still handles it; the filter only observes.
  return QMainWindow::eventFilter(watched, event);
}

// A menu without a visible item is not shown at all; QMenu already folds separators
// that have nothing between them.
void TMainForm::UpdateMenuVisibility(QMenu* menu) {
  const QList<QAction*> items = menu->actions();
  const bool any = std::any_of(items.begin(), items.end(), [](const QAction* item) {
    return !item->isSeparator() && item->isVisible();
  });
  // For a submenu this action sits in the parent menu, so changing it sends ActionChanged there
  // and the parent checks itself in turn.
  if (menu->menuAction()->isVisible() != any) menu->menuAction()->setVisible(any);
}

// One separator between two groups that both show a button, none elsewhere.
void TMainForm::UpdateSpeedBarSeparators() {
  // Changing a separator's visibility sends ActionChanged back to the speed bar and through
  // eventFilter into this method. The flag stops that recursion, and the empty test covers calls
  // made before the separators exist.
  if (FUpdatingSeparators || FSpeedBarSeparators.isEmpty()) return;
  FUpdatingSeparators = true;
  QList<bool> groupShown;
  bool shown = false;
  for (QAction* action : SpeedBar->actions()) {
    // A separator closes the group before it: the flag is stored and reset for the next group.
    // Once every separator has been passed, the size test below ignores what follows, so the
    // spring and the exit button count as no group.
    if (FSpeedBarSeparators.contains(action)) {
      groupShown.append(shown);
      shown = false;
    } else if (groupShown.size() < FSpeedBarSeparators.size() && action->isVisible()) {
      shown = true;
    }
  }
  // A separator shows when its own group and some later one are visible. With only the first and
  // sixth of six groups shown, separator 0 appears, 1 to 4 stay hidden because their groups are
  // empty, and 5 stays hidden because no group follows it.
  for (int i = 0; i < FSpeedBarSeparators.size() && i < groupShown.size(); ++i) {
    const bool laterGroupShown =
        std::any_of(groupShown.begin() + i + 1, groupShown.end(), [](bool b) { return b; });
    FSpeedBarSeparators[i]->setVisible(groupShown[i] && laterGroupShown);
  }
  FUpdatingSeparators = false;
}

void TMainForm::UpdatePlanArea() {
  // Guards against a call that comes before BuildPanels has created the area.
  if (!FPlanArea) return;
  const QRect extent = Plan->geometry().united(FixedPicture->geometry());
  // QRect::right and bottom name the last pixel inside, hence the + 1. The picture alone, at
  // 100,100 with 352 by 288 pixels, has right 451 and bottom 387, so the area is at least 452 by
  // 388.
  FPlanArea->resize(extent.right() + 1, extent.bottom() + 1);
}

// ---- shared operations ----

void TMainForm::SetSaved(bool saved) {
  FSaved = saved;
  PlanSaveItem->setEnabled(!saved);
  SaveButton->setEnabled(!saved);
}

// Recomputes everything from the plan and keeps no state of its own, so it can be called at any
// time after the window is built. Removing a layer needs at least two of them, so that one
// remains.
void TMainForm::UpdateCommands() {
  const bool severalLayers = Plan->Layers().Count() > 1;
  LayerDeleteItem->setEnabled(severalLayers);
  LayerDeleteButton->setEnabled(severalLayers);
  const bool active = Plan->ActiveObject() != nullptr;
  for (QAction* item : {ObjectAddPropertyItem, ObjectDeletePropertyItem, ObjectDeleteItem,
                        ObjectDeleteButton})
    item->setEnabled(active);
  BackgroundPictrureRemoveItem->setEnabled(!Plan->BackgroundPicture().isEmpty());
  PlanInfoPanel->setText(QStringLiteral("Total objects: %1").arg(Plan->ObjectCount()));
  const TPlanLayer* layer = Plan->CurrentLayer();
  LayerObjectCountLabel->setText(QStringLiteral("Objects: %1").arg(layer ? layer->Count() : 0));
}

void TMainForm::RefreshLayers() { UpdateCommands(); }

void TMainForm::RefreshStandardLists() {
  // The inspector's standard picture and animated GIF lists are rebuilt here once the
  // inspector exists; nothing else shows the standard images.
}

void TMainForm::ClipboardChanged() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // The clipboard can return no data object at all; that counts as nothing to paste.
  ObjectPasteItem->setEnabled(data && data->hasText());
}

void TMainForm::SetCaptionFor(const QString& fileName) {
  // An empty name gives the bare caption; "a.pln" gives "a.pln - " followed by it. FBaseCaption
  // must be set first, which FormCreate does.
  setWindowTitle(fileName.isEmpty() ? FBaseCaption : fileName + QStringLiteral(" - ") + FBaseCaption);
}

// ---- reading a plan file ----

void TMainForm::PlanParseProgress(TMolvexPlan*, int percentsCompleted) {
  ShowProgress(percentsCompleted);
}

// A plan of millions of lines reports every line; the bar is drawn only when the
// percentage it shows changes, so at most 101 times per file.
void TMainForm::ShowProgress(int percents) {
  // Values outside the range are forced to its ends, so a report of 130 shows as 100.
  percents = std::clamp(percents, 0, 100);
  if (percents == FShownProgress) return;
  FShownProgress = percents;
  ParseProgressBar->setValue(percents);
  // Loading runs without returning to the event loop, so an ordinary update would not be painted
  // until the end; repaint draws at once.
  if (ParseProgressBar->isVisible()) ParseProgressBar->repaint();
}

// Undoes what OpenPlanFile did to the screen. Override cursors form a stack, so this must run
// exactly once for each setOverrideCursor, and the success path and both catch blocks each call it
// once.
void TMainForm::EndOpen() {
  QApplication::restoreOverrideCursor();
  ParseProgressBar->setVisible(false);
  FShownProgress = kProgressHidden;
}

void TMainForm::OpenPlanFile(const QString& name) {
  FShownProgress = kProgressHidden;
  // Sets the bar to zero while it is still hidden, so it does not flash the value left from the
  // previous file.
  ShowProgress(0);
  ParseProgressBar->setVisible(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Input stays queued while the file is read, so no second command starts meanwhile.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  // How far a failure got decides what the window may keep: the plan is untouched by a
  // missing or unreadable file, and replaced by whatever was read in any other case.
  const QFileInfo info(name);
  // Both tests run before loading starts, so the error handling below judges the file as it was
  // then. A directory exists but is not a file, so it ends up as unreadable and the old plan keeps
  // its name.
  const bool missing = !info.exists();
  bool readable = false;
  if (info.isFile()) {
    // The probe closes when this block ends, before the plan itself reads the file.
    QFile probe(name);
    readable = probe.open(QIODevice::ReadOnly);
  }
  // Kept for the unreadable case, because the name and caption are changed before the load is
  // tried.
  const QString previousName = FFileName;
  const bool previousSaved = FSaved;

  FFileName = name;
  FPlanMRUManager->Add(name);
  SetCaptionFor(FFileName);
  try {
    Plan->LoadFromFile(name);
    RefreshLayers();
    RefreshStandardLists();
    // The widget's size is kept between 1 and kMaxPlanSide: a scale of 0 gives 1 pixel and 40000
    // gives 32767. The scale stored in the plan is not changed by this.
    Plan->resize(std::clamp(Plan->ScaleX(), 1, kMaxPlanSide),
                 std::clamp(Plan->ScaleY(), 1, kMaxPlanSide));
    if (ScaleXEdit) ScaleXEdit->setValue(Plan->ScaleX());
    if (ScaleYEdit) ScaleYEdit->setValue(Plan->ScaleY());
    // Fills the bar even if the last report during loading was below 100.
    ShowProgress(100);
  } catch (const std::exception& error) {
    // Runs before anything is thrown on, so the wait cursor and the progress bar are gone when
    // RunCommand opens the error dialog.
    EndOpen();
    if (missing) {
      // Nothing was read and no file is at risk: the window names the missing file.
      SetSaved(true);
      throw;
    }
    if (!readable) {
      // The plan is the one the window had; it stays bound to its own file.
      FFileName = previousName;
      SetCaptionFor(FFileName);
      SetSaved(previousSaved);
      throw;
    }
    // Part of the file was read. Bound to the file name and marked saved, the partial
    // plan would overwrite the whole file at the next Save; it gets no name instead.
    FFileName.clear();
    // With the name empty, the next Save goes through PlanSaveItemClick to Save as. Marking the
    // plan unsaved also keeps the Save controls enabled and makes closing ask about it.
    SetCaptionFor(FFileName);
    SetSaved(false);
    RefreshLayers();
    RefreshStandardLists();
    throw EMolvexPlanException(
        QStringLiteral("%1\n\nThe plan shows the %2 object(s) read before the error. It is "
                       "not tied to %3, so saving it asks for a file name.")
            .arg(ErrorText(error))
            .arg(Plan->ObjectCount())
            .arg(name)
            .toUtf8());
  } catch (...) {
    EndOpen();
    SetSaved(true);
    throw;
  }
  // Set at the end, so a plan that was read completely counts as saved whatever the steps above
  // did to the flag.
  SetSaved(true);
  EndOpen();
}

// ---- commands ----

bool TMainForm::AskToSaveChanges() {
  if (FSaved) return true;
  const auto answer = FDialogs.Ask(this, QMessageBox::Question, QLatin1String(kUnsavedQuestion),
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Yes) PlanSaveItemClick();
  return true;
}

void TMainForm::PlanNewItemClick() {
  FFileName.clear();
  SetCaptionFor(FFileName);
  Plan->ClearPlan();
  PropertiesPanel->setVisible(false);
  Plan->Repaint();
  RefreshLayers();
}

void TMainForm::PlanOpenItemClick() {
  if (!AskToSaveChanges()) return;
  // The dialog starts in the folder of the current plan; without a current file the folder is left
  // empty.
  FileDialogRequest request{QStringLiteral("Select Molvex Plan file"), QLatin1String(kPlanFilter),
                      QStringLiteral("pln"),
                      FFileName.isEmpty() ? QString() : QFileInfo(FFileName).absolutePath()};
  const QString name = FDialogs.GetOpenFileName(this, request);
  // An empty name means the dialog was cancelled, and the current plan stays.
  if (!name.isEmpty()) OpenPlanFile(name);
}

void TMainForm::FileReopenClick(const QString& name) {
  if (!AskToSaveChanges()) return;
  OpenPlanFile(name);
}

void TMainForm::PlanSaveItemClick() {
  // A plan without a name cannot be written yet, so Save turns into Save as, which asks for one
  // and does the rest itself.
  if (FFileName.isEmpty()) {
    PlanSaveAsItemClick();
    return;
  }
  Plan->SaveToFile(FFileName);
  // Reached only when the write did not throw, so a failed save leaves the plan marked as unsaved.
  SetSaved(true);
}

void TMainForm::PlanSaveAsItemClick() {
  FileDialogRequest request{QStringLiteral("Save plan"), QLatin1String(kPlanFilter),
                      QStringLiteral("pln"), FFileName};
  const QString name = FDialogs.GetSaveFileName(this, request);
  // Cancelling leaves the name, the recent list and the saved flag as they were.
  if (name.isEmpty()) return;
  FFileName = name;
  FPlanMRUManager->Add(name);
  Plan->SaveToFile(FFileName);
  SetCaptionFor(FFileName);
  SetSaved(true);
}

void TMainForm::ViewOptionClick(QAction* item, TPlanOption option) {
  const TPlanOptions options = Plan->Options();
  // Qt has already switched the check mark when triggered arrives, so isChecked gives the new
  // state. One flag is set or cleared and the other options keep their values.
  Plan->SetOptions(item->isChecked() ? TPlanOptions(options | option)
                                     : TPlanOptions(options & ~option));
}

// Tries three places in order: an address stored in the settings, the readme at its installed
// place relative to the program, and the readme of the source tree. The last is returned without a
// check that it exists.
QUrl TMainForm::HomePage() const {
  std::unique_ptr<QSettings> settings = OpenSettings();
  const QString stored = settings->value(QStringLiteral("Options/HomePage")).toString().trimmed();
  // fromUserInput accepts loosely typed text, so a host name without a scheme still becomes a
  // usable address.
  if (!stored.isEmpty()) return QUrl::fromUserInput(stored);
  const QString installed = QDir(QCoreApplication::applicationDirPath())
                                .absoluteFilePath(QStringLiteral(MOLVEX_INSTALLED_README));
  // The path may climb out of the program's folder with ".." parts; cleanPath folds them away
  // before the URL is made.
  if (QFileInfo::exists(installed)) return QUrl::fromLocalFile(QDir::cleanPath(installed));
  return QUrl::fromLocalFile(QStringLiteral(MOLVEX_SOURCE_README));
}

void TMainForm::WWWItemClick() { FDialogs.OpenAddress(HomePage()); }

void TMainForm::PlanObjectMouseMove(TMolvexPlan*, TPlanObject* object) {
  // A null object means there is nothing to describe, so the text of the previous object is
  // removed.
  if (!object) {
    StatusPanel->clear();
    return;
  }
  // Shows name and type as "Pump :Lamp". Both pass through DecodePlanText, since the plan's own
  // text is not used for display directly.
  StatusPanel->setText(DecodePlanText(object->Name()) + QStringLiteral(" :") +
                       DecodePlanText(object->GetObjectType()));
}

// ---- errors ----

void TMainForm::Command(QAction* action, const std::function<void()>& command) {
  FCommandActions.insert(action);
  connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
}

// Qt does not support exceptions that leave a slot and travel through its event loop, so they have
// to be caught here. The catch covers std::exception and types derived from it; a new exception
// type must derive from it to be shown.
void TMainForm::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowException(error);
  }
}

void TMainForm::ShowException(const std::exception& error) {
  FDialogs.ShowError(this, ErrorText(error));
}

// ---- settings ----

std::unique_ptr<QSettings> TMainForm::OpenSettings() const {
  // A file name given to the constructor takes priority over the user's own settings file, so a
  // window can run on separate settings.
  if (!FSettingsFile.isEmpty())
    return std::make_unique<QSettings>(FSettingsFile, QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QLatin1String(kSettingsOrganisation),
                                     QLatin1String(kSettingsApplication));
}

void TMainForm::LoadSettings() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  // Read before beginGroup, because an open group would put "Options/" in front of the keys the
  // recent list uses.
  FPlanMRUManager->Load(*settings);
  settings->beginGroup(QStringLiteral("Options"));
  TPlanOptions options = Plan->Options();
  for (const ViewOption& option : kViewOptions) {
    QAction* item = this->*option.Item;
    // The item's present check mark is the fallback, so a missing or unreadable key leaves the
    // option at its menu default.
    const bool on = ReadOption(*settings, option.Key, item->isChecked());
    // setChecked does not emit triggered, so ViewOptionClick does not run here. That is why the
    // options are collected in this loop and handed to the plan once at the end.
    item->setChecked(on);
    options = on ? TPlanOptions(options | option.Option) : TPlanOptions(options & ~option.Option);
  }
  settings->endGroup();
  Plan->SetOptions(options);
}

void TMainForm::SaveSettings() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  FPlanMRUManager->Save(*settings);
  settings->beginGroup(QStringLiteral("Options"));
  // Written as the strings "1" and "0", because ReadOption turns down other variant types, and a
  // value still cached in the process would come back with the type it was set with.
  for (const ViewOption& option : kViewOptions)
    settings->setValue(QLatin1String(option.Key),
                       (this->*option.Item)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  // The group has to be closed before SavePlacement opens its own, otherwise the placement would
  // land inside "Options", where RestorePlacement does not look.
  settings->endGroup();
  SavePlacement(*settings);
  // Writes to disk now instead of waiting for QSettings to do it later, as the program may be
  // about to end.
  settings->sync();
}

// Section "Main window": the frame's left and top and the window's width and height.
void TMainForm::SavePlacement(QSettings& settings) const {
  settings.beginGroup(QStringLiteral("Main window"));
  // pos includes the window frame while width and height do not. move and resize use the same
  // conventions, so a stored placement comes back without drifting by the width of the frame.
  settings.setValue(QStringLiteral("Left"), pos().x());
  settings.setValue(QStringLiteral("Top"), pos().y());
  settings.setValue(QStringLiteral("Width"), width());
  settings.setValue(QStringLiteral("Height"), height());
  settings.endGroup();
}

// A stored placement is used only when it is whole and still lies on a screen; otherwise
// the window keeps its defined size, centred.
void TMainForm::RestorePlacement() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  settings->beginGroup(QStringLiteral("Main window"));
  bool ok[4] = {};
  const int left = settings->value(QStringLiteral("Left")).toInt(&ok[0]);
  const int top = settings->value(QStringLiteral("Top")).toInt(&ok[1]);
  const int w = settings->value(QStringLiteral("Width")).toInt(&ok[2]);
  const int h = settings->value(QStringLiteral("Height")).toInt(&ok[3]);
  settings->endGroup();
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect();
  // toInt reports failure for a missing or non-numeric entry, so one bad key rejects the whole
  // placement. The lower limits rule out a window too small to use; negative positions pass, since
  // a screen may lie left of or above the main one.
  const bool whole = ok[0] && ok[1] && ok[2] && ok[3] && w >= 200 && h >= 150;
  if (whole && desktop.intersects(QRect(left, top, w, h))) {
    // A stored 3000 by 2000 on a desktop of 1920 by 1080 becomes 1920 by 1080. The inner max keeps
    // the limit from dropping below 200 by 150 on a very small desktop.
    resize(std::min(w, std::max(desktop.width(), 200)), std::min(h, std::max(desktop.height(), 150)));
    move(left, top);
  } else if (screen) {
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  // A window can receive further show events, for example after being hidden. The flag limits the
  // restore to the first, so a position the user chose meanwhile is not undone.
  if (!FPlacementRestored) {
    FPlacementRestored = true;
    RestorePlacement();
  }
  QMainWindow::showEvent(event);
}

// ---- closing ----

bool TMainForm::CloseQuery() {
  if (!FSaved) {
    const auto answer = FDialogs.Ask(this, QMessageBox::Question, QLatin1String(kUnsavedQuestion),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) PlanSaveItemClick();
  }
  return FDialogs.Ask(this, QMessageBox::Question, QLatin1String(kExitQuestion),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
         QMessageBox::Yes;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Starts as false, so if CloseQuery throws, say because saving failed, RunCommand shows the
  // error and the window stays open.
  bool close = false;
  RunCommand([&] { close = CloseQuery(); });
  if (!close) {
    event->ignore();
    return;
  }
  // From here on the closing window no longer reacts to clipboard changes. The settings are saved
  // only on this path, so a refused close writes nothing.
  QObject::disconnect(ClipboardMonitor);
  SaveSettings();
  event->accept();
}

}  // namespace molvex
