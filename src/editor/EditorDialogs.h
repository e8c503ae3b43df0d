#pragma once
// Every message box, file dialog and desktop hand-off of the editor goes through this
// interface, so tests answer them from a script and the program shows the real ones.

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/drawing/GdiTypes.h"

class QPrinter;
class QWidget;

namespace molvex {

struct TPlanTemplate;

struct FileDialogRequest {
  QString Title;
  QString Filter;         // Qt form: "Plan files (*.pln)"
  QString DefaultSuffix;  // without the dot
  QString StartPath;      // folder or file to start in; empty for the current folder
  bool PicturePreview = false;  // show the chosen picture beside the file list
};

// A window-modal progress dialog with a Cancel button for long work; it goes when
// destroyed.
class ProgressDialog {
 public:
  virtual ~ProgressDialog() = default;
  // Shows how far the work got and lets the dialog react to the user (nothing else
  // gets input meanwhile); true once the user asked to stop.
  virtual bool Step(int percents) = 0;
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
  // A one-line question; false when cancelled (value then unchanged).
  virtual bool InputQuery(QWidget* parent, const QString& title, const QString& prompt,
                          QString& value) = 0;
  // The colour dialog, fully open, any colour; starts with `color`.
  virtual bool ChooseColor(QWidget* parent, QColor& color) = 0;
  // The font dialog with effects (underline, strike-out); starts with `font`, whose
  // colour it keeps.
  virtual bool ChooseFont(QWidget* parent, TFont& font) = 0;
  // The printer setup dialog; when confirmed, its choices are the printer's settings.
  virtual bool PrintSetup(QWidget* parent, QPrinter& printer) = 0;
  // The print dialog; when confirmed, the printer is set up for the print that follows.
  virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;
  // Progress of work that starts now; it shows only once the work takes a while, so
  // short work never flashes it.
  virtual std::unique_ptr<ProgressDialog> StartProgress(QWidget* parent, const QString& caption,
                                                        const QString& label) = 0;

  // ---- output and templates ----
  // Shows the pages `paint` draws on the printer (as often as the dialog needs them);
  // what `paint` raises is raised once the dialog is closed.
  virtual void PrintPreview(QWidget* parent, QPrinter& printer,
                            const std::function<void(QPrinter& printer)>& paint) = 0;
  // The template chooser: the index of the template chosen, or -1 when cancelled.
  virtual int ChooseTemplate(QWidget* parent, const QList<TPlanTemplate>& templates) = 0;

  // ---- drawing import ----
  // What an import left out, one line a thing, in a list that scrolls, under `text`.
  virtual void ShowLeftOut(QWidget* parent, const QString& text, const QStringList& lines) = 0;
};

// The real dialogs.
class QtEditorDialogs final : public EditorDialogs {
 public:
  // Work shorter than `progressDelayMs` shows no progress dialog.
  explicit QtEditorDialogs(int progressDelayMs = 400) : FProgressDelayMs(progressDelayMs) {}

  QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                  QMessageBox::StandardButtons buttons) override;
  void ShowError(QWidget* parent, const QString& text) override;
  QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
  QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
  void OpenAddress(const QUrl& address) override;
  bool InputQuery(QWidget* parent, const QString& title, const QString& prompt,
                  QString& value) override;
  bool ChooseColor(QWidget* parent, QColor& color) override;
  bool ChooseFont(QWidget* parent, TFont& font) override;
  bool PrintSetup(QWidget* parent, QPrinter& printer) override;
  bool PrintDialog(QWidget* parent, QPrinter& printer) override;
  std::unique_ptr<ProgressDialog> StartProgress(QWidget* parent, const QString& caption,
                                                const QString& label) override;
  void PrintPreview(QWidget* parent, QPrinter& printer,
                    const std::function<void(QPrinter& printer)>& paint) override;
  int ChooseTemplate(QWidget* parent, const QList<TPlanTemplate>& templates) override;
  void ShowLeftOut(QWidget* parent, const QString& text, const QStringList& lines) override;

 private:
  int FProgressDelayMs;
};

}  // namespace molvex
