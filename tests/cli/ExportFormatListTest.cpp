// The export command's list of formats comes from the export registry: the usage and
// the message for an unknown extension name every registered suffix, and a registered
// format is written through its own function.

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

#include "cli/CliCommands.h"
#include "cli/ToolRun.h"
#include "plan_document/ExportFormats.h"
#include "plan_document/PlanDocument.h"
#include "support/TestPaths.h"

using namespace molvex;
using namespace molvex::cli;
using molvex::test::RunTool;
using molvex::test::ToolRun;

namespace {

const char kBuiltInUsage[] =
    "       molvex-plan export IN.pln OUT.{bmp,wmf,emf,jpg,gif,png,svg,pdf,html,htm} [--size WxH]\n"
    "                                            draw a plan into a picture or document\n";
const char kBuiltInAdvice[] = "': use .bmp, .wmf, .emf, .jpg, .gif, .png, .svg, .pdf, .html or .htm\n";

class ExportFormatListTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFileBytes(Path("in.pln"), "Scale 30,20\r\n"); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // What `export in.pln plan.tiff` says of the extension.
  std::string Refusal() {
    const ToolRun run = RunTool({"export", Path("in.pln"), Path("plan.tiff")});
    EXPECT_EQ(run.code, kExitUsage);
    const std::string start = "molvex-plan: cannot tell the export format from '" +
                              Path("plan.tiff").toStdString();
    EXPECT_EQ(run.err.rfind(start, 0), 0u) << run.err;
    return run.err.substr(start.size(), run.err.find('\n') + 1 - start.size());
  }
  QTemporaryDir dir_;
};

TEST_F(ExportFormatListTest, BuiltInFormatsListAsTheyAlwaysDid) {
  const ToolRun help = RunTool({"--help"});
  EXPECT_NE(help.out.find(kBuiltInUsage), std::string::npos) << help.out;
  EXPECT_EQ(Refusal(), kBuiltInAdvice);
}

TEST_F(ExportFormatListTest, RegisteredFormatIsListedAndWrittenThroughItsFunction) {
  struct Call {
    QString fileName;
    QSize pixelSize;
  };
  std::vector<Call> calls;
  {
    TExportFormatRegistration tiff(
        {{"tiff"}, {"tif"}, "TIFF Images (*.tiff)", "&TIFF...",
         [&calls](TPlanDocument& plan, const QString& fileName) {
           calls.push_back({fileName, plan.PixelSize()});
           test::WriteFileBytes(fileName, "tiff");
         }});
    const ToolRun help = RunTool({"help"});
    EXPECT_NE(help.out.find("OUT.{bmp,wmf,emf,jpg,gif,png,svg,pdf,html,htm,tiff} [--size WxH]\n"),
              std::string::npos)
        << help.out;

    // By its alias, which the lists leave out.
    const ToolRun run = RunTool({"export", Path("in.pln"), Path("plan.TIF")});
    EXPECT_EQ(run.code, kExitOk) << run.err;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fileName, Path("plan.TIF"));
    EXPECT_EQ(calls[0].pixelSize, QSize(30, 20));  // the plan's actual size, as for any format
    EXPECT_EQ(test::ReadFileBytes(Path("plan.TIF")), "tiff");

    // Another unknown extension is told the new suffixes too.
    const ToolRun unknown = RunTool({"export", Path("in.pln"), Path("plan.xcf")});
    EXPECT_NE(unknown.err.find(": use .bmp, .wmf, .emf, .jpg, .gif, .png, .svg, .pdf, .html, .htm or .tiff\n"),
              std::string::npos)
        << unknown.err;
  }
  // Gone with its registration.
  EXPECT_EQ(Refusal(), kBuiltInAdvice);
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
