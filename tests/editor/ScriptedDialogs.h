#pragma once
// Dialog answers for editor tests: each call takes the next scripted reply and records
// what was asked; a call with no reply left fails the test and answers Cancel.

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <QUrl>
#include <deque>

#include "editor/EditorDialogs.h"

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

  // Every scripted reply was used.
  bool Done() const { return Answers.empty() && OpenNames.empty() && SaveNames.empty(); }

 private:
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
