// Autosave and recovery: an unsaved plan is copied to a recovery file that survives a
// crash, is offered at the next start, and goes when the plan is saved or the program
// ends cleanly. The timer is not waited for: the tests call the autosave directly.

#include <sys/resource.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QSettings>
#include <csignal>
#include <functional>

#include "editor/AutoRecovery.h"
#include "editor/EditorFixture.h"
#include "editor/RecentFiles.h"

namespace molvex::test {
namespace {

constexpr char kUnsaved[] = "Current Plan is not saved. Do you want to save it now?";

class RecoveryTest : public EditorTest {
 protected:
  AutoRecovery& Recovery() { return Form->Recovery(); }
  QString Folder() { return Recovery().Folder(); }
  // The recovery files in the folder, without lock files.
  QStringList LeftFiles() {
    return QDir(Folder()).entryList({"*.pln", "*.json"}, QDir::Files, QDir::Name);
  }
  // What a session that crashed leaves: a recovery file and its sidecar.
  QString LeaveRecovery(const QString& slot, const QByteArray& plan, const QString& original,
                        const QString& written = "2026-03-04T05:06:00") {
    EXPECT_TRUE(QDir().mkpath(Folder()));
    const QString path = QDir(Folder()).filePath(slot + ".pln");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(plan);
    QFile sidecar(QDir(Folder()).filePath(slot + ".json"));
    EXPECT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write(QStringLiteral("{\"fileName\": \"%1\", \"written\": \"%2\"}")
                      .arg(original, written)
                      .toUtf8());
    return path;
  }
  // An opened plan with a change only a save would write.
  QString OpenChangedPlan() {
    const QString name = WriteFile("plan.pln", LinePlan(2));
    Form->OpenPlanFile(name);
    Form->Plan->Layers().Add("Added");
    Form->SetSaved(false);
    return name;
  }
};

TEST_F(RecoveryTest, RecoveryFilesGoBesideATestsSettingsFile) {
  EXPECT_EQ(Folder(), Path("recovery"));
  EXPECT_EQ(Recovery().IntervalMinutes(), 2);
}

TEST_F(RecoveryTest, AutosaveCopiesOnlyAnUnsavedPlanAndNeverTouchesItsFile) {
  const QString name = WriteFile("plan.pln", LinePlan(2));
  Form->OpenPlanFile(name);
  Recovery().Autosave();
  EXPECT_TRUE(Recovery().RecoveryFile().isEmpty());  // a saved plan needs no copy
  EXPECT_TRUE(LeftFiles().isEmpty());

  const QByteArray original = ReadFile(name);
  Form->Plan->Layers().Add("Added");
  Form->SetSaved(false);
  const QString title = Form->windowTitle();
  Recovery().Autosave();

  ASSERT_FALSE(Recovery().RecoveryFile().isEmpty());
  EXPECT_TRUE(Recovery().RecoveryFile().startsWith(Folder()));
  EXPECT_TRUE(ReadFile(Recovery().RecoveryFile()).contains("NewLayer Added"));
  EXPECT_EQ(ReadFile(Recovery().RecoveryFile()).count("Object Line"), 2);
  EXPECT_TRUE(ReadFile(Recovery().SidecarFile()).contains(name.toUtf8()));
  EXPECT_EQ(ReadFile(name), original);
  EXPECT_FALSE(Form->Saved());
  EXPECT_EQ(Form->FileName(), name);
  EXPECT_EQ(Form->windowTitle(), title);
  EXPECT_TRUE(Form->Actions().PlanSaveItem->isEnabled());
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

// A plan already unsaved when a copy was written changes on: the next autosave copies
// it again, whether the change is a step or none.
TEST_F(RecoveryTest, AChangeAfterACopyIsCopiedAgain) {
  struct Case {
    const char* Name;
    std::function<void()> Change;
  };
  const Case cases[] = {
      {"a step",
       [this] {
         Dialogs.Inputs.push_back(QStringLiteral("Later"));
         Form->Actions().LayerAddItem->trigger();
       }},
      {"a change without a step",
       [this] {
         Form->Plan->Layers().Add("Later");
         Form->SetSaved(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenChangedPlan();
    Recovery().Autosave();
    ASSERT_TRUE(ReadFile(Recovery().RecoveryFile()).contains("NewLayer Added"));
    c.Change();
    ASSERT_FALSE(Form->Saved());
    Recovery().Autosave();
    EXPECT_TRUE(ReadFile(Recovery().RecoveryFile()).contains("NewLayer Later"));
    EXPECT_TRUE(Dialogs.Done());
  }
}

// The document's Save stores blink set-ups with KeepAnimation on; the copy must not, nor
// leave them on the objects.
TEST_F(RecoveryTest, AutosaveStoresNoBlinkSetups) {
  Form->Actions().ViewKeepAnimationItem->trigger();
  ASSERT_TRUE(Form->Document().KeepAnimation());
  OpenChangedPlan();
  TPlanObject* line = Form->Plan->FindObjectByName("L1");
  ASSERT_NE(line, nullptr);
  line->SetBlinkMode(1);
  line->StartBlink(300);
  Recovery().Autosave();
  EXPECT_FALSE(ReadFile(Recovery().RecoveryFile()).contains("$Blink"));
  EXPECT_LT(line->Properties().IndexOfKey("$BlinkMode"), 0);
  EXPECT_TRUE(line->IsBlinking());
}

TEST_F(RecoveryTest, SavingReplacingOrCleanExitRemoveTheCopy) {
  const QString other = WriteFile("other.pln", LinePlan(1));
  struct Case {
    const char* Name;
    std::function<void()> Step;
  };
  const Case cases[] = {
      {"save", [this] { Form->Actions().PlanSaveItem->trigger(); }},
      {"save as",
       [this] {
         Dialogs.SaveNames.push_back(Path("copy.pln"));
         Form->Actions().PlanSaveAsItem->trigger();
       }},
      {"new, discarding",
       [this] {
         Dialogs.Answers.push_back(QMessageBox::No);
         Form->Actions().PlanNewItem->trigger();
       }},
      {"open another",
       [&, this] {
         Dialogs.Answers.push_back(QMessageBox::No);
         Dialogs.OpenNames.push_back(other);
         Form->Actions().PlanOpenItem->trigger();
       }},
      {"clean exit",
       [this] {
         Dialogs.Answers.push_back(QMessageBox::No);
         Restart();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs = ScriptedDialogs();
    OpenChangedPlan();
    Recovery().Autosave();
    const QString copy = Recovery().RecoveryFile();
    ASSERT_TRUE(QFile::exists(copy));
    c.Step();
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
    EXPECT_TRUE(Form->Saved());
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_TRUE(LeftFiles().isEmpty()) << LeftFiles().join(", ").toStdString();
    EXPECT_TRUE(Recovery().RecoveryFile().isEmpty());
    EXPECT_TRUE(Dialogs.Done());
  }
}

// The real course: a session autosaves and dies without closing; the next one offers the
// copy, restores it bound to the plan's own file, and Save writes that file.
TEST_F(RecoveryTest, PlanLeftByACrashIsRestoredAndSavedToItsOwnFile) {
  const QString name = OpenChangedPlan();
  const QByteArray original = ReadFile(name);
  Recovery().Autosave();
  Form.reset();  // no close: what a crash leaves

  Start();
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Form->OfferRecovery();

  ASSERT_EQ(Dialogs.Questions.size(), 1);
  EXPECT_TRUE(Dialogs.Questions[0].contains(QDir::toNativeSeparators(name)))
      << Dialogs.Questions[0].toStdString();
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("\n").toStdString();
  EXPECT_EQ(Form->Plan->ObjectCount(), 2);
  EXPECT_NE(Form->Plan->Layers().Find("Added"), nullptr);
  EXPECT_EQ(Form->FileName(), name);
  EXPECT_FALSE(Form->Saved());
  EXPECT_EQ(Form->windowTitle(), "*" + Caption(name));
  EXPECT_EQ(ReadFile(name), original);  // nothing written until the user saves
  EXPECT_FALSE(LeftFiles().isEmpty());   // still kept: the plan is not saved yet
  for (const QString& recent : Form->PlanMRUManager().Items()) EXPECT_FALSE(recent.startsWith(Folder()));

  Form->Actions().SaveButton->trigger();
  EXPECT_TRUE(ReadFile(name).contains("NewLayer Added"));
  EXPECT_TRUE(LeftFiles().isEmpty());
  EXPECT_TRUE(Dialogs.Done());
}

// The offer names the time and the file, and each answer does what it says.
TEST_F(RecoveryTest, OfferShowsTimeAndFileAndFollowsTheAnswer) {
  const QString original = Path("office.pln");
  struct Case {
    const char* Name;
    QString Original;
    QMessageBox::StandardButton Answer;
    bool Restored;
    bool Kept;
  };
  const Case cases[] = {
      {"yes restores a titled plan", original, QMessageBox::Yes, true, true},
      {"yes restores an untitled plan", QString(), QMessageBox::Yes, true, true},
      {"no deletes the copy", original, QMessageBox::No, false, false},
      {"cancel keeps it for later", original, QMessageBox::Cancel, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    QDir(Folder()).removeRecursively();
    LeaveRecovery("plan-left", LinePlan(3), c.Original);
    Dialogs = ScriptedDialogs();
    Form = std::make_unique<TMainForm>(Dialogs, SettingsFile);
    Dialogs.Answers.push_back(c.Answer);
    Form->OfferRecovery();

    ASSERT_EQ(Dialogs.Questions.size(), 1);
    const QString& asked = Dialogs.Questions[0];
    EXPECT_TRUE(asked.contains("2026-03-04 05:06")) << asked.toStdString();
    EXPECT_EQ(asked.contains(QDir::toNativeSeparators(original)), !c.Original.isEmpty());
    EXPECT_EQ(asked.contains("not been saved to a file"), c.Original.isEmpty());
    EXPECT_EQ(Form->Plan->ObjectCount(), c.Restored ? 3 : 0);
    EXPECT_EQ(Form->FileName(), c.Restored ? c.Original : QString());
    EXPECT_EQ(Form->Saved(), !c.Restored);
    EXPECT_EQ(LeftFiles(), c.Kept ? QStringList({"plan-left.json", "plan-left.pln"}) : QStringList());
    EXPECT_FALSE(QFile::exists(original));
    EXPECT_TRUE(Dialogs.Done());
  }
}

// No asks about the next copy left behind; a running editor's own copy is not offered.
TEST_F(RecoveryTest, OfferSkipsLiveSessionsAndGoesOnAfterNo) {
  OpenChangedPlan();
  Recovery().Autosave();  // this window's copy, locked while it runs
  const QString live = Recovery().RecoveryFile();
  LeaveRecovery("plan-older", LinePlan(1), Path("a.pln"));
  LeaveRecovery("plan-newer", LinePlan(4), Path("b.pln"));
  QFile(Path("recovery/plan-older.pln")).setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                                      QFileDevice::FileModificationTime);

  ScriptedDialogs otherDialogs;
  TMainForm other(otherDialogs, SettingsFile);
  otherDialogs.Answers = {QMessageBox::No, QMessageBox::Yes};
  other.OfferRecovery();

  ASSERT_EQ(otherDialogs.Questions.size(), 2);
  EXPECT_TRUE(otherDialogs.Questions[0].contains(QDir::toNativeSeparators(Path("b.pln"))));
  EXPECT_TRUE(otherDialogs.Questions[1].contains(QDir::toNativeSeparators(Path("a.pln"))));
  EXPECT_EQ(other.Plan->ObjectCount(), 1);
  EXPECT_EQ(other.FileName(), Path("a.pln"));
  EXPECT_TRUE(QFile::exists(live));
  EXPECT_FALSE(QFile::exists(Path("recovery/plan-newer.pln")));
}

// A copy that cannot be read whole is reported; what was read is not bound to the file.
TEST_F(RecoveryTest, DamagedCopyIsReportedAndNotBoundToTheFile) {
  const QString original = WriteFile("office.pln", LinePlan(1));
  LeaveRecovery("plan-damaged", LinePlan(2, "Object Spaceship\r\nEnd\r\n"), original);
  Form = std::make_unique<TMainForm>(Dialogs, SettingsFile);
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Form->OfferRecovery();
  ASSERT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_TRUE(Dialogs.Errors[0].contains("Spaceship")) << Dialogs.Errors[0].toStdString();
  EXPECT_TRUE(Form->FileName().isEmpty());
  EXPECT_FALSE(Form->Saved());
  EXPECT_EQ(ReadFile(original), LinePlan(1));
  EXPECT_EQ(LeftFiles(), QStringList({"plan-damaged.json", "plan-damaged.pln"}));
}

// A write that fails part-way (here a file size limit standing in for a full disk) keeps
// the last good copy, says so once in the status bar, and never asks.
TEST_F(RecoveryTest, FailedAutosaveKeepsThePreviousCopyAndReportsOnce) {
  const QString name = OpenChangedPlan();
  const QByteArray original = ReadFile(name);
  Recovery().Autosave();
  const QByteArray good = ReadFile(Recovery().RecoveryFile());
  ASSERT_FALSE(good.isEmpty());

  Form->Plan->ParsePlanText(LinePlan(300));  // far beyond the limit below
  Form->SetSaved(false);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 4096;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Recovery().Autosave();
  const QString firstReport = Form->StatusPanel->text();
  Form->StatusPanel->clear();
  Form->SetSaved(false);
  Recovery().Autosave();  // fails again, silently
  const QString secondReport = Form->StatusPanel->text();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_TRUE(firstReport.startsWith("Autosave failed")) << firstReport.toStdString();
  EXPECT_TRUE(secondReport.isEmpty()) << secondReport.toStdString();
  EXPECT_EQ(ReadFile(Recovery().RecoveryFile()), good);
  EXPECT_EQ(ReadFile(name), original);
  EXPECT_FALSE(Form->Saved());
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
  EXPECT_TRUE(Dialogs.Questions.isEmpty());

  // Room again: the next autosave writes the plan.
  Recovery().Autosave();
  EXPECT_EQ(ReadFile(Recovery().RecoveryFile()).count("Object Line"), 300);
}

TEST_F(RecoveryTest, FolderThatCannotBeMadeIsReportedWithoutHarm) {
  WriteFile("blocker", "a file where the folder's parent should be");
  AutoRecovery recovery(Form->Document(), Path("blocker/recovery"));
  QStringList reports;
  QObject::connect(&recovery, &AutoRecovery::AutosaveFailed,
                   [&](const QString& message) { reports.append(message); });
  const QString name = OpenChangedPlan();
  const QByteArray original = ReadFile(name);
  recovery.Autosave();
  Form->SetSaved(false);
  recovery.Autosave();
  EXPECT_EQ(reports.size(), 1);
  EXPECT_TRUE(recovery.RecoveryFile().isEmpty());
  EXPECT_EQ(ReadFile(name), original);
  EXPECT_FALSE(Form->Saved());
}

TEST_F(RecoveryTest, IntervalIsASettingAndZeroTurnsItOff) {
  struct Case {
    const char* Stored;
    int Minutes;
  };
  const Case cases[] = {{"5", 5}, {"0", 0}, {"-3", 2}, {"soon", 2}, {"99999", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    Form.reset();
    {
      QSettings settings(SettingsFile, QSettings::IniFormat);
      settings.setValue("Options/AutosaveMinutes", c.Stored);
    }
    Start();
    EXPECT_EQ(Recovery().IntervalMinutes(), c.Minutes);
    EXPECT_EQ(Recovery().TimerMilliseconds(), c.Minutes * 60000);
  }
  Form->Recovery().SetIntervalMinutes(7);
  Restart();
  EXPECT_EQ(Recovery().IntervalMinutes(), 7);
  EXPECT_EQ(Recovery().TimerMilliseconds(), 7 * 60000);
}

// The timer is read, not waited for: its interval is the minutes in milliseconds.
TEST_F(RecoveryTest, TheTimerRunsAtTheIntervalInMinutes) {
  for (const int minutes : {1, 2, 45, AutoRecovery::kMaxMinutes, 0, AutoRecovery::kMaxMinutes + 1}) {
    SCOPED_TRACE(minutes);
    Recovery().SetIntervalMinutes(minutes);
    const int expected = std::min(minutes, AutoRecovery::kMaxMinutes);
    EXPECT_EQ(Recovery().IntervalMinutes(), expected);
    EXPECT_EQ(Recovery().TimerMilliseconds(), expected * 60 * 1000);
  }
}

}  // namespace
}  // namespace molvex::test
