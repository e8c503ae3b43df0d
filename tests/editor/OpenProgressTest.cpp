// Opening a plan with its progress dialog: a cancelled open leaves the window as it was
// by every way a file is opened; a finished one shows the file; the real dialog cancels
// by its button and by Escape while nothing else in the window runs.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <functional>

#include "editor/EditorFixture.h"
#include "editor/RecentFiles.h"
#include "editor/undo/EditorUndo.h"

namespace molvex::test {
namespace {

constexpr int kBigPlanLines = 3000;

class OpenProgressTest : public EditorTest {
 protected:
  // A window bound to kept.pln with an unsaved, undoable change and two recent files,
  // the big one second.
  void SetUp() override {
    EditorTest::SetUp();
    Big = WriteFile("big.pln", LinePlan(kBigPlanLines));
    Kept = WriteFile("kept.pln", LinePlan(2));
    Form->OpenPlanFile(Kept);
    Form->PlanMRUManager().Add(Big);
    Form->PlanMRUManager().Add(Kept);
    Form->Plan->SetActiveObject(Form->Plan->FindObjectByName("L1"));
    Form->UpdateCommands();
    Dialogs.Answers.push_back(QMessageBox::Yes);  // the delete question
    Form->Actions().ObjectDeleteItem->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
    ASSERT_FALSE(Form->Saved());
    ASSERT_TRUE(Undo().canUndo());
    Dialogs.Progresses.clear();
  }

  QUndoStack& Undo() { return Form->Document().Undo().Stack(); }
  QByteArray Script() {
    StringList lines;
    Form->Plan->WritePlan(lines);
    QByteArray text;
    for (const QByteArray& line : lines) text += line + "\n";
    return text;
  }

  // What a cancelled open must leave alone.
  struct State {
    QByteArray Script;
    QString FileName, Caption, UndoText;
    bool Saved;
    int UndoCount;
    QStringList Recent;
    QSize PlanSize;
  };
  State Now() {
    return {Script(), Form->FileName(), Form->windowTitle(), Undo().undoText(), Form->Saved(),
            Undo().count(), Form->PlanMRUManager().Items(), Form->Plan->size()};
  }
  void ExpectUnchanged(const State& before) {
    const State after = Now();
    EXPECT_EQ(after.Script, before.Script);
    EXPECT_EQ(after.FileName.toStdString(), before.FileName.toStdString());
    EXPECT_EQ(after.Caption.toStdString(), before.Caption.toStdString());
    EXPECT_EQ(after.Saved, before.Saved);
    EXPECT_EQ(after.UndoCount, before.UndoCount);
    EXPECT_EQ(after.UndoText.toStdString(), before.UndoText.toStdString());
    EXPECT_EQ(after.Recent.join("\n").toStdString(), before.Recent.join("\n").toStdString());
    EXPECT_EQ(after.PlanSize, before.PlanSize);
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
    EXPECT_EQ(Form->StatusPanel->text(), "Opening cancelled.");
    EXPECT_FALSE(Form->ParseProgressBar->isVisibleTo(Form.get()));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(Form->Document().Reading());
    EXPECT_TRUE(Form->Plan->updatesEnabled());
  }

  QString Big, Kept;
};

// Every way a file is opened: the Open command, a recent file (also the way the command
// line opens), and the direct read.
TEST_F(OpenProgressTest, CancelledOpenLeavesPlanFileNameSavedStateUndoAndRecentListAsTheyWere) {
  struct OpenWay {
    const char* Name;
    bool Asked;  // the unsaved-plan question comes first
    std::function<void(const QString&)> Open;
  };
  const OpenWay ways[] = {
      {"open command", true,
       [this](const QString& name) {
         Dialogs.OpenNames.push_back(name);
         Form->Actions().PlanOpenItem->trigger();
       }},
      {"recent file", true, [this](const QString& name) { Run([&] { Form->Document().Reopen(name); }); }},
      {"direct read", false, [this](const QString& name) { Run([&] { Form->OpenPlanFile(name); }); }},
  };
  for (const OpenWay& way : ways) {
    SCOPED_TRACE(way.Name);
    Dialogs.Progresses.clear();
    Form->StatusPanel->clear();
    const State before = Now();
    Dialogs.CancelProgressAt = 40;
    if (way.Asked) Dialogs.Answers.push_back(QMessageBox::No);
    way.Open(Big);

    ExpectUnchanged(before);
    ASSERT_EQ(Dialogs.Progresses.size(), 1);
    EXPECT_EQ(Dialogs.Progresses[0].Caption, "Opening plan");
    EXPECT_EQ(Dialogs.Progresses[0].Label, "Opening big.pln");
    ASSERT_FALSE(Dialogs.Progresses[0].Values.isEmpty());
    EXPECT_LT(Dialogs.Progresses[0].Values.last(), 100) << "the read went on after the cancel";
    EXPECT_TRUE(Dialogs.Done());

    // The history still steps over the plan it was made on.
    Form->Document().Undo().Undo();
    EXPECT_EQ(Form->Plan->ObjectCount(), 2);
    Form->Document().Undo().Redo();
    EXPECT_EQ(Form->Plan->ObjectCount(), 1);
    ASSERT_FALSE(Form->Saved());
  }
}

// File commands that reach the document while it reads (a queued event) start nothing.
TEST_F(OpenProgressTest, OpenNotCancelledShowsTheFileWithItsProgressAndStartsNoSecondRead) {
  Dialogs.Answers.push_back(QMessageBox::No);
  bool tried = false;
  QObject::connect(&Form->Document(), &EditorDocument::ReadingProgress, [&](int percent) {
    if (tried || percent < 50) return;
    tried = true;
    Run([&] { Form->Document().Reopen(Kept); });
    Run([&] { Form->OpenPlanFile(Kept); });
    Run([&] { Form->Document().New(); });
  });
  Run([&] { Form->Document().Reopen(Big); });
  ASSERT_TRUE(tried);

  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
  EXPECT_EQ(Form->Plan->ObjectCount(), kBigPlanLines);
  EXPECT_EQ(Form->FileName(), Big);
  EXPECT_TRUE(Form->Saved());
  EXPECT_FALSE(Undo().canUndo());
  EXPECT_EQ(Form->PlanMRUManager().Items(), QStringList({Big, Kept}));
  ASSERT_EQ(Dialogs.Progresses.size(), 1);
  const QList<int>& values = Dialogs.Progresses[0].Values;
  ASSERT_FALSE(values.isEmpty());
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(values.last(), 100);
  EXPECT_NE(Form->StatusPanel->text(), "Opening cancelled.");
  EXPECT_TRUE(Form->Plan->updatesEnabled());
  EXPECT_FALSE(Form->Document().Reading());
  EXPECT_TRUE(Dialogs.Done());
}

// The real dialog, shown at once, pressed by the user part way through the read.
TEST_F(OpenProgressTest, RealDialogCancelsByItsButtonAndByEscapeAndHoldsTheWindowMeanwhile) {
  QtEditorDialogs real(0);
  Dialogs.RealProgress = &real;
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

  enum class Press { Button, Escape };
  for (const Press press : {Press::Button, Press::Escape}) {
    SCOPED_TRACE(press == Press::Button ? "button" : "escape");
    Form->StatusPanel->clear();
    const State before = Now();

    // A timer of the window's own that must wait while the plan is half read.
    QTimer tick(Form.get());
    int ticks = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(0);

    struct Seen {
      bool Pressed = false;
      int TicksAtFirstStep = -1, TicksAtPress = -1;
      QString Title, Label;
      Qt::WindowModality Modality = Qt::NonModal;
      bool ModalWindow = false, PlanPainted = true;
    } seen;
    auto connection = QObject::connect(&Form->Document(), &EditorDocument::ReadingProgress, [&](int percent) {
      // Inside the read, before the dialog's first turn of the event loop.
      if (seen.TicksAtFirstStep < 0 && percent >= 1) seen.TicksAtFirstStep = ticks;
      auto* dialog = Form->findChild<QProgressDialog*>();
      if (!dialog || !dialog->isVisible() || seen.Pressed || percent < 30) return;
      seen.Pressed = true;
      seen.TicksAtPress = ticks;
      seen.Title = dialog->windowTitle();
      seen.Label = dialog->labelText();
      seen.Modality = dialog->windowModality();
      seen.ModalWindow = QApplication::activeModalWidget() == dialog;
      seen.PlanPainted = Form->Plan->updatesEnabled();
      if (press == Press::Button) {
        auto* cancel = dialog->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "Cancel");
        cancel->click();
      } else {
        QTest::keyClick(dialog, Qt::Key_Escape);
      }
    });
    Run([&] { Form->OpenPlanFile(Big); });
    QObject::disconnect(connection);

    ASSERT_TRUE(seen.Pressed) << "the dialog never showed";
    EXPECT_EQ(seen.Title, "Opening plan");
    EXPECT_EQ(seen.Label, "Opening big.pln");
    EXPECT_EQ(seen.Modality, Qt::WindowModal);
    EXPECT_TRUE(seen.ModalWindow);
    EXPECT_FALSE(seen.PlanPainted);
    EXPECT_EQ(seen.TicksAtPress, seen.TicksAtFirstStep) << "a window timer ran during the read";
    ExpectUnchanged(before);
    EXPECT_EQ(Form->findChild<QProgressDialog*>(), nullptr);
    const int held = seen.TicksAtPress;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > held; })) << "the held timer was lost";
  }
}

}  // namespace
}  // namespace molvex::test
