#include "editor/EditorDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>

namespace molvex {

namespace {

QString BoxTitle() {
  const QString title = QApplication::applicationDisplayName();
  return title.isEmpty() ? QApplication::applicationName() : title;
}

QMessageBox::StandardButton EscapeAnswer(QMessageBox::StandardButtons buttons) {
  if (buttons & QMessageBox::Cancel) return QMessageBox::Cancel;
  if (buttons & QMessageBox::No) return QMessageBox::No;
  return QMessageBox::Ok;
}

// Non-native: the default suffix and the overwrite question then behave the same on
// every desktop.
QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.Title, request.StartPath, request.Filter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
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

}  // namespace molvex
