/*
 * Builds and runs a fixed-size dialog for the parameters of a blink: pen, brush, picture, font or
 * text, each on its own page with a preview or an input. The text chosen in the type list is
 * looked up among the page captions to decide which page shows. Setters load values into fields
 * and widgets, and the previews read them back whenever they paint, so a handler only has to
 * change a value and ask for a repaint. Colours, fonts and picture files are chosen through the
 * EditorDialogs object handed to the constructor, which must outlive the form.
 */
#include "editor/dialogs/BlinkParamsForm.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "codecs/TextCase.h"
#include "editor/EditorDialogs.h"
#include "editor/PictureDialogs.h"
#include "editor/panels/StyleCombos.h"
#include "platform/drawing/Canvas.h"

namespace molvex {

namespace {

// Every widget is placed by hand for this size: the pages end at x 296 and y 228, and the buttons
// start at x 304. Changing the size means going through the geometries in the constructor.
constexpr int kClientWidth = 392;
constexpr int kClientHeight = 231;
constexpr int kMaxPenWidth = 100;
const QString kClickToSelect = QStringLiteral("Click to select");

// The position in the table is the style number of a pen, and also the row in the style list:
// style 2 paints as Qt::DotLine, style 5 as no line. Reordering it would make the example differ
// from the chosen style.
constexpr Qt::PenStyle kPenStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                       Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
// Indexed by the brush's style number in the same way: 0 is a solid fill, 1 no fill.
constexpr Qt::BrushStyle kBrushStyles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,
                                           Qt::VerPattern,   Qt::FDiagPattern, Qt::BDiagPattern,
                                           Qt::CrossPattern, Qt::DiagCrossPattern};

// The font as plan text draws it: points at 96 pixels an inch, a negative size a pixel
// height; kept within what a label can show.
QFont QFontOf(const TFont& font) {
  QFont result(DecodePlanText(font.name));
  // A size of 12 gives 12 * 96 / 72 = 16 pixels, and a size of -20 gives 20. The negation is done
  // in 64 bits, as the lowest 32-bit number has no positive counterpart in 32 bits.
  const qint64 pixels = font.size >= 0 ? std::llround(font.size * 96.0 / 72.0) : -qint64(font.size);
  // A size of 0 ends up as 1 here, because Qt does not accept a pixel size of zero.
  result.setPixelSize(int(std::clamp<qint64>(pixels, 1, 500)));
  result.setBold(font.style & fsBold);
  result.setItalic(font.style & fsItalic);
  result.setUnderline(font.style & fsUnderline);
  result.setStrikeOut(font.style & fsStrikeOut);
  return result;
}

// The label belongs to its parent, which deletes it. No layout manages it, so it must be given its
// size here.
QLabel* NewLabel(const QString& text, QWidget* parent, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

}  // namespace

// ---- the small widgets ----

TClickPanel::TClickPanel(QWidget* parent) : QLabel(kClickToSelect, parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
  // Without this the panel would not paint the Window colour of its own palette, and ShowColor
  // would have no visible effect.
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
}

// A click counts at the release of the left button, and only while the pointer is still over the
// panel, so dragging off it cancels the click.
void TClickPanel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick();
}

// The drawing is left to whoever set OnPaint; the painter lives only for this call, so a handler
// must not keep it.
void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (OnPaint) OnPaint(painter);
}

// ---- the form ----

const QStringList& TBlinkParamsForm::PageCaptions() {
  // The order must be that of the NewPage calls in the constructor, since a caption's position
  // here is used as the page's index in the notebook.
  static const QStringList captions = {QStringLiteral("Pen"), QStringLiteral("Brush"),
                                       QStringLiteral("Picture"), QStringLiteral("Font"),
                                       QStringLiteral("Text")};
  return captions;
}

// Widgets are made and given their first values before any signal is connected, so no handler runs
// on a half-built form.
TBlinkParamsForm::TBlinkParamsForm(EditorDialogs& dialogs, QWidget* parent)
    : QDialog(parent), FDialogs(dialogs) {
  setWindowTitle(QStringLiteral("Blink parameters"));
  setFixedSize(kClientWidth, kClientHeight);

  NewLabel(QStringLiteral("Blink type:"), this, 8, 13);
  BlinkTypeCombo = new QComboBox(this);
  BlinkTypeCombo->setGeometry(80, 8, 208, 24);
  OkButton = new QPushButton(QStringLiteral("Ok"), this);
  OkButton->setGeometry(304, 8, 80, 26);
  OkButton->setDefault(true);
  CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  CancelButton->setGeometry(304, 40, 80, 26);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  BlinkNotebook = new QStackedWidget(this);
  BlinkNotebook->setGeometry(8, 40, 288, 188);

  // Pen
  QWidget* page = NewPage(QStringLiteral("Pen"));
  NewLabel(QStringLiteral("Pen color:"), page, 0, 4);
  PenColorPanel = new TClickPanel(page);
  PenColorPanel->setGeometry(88, 0, 181, 24);
  NewLabel(QStringLiteral("Pen width:"), page, 0, 32);
  PenWidthEdit = new QSpinBox(page);
  PenWidthEdit->setRange(1, kMaxPenWidth);
  PenWidthEdit->setValue(1);
  PenWidthEdit->setGeometry(88, 28, 80, 24);
  NewLabel(QStringLiteral("Pen style:"), page, 0, 60);
  PenStyleCombo = NewPenStyleCombo(page, TStyleListLook::BlinkDialog);
  PenStyleCombo->setGeometry(88, 56, 181, 24);
  PenStyleCombo->ShowStyle(0);
  NewLabel(QStringLiteral("Example:"), page, 0, 88);
  PenPaintBox = new TPaintBox(page);
  PenPaintBox->setGeometry(0, 106, 269, 65);
  PenPaintBox->OnPaint = [this](QPainter& painter) { PenPaintBoxPaint(painter); };

  // Brush
  page = NewPage(QStringLiteral("Brush"));
  NewLabel(QStringLiteral("Brush color:"), page, 0, 4);
  BrushColorPanel = new TClickPanel(page);
  BrushColorPanel->setGeometry(88, 0, 181, 24);
  NewLabel(QStringLiteral("Brush style:"), page, 0, 32);
  BrushStyleCombo = NewBrushStyleCombo(page, TStyleListLook::BlinkDialog);
  BrushStyleCombo->setGeometry(88, 28, 181, 24);
  BrushStyleCombo->ShowStyle(0);
  NewLabel(QStringLiteral("Example:"), page, 0, 60);
  BrushPaintBox = new TPaintBox(page);
  BrushPaintBox->setGeometry(0, 78, 269, 65);
  BrushPaintBox->OnPaint = [this](QPainter& painter) { BrushPaintBoxPaint(painter); };

  // Picture
  page = NewPage(QStringLiteral("Picture"));
  NewLabel(QStringLiteral("Picture:"), page, 0, 6);
  SelectPictureButton = new QPushButton(QStringLiteral("Select picture"), page);
  SelectPictureButton->setGeometry(165, 0, 100, 24);
  BlinkImage = new TPaintBox(page);
  BlinkImage->setGeometry(0, 28, 265, 157);
  BlinkImage->OnPaint = [this](QPainter& painter) { BlinkImagePaint(painter); };

  // Font
  page = NewPage(QStringLiteral("Font"));
  NewLabel(QStringLiteral("Font:"), page, 0, 0);
  FontPanel = new TClickPanel(page);
  FontPanel->setGeometry(0, 18, 261, 137);

  // Text
  page = NewPage(QStringLiteral("Text"));
  NewLabel(QStringLiteral("Enter text:"), page, 0, 0);
  TextEdit = new QLineEdit(page);
  TextEdit->setGeometry(0, 18, 269, 24);

  // The panels take their first look from the fields, so what is shown and what is stored agree
  // even if no setter is ever called.
  ShowColor(PenColorPanel, FPenColor);
  ShowColor(BrushColorPanel, FBrushColor);
  SetBlinkFont(FFont);

  PenColorPanel->OnClick = [this] { PenColorPanelClick(); };
  BrushColorPanel->OnClick = [this] { BrushColorPanelClick(); };
  FontPanel->OnClick = [this] { FontPanelClick(); };
  connect(SelectPictureButton, &QPushButton::clicked, this, [this] { SelectPictureButtonClick(); });
  // This signal comes for changes made by code as well as by the user, so filling the list or
  // choosing a row in code also switches the page.
  connect(BlinkTypeCombo, &QComboBox::currentIndexChanged, this, [this] { BlinkTypeComboClick(); });
  // The example reads the width and style from the widgets when it paints, so a repaint is enough
  // and no copy has to be kept in step.
  auto repaintPen = [this] { PenPaintBox->update(); };
  connect(PenWidthEdit, &QSpinBox::valueChanged, this, repaintPen);
  connect(PenStyleCombo, &QComboBox::currentIndexChanged, this, repaintPen);
  connect(BrushStyleCombo, &QComboBox::currentIndexChanged, this,
          [this] { BrushPaintBox->update(); });
}

QWidget* TBlinkParamsForm::NewPage(const QString& caption) {
  auto* page = new QWidget(BlinkNotebook);
  page->setObjectName(caption);
  // The stack numbers its pages in the order they are added, which is why the order of the calls
  // matters.
  BlinkNotebook->addWidget(page);
  return page;
}

// ---- values ----

void TBlinkParamsForm::SetPen(const TPen& pen) {
  FPenColor = pen.color;
  ShowColor(PenColorPanel, FPenColor);
  // A width outside the box's range is brought into it: 0 becomes 1 and 250 becomes 100.
  // PenWidth() then returns the limited value, not the one given.
  PenWidthEdit->setValue(std::clamp(pen.width, 1, kMaxPenWidth));
  // Kept beside the list for the case that no row is selected; PenStyle() then falls back on it.
  FPenStyle = pen.style;
  PenStyleCombo->ShowStyle(pen.style);
  PenPaintBox->update();
}

int TBlinkParamsForm::PenWidth() const { return PenWidthEdit->value(); }

// The selected row is itself the style number. With no row selected (-1) the style last given to
// SetPen comes back, so it is not lost. A user's choice lives in the list alone and does not
// change FPenStyle.
quint8 TBlinkParamsForm::PenStyle() const {
  const int index = PenStyleCombo->currentIndex();
  return index >= 0 ? quint8(index) : FPenStyle;
}

void TBlinkParamsForm::SetBrush(const TBrush& brush) {
  FBrushColor = brush.color;
  ShowColor(BrushColorPanel, FBrushColor);
  // Plays the same part for BrushStyle() as FPenStyle does for the pen.
  FBrushStyle = brush.style;
  BrushStyleCombo->ShowStyle(brush.style);
  BrushPaintBox->update();
}

quint8 TBlinkParamsForm::BrushStyle() const {
  const int index = BrushStyleCombo->currentIndex();
  return index >= 0 ? quint8(index) : FBrushStyle;
}

void TBlinkParamsForm::SetPicture(const Picture& picture) {
  FPicture = picture;
  BlinkImage->update();
}

void TBlinkParamsForm::SetBlinkFont(const TFont& font) {
  // The font is stored as given; the limits of QFontOf affect only how the panel shows it.
  FFont = font;
  FontPanel->setFont(QFontOf(font));
  QPalette palette = FontPanel->palette();
  // A QFont carries no colour, so the font's colour reaches the caption through the palette.
  palette.setColor(QPalette::WindowText, ToQColor(font.color));
  FontPanel->setPalette(palette);
}

void TBlinkParamsForm::SetCaption(const QString& text) { TextEdit->setText(text); }

QString TBlinkParamsForm::Caption() const { return TextEdit->text(); }

// The visible text doubles as the key to the pages: an entry switches the page only if it reads
// exactly like one of the PageCaptions().
QString TBlinkParamsForm::BlinkType() const { return BlinkTypeCombo->currentText(); }

// The panel shows its colour behind a caption that stays readable on it.
void TBlinkParamsForm::ShowColor(TClickPanel* panel, ColorValue color) {
  const QColor fill = ToQColor(color);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, fill);
  // qGray weighs the channels 11, 16 and 5 out of 32. Pure red gives 87 and gets a white caption,
  // yellow gives 215 and gets a black one.
  palette.setColor(QPalette::WindowText, qGray(fill.rgb()) < 128 ? Qt::white : Qt::black);
  panel->setPalette(palette);
}

// ---- handlers ----

void TBlinkParamsForm::showEvent(QShowEvent* event) {
  // Runs at each showing, so the form returns to the middle of its screen and to the first blink
  // type every time, while the other values stay.
  QDialog::showEvent(event);
  FormShow();
}

void TBlinkParamsForm::FormShow() {
  // The available area leaves out task bars and the like. With 1920 by 1040 free at the origin,
  // the form goes to (959 - 195, 519 - 115) = (764, 404).
  if (const QScreen* shown = screen())
    move(shown->availableGeometry().center() - rect().center());
  if (BlinkTypeCombo->count() > 0) BlinkTypeCombo->setCurrentIndex(0);
  // Called directly because choosing row 0 sends no signal when it is already the current one, and
  // the notebook could then still show another page.
  BlinkTypeComboClick();
}

void TBlinkParamsForm::BlinkTypeComboClick() {
  const qsizetype page = PageCaptions().indexOf(BlinkType());
  // A type without a page of its own, or an empty list, gives -1 and leaves the present page
  // showing.
  if (page >= 0) BlinkNotebook->setCurrentIndex(int(page));
}

// The colour serves as the dialog's starting value and is overwritten only when the user accepts;
// on false it is unchanged.
bool TBlinkParamsForm::PickColor(ColorValue& color) {
  QColor chosen = ToQColor(color);
  if (!FDialogs.ChooseColor(this, chosen)) return false;
  color = FromQColor(chosen);
  return true;
}

void TBlinkParamsForm::PenColorPanelClick() {
  if (PickColor(FPenColor)) ShowColor(PenColorPanel, FPenColor);
  PenPaintBox->update();
}

void TBlinkParamsForm::BrushColorPanelClick() {
  if (PickColor(FBrushColor)) ShowColor(BrushColorPanel, FBrushColor);
  BrushPaintBox->update();
}

void TBlinkParamsForm::FontPanelClick() {
  // The dialog works on a copy, so giving up cannot leave FFont partly changed.
  TFont font = FFont;
  if (FDialogs.ChooseFont(this, font)) SetBlinkFont(font);
}

// A file that cannot be read leaves the previous picture; its error goes to the error box.
void TBlinkParamsForm::SelectPictureButtonClick() {
  const QString name = FDialogs.GetOpenFileName(this, SelectPictureDialog());
  if (name.isEmpty()) return;
  try {
    // Loading and fitting both work on a local picture. SetPicture is reached only when neither
    // has thrown, which is what keeps the old one in place on an error. The exception must also
    // end here, since Qt does not support exceptions leaving a slot.
    Picture loaded;
    loaded.loadFromFile(name);
    // Kept in the plan as a standard picture.
    FitLoadedPlanPicture(FDialogs, this, loaded);
    SetPicture(loaded);
  } catch (const std::exception& error) {
    FDialogs.ShowError(this, QString::fromUtf8(error.what()));
  }
}

void TBlinkParamsForm::PenPaintBoxPaint(QPainter& painter) {
  const QRect box = PenPaintBox->rect();
  painter.fillRect(box, palette().color(QPalette::Window));
  const quint8 style = PenStyle();
  // A style number beyond the table shows as an empty example instead of reading past its end.
  if (style >= std::size(kPenStyles)) return;
  QPen pen(ToQColor(FPenColor), PenWidth(), kPenStyles[style]);
  // With Qt's default square cap a line runs half its width beyond both ends, so a thick pen would
  // spill over the 5 pixel margins.
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  const int middle = box.height() / 2;
  painter.drawLine(5, middle, box.width() - 5, middle);
}

void TBlinkParamsForm::BrushPaintBoxPaint(QPainter& painter) {
  const QRect box = BrushPaintBox->rect();
  painter.fillRect(box, palette().color(QPalette::Window));
  const quint8 style = BrushStyle();
  painter.setPen(QPen(Qt::black, 1));
  // A style beyond the table is drawn as a bare outline.
  painter.setBrush(style < std::size(kBrushStyles) ? QBrush(ToQColor(FBrushColor), kBrushStyles[style])
                                                   : QBrush(Qt::NoBrush));
  // A one pixel outline covers one pixel more than the size given. In a box 269 wide the width 266
  // covers pixels 1 to 267, leaving an even margin of one pixel on both sides.
  painter.drawRect(1, 1, box.width() - 3, box.height() - 3);
}

// The picture at its own size in the middle; one larger than the view is shrunk to fit.
void TBlinkParamsForm::BlinkImagePaint(QPainter& painter) {
  if (FPicture.isEmpty()) return;
  const QRect view = BlinkImage->rect();
  QSize size = FPicture.size();
  // Only an oversized picture is scaled: 530 by 200 in the 265 by 157 view becomes 265 by 100. A
  // smaller one is not enlarged.
  if (size.width() > view.width() || size.height() > view.height())
    size.scale(view.size(), Qt::KeepAspectRatio);
  QRect target(QPoint(0, 0), size);
  target.moveCenter(view.center());
  FPicture.draw(painter, target, true);
}

}  // namespace molvex
