#include "editor/EditorDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <algorithm>
#include <exception>
#include <limits>

#include "codecs/PlanUtils.h"
#include "editor/dialogs/LeftOutDialog.h"
#include "editor/dialogs/TemplateChooser.h"
#include "codecs/TextCase.h"
#include "platform/images/Picture.h"

namespace molvex {

namespace {

QString BoxTitle() {
  const QString title = QApplication::applicationDisplayName();
  return title.isEmpty() ? QApplication::applicationName() : title;
}

// Picks the answer that commits to least, for Escape or a closed box: Yes, No and Cancel give
// Cancel, Yes and No give No, and Ok alone gives Ok.
QMessageBox::StandardButton EscapeAnswer(QMessageBox::StandardButtons buttons) {
  if (buttons & QMessageBox::Cancel) return QMessageBox::Cancel;
  if (buttons & QMessageBox::No) return QMessageBox::No;
  return QMessageBox::Ok;
}

// How often a progress dialog gets a turn of the event loop while the work runs.
constexpr qint64 kProgressTurnMs = 40;

// Runs on the thread of the work itself, so the dialog repaints and notices a press of Cancel only
// while Step is being called.
class QtProgressDialog final : public ProgressDialog {
 public:
  QtProgressDialog(QWidget* parent, const QString& caption, const QString& label, int delayMs)
      : FDialog(label, QStringLiteral("Cancel"), 0, 100, parent), FDelayMs(delayMs) {
    FDialog.setWindowTitle(caption);
    FDialog.setWindowModality(Qt::WindowModal);
    // Otherwise reaching 100 would reset and hide the dialog while the caller may still be
    // working; it stays until this object goes.
    FDialog.setAutoReset(false);
    FDialog.setAutoClose(false);
    // It shows when Step finds the delay passed, not through its own timer.
    FDialog.setMinimumDuration(std::numeric_limits<int>::max());
    FDialog.setValue(0);
    // FClock runs on from here to measure the delay before showing, while FTurn restarts at each
    // turn of the event loop.
    FClock.start();
    FTurn.start();
  }
  // Override cursors form a stack, so one is popped only if Step pushed one; otherwise a cursor
  // set by other code would be lost.
  ~QtProgressDialog() override {
    if (FShown) QApplication::restoreOverrideCursor();
  }

  // Returns true once the user has cancelled, and again on each later call. With a delay of 500, a
  // call at 10 ms returns early, one at 50 ms runs events without user input, one at 520 ms shows
  // the dialog and runs all events, and one at 530 ms returns early again.
  bool Step(int percents) override {
    if (FDialog.wasCanceled()) return true;
    FDialog.setValue(std::clamp(percents, 0, 100));
    if (!FShown && FClock.hasExpired(FDelayMs)) {
      FShown = true;
      FDialog.show();
      // The wait cursor of the work would hide that the Cancel button can be pressed.
      QApplication::setOverrideCursor(Qt::BusyCursor);
    } else if (!FTurn.hasExpired(kProgressTurnMs)) {
      return false;
    }
    // Restarted before the events run, so time spent handling them counts towards the next 40 ms.
    FTurn.restart();
    // Once the dialog is up it blocks input to the window under it, so it may take the
    // user's; before, nothing may reach the window.
    QCoreApplication::processEvents(FShown ? QEventLoop::AllEvents
                                           : QEventLoop::ExcludeUserInputEvents);
    return FDialog.wasCanceled();
  }

 private:
  // The dialog is a member that also has a Qt parent, so this object must go before the parent
  // does, since a parent deletes its children.
  QProgressDialog FDialog;
  int FDelayMs;
  QElapsedTimer FClock;
  QElapsedTimer FTurn;
  bool FShown = false;
};

constexpr int kPreviewSide = 160;

// The picture under the cursor of a file dialog, drawn by our own decoders so that every
// type the plan reads (metafiles, icons) previews; a file they refuse shows its reason.
void ShowPreview(QLabel* preview, const QString& path) {
  // Cleared first, so that a folder, a missing file or an empty picture leaves the label blank
  // instead of showing the previous file.
  preview->setPixmap(QPixmap());
  preview->setText(QString());
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  Picture picture;
  try {
    picture.loadFromFile(path);
  } catch (const std::exception& error) {
    preview->setText(QString::fromUtf8(error.what()));
    return;
  }
  if (picture.isEmpty()) return;
  // Small pictures grow as well: 16x16 becomes 160x160 and 640x320 becomes 160x80. A 2000x5 strip
  // scales to 160x0, which the next line raises to 160x1 so that there is an image to paint on.
  const QSize size = picture.size().scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio);
  QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  picture.draw(painter, QRect(QPoint(), image.size()), true);
  painter.end();
  preview->setPixmap(QPixmap::fromImage(image));
}

// The grid exists only in Qt's own dialog, so the non-native option must be set before this call.
// Without a grid the dialog simply has no preview.
void AddPreview(QFileDialog& dialog) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return;
  auto* preview = new QLabel(&dialog);
  preview->setObjectName(QStringLiteral("PicturePreview"));
  preview->setFixedSize(kPreviewSide + 8, kPreviewSide + 8);
  preview->setAlignment(Qt::AlignCenter);
  preview->setWordWrap(true);
  preview->setFrameShape(QFrame::StyledPanel);
  // Columns count from zero, so columnCount is the index of a new column to the right of the
  // existing ones.
  grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
  QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                   [preview](const QString& path) { ShowPreview(preview, path); });
}

// Non-native: the default suffix and the overwrite question then behave the same on
// every desktop.
QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.Title, request.StartPath, request.Filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (request.PicturePreview) AddPreview(dialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.DefaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QMessageBox::StandardButton QtEditorDialogs::Ask(QWidget* parent, QMessageBox::Icon icon,
                                                 const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, BoxTitle(), text, buttons, parent);
  box.setEscapeButton(EscapeAnswer(buttons));
  const int answer = box.exec();
  // Zero names no button, so it is turned into the same answer as Escape.
  return answer == 0 ? EscapeAnswer(buttons) : QMessageBox::StandardButton(answer);
}

void QtEditorDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, BoxTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

QString QtEditorDialogs::GetOpenFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtEditorDialogs::GetSaveFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtEditorDialogs::OpenAddress(const QUrl& address) { QDesktopServices::openUrl(address); }

// The value is both the starting text and the result. An empty text can be accepted, so only the
// return value tells it from a cancel.
bool QtEditorDialogs::InputQuery(QWidget* parent, const QString& title, const QString& prompt,
                                 QString& value) {
  bool ok = false;
  const QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
  if (ok) value = answer;
  return ok;
}

bool QtEditorDialogs::ChooseColor(QWidget* parent, QColor& color) {
  const QColor chosen = QColorDialog::getColor(color, parent, QString(),
                                               QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid()) return false;
  color = chosen;
  return true;
}

bool QtEditorDialogs::ChooseFont(QWidget* parent, TFont& font) {
  // The name is kept in the plan's own text encoding, hence the decoding here and the encoding on
  // the way back. A size of zero or below starts the dialog at 1.
  QFont start(DecodePlanText(font.name), std::max(1, font.size));
  start.setBold(font.style & fsBold);
  start.setItalic(font.style & fsItalic);
  start.setUnderline(font.style & fsUnderline);
  start.setStrikeOut(font.style & fsStrikeOut);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, start, parent, QString(),
                                            QFontDialog::DontUseNativeDialog);
  if (!ok) return false;
  font.name = EncodePlanText(chosen.family());
  // A font sized in pixels reports -1 points; the old size is then kept.
  if (chosen.pointSize() > 0) font.size = chosen.pointSize();
  // Built from zero, so a style the user switched off is dropped.
  FontStyles style = 0;
  if (chosen.bold()) style |= fsBold;
  if (chosen.italic()) style |= fsItalic;
  if (chosen.underline()) style |= fsUnderline;
  if (chosen.strikeOut()) style |= fsStrikeOut;
  font.style = style;
  return true;
}

bool QtEditorDialogs::PrintSetup(QWidget* parent, QPrinter& printer) {
  QPageSetupDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

// Acceptance only sets up the caller's printer; nothing is printed here.
bool QtEditorDialogs::PrintDialog(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  // One page is all a plan prints: no range to choose.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  return dialog.exec() == QDialog::Accepted;
}

// The caller owns the result. The delay is copied into it, so a later change of FProgressDelayMs
// does not affect a dialog already started.
std::unique_ptr<ProgressDialog> QtEditorDialogs::StartProgress(QWidget* parent,
                                                               const QString& caption,
                                                               const QString& label) {
  return std::make_unique<QtProgressDialog>(parent, caption, label, FProgressDelayMs);
}

void QtEditorDialogs::PrintPreview(QWidget* parent, QPrinter& printer,
                                   const std::function<void(QPrinter& printer)>& paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(QStringLiteral("Print preview"));
  // The dialog asks for the pages from its own event handling, where an error could not
  // reach the caller: the first is kept and raised after the dialog.
  std::exception_ptr failure;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
    if (failure) return;
    try {
      paint(*target);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  dialog.resize(900, 700);
  dialog.exec();
  if (failure) std::rethrow_exception(failure);
}

int QtEditorDialogs::ChooseTemplate(QWidget* parent, const QList<TPlanTemplate>& templates) {
  TTemplateChooser chooser(templates, parent);
  return chooser.exec() == QDialog::Accepted ? chooser.ChosenIndex() : -1;
}

void QtEditorDialogs::ShowLeftOut(QWidget* parent, const QString& text, const QStringList& lines) {
  TLeftOutDialog dialog(text, lines, parent);
  dialog.exec();
}

}  // namespace molvex
