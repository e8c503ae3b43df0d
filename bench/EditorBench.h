#pragma once
// What the editor benchmarks share: dialogs that answer nothing and a big generated plan.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "BenchApplication.h"
#include "editor/EditorDialogs.h"
#include "editor/MainForm.h"

namespace molvex {

// Answers every question with Cancel: a benchmark shows no dialog. The open dialog
// names OpenName; errors are kept.
class NoDialogs final : public EditorDialogs {
 public:
  QString OpenName;
  QStringList Errors;

  QMessageBox::StandardButton Ask(QWidget*, QMessageBox::Icon, const QString&,
                                  QMessageBox::StandardButtons) override {
    return QMessageBox::Cancel;
  }
  void ShowError(QWidget*, const QString& text) override { Errors.append(text); }
  QString GetOpenFileName(QWidget*, const FileDialogRequest&) override { return OpenName; }
  QString GetSaveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
  void OpenAddress(const QUrl&) override {}
  bool InputQuery(QWidget*, const QString&, const QString&, QString&) override { return false; }
  bool ChooseColor(QWidget*, QColor&) override { return false; }
  bool ChooseFont(QWidget*, TFont&) override { return false; }
  bool PrintSetup(QWidget*, QPrinter&) override { return false; }
  bool PrintDialog(QWidget*, QPrinter&) override { return false; }
  // The real one: a long open pays for its dialog as the user's does.
  std::unique_ptr<ProgressDialog> StartProgress(QWidget* parent, const QString& caption,
                                                const QString& label) override {
    return QtEditorDialogs().StartProgress(parent, caption, label);
  }
  void PrintPreview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override {}
  int ChooseTemplate(QWidget*, const QList<TPlanTemplate>&) override { return -1; }
  void ShowLeftOut(QWidget*, const QString&, const QStringList&) override {}
};

// `count` objects of six kinds over two layers, each with two custom properties unless
// told otherwise.
inline QByteArray BigPlan(int count, bool customProperties = true) {
  QByteArray text = "Scale 1000,800\r\nNewLayer Default,1,0\r\nNewLayer Second,1,0\r\n";
  QRandomGenerator random(42);
  const char* kinds[] = {"Line", "Box", "Ellipse", "Circle", "Polygon", "Text"};
  auto num = [](int v) { return QByteArray::number(v); };
  for (int i = 0; i < count; ++i) {
    const int x = random.bounded(1000), y = random.bounded(800), s = 5 + random.bounded(35);
    const int kind = i % 6;
    text += QByteArray("Object ") + kinds[kind] + "\r\nName=O" + num(i) + "\r\nID=" + num(i) +
            "\r\nLayer=" + num(i % 2) + "\r\n";
    if (customProperties) text += "$Room=R" + num(i % 97) + "\r\n$Area=" + num(s * s) + "\r\n";
    if (kind == 3) {
      text += "X=" + num(x) + "\r\nY=" + num(y) + "\r\nRadius=" + num(s / 2) + "\r\n";
    } else if (kind == 4) {
      text += "PointCount=3\r\nX1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) +
              "\r\nY2=" + num(y) + "\r\nX3=" + num(x) + "\r\nY3=" + num(y + s) + "\r\n";
    } else {
      text += "X1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) + "\r\nY2=" + num(y + s) + "\r\n";
      if (kind == 5) text += "Caption=Room " + num(i) + "\r\n";
    }
    text += "End\r\n";
  }
  return text;
}

// An editor window showing a big generated plan, made once per benchmark program.
struct BenchEditor {
  QTemporaryDir Dir;
  NoDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;

  BenchEditor(int count, bool customProperties, QSize windowSize = QSize()) {
    BenchApplication();
    Form = std::make_unique<TMainForm>(Dialogs, Dir.filePath("settings.ini"));
    if (windowSize.isValid()) Form->resize(windowSize);
    Form->show();
    const QString name = Dir.filePath("big.pln");
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(BigPlan(count, customProperties));
    file.close();
    Form->OpenPlanFile(name);
    QApplication::processEvents();
  }
};

}  // namespace molvex
