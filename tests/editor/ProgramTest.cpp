// The editor program itself: a plan file on the command line, --quit-after-load.

#include <QProcess>
#include <QProcessEnvironment>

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

}  // namespace
}  // namespace molvex::test
