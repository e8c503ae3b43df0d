#include "editor/MainForm.h"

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
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "codecs/PlanUtils.h"
#include "codecs/TextCase.h"
#include "editor/AutoRecovery.h"
#include "editor/EditorDialogs.h"
#include "editor/panels/UndoHistoryPanel.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/CancelledDrag.h"
#include "editor/dialogs/ShortcutsDialog.h"
#include "editor/view/DrawTool.h"
#include "editor/view/TextInPlaceEdit.h"
#include "editor/view/PanTool.h"
#include "editor/view/PlanSelectionTool.h"
#include "editor/view/PlanToolChain.h"
#include "editor/view/RubberBandTool.h"
#include "editor/view/WheelZoomTool.h"
#include "editor/view/ZoomPreview.h"
#include "editor/RecentFiles.h"
#include "editor/commands/EditorCommands.h"
#include "editor/commands/ViewOptions.h"
#include "editor/panels/LayersPanel.h"
#include "editor/panels/ObjectInspector.h"
#include "editor/panels/StyleStrip.h"
#include "editor/panels/ToolPalette.h"
#include "editor/view/HoverHighlight.h"
#include "editor/view/ObjectContextMenu.h"
#include "editor/view/GridSnap.h"
#include "editor/view/PlanGrid.h"
#include "editor/view/PlanNavigator.h"
#include "editor/view/PlanStatusReadout.h"
#include "plan_document/EditorPlanDefaults.h"

// Q_INIT_RESOURCE declares a function at the place it is used, so it does not work inside a
// namespace; this wrapper therefore stands outside molvex. It has to run before anything reads a
// ":/molvex/" path.
static void InitEditorResources() { Q_INIT_RESOURCE(editor); }

namespace molvex {

namespace {

constexpr int kPlanInfoWidth = 125;  // the object count panel at the right of the status bar

constexpr char kBaseCaption[] = "Molvex Plan Editor (09.06.2000)";
constexpr char kSettingsOrganisation[] = "Molvex Plan Editor";
constexpr char kSettingsApplication[] = "molvex-plan-editor";
// Off by default: a plan saved with it holds "$Blink" custom properties.
constexpr char kKeepAnimationKey[] = "KeepAnimation";
// Steps of the undo history; each holds only what its change touched, but a plan-wide
// step holds the whole plan, so the count stays bounded.
constexpr char kUndoLimitKey[] = "UndoLimit";
constexpr int kMaxUndoLimit = 10000;
constexpr char kAutosaveMinutesKey[] = "AutosaveMinutes";
constexpr char kPrintStretchedKey[] = "PrintStretched";
// A plan with unsaved changes and no file yet.
constexpr char kUntitled[] = "Untitled";

// A stored option is an integer, non-zero meaning on; anything else counts as missing.
bool ReadOption(QSettings& settings, const char* key, bool fallback) {
  const QVariant value = settings.value(QLatin1String(key));
  // A missing key gives an invalid variant. The type check also turns away a value with unquoted
  // commas, which QSettings reads from an INI file as a string list.
  if (!value.isValid() || value.typeId() != QMetaType::QString) return fallback;
  qint32 number = 0;
  if (!TryStrToInt(value.toString().toUtf8(), number)) return fallback;
  // "0" gives false, "1" and "-1" give true, and "yes" never gets here because it is not an
  // integer, so the caller's fallback stands.
  return number != 0;
}

// A stored count; anything but an integer in min..max counts as missing.
int ReadCount(QSettings& settings, const char* key, int fallback, int min, int max) {
  const QVariant value = settings.value(QLatin1String(key));
  if (!value.isValid() || value.typeId() != QMetaType::QString) return fallback;
  qint32 number = 0;
  // A number outside the range is not moved to the nearest bound: with min 1, a stored 0 gives the
  // fallback, not 1.
  if (!TryStrToInt(value.toString().toUtf8(), number) || number < min || number > max) return fallback;
  return number;
}

// Draws the SVG once for each size, so small icons are rendered from the vector shape and not
// scaled down from a large bitmap. If the resource cannot be read the icon stays empty, and the
// window still opens.
QIcon EditorIcon() {
  QIcon icon;
  QSvgRenderer renderer(QStringLiteral(":/molvex/molvex-plan-editor.svg"));
  if (!renderer.isValid()) return icon;
  for (int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting must be finished before the pixmap is copied into the icon.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The picture kept behind the plan: it shows where the plan is smaller than the window.
QPixmap FixedPicturePixmap() {
  // The size must match the 352 by 288 geometry that BuildRegions gives the FixedPicture label; a
  // larger pixmap would be cut off there.
  QPixmap pixmap(352, 288);
  pixmap.fill(QColor(0x1E, 0x3A, 0x5F));
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x2F, 0x55, 0x86), 1));
  // Steps of 16 pixels divide both sides evenly, giving 22 vertical lines (0 to 336) and 18
  // horizontal ones (0 to 272).
  for (int x = 0; x < 352; x += 16) painter.drawLine(x, 0, x, 288);
  for (int y = 0; y < 288; y += 16) painter.drawLine(0, y, 352, y);
  QSvgRenderer logo(QStringLiteral(":/molvex/molvex-plan-editor.svg"));
  // The logo is centred across the picture, (352 - 96) / 2 = 128, and ends at y = 168, above the
  // text that starts at 180. Without a readable logo the grid and the text are still drawn.
  if (logo.isValid()) logo.render(&painter, QRectF(128, 72, 96, 96));
  painter.setPen(QColor(0xDD, 0xE8, 0xF5));
  QFont font = painter.font();
  font.setPointSize(14);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRect(0, 180, 352, 40), Qt::AlignCenter, QStringLiteral("Molvex Plan Editor"));
  return pixmap;
}


}  // namespace

TMainForm::TMainForm(EditorDialogs& dialogs, const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent),
      FDialogs(dialogs),
      FSettingsFile(settingsFile),
      FBaseCaption(QLatin1String(kBaseCaption)) {
  InitEditorResources();
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QLatin1String(kBaseCaption));
  setWindowIcon(EditorIcon());
  resize(817, 658);

  BuildRegions();
  FRecovery = new AutoRecovery(*FDocument, AutoRecovery::DefaultFolder(settingsFile), this);
  FActions = new EditorActions(this);
  BuildPanels();
  BuildViewAids();
  FollowDocument();
  BindCommands();
  FHighlight = new HoverHighlight(*FDocument);
  FContextMenu = new ObjectContextMenu(*FDocument, *FActions, this);
  LinkPlanTools();
  FormCreate();
}

TMainForm::~TMainForm() = default;

// ---- building the window ----

void TMainForm::BuildRegions() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  Panel1 = new QWidget(central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(45);
  column->addWidget(Panel1);

  auto* middle = new QHBoxLayout();
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  column->addLayout(middle, 1);

  ToolsPanel = new QWidget(central);
  ToolsPanel->setObjectName(QStringLiteral("ToolsPanel"));
  ToolsPanel->setFixedWidth(61);
  middle->addWidget(ToolsPanel);

  RxSplitter1 = new QSplitter(Qt::Horizontal, central);
  RxSplitter1->setObjectName(QStringLiteral("RxSplitter1"));
  RxSplitter1->setHandleWidth(3);
  RxSplitter1->setChildrenCollapsible(false);
  middle->addWidget(RxSplitter1, 1);

  PlanScrollBox = new QScrollArea(RxSplitter1);
  PlanScrollBox->setObjectName(QStringLiteral("PlanScrollBox"));
  // The scroll area does not size its content; UpdatePlanArea does that, so the scroll bars follow
  // the real extent of the plan.
  PlanScrollBox->setWidgetResizable(false);
  PlanScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Created without a parent: setWidget() below makes it a child of the scroll area, which then
  // owns it.
  FPlanArea = new QWidget();
  FPlanArea->setObjectName(QStringLiteral("PlanArea"));
  FixedPicture = new QLabel(FPlanArea);
  FixedPicture->setObjectName(QStringLiteral("FixedPicture"));
  FixedPicture->setPixmap(FixedPicturePixmap());
  FixedPicture->setGeometry(100, 100, 352, 288);
  Plan = new TMolvexPlan(FPlanArea);
  Plan->setObjectName(QStringLiteral("Plan"));
  Plan->move(0, 0);
  Plan->raise();
  // The filter is installed before the defaults are applied, so any resize they cause already
  // reaches UpdatePlanArea. FPlanArea and FixedPicture must exist by then, as that method reads
  // both.
  Plan->installEventFilter(this);
  ApplyEditorPlanDefaults(*Plan);
  FDocument = new EditorDocument(*Plan, FDialogs, this);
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

  FLayersPanel = new TLayersPanel(*FDocument, RxSplitter2);
  RxSplitter2->addWidget(FLayersPanel);

  // The inspector's place below the splitter stays even while the inspector is hidden,
  // so the layers group keeps its height instead of filling the column.
  auto* inspectorPlace = new QWidget(RxSplitter2);
  inspectorPlace->setObjectName(QStringLiteral("InspectorPlace"));
  auto* place = new QVBoxLayout(inspectorPlace);
  place->setContentsMargins(0, 0, 0, 0);
  FInspector = new TObjectInspector(*FDocument, inspectorPlace);
  PropertiesPanel = FInspector;
  PropertiesPanel->setObjectName(QStringLiteral("PropertiesPanel"));
  place->addWidget(PropertiesPanel);
  RxSplitter2->addWidget(inspectorPlace);
  // Extra height goes to the inspector's place, while the layers group keeps its own until the
  // user drags the splitter.
  RxSplitter2->setStretchFactor(0, 0);
  RxSplitter2->setStretchFactor(1, 1);
  // Room for five layers; the splitter gives more.
  RxSplitter2->setSizes({140, 658 - 140});
  PropertiesPanel->setVisible(false);  // shown with the first object in the inspector

  RxSplitter1->addWidget(InfoPanel);
  // When the window is widened, the plan gets the new space and the info column keeps its width.
  RxSplitter1->setStretchFactor(0, 1);
  RxSplitter1->setStretchFactor(1, 0);
  // The window's 817 pixels less the tool palette (61), the info column (216) and the splitter
  // handle (3) leave 537 for the plan.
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
  // The label shows names taken from the plan. With the default automatic format, a name that
  // looks like markup would be rendered as rich text instead of being shown as written.
  StatusPanel->setTextFormat(Qt::PlainText);
  // Without this, the label's minimum width would be that of its text, and a long object name
  // under the pointer could force the window wider.
  StatusPanel->setMinimumWidth(1);
  bottom->addWidget(StatusPanel, 1);
  ParseProgressBar = new QProgressBar(BottomPanel);
  ParseProgressBar->setObjectName(QStringLiteral("ParseProgressBar"));
  ParseProgressBar->setRange(0, 100);
  ParseProgressBar->setFixedWidth(150);
  ParseProgressBar->setTextVisible(false);
  ParseProgressBar->setVisible(false);
  bottom->addWidget(ParseProgressBar);
  PointerPanel = new QLabel(BottomPanel);
  PointerPanel->setObjectName(QStringLiteral("PointerPanel"));
  PointerPanel->setFrameShape(QFrame::Panel);
  PointerPanel->setFrameShadow(QFrame::Sunken);
  PointerPanel->setTextFormat(Qt::PlainText);
  PointerPanel->setFixedWidth(140);
  bottom->addWidget(PointerPanel);
  SelectionPanel = new QLabel(BottomPanel);
  SelectionPanel->setObjectName(QStringLiteral("SelectionPanel"));
  SelectionPanel->setFrameShape(QFrame::Panel);
  SelectionPanel->setFrameShadow(QFrame::Sunken);
  SelectionPanel->setTextFormat(Qt::PlainText);
  SelectionPanel->setFixedWidth(170);
  bottom->addWidget(SelectionPanel);
  PlanInfoPanel = new QLabel(BottomPanel);
  PlanInfoPanel->setObjectName(QStringLiteral("PlanInfoPanel"));
  PlanInfoPanel->setFrameShape(QFrame::Panel);
  PlanInfoPanel->setFrameShadow(QFrame::Sunken);
  PlanInfoPanel->setFixedWidth(kPlanInfoWidth);
  bottom->addWidget(PlanInfoPanel);
  column->addWidget(BottomPanel);

  setCentralWidget(central);

  UpdatePlanArea();
}

// Fills the two regions that BuildRegions left empty. The layouts have no margins, so the strip
// and the palette take up the whole of Panel1 and ToolsPanel.
void TMainForm::BuildPanels() {
  FStyleStrip = new TStyleStrip(*FDocument, Panel1);
  auto* strip = new QHBoxLayout(Panel1);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->addWidget(FStyleStrip);
  FToolPalette = new TToolPalette(*FDocument, ToolsPanel);
  auto* tools = new QVBoxLayout(ToolsPanel);
  tools->setContentsMargins(0, 0, 0, 0);
  tools->addWidget(FToolPalette);
}

// The grid and its snap, the tools over the plan, zoom and pan, the status readout.
void TMainForm::BuildViewAids() {
  FGrid = new PlanGrid(*FDocument, this);
  FGridSnap = std::make_unique<GridSnap>(*Plan, *FGrid);
  FCancelledDrag = new CancelledDrag(this);
  FDrawTool = new DrawTool(*FDocument, *FGridSnap, this);
  FTextEdit = new TextInPlaceEdit(*FDocument, this);
  FRubberBand = new RubberBandTool(*FDocument, *FCancelledDrag, this);
  FSelectionTool = new TPlanSelectionTool(*FDocument, *FGridSnap, *FCancelledDrag, this);
  FNavigator = new PlanNavigator(*Plan, *PlanScrollBox, *FActions, this);
  FStatusReadout = new PlanStatusReadout(*FDocument, *PointerPanel, *SelectionPanel, this);
  FTools = new PlanToolChain(*FDocument, *PlanScrollBox, this);
}

// Who sees an event first. The readout and the outline only watch, so they see all.
// The context menu asks for right-button requests alone. The view's tools come before
// anything that works on objects: a pan drag or the wheel moves the view and must
// never select or move; the stretched zoom picture paints instead of the plan and
// settles at any press. A cancelled drag swallows the rest of it before any tool that
// could act on it. While an object is drawn every point is the drawing's, so the
// drawing comes before the rubber band and the select tool; the band takes its drags
// on empty space before the select tool hands what is left to the plan.
void TMainForm::LinkPlanTools() {
  FTools->SetOrder({FStatusReadout, FHighlight, FContextMenu, &FNavigator->Pan(),
                    &FNavigator->WheelZoom(), &FNavigator->Preview(), FCancelledDrag, FDrawTool,
                    FTextEdit, FRubberBand, FSelectionTool});
}

void TMainForm::BindCommands() {
  BindPlanFileCommands(*FActions, *FDocument, *this, [this] { return HomePage(); });
  BindViewCommands(*FActions, *FDocument, *FNavigator, *FGrid);
  BindLayerCommands(*FActions, *FDocument);
  BindFormatCommands(*FActions, *FDocument);
  BindAlignCommands(*FActions, *FDocument);
  BindObjectCommandStates(*FActions, *FDocument, *FGrid);
  BindAnimationCommands(*FActions, *FDocument);
  BindExportCommands(*FActions, *FDocument);
  BindTemplateCommands(*FActions, *FDocument);
  BindImportCommands(*FActions, *FDocument);
  BindImageManagerCommands(*FActions, *FDocument);
  BindEditCommands(*FActions, *FDocument, *PlanScrollBox, *FSelectionTool);
  BindArrangeCommands(*FActions, *FDocument, *PlanScrollBox, *FGrid);
  FLayersPanel->LayerUpButton->setDefaultAction(FActions->LayerMoveUpItem);
  FLayersPanel->LayerDownButton->setDefaultAction(FActions->LayerMoveDownItem);
  FUndoHistory = new TUndoHistoryPanel(FDocument->Undo().Stack(), this);
  addDockWidget(Qt::RightDockWidgetArea, FUndoHistory);
  FUndoHistory->hide();
  QAction* historyItem = FActions->ViewUndoHistoryItem;
  TUndoHistoryPanel* history = FUndoHistory;
  FDocument->Command(historyItem, [history, historyItem] { history->setVisible(historyItem->isChecked()); });
  connect(FUndoHistory, &QDockWidget::visibilityChanged, historyItem, [this, historyItem](bool) {
    // Hiding the window hides the panel too; only the panel's own close unchecks the item.
    if (isVisible()) historyItem->setChecked(FUndoHistory->isVisible());
  });
  // The property commands work on what the inspector shows.
  TObjectInspector* inspector = FInspector;
  FDocument->Command(FActions->ObjectSavePropertiesItem, [inspector] { inspector->SaveProperties(); });
  FDocument->Command(FActions->ObjectAddPropertyItem, [inspector] { inspector->AddCustomProperty(); });
  FDocument->Command(FActions->ObjectDeletePropertyItem,
                     [inspector] { inspector->RemoveCustomProperty(); });
  BindTextAndHelpCommands();
}

// The caption field for the active text, and the list of the commands' keys (open
// beside the window while one works, so not modal).
void TMainForm::BindTextAndHelpCommands() {
  QAction* editText = FActions->ObjectEditTextItem;
  FDocument->Command(editText, [this] { FTextEdit->Open(FTextEdit->EditableText()); });
  const auto enable = [this, editText] { editText->setEnabled(FTextEdit->EditableText() != nullptr); };
  connect(FDocument, &EditorDocument::CommandsChanged, editText, enable);
  connect(FDocument, &EditorDocument::ToolChanged, editText, enable);
  FDocument->Command(
      FActions->HelpShortcutsItem,
      [this] {
        delete FShortcuts;
        FShortcuts = new TShortcutsDialog(*menuBar(), PlanScrollBox->actions(), this);
        FShortcuts->setAttribute(Qt::WA_DeleteOnClose);
        FShortcuts->show();
      },
      EditorDocument::HalfDrawn::Keep);
}

// The window's own parts that follow the document: caption, status bar, progress bar,
// the recent-files list.
void TMainForm::FollowDocument() {
  connect(FDocument, &EditorDocument::FileNameChanged, this, &TMainForm::SetCaptionFor);
  connect(FDocument, &EditorDocument::SavedChanged, this, &TMainForm::UpdateCaption);
  connect(FRecovery, &AutoRecovery::AutosaveFailed, StatusPanel, &QLabel::setText);
  connect(FDocument, &EditorDocument::RecentFileUsed, this,
          [this](const QString& name) { FActions->PlanMRUManager->Add(name); });
  connect(FDocument, &EditorDocument::HoverObjectChanged, this, &TMainForm::ShowHoverObject);
  // While a tool is armed the status bar says what the next press does, not what is
  // under the pointer.
  connect(FDrawTool, &DrawTool::StatusTextChanged, this, [this](const QString& text) {
    if (!text.isEmpty())
      StatusPanel->setText(text);
    else
      ShowHoverObject(Plan->HoverObject());
  });
  connect(FDocument, &EditorDocument::CommandsChanged, this, [this] {
    const QString info = QStringLiteral("Total objects: %1").arg(Plan->ObjectCount());
    PlanInfoPanel->setText(info);
    // The panel's 125 px cut the count of a plan of 100,000 objects; it grows to fit.
    const int needed = PlanInfoPanel->fontMetrics().horizontalAdvance(info) +
                       2 * (PlanInfoPanel->frameWidth() + PlanInfoPanel->margin()) + 4;
    PlanInfoPanel->setFixedWidth(std::max(kPlanInfoWidth, needed));
  });
  connect(FDocument, &EditorDocument::ReadingStarted, this, [this] {
    ParseProgressBar->setValue(0);
    ParseProgressBar->setVisible(true);
  });
  connect(FDocument, &EditorDocument::ReadingProgress, this, [this](int percents) {
    ParseProgressBar->setValue(percents);
    if (ParseProgressBar->isVisible()) ParseProgressBar->repaint();
  });
  connect(FDocument, &EditorDocument::ReadingFinished, this,
          [this] { ParseProgressBar->setVisible(false); });
  connect(FDocument, &EditorDocument::ReadingCancelled, this,
          [this] { StatusPanel->setText(QStringLiteral("Opening cancelled.")); });
}

void TMainForm::FormCreate() {
  SetSaved(true);
  FDocument->UpdateCommands();
  LoadSettings();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Only watches the plan: the event is passed on and never consumed here.
  if (watched == Plan && (type == QEvent::Resize || type == QEvent::Move)) UpdatePlanArea();
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::UpdatePlanArea() {
  if (!FPlanArea) return;
  // The area covers both the plan and the picture behind it. The picture spans 100 to 451 across
  // and 100 to 387 down, so a plan of 300 by 200 at the origin gives an area of 452 by 388, and
  // one of 800 by 600 gives 800 by 600.
  const QRect extent = Plan->geometry().united(FixedPicture->geometry());
  // QRect's right() and bottom() name the last pixel inside, so the size is one more.
  FPlanArea->resize(extent.right() + 1, extent.bottom() + 1);
}

void TMainForm::SetCaptionFor(const QString& fileName) {
  // The name is kept because SavedChanged calls UpdateCaption without one.
  FCaptionFileName = fileName;
  UpdateCaption();
}

// A leading "*" marks unsaved changes, as desktop editors show them; an untitled plan
// is named only once it holds something to lose.
void TMainForm::UpdateCaption() {
  const bool saved = FDocument->Saved();
  QString title = FBaseCaption;
  if (!FCaptionFileName.isEmpty())
    title = FCaptionFileName + QStringLiteral(" - ") + FBaseCaption;
  else if (!saved)
    title = QLatin1String(kUntitled) + QStringLiteral(" - ") + FBaseCaption;
  // Added last, so the mark stands before the whole title: "*house - " or "*Untitled - " and then
  // the base caption. An untitled plan without changes shows the base caption alone.
  if (!saved) title.prepend(QLatin1Char('*'));
  if (title != windowTitle()) setWindowTitle(title);
}

void TMainForm::ShowHoverObject(TPlanObject* object) {
  if (!FDrawTool->Hint().isEmpty()) return;
  if (!object) {
    StatusPanel->clear();
    return;
  }
  StatusPanel->setText(DecodePlanText(object->Name()) + QStringLiteral(" :") +
                       DecodePlanText(object->GetObjectType()));
}

QUrl TMainForm::HomePage() const {
  std::unique_ptr<QSettings> settings = OpenSettings();
  // A value of spaces only counts as not set, because it is trimmed before the test.
  const QString stored = settings->value(QStringLiteral("Options/HomePage")).toString().trimmed();
  // fromUserInput() also accepts an address typed without its scheme.
  if (!stored.isEmpty()) return QUrl::fromUserInput(stored);
  // The path is taken relative to the program's folder, not the working directory, so it does not
  // depend on where the editor was started. If no such file exists, the README of the source tree
  // is returned without a check.
  const QString installed = QDir(QCoreApplication::applicationDirPath())
                                .absoluteFilePath(QStringLiteral(MOLVEX_INSTALLED_README));
  if (QFileInfo::exists(installed)) return QUrl::fromLocalFile(QDir::cleanPath(installed));
  return QUrl::fromLocalFile(QStringLiteral(MOLVEX_SOURCE_README));
}

// ---- settings ----

std::unique_ptr<QSettings> TMainForm::OpenSettings() const {
  if (!FSettingsFile.isEmpty())
    return std::make_unique<QSettings>(FSettingsFile, QSettings::IniFormat);
  // The INI format is asked for by name, so the settings go into a file on every platform, also
  // where Qt's native store is something else, such as the Windows registry.
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QLatin1String(kSettingsOrganisation),
                                     QLatin1String(kSettingsApplication));
}

void TMainForm::LoadSettings() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  FActions->PlanMRUManager->Load(*settings);
  settings->beginGroup(QStringLiteral("Options"));
  TPlanOptions options = Plan->Options();
  for (const ViewOption& option : kViewOptions) {
    QAction* item = FActions->*option.Item;
    const bool on = ReadOption(*settings, option.Key, item->isChecked());
    item->setChecked(on);
    options = on ? TPlanOptions(options | option.Option) : TPlanOptions(options & ~option.Option);
  }
  FActions->ViewKeepAnimationItem->setChecked(
      ReadOption(*settings, kKeepAnimationKey, FActions->ViewKeepAnimationItem->isChecked()));
  FDocument->SetKeepAnimation(FActions->ViewKeepAnimationItem->isChecked());
  FUndoLimit = std::min(ReadCount(*settings, kUndoLimitKey, EditorUndo::kDefaultLimit, 1,
                                  std::numeric_limits<qint32>::max()),
                        kMaxUndoLimit);
  if (FDocument->Undo().Stack().undoLimit() != FUndoLimit) FDocument->Undo().SetLimit(FUndoLimit);
  FRecovery->SetIntervalMinutes(ReadCount(*settings, kAutosaveMinutesKey,
                                          AutoRecovery::kDefaultMinutes, 0,
                                          AutoRecovery::kMaxMinutes));
  FGrid->Load(*settings);
  FActions->PrintStretchItem->setChecked(ReadOption(*settings, kPrintStretchedKey, false));
  settings->endGroup();
  Plan->SetOptions(options);
}

void TMainForm::SaveSettings() {
  std::unique_ptr<QSettings> settings = OpenSettings();
  FActions->PlanMRUManager->Save(*settings);
  settings->beginGroup(QStringLiteral("Options"));
  for (const ViewOption& option : kViewOptions)
    settings->setValue(QLatin1String(option.Key),
                       (FActions->*option.Item)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  settings->setValue(QLatin1String(kKeepAnimationKey),
                     FActions->ViewKeepAnimationItem->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  settings->setValue(QLatin1String(kUndoLimitKey), FUndoLimit);
  settings->setValue(QLatin1String(kAutosaveMinutesKey), QString::number(FRecovery->IntervalMinutes()));
  FGrid->Save(*settings);
  settings->setValue(QLatin1String(kPrintStretchedKey),
                     FActions->PrintStretchItem->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  settings->endGroup();
  SavePlacement(*settings);
  settings->sync();
}

// Section "Main window": the frame's left and top and the window's width and height.
void TMainForm::SavePlacement(QSettings& settings) const {
  settings.beginGroup(QStringLiteral("Main window"));
  // pos() includes the window frame while width() and height() leave it out. RestorePlacement uses
  // move() and resize(), which follow the same split, so the window does not drift from one
  // session to the next.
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
  // Covers all screens of the virtual desktop, so a window left on a second monitor is accepted.
  // With no screen at all the rectangle is empty, nothing intersects it, and the window is left
  // where it is.
  const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect();
  const bool whole = ok[0] && ok[1] && ok[2] && ok[3] && w >= 200 && h >= 150;
  if (whole && desktop.intersects(QRect(left, top, w, h))) {
    // A window stored on a larger desktop is cut to the present one: a width of 3000 on a desktop
    // 1920 wide becomes 1920.
    resize(std::min(w, std::max(desktop.width(), 200)), std::min(h, std::max(desktop.height(), 150)));
    move(left, top);
  } else if (screen) {
    QRect frame(QPoint(), size());
    // On a screen area of 1920 by 1040 at the origin, a window of 817 by 658 gets its top left
    // corner at (551, 191).
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  // Only the first show places the window; a later one, such as after hiding it, leaves it where
  // the user put it. The flag is set first, so a show event raised during the placement does not
  // start it again.
  if (!FPlacementRestored) {
    FPlacementRestored = true;
    RestorePlacement();
  }
  QMainWindow::showEvent(event);
}

// ---- closing ----

void TMainForm::closeEvent(QCloseEvent* event) {
  // Stays false if CloseQuery raises an error: RunCommand reports it and returns, and the window
  // remains open with the plan still loaded.
  bool close = false;
  RunCommand([&] { close = FDocument->CloseQuery(); });
  if (!close) {
    event->ignore();
    return;
  }
  // The clipboard watch (ClipboardMonitor) ends before the settings are written.
  QObject::disconnect(QGuiApplication::clipboard(), nullptr, FActions, nullptr);
  SaveSettings();
  // Reached only when the close was agreed to, so a cancelled or failed close leaves the recovery
  // object alone.
  FRecovery->Discard();
  event->accept();
}

// Runs through RunCommand, so an error while recovering goes to the error box and the editor stays
// usable. The constructor does not call it; it is a separate step for the owner of the window.
void TMainForm::OfferRecovery() {
  RunCommand([this] { FRecovery->OfferLeftRecovery(); });
}

}  // namespace molvex
