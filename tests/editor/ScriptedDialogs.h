#pragma once
// Dialog answers for editor tests: each call takes the next scripted reply and records
// what was asked; a call with no reply left fails the test and answers Cancel.

#include <gtest/gtest.h>

#include <QList>
#include <QPageLayout>
#include <QPrinter>
#include <QStringList>
#include <QUrl>
#include <deque>
#include <optional>

#include "editor/EditorDialogs.h"
#include "editor/templates/PlanTemplates.h"

namespace molvex::test {

class ScriptedDialogs final : public EditorDialogs {
 public:
  std::deque<QMessageBox::StandardButton> Answers;
  std::deque<QString> OpenNames;  // empty string: cancelled
  std::deque<QString> SaveNames;

  QStringList Questions;
  QStringList Errors;
  QList<FileDialogRequest> OpenDialogs;
  QList<FileDialogRequest> SaveDialogs;
  QList<QUrl> Addresses;

  // Replies to one-line questions, colour and font dialogs; nullopt: cancelled.
  std::deque<std::optional<QString>> Inputs;
  std::deque<std::optional<QColor>> Colors;
  std::deque<std::optional<TFont>> Fonts;
  struct InputAsked {
    // Shown is the text the field held when the question opened, copied before the reply replaces
    // it.
    QString Title, Prompt, Shown;
  };
  QList<InputAsked> InputsAsked;
  QList<QColor> ColorsShown;  // the colour each colour dialog started with
  QList<TFont> FontsShown;

  // Printer setup replies: the orientation chosen, nullopt: cancelled. Print dialog
  // replies: the PDF file the printer then writes, nullopt: cancelled.
  std::deque<std::optional<QPageLayout::Orientation>> PrintSetups;
  std::deque<std::optional<QString>> PrintFiles;
  // Progress dialogs: what each was shown; one that reaches CancelProgressAt percent
  // reports the user's Cancel from then on. RealProgress, when set, makes the real
  // dialogs instead.
  struct ProgressShown {
    QString Caption, Label;
    QList<int> Values;
  };
  QList<ProgressShown> Progresses;
  // While this is empty, the scripted progress dialogs run to the end without a Cancel.
  std::optional<int> CancelProgressAt;
  // Not owned. While it is set, Progresses and CancelProgressAt play no part.
  EditorDialogs* RealProgress = nullptr;
  struct PrinterShown {
    // Kept to compare identity; the printer belongs to the caller and may be gone when the list is
    // read.
    const QPrinter* Printer;
    int Copies;
    QPageLayout::Orientation Orientation;
  };
  QList<PrinterShown> PrintSetupsShown;
  QList<PrinterShown> PrintDialogsShown;

  QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon, const QString& text,
                                  QMessageBox::StandardButtons) override {
    Questions.append(text);
    if (Answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << text.toStdString();
      return QMessageBox::Cancel;
    }
    const auto answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  void ShowError(QWidget*, const QString& text) override { Errors.append(text); }
  QString GetOpenFileName(QWidget*, const FileDialogRequest& request) override {
    OpenDialogs.append(request);
    return Next(OpenNames, "open dialog");
  }
  QString GetSaveFileName(QWidget*, const FileDialogRequest& request) override {
    SaveDialogs.append(request);
    return Next(SaveNames, "save dialog");
  }
  void OpenAddress(const QUrl& address) override { Addresses.append(address); }
  bool InputQuery(QWidget*, const QString& title, const QString& prompt, QString& value) override {
    InputsAsked.append({title, prompt, value});
    return Take(Inputs, value, "question: " + prompt);
  }
  bool ChooseColor(QWidget*, QColor& color) override {
    ColorsShown.append(color);
    return Take(Colors, color, QStringLiteral("colour dialog"));
  }
  bool ChooseFont(QWidget*, TFont& font) override {
    FontsShown.append(font);
    return Take(Fonts, font, QStringLiteral("font dialog"));
  }

  bool PrintSetup(QWidget*, QPrinter& printer) override {
    PrintSetupsShown.append(Shown(printer));
    // Take leaves this unchanged on Cancel, and the early return then keeps the printer untouched.
    QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    if (!Take(PrintSetups, orientation, QStringLiteral("printer setup dialog"))) return false;
    printer.setPageOrientation(orientation);
    return true;
  }
  bool PrintDialog(QWidget*, QPrinter& printer) override {
    PrintDialogsShown.append(Shown(printer));
    QString file;
    if (!Take(PrintFiles, file, QStringLiteral("print dialog"))) return false;
    // Set explicitly so that the output is PDF whatever suffix the file name has.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
  }

  std::unique_ptr<ProgressDialog> StartProgress(QWidget* parent, const QString& caption,
                                                const QString& label) override {
    if (RealProgress) return RealProgress->StartProgress(parent, caption, label);
    Progresses.append({caption, label, {}});
    // Hands over an index, since a reference to the entry could dangle once a later dialog makes
    // the list grow.
    return std::make_unique<Progress>(*this, Progresses.size() - 1);
  }

  // Print previews: each draws its pages once into the next of these PDF files.
  std::deque<QString> PreviewFiles;
  int PreviewsShown = 0;
  void PrintPreview(QWidget*, QPrinter& printer,
                    const std::function<void(QPrinter& printer)>& paint) override {
    ++PreviewsShown;
    const QString file = Next(PreviewFiles, "print preview");
    if (file.isEmpty()) return;
    // The preview's own printer, set up as the one it shows.
    QPrinter preview(QPrinter::HighResolution);
    preview.setPageLayout(printer.pageLayout());
    preview.setOutputFormat(QPrinter::PdfFormat);
    preview.setOutputFileName(file);
    paint(preview);
  }
  // Template choices: the title to pick, nullopt: cancelled. The titles each chooser
  // listed.
  std::deque<std::optional<QString>> TemplateChoices;
  QList<QStringList> TemplatesShown;
  int ChooseTemplate(QWidget*, const QList<TPlanTemplate>& templates) override {
    QStringList titles;
    for (const TPlanTemplate& entry : templates) titles.append(entry.Title);
    TemplatesShown.append(titles);
    QString title;
    if (!Take(TemplateChoices, title, QStringLiteral("template chooser"))) return -1;
    const qsizetype index = titles.indexOf(title);
    if (index < 0) ADD_FAILURE() << "no template " << title.toStdString();
    return int(index);
  }

  // What each left-out list showed: its sentence and its lines.
  struct LeftOutShown {
    QString Text;
    QStringList Lines;
  };
  QList<LeftOutShown> LeftOuts;
  void ShowLeftOut(QWidget*, const QString& text, const QStringList& lines) override {
    LeftOuts.append({text, lines});
  }

  // Every scripted reply was used.
  bool Done() const {
    return Answers.empty() && OpenNames.empty() && SaveNames.empty() && Inputs.empty() &&
           Colors.empty() && Fonts.empty() && PrintSetups.empty() && PrintFiles.empty() &&
           PreviewFiles.empty() && TemplateChoices.empty();
  }

 private:
  class Progress final : public ProgressDialog {
   public:
    Progress(ScriptedDialogs& owner, qsizetype index) : FOwner(owner), FIndex(index) {}
    // Cancel latches: with CancelProgressAt at 50, steps of 20, 50 and 30 return false, true and
    // true. Steps after the Cancel are still recorded.
    bool Step(int percents) override {
      FOwner.Progresses[FIndex].Values.append(percents);
      FCancelled = FCancelled || (FOwner.CancelProgressAt && percents >= *FOwner.CancelProgressAt);
      return FCancelled;
    }

   private:
    ScriptedDialogs& FOwner;
    qsizetype FIndex;
    bool FCancelled = false;
  };

  static PrinterShown Shown(const QPrinter& printer) {
    return {&printer, printer.copyCount(), printer.pageLayout().orientation()};
  }
  // Returns false both for a scripted Cancel and for an empty queue, but an empty queue also fails
  // the test. In both cases value keeps what the caller put there.
  template <class T>
  static bool Take(std::deque<std::optional<T>>& replies, T& value, const QString& what) {
    if (replies.empty()) {
      ADD_FAILURE() << "unexpected " << what.toStdString();
      return false;
    }
    // Copied, because pop_front destroys the element.
    const std::optional<T> reply = replies.front();
    replies.pop_front();
    if (!reply) return false;
    value = *reply;
    return true;
  }
  // An empty queue gives the same empty string as a scripted Cancel, plus a test failure.
  static QString Next(std::deque<QString>& names, const char* what) {
    if (names.empty()) {
      ADD_FAILURE() << "unexpected " << what;
      return {};
    }
    QString name = names.front();
    names.pop_front();
    return name;
  }
};

}  // namespace molvex::test
