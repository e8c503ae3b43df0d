#pragma once
// A main window over scripted dialogs and a settings file of its own in a temporary
// folder, so no test reads or writes the user's settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "editor/MainForm.h"
#include "editor/panels/LayersPanel.h"
#include "editor/ScriptedDialogs.h"

namespace molvex::test {

// A plan script with `lines` line objects on one layer "Default", named L1, L2, ...
inline QByteArray LinePlan(int lines, const QByteArray& tail = QByteArray()) {
  QByteArray text = "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\n"
                    "NewLayer Default,1,0\r\n";
  for (int i = 1; i <= lines; ++i) {
    const QByteArray n = QByteArray::number(i);
    text += "Object Line\r\n  Name=L" + n + "\r\n  Layer=0\r\n  ID=" + n +
            "\r\n  X1=10\r\n  Y1=" + QByteArray::number(i % 400) +
            "\r\n  X2=200\r\n  Y2=20\r\nEnd\r\n";
  }
  return text + tail;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SettingsFile = Dir.filePath("settings.ini");
    Start();
  }
  void TearDown() override {
    Form.reset();
  }

  void Start() { Form = std::make_unique<TMainForm>(Dialogs, SettingsFile); }
  // Closes through the close query (answering Yes to the exit question) and starts a
  // new window on the same settings.
  void Restart() {
    Dialogs.Answers.push_back(QMessageBox::Yes);
    ASSERT_TRUE(Form->close());
    Form.reset();
    Start();
  }

  QString Path(const QString& name) const { return Dir.filePath(name); }
  QString WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return Path(name);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString Caption(const QString& fileName) const {
    return fileName + " - " + Form->BaseCaption();
  }
  // The plan script as text, once the events that record pending edits have run.
  std::string Script() {
    QApplication::processEvents();
    StringList lines;
    Form->Plan->WritePlan(lines);
    std::string text;
    for (const QByteArray& line : lines) text += line.toStdString() + "\n";
    return text;
  }
  // Runs a command as the window's menu would, errors going to the error box.
  template <class F>
  void Run(F command) {
    Form->RunCommand(command);
  }

  QTemporaryDir Dir;
  QString SettingsFile;
  ScriptedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
};

}  // namespace molvex::test
