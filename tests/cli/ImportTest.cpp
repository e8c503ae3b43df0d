/*
 * Runs the import command in-process on DXF and SVG drawings and reads the written plan back
 * through TPlanDocument, so a test judges the file itself as well as the exit code. Output goes to
 * a temporary folder that each test creates for itself. Failures are told apart by exit code:
 * kExitUsage for wrong arguments, kExitError for a drawing that cannot be read.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/CliCommands.h"
#include "cli/ToolRun.h"
#include "plan_document/PlanDocument.h"
#include "support/TestPaths.h"

using namespace molvex;
using namespace molvex::cli;
using molvex::test::RunTool;
using molvex::test::ToolRun;

TEST(CliImport, WritesThePlanAndTellsWhatWasLeftOut) {
  QTemporaryDir dir;
  const QString out = dir.filePath("shapes.pln");
  const ToolRun run = RunTool({"import", test::DataPath("dxf/shapes.dxf"), out});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  // What was left out is reported on the error stream even though the run succeeds.
  EXPECT_NE(run.err.find("molvex-plan: left out: 1 paper space entities\n"), std::string::npos) << run.err;
  TPlanDocument plan;
  plan.LoadFromFile(out);
  EXPECT_GT(plan.ObjectCount(), 20);
}

TEST(CliImport, ReadsAnSvgDrawingToo) {
  MOLVEX_REQUIRE_CORPUS();
  QTemporaryDir dir;
  const QString out = dir.filePath("rect.pln");
  const ToolRun run = RunTool({"import", test::CorpusPath("svg/shapes/rect/simple-case.svg"), out});
  EXPECT_EQ(run.code, kExitOk) << run.err;
  TPlanDocument plan;
  plan.LoadFromFile(out);
  EXPECT_EQ(plan.ObjectCount(), 3);  // the path, the rect and the frame
}

TEST(CliImport, MistakesAndUnreadableFiles) {
  QTemporaryDir dir;
  const QString bad = dir.filePath("bad.dxf");
  // The .dxf suffix gets this file past the format check, so the failure comes from its content.
  test::WriteFileBytes(bad, "not a drawing");
  struct Case {
    QStringList args;
    int code;
    const char* err;
  } cases[] = {
      {{"import"}, kExitUsage, "molvex-plan: import takes"},
      {{"import", "a.dxf"}, kExitUsage, "molvex-plan: import takes"},
      {{"import", "a.txt", "b.pln"}, kExitUsage, "molvex-plan: cannot tell the drawing format"},
      {{"import", dir.filePath("none.dxf"), dir.filePath("o.pln")}, kExitError, "molvex-plan: File "},
      {{"import", bad, dir.filePath("o.pln")}, kExitError, "molvex-plan: Cannot import "},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
  }
  // Both kExitError cases name o.pln, so one check covers them.
  EXPECT_FALSE(QFile::exists(dir.filePath("o.pln")));
}

TEST(CliImport, UsageNamesTheDrawingFormats) {
  const ToolRun run = RunTool({"--help"});
  EXPECT_NE(run.out.find("molvex-plan import IN.dxf|IN.svg OUT.pln"), std::string::npos) << run.out;
}
