// The editor program itself: a plan file on the command line, --quit-after-load.

#include <QProcess>
#include <QProcessEnvironment>
#include <sys/stat.h>

#include "editor/EditorFixture.h"

namespace molvex::test {
namespace {

// Runs the built editor as a separate process on the offscreen platform and judges it from
// outside, by exit code and error output: 0 when the plan loads, 1 when it does not.
struct RunResult {
  int ExitCode = -1;
  QByteArray Errors;
};

RunResult RunEditor(const QStringList& arguments, const QString& configHome) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_CONFIG_HOME", configHome);  // never the user's settings
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(MOLVEX_BIN_DIR "/molvex-plan-editor"), arguments);
  // A program that fails to start also lands here, not just one still running after 60 seconds;
  // both give -1 and no error text.
  if (!program.waitForFinished(60000)) {
    program.kill();
    program.waitForFinished();
    return {};
  }
  // After a crash exitCode() is not meaningful, so -1 keeps it from passing as an expected 0 or 1.
  return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
          program.readAllStandardError()};
}

class ProgramTest : public EditorTest {};

TEST_F(ProgramTest, OpensTheFileGivenOnTheCommandLine) {
  const QString good = WriteFile("good.pln", LinePlan(3));
  EXPECT_EQ(RunEditor({good, "--quit-after-load"}, Path("config")).ExitCode, 0);

  const RunResult missing = RunEditor({Path("missing.pln"), "--quit-after-load"}, Path("config"));
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.Errors.contains("not found")) << missing.Errors.toStdString();

  // This file exists, so the 1 must come from reading its content.
  const QString bad = WriteFile("bad.pln", LinePlan(1, "Object Nothing\r\nEnd\r\n"));
  EXPECT_EQ(RunEditor({bad, "--quit-after-load"}, Path("config")).ExitCode, 1);
}

// Nobody answers a run for scripts: objects without images are read without a single
// file dialog, which would wait for ever. The timeout only guards against that hang.
TEST_F(ProgramTest, QuitAfterLoadAsksForNoImage) {
  QByteArray objects;
  for (int i = 0; i < 2000; ++i) {
    const char* kind = i % 2 == 0 ? "Picture" : "AniGif";
    objects += QByteArray("Object ") + kind + "\r\n  Layer=0\r\n  X1=1\r\n  Y1=1\r\n  X2=9\r\n  Y2=9\r\n";
    if (i % 4 < 2) objects += "  Graphic=%MISSING%\r\n";
    objects += "End\r\n";
  }
  const QString plan = WriteFile("imageless.pln", LinePlan(1, objects));
  const RunResult run = RunEditor({plan, "--quit-after-load"}, Path("config"));
  EXPECT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
}

// A device or pipe is refused at once: neither read for ever nor waited on.
TEST_F(ProgramTest, QuitAfterLoadRefusesWhatIsNoRegularFile) {
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.pln")).constData(), 0600), 0);
  for (const QString& name : {QStringLiteral("/dev/zero"), Path("pipe.pln")}) {
    const RunResult run = RunEditor({name, "--quit-after-load"}, Path("config"));
    EXPECT_EQ(run.ExitCode, 1) << name.toStdString();
    EXPECT_TRUE(run.Errors.contains("not a regular file")) << run.Errors.toStdString();
  }
}

}  // namespace
}  // namespace molvex::test
