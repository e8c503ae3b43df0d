#pragma once
// Every message box, file dialog and desktop hand-off of the editor goes through this
// interface, so tests answer them from a script and the program shows the real ones.

#include <QMessageBox>
#include <QString>
#include <QUrl>

class QWidget;

namespace molvex {

struct FileDialogRequest {
  QString Title;
  QString Filter;         // Qt form: "Plan files (*.pln)"
  QString DefaultSuffix;  // without the dot
  QString StartPath;      // folder or file to start in; empty for the current folder
};

class EditorDialogs {
 public:
  virtual ~EditorDialogs() = default;

  // A modal message box; closing it without a button counts as Cancel (or the one
  // button given).
  virtual QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon,
                                          const QString& text,
                                          QMessageBox::StandardButtons buttons) = 0;
  // The application's error box: the program goes on afterwards.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // An existing file, or an empty string when cancelled.
  virtual QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  // A file in an existing folder, confirmed when it exists; empty when cancelled.
  virtual QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  // Hands an address to the desktop (browser, viewer); failures are not reported.
  virtual void OpenAddress(const QUrl& address) = 0;
};

// The real dialogs.
class QtEditorDialogs final : public EditorDialogs {
 public:
  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons) override;
  void ShowError(QWidget* parent, const QString& text) override;
  QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
  QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
  void OpenAddress(const QUrl& address) override;
};

}  // namespace molvex
