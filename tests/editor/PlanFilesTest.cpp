// Plan file commands of the main window: open, save, save as, new, the unsaved-plan
// question, failed opens and the reading progress bar.

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QLabel>
#include <algorithm>
#include <sys/stat.h>
#include <functional>

#include "editor/EditorFixture.h"
#include "editor/RecentFiles.h"

namespace molvex::test {
namespace {

constexpr char kUnsaved[] = "Current Plan is not saved. Do you want to save it now?";

class PlanFilesTest : public EditorTest {};

TEST_F(PlanFilesTest, FreshWindowHasNoFileAndNothingToSave) {
  EXPECT_EQ(Form->windowTitle(), "Molvex Plan Editor (09.06.2000)");
  EXPECT_TRUE(Form->FileName().isEmpty());
  EXPECT_TRUE(Form->Saved());
  EXPECT_FALSE(Form->Actions().PlanSaveItem->isEnabled());
  EXPECT_FALSE(Form->Actions().SaveButton->isEnabled());
  EXPECT_EQ(Form->Plan->size(), QSize(500, 400));
  EXPECT_EQ(Form->Plan->Layers().Count(), 1);
  EXPECT_EQ(Form->PlanInfoPanel->text(), "Total objects: 0");
}

// The object count panel keeps its 125 px for small plans and grows to show the count
// of a big one whole.
TEST_F(PlanFilesTest, ObjectCountPanelShowsABigPlansCountWhole) {
  EXPECT_EQ(Form->PlanInfoPanel->width(), 125);
  QByteArray script = "Scale 500,400\r\n";
  for (int i = 0; i < 100000; ++i) script += "Object Line\r\nEnd\r\n";
  Dialogs.OpenNames.push_back(WriteFile("big.pln", script));
  Form->Actions().OpenButton->trigger();
  const QLabel* panel = Form->PlanInfoPanel;
  const auto fits = [panel] {
    return panel->width() >= panel->fontMetrics().horizontalAdvance(panel->text()) + 2 * panel->frameWidth();
  };
  ASSERT_EQ(panel->text(), "Total objects: 100000");
  EXPECT_TRUE(fits());
  const int bigWidth = panel->width();

  Dialogs.OpenNames.push_back(WriteFile("three.pln", LinePlan(3)));
  Form->Actions().OpenButton->trigger();
  EXPECT_EQ(panel->text(), "Total objects: 3");
  EXPECT_TRUE(fits());
  EXPECT_GE(panel->width(), 125);
  EXPECT_LT(panel->width(), bigWidth);
}

TEST_F(PlanFilesTest, OpenReadsTheChosenFileAndNamesTheWindow) {
  const QString name = WriteFile("three.pln", LinePlan(3).replace("Scale 500,400", "Scale 640,480"));
  Dialogs.OpenNames.push_back(name);
  Form->SetSaved(false);  // a changed plan that the user does not keep
  Dialogs.Answers.push_back(QMessageBox::No);
  Form->Actions().OpenButton->trigger();

  ASSERT_EQ(Dialogs.OpenDialogs.size(), 1);
  EXPECT_EQ(Dialogs.OpenDialogs[0].Title, "Select Molvex Plan file");
  EXPECT_EQ(Dialogs.OpenDialogs[0].DefaultSuffix, "pln");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
  EXPECT_EQ(Form->FileName(), name);
  EXPECT_EQ(Form->windowTitle(), Caption(name));
  EXPECT_TRUE(Form->Saved());
  EXPECT_FALSE(Form->Actions().PlanSaveItem->isEnabled());
  EXPECT_EQ(Form->Plan->ObjectCount(), 3);
  EXPECT_EQ(Form->PlanInfoPanel->text(), "Total objects: 3");
  EXPECT_EQ(Form->LayersPanel().LayerObjectCountLabel->text(), "Objects: 3");
  EXPECT_EQ(Form->Plan->size(), QSize(640, 480));  // actual size after an open
  EXPECT_EQ(Form->PlanMRUManager().Items().value(0), name);
  EXPECT_FALSE(Form->ParseProgressBar->isVisibleTo(Form.get()));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(PlanFilesTest, CancelledOpenDialogChangesNothing) {
  Dialogs.OpenNames.push_back(QString());
  Form->Actions().PlanOpenItem->trigger();
  EXPECT_TRUE(Form->FileName().isEmpty());
  EXPECT_TRUE(Form->PlanMRUManager().Items().isEmpty());
  EXPECT_TRUE(Dialogs.Done());
}

// The unsaved-plan question before Open, with each answer.
TEST_F(PlanFilesTest, UnsavedQuestionBeforeOpen) {
  const QString current = WriteFile("current.pln", LinePlan(1));
  const QString other = WriteFile("other.pln", LinePlan(2));

  struct Case {
    const char* Name;
    QMessageBox::StandardButton Answer;
    bool Bound;          // the plan has a file name when asked
    bool OpenAsked;      // the open dialog follows
    bool CurrentWritten; // the current plan was saved
  };
  const Case cases[] = {
      {"cancel", QMessageBox::Cancel, true, false, false},
      {"no", QMessageBox::No, true, true, false},
      {"yes saves to its file", QMessageBox::Yes, true, true, true},
      // Cancelling the save dialog cancels the Open: the plan would be lost otherwise.
      {"yes without a name, save cancelled", QMessageBox::Yes, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form = std::make_unique<TMainForm>(Dialogs, SettingsFile);
    Dialogs = ScriptedDialogs();
    WriteFile("current.pln", LinePlan(1));
    if (c.Bound) {
      Form->OpenPlanFile(current);
      Form->Plan->Layers().Add("Added");  // a change only a save would write
    }
    Form->SetSaved(false);
    Dialogs.Answers.push_back(c.Answer);
    if (!c.Bound && c.Answer == QMessageBox::Yes) Dialogs.SaveNames.push_back(QString());
    if (c.OpenAsked) Dialogs.OpenNames.push_back(other);

    Form->Actions().PlanOpenItem->trigger();

    EXPECT_EQ(Dialogs.Questions, QStringList{kUnsaved});
    EXPECT_EQ(Dialogs.OpenDialogs.size(), c.OpenAsked ? 1 : 0);
    EXPECT_EQ(ReadFile(current).contains("Added"), c.CurrentWritten);
    EXPECT_EQ(Form->FileName(), c.OpenAsked ? other : (c.Bound ? current : QString()));
    EXPECT_EQ(Form->Saved(), c.OpenAsked);
    EXPECT_EQ(Form->Plan->ObjectCount(), c.OpenAsked ? 2 : (c.Bound ? 1 : 0));
    if (!c.Bound && c.Answer == QMessageBox::Yes) {
      EXPECT_EQ(Dialogs.SaveDialogs.size(), 1);
    }
    EXPECT_TRUE(Dialogs.Done());
  }
}

TEST_F(PlanFilesTest, SaveWritesTheNamedFileOrAsksForAName) {
  const QString name = WriteFile("plan.pln", LinePlan(2));
  Form->OpenPlanFile(name);
  Form->Plan->Layers().Add("Second");
  Form->SetSaved(false);
  EXPECT_TRUE(Form->Actions().SaveButton->isEnabled());
  Form->Actions().SaveButton->trigger();
  EXPECT_TRUE(Form->Saved());
  EXPECT_FALSE(Form->Actions().PlanSaveItem->isEnabled());
  EXPECT_TRUE(ReadFile(name).contains("NewLayer Second"));
  EXPECT_TRUE(Dialogs.SaveDialogs.isEmpty());

  Form->Actions().PlanNewItem->trigger();
  Form->SetSaved(false);
  const QString fresh = Path("fresh.pln");
  Dialogs.SaveNames.push_back(fresh);
  Form->Actions().PlanSaveItem->trigger();
  ASSERT_EQ(Dialogs.SaveDialogs.size(), 1);
  EXPECT_EQ(Dialogs.SaveDialogs[0].Title, "Save plan");
  EXPECT_EQ(Form->FileName(), fresh);
  EXPECT_EQ(Form->windowTitle(), Caption(fresh));
  EXPECT_TRUE(QFile::exists(fresh));
  EXPECT_EQ(Form->PlanMRUManager().Items().value(0), fresh);
}

TEST_F(PlanFilesTest, SaveAsCancelledChangesNothing) {
  Form->SetSaved(false);
  Dialogs.SaveNames.push_back(QString());
  Form->Actions().PlanSaveAsItem->trigger();
  EXPECT_TRUE(Form->FileName().isEmpty());
  EXPECT_FALSE(Form->Saved());
  EXPECT_EQ(Form->windowTitle(), "*Untitled - " + Form->BaseCaption());
}

TEST_F(PlanFilesTest, FailedSaveAsReportsAndKeepsThePlanUnsaved) {
  const QString name = WriteFile("plan.pln", LinePlan(1));
  Form->OpenPlanFile(name);
  Form->SetSaved(false);
  const QString unwritable = Path("no-such-folder/plan.pln");
  Dialogs.SaveNames.push_back(unwritable);
  Form->Actions().PlanSaveAsItem->trigger();
  ASSERT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_FALSE(Form->Saved());
  // The name is taken before the write; the caption still shows the old one.
  EXPECT_EQ(Form->FileName(), unwritable);
  EXPECT_EQ(Form->windowTitle(), "*" + Caption(name));
  EXPECT_EQ(Form->PlanMRUManager().Items().value(0), unwritable);
  EXPECT_TRUE(Form->isEnabled());  // the program goes on
}

// New asks the unsaved-plan question as Open does; the new empty plan is saved.
TEST_F(PlanFilesTest, NewAsksAboutAnUnsavedPlanFirst) {
  struct Case {
    const char* Name;
    QMessageBox::StandardButton Answer;
    bool Cleared;
    bool Written;
  };
  const Case cases[] = {
      {"cancel keeps the plan", QMessageBox::Cancel, false, false},
      {"no discards it", QMessageBox::No, true, false},
      {"yes saves it first", QMessageBox::Yes, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs = ScriptedDialogs();
    Form = std::make_unique<TMainForm>(Dialogs, SettingsFile);
    const QString name = WriteFile("plan.pln", LinePlan(4));
    Form->OpenPlanFile(name);
    Form->Plan->Layers().Add("Added");
    Form->SetSaved(false);
    Dialogs.Answers.push_back(c.Answer);
    Form->Actions().NewPlanButton->trigger();

    EXPECT_EQ(Dialogs.Questions, QStringList{kUnsaved});
    EXPECT_EQ(ReadFile(name).contains("Added"), c.Written);
    EXPECT_EQ(Form->FileName(), c.Cleared ? QString() : name);
    EXPECT_EQ(Form->Saved(), c.Cleared);
    EXPECT_EQ(Form->windowTitle(), c.Cleared ? Form->BaseCaption() : "*" + Caption(name));
    EXPECT_EQ(Form->Plan->ObjectCount(), c.Cleared ? 0 : 4);
    EXPECT_EQ(Form->PlanInfoPanel->text(), c.Cleared ? "Total objects: 0" : "Total objects: 4");
    EXPECT_TRUE(Dialogs.Done());
  }
}

// Yes to the unsaved-plan question and then no file name: the command stops there,
// whichever command asked, and the untitled plan stays.
TEST_F(PlanFilesTest, CancelledSaveAfterYesCancelsTheCommand) {
  const QString other = WriteFile("other.pln", LinePlan(2));
  struct Case {
    const char* Name;
    std::function<void(TMainForm&)> Command;
  };
  const Case cases[] = {
      {"open", [](TMainForm& f) { f.Actions().PlanOpenItem->trigger(); }},
      {"reopen", [&](TMainForm& f) { f.RunCommand([&] { f.Document().Reopen(other); }); }},
      {"new", [](TMainForm& f) { f.Actions().PlanNewItem->trigger(); }},
      {"exit", [](TMainForm& f) { EXPECT_FALSE(f.close()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs = ScriptedDialogs();
    Form = std::make_unique<TMainForm>(Dialogs, SettingsFile);
    Form->show();
    Form->Plan->ParsePlanText(LinePlan(3));
    Form->SetSaved(false);
    Dialogs.Answers.push_back(QMessageBox::Yes);
    Dialogs.SaveNames.push_back(QString());
    c.Command(*Form);

    EXPECT_EQ(Dialogs.Questions, QStringList{kUnsaved});  // no exit question either
    EXPECT_EQ(Dialogs.SaveDialogs.size(), 1);
    EXPECT_TRUE(Dialogs.OpenDialogs.isEmpty());
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->FileName().isEmpty());
    EXPECT_FALSE(Form->Saved());
    EXPECT_EQ(Form->Plan->ObjectCount(), 3);
    EXPECT_TRUE(Dialogs.Done());
  }
}

// A file without a single plan command would open as an empty plan bound to it, and the
// next Save would overwrite it: it is refused and the window keeps its plan and file.
TEST_F(PlanFilesTest, FileWithoutAPlanCommandIsRefused) {
  QByteArray random(4096, Qt::Uninitialized);
  quint32 seed = 7;
  for (char& c : random) c = char((seed = seed * 1103515245u + 12345u) >> 24);
  struct Case {
    const char* Name;
    QByteArray Bytes;
  };
  const Case cases[] = {
      {"random bytes", random},
      {"a program", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0", 12) + random},
      {"comments only", "; Scale 500,400\r\n;Object Line\r\n"},
      {"property lines only", "Name=L1\r\nX1=10\r\n"},
      {"only block ends", "End\r\nEndless\r\n"},
      {"a command word without its blank", "Scale\r\nObjectLine\r\n"},
  };
  const QString kept = WriteFile("kept.pln", LinePlan(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs = ScriptedDialogs();
    Form->OpenPlanFile(kept);
    Form->SetSaved(false);
    const QString bad = WriteFile("bad.pln", c.Bytes);
    Dialogs.Answers.push_back(QMessageBox::No);
    Run([&] { Form->Document().Reopen(bad); });

    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].contains("is not a plan file")) << Dialogs.Errors[0].toStdString();
    EXPECT_TRUE(Dialogs.Errors[0].contains(bad));
    EXPECT_EQ(Form->FileName(), kept);
    EXPECT_FALSE(Form->Saved());
    EXPECT_EQ(Form->Plan->ObjectCount(), 2);
    EXPECT_FALSE(Form->PlanMRUManager().Items().contains(bad));
    EXPECT_EQ(ReadFile(bad), c.Bytes);
  }
}

// What the refusal must let through: an empty file, and a plan whose first command comes
// after a long comment header (beyond the first block read).
TEST_F(PlanFilesTest, EmptyFilesAndLateFirstCommandsStillOpen) {
  QByteArray header;
  while (header.size() < 100 * 1024) header += "; a long comment header line\r\n";
  struct Case {
    const char* Name;
    QByteArray Bytes;
    int Objects;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"blank lines", "\r\n  \r\n", 0},
      {"command after a long header", header + LinePlan(3), 3},
      {"lower-case command", "object line\r\nName=L\r\nend\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs = ScriptedDialogs();
    const QString name = WriteFile("plan.pln", c.Bytes);
    Run([&] { Form->OpenPlanFile(name); });
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
    EXPECT_EQ(Form->FileName(), name);
    EXPECT_EQ(Form->Plan->ObjectCount(), c.Objects);
  }
}

// The caption names the plan's file and marks unsaved changes with a leading "*".
TEST_F(PlanFilesTest, CaptionMarksUnsavedChanges) {
  const QString base = Form->BaseCaption();
  EXPECT_EQ(Form->windowTitle(), base);
  Form->SetSaved(false);
  EXPECT_EQ(Form->windowTitle(), "*Untitled - " + base);
  const QString name = WriteFile("plan.pln", LinePlan(1));
  Dialogs.SaveNames.push_back(name);
  Form->Actions().PlanSaveItem->trigger();
  EXPECT_EQ(Form->windowTitle(), name + " - " + base);
  Form->SetSaved(false);
  EXPECT_EQ(Form->windowTitle(), "*" + name + " - " + base);
  Form->Actions().SaveButton->trigger();
  EXPECT_EQ(Form->windowTitle(), name + " - " + base);
  const QString other = WriteFile("other.pln", LinePlan(1));
  Form->SetSaved(false);
  Form->OpenPlanFile(other);
  EXPECT_EQ(Form->windowTitle(), other + " - " + base);
}

TEST_F(PlanFilesTest, MissingRecentFileNamesItInTheErrorAndTheCaption) {
  const QString missing = Path("gone.pln");
  Form->OpenPlanFile(WriteFile("kept.pln", LinePlan(2)));
  Form->PlanMRUManager().Add(missing);
  Run([&] { Form->Document().Reopen(missing); });

  EXPECT_EQ(Dialogs.Errors, QStringList{"File " + missing + " not found"});
  EXPECT_EQ(Form->windowTitle(), Caption(missing));
  EXPECT_EQ(Form->FileName(), missing);
  EXPECT_TRUE(Form->Saved());
  EXPECT_EQ(Form->Plan->ObjectCount(), 2);  // the plan keeps its content
  EXPECT_EQ(Form->PlanMRUManager().Items().value(0), missing);
}

// A partial read must not leave the partial plan bound to the file for a silent Save.
TEST_F(PlanFilesTest, FailedReadLeavesThePartialPlanUnboundAndUnsaved) {
  const QByteArray original = LinePlan(2, "Object Spaceship\r\n  Name=X\r\nEnd\r\n") + LinePlan(0);
  const QString name = WriteFile("broken.pln", original);
  Run([&] { Form->OpenPlanFile(name); });

  ASSERT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_TRUE(Dialogs.Errors[0].contains("Spaceship")) << Dialogs.Errors[0].toStdString();
  EXPECT_TRUE(Dialogs.Errors[0].contains("2 object(s)")) << Dialogs.Errors[0].toStdString();
  EXPECT_TRUE(Form->FileName().isEmpty());
  EXPECT_EQ(Form->windowTitle(), "*Untitled - " + Form->BaseCaption());
  EXPECT_FALSE(Form->Saved());
  EXPECT_EQ(Form->PlanInfoPanel->text(), "Total objects: 2");  // the panel shows what is there
  EXPECT_EQ(Form->PlanMRUManager().Items().value(0), name);
  EXPECT_FALSE(Form->ParseProgressBar->isVisibleTo(Form.get()));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Save asks for a name instead of overwriting the file with less than it held.
  Dialogs.SaveNames.push_back(QString());
  Form->Actions().PlanSaveItem->trigger();
  EXPECT_EQ(Dialogs.SaveDialogs.size(), 1);
  EXPECT_EQ(ReadFile(name), original);
}

// A file that cannot be read leaves the plan alone, so the window keeps its own file. A
// device or a pipe is refused before it is read (/dev/zero never ends, a pipe without a
// writer would block the open).
TEST_F(PlanFilesTest, UnreadableFileKeepsThePreviousFileBinding) {
  const QString kept = WriteFile("kept.pln", LinePlan(2));
  ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.pln"));
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.pln")).constData(), 0600), 0);
  for (const QString& name : {Path("folder.pln"), QStringLiteral("/dev/zero"), Path("pipe.pln")}) {
    SCOPED_TRACE(name.toStdString());
    Form->OpenPlanFile(kept);
    Form->SetSaved(false);
    Dialogs.Errors.clear();
    Dialogs.Answers.push_back(QMessageBox::No);
    Run([&] { Form->Document().Reopen(name); });

    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_EQ(Dialogs.Errors[0], "Cannot open file " + name + ": not a regular file");
    EXPECT_EQ(Form->FileName(), kept);
    EXPECT_EQ(Form->windowTitle(), "*" + Caption(kept));
    EXPECT_FALSE(Form->Saved());
    EXPECT_EQ(Form->Plan->ObjectCount(), 2);
  }
}

// The bar ends at 100 and is drawn once per shown percentage, not once per line.
TEST_F(PlanFilesTest, ProgressBarReachesHundredAndRepaintsOnlyOnChange) {
  const QString name = WriteFile("big.pln", LinePlan(3000));
  Form->show();
  QList<int> values;
  QObject::connect(Form->ParseProgressBar, &QProgressBar::valueChanged,
                   [&](int value) { values.append(value); });
  struct PaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++Paints;
      return false;
    }
  } counter;
  Form->ParseProgressBar->installEventFilter(&counter);

  Form->OpenPlanFile(name);

  ASSERT_FALSE(values.isEmpty());
  EXPECT_EQ(values.last(), 100);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_LE(values.size(), 101);
  EXPECT_LE(counter.Paints, 105);  // the file has over 30,000 lines
  EXPECT_FALSE(Form->ParseProgressBar->isVisible());
}

}  // namespace
}  // namespace molvex::test
