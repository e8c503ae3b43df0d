/*
 * Checks the command line tool's write and info commands through exit codes, messages and output.
 * Most tests put a small plan into a temporary folder, run the tool through RunTool and compare
 * its captured output. Where the exit status of the process itself or its memory limit matters,
 * the built program is started with QProcess instead. One nested script serves several tests, so a
 * change to it alters the expectations of both the written text and the JSON description.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

#include "cli/CliCommands.h"
#include "cli/ToolRun.h"
#include "support/TestPaths.h"

using namespace molvex;
using namespace molvex::cli;
using molvex::test::RunTool;
using molvex::test::ToolRun;

namespace {

// Covers what is easily lost in reading and writing: a child on a different layer from its parent,
// a hidden read-only layer and UTF-8 text. The literal is split after \xBC because the following
// "c" is a hex digit and would be read as part of the escape.
const QByteArray kNestedScript =
    "Scale 300,200\r\n"
    "SetPenColor Red\r\n"
    "SetBrushColor Navy\r\n"
    "SetLineWidth 2\r\n"
    "SetFont Arial,12,BI\r\n"
    "NewLayer Walls,1,0\r\n"
    "NewLayer Notes,0,1\r\n"
    "Object Line\r\n"
    "  Name=Outer\r\n"
    "  Layer=0\r\n"
    "  X1=1\r\n"
    "  Object Line\r\n"
    "    Name=Inner\r\n"
    "    Layer=1\r\n"
    "    Room=K\xC3\xBC" "che\r\n"
    "  End\r\n"
    "End\r\n";

class CliFiles : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // Returns the full path, so a file can be created right inside an argument list.
  QString Write(const QString& name, const QByteArray& bytes) const {
    test::WriteFileBytes(Path(name), bytes);
    return Path(name);
  }
  QTemporaryDir dir_;
};

}  // namespace

TEST(CliUsage, MistakesExitWithTwoAndTheUsage) {
  // No command, an unknown one, and too few or too many files: write takes one or two, info
  // exactly one.
  const QStringList cases[] = {{}, {"frobnicate"}, {"write"}, {"write", "a", "b", "c"},
                               {"info"}, {"info", "a", "b"}};
  for (const QStringList& args : cases) {
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.code, kExitUsage) << args.join(' ').toStdString();
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(run.err.rfind("molvex-plan: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("usage:"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
  }
}

TEST_F(CliFiles, MissingFileExitsWithOneAndTheMessage) {
  const QString missing = Path("nothing.pln");
  for (const char* command : {"write", "info"}) {
    const ToolRun run = RunTool({command, missing});
    EXPECT_EQ(run.code, kExitError);
    // The whole error text is compared, so a usage text after a file error would fail here.
    EXPECT_EQ(run.err, "molvex-plan: File " + missing.toStdString() + " not found\n");
  }
}

TEST_F(CliFiles, UnknownKindExitsWithOne) {
  const ToolRun run = RunTool({"info", Write("bad.pln", "Object Gizmo\r\n")});
  EXPECT_EQ(run.code, kExitError);
  EXPECT_EQ(run.err, "molvex-plan: Unknown plan object: Gizmo\n");
}

TEST_F(CliFiles, WriteToStdoutAndToFileGiveTheSameBytes) {
  const QString in = Write("in.pln", kNestedScript);
  const ToolRun toStdout = RunTool({"write", in});
  ASSERT_EQ(toStdout.code, kExitOk) << toStdout.err;
  const ToolRun toFile = RunTool({"write", in, Path("out.pln")});
  ASSERT_EQ(toFile.code, kExitOk) << toFile.err;
  const QByteArray written = test::ReadFileBytes(Path("out.pln"));
  EXPECT_EQ(written.toStdString(), toStdout.out);

  // The editor's save: global lines first (no font line), CR LF everywhere, children nested.
  EXPECT_TRUE(written.startsWith("Scale 300,200\r\nSetPenColor Red\r\nSetBrushColor Navy\r\n"
                                 "SetLineWidth 2\r\nNewLayer Walls,1,0\r\nNewLayer Notes,0,1\r\n"
                                 "Object Line\r\n"));
  EXPECT_TRUE(written.contains("\r\n  Object Line\r\n    Name=Inner\r\n"));
  EXPECT_TRUE(written.contains("Room=K\xC3\xBC" "che\r\n"));
  EXPECT_FALSE(written.contains("SetFont"));
  // Every LF counted must belong to a CR LF pair, so a single bare LF makes the counts differ.
  EXPECT_EQ(written.count("\n"), written.count("\r\n"));

  // Writing what was written changes nothing.
  const ToolRun again = RunTool({"write", Path("out.pln")});
  // The input is now the tool's own output, with the font line already gone, so reading and
  // writing must reproduce it byte for byte.
  EXPECT_EQ(again.out, toStdout.out);
}

TEST_F(CliFiles, InfoDescribesThePlan) {
  const ToolRun run = RunTool({"info", Write("in.pln", kNestedScript)});
  ASSERT_EQ(run.code, kExitOk) << run.err;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  const QJsonObject info = doc.object();

  EXPECT_EQ(info["scaleX"].toInt(), 300);
  EXPECT_EQ(info["scaleY"].toInt(), 200);
  // Colours are reported as plan numbers with red in the low byte: Red is 0x0000FF and Navy is
  // 0x800000.
  EXPECT_EQ(info["pen"].toObject()["color"].toInt(), 0x0000FF);
  EXPECT_EQ(info["pen"].toObject()["width"].toInt(), 2);
  EXPECT_EQ(info["brush"].toObject()["color"].toInt(), 0x800000);
  EXPECT_EQ(info["font"].toObject()["name"].toString(), "Arial");
  EXPECT_EQ(info["font"].toObject()["size"].toInt(), 12);
  // The script says BI. The style letters come back in an order of their own, not in the order
  // they were written.
  EXPECT_EQ(info["font"].toObject()["style"].toString(), "IB");
  EXPECT_EQ(info["currentLayer"].toInt(), 0);

  const QJsonArray layers = info["layers"].toArray();
  ASSERT_EQ(layers.size(), 2);
  EXPECT_EQ(layers[1].toObject()["name"].toString(), "Notes");
  EXPECT_FALSE(layers[1].toObject()["visible"].toBool());
  EXPECT_TRUE(layers[1].toObject()["readOnly"].toBool());
  EXPECT_EQ(layers[0].toObject()["objects"].toInt(), 1);
  // Inner counts for its own layer 1 although it is nested in an object on layer 0.
  EXPECT_EQ(layers[1].toObject()["objects"].toInt(), 1);

  const QJsonArray objects = info["objects"].toArray();
  ASSERT_EQ(objects.size(), 2);
  const QJsonObject outer = objects[0].toObject();
  const QJsonObject inner = objects[1].toObject();
  EXPECT_EQ(outer["kind"].toString(), "Line");
  EXPECT_EQ(outer["name"].toString(), "Outer");
  EXPECT_TRUE(outer["parent"].isNull());
  // The parent is given as an index into this objects array: 0 is Outer, whose own parent is null.
  EXPECT_EQ(inner["parent"].toInt(), 0);
  EXPECT_EQ(inner["layer"].toInt(), 1);
  const QJsonArray properties = inner["properties"].toArray();
  EXPECT_TRUE(properties.contains(QJsonValue(QString::fromUtf8("Room=K\xC3\xBC" "che"))));
  EXPECT_EQ(properties[0].toString(), "Name=Inner");  // script order, then the filled keys
}

TEST_F(CliFiles, TheProgramReportsItsExitStatus) {
  const QString tool = QStringLiteral(MOLVEX_BIN_DIR "/molvex-plan");
  struct Case {
    QStringList args;
    int code;
  };
  // The codes are written as plain numbers because they are what a calling script sees.
  const Case cases[] = {{{"info", Write("ok.pln", kNestedScript)}, 0},
                        {{"info", Path("missing.pln")}, 1},
                        {{"bogus"}, 2}};
  for (const Case& c : cases) {
    QProcess process;
    process.start(tool, c.args);
    ASSERT_TRUE(process.waitForFinished(60000)) << tool.toStdString();
    // A crash would also end the process, so a normal exit is checked before the code means
    // anything.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), c.code) << c.args.join(' ').toStdString();
  }
}

// A device that never ends and a pipe that never gets a writer are refused at once,
// before a byte is read.
TEST_F(CliFiles, WhatIsNoRegularFileIsRefused) {
  // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero has no end, so
  // a tool that simply opened and read them would hang this test.
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.pln")).constData(), 0600), 0);
  for (const QString& name : {QStringLiteral("/dev/zero"), Path("pipe.pln")}) {
    for (const char* command : {"write", "info"}) {
      const ToolRun run = RunTool({command, name});
      EXPECT_EQ(run.code, kExitError);
      EXPECT_EQ(run.err, "molvex-plan: Cannot open file " + name.toStdString() + ": not a regular file\n");
      EXPECT_TRUE(run.out.empty());
    }
  }
}

// A plan bigger than the memory the program may take is an error like any other, in
// the program's own words.
TEST_F(CliFiles, OutOfMemoryIsReportedAsAMessage) {
  const QString big = Path("big.pln");
  {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 6 GiB against the limit of 3 GiB set below, so the content cannot fit in memory. The block
    // closes the file before the program starts.
    ASSERT_TRUE(file.resize(qint64(6) << 30));  // sparse: no disk is used
  }
  QProcess process;
  // Runs in the child between fork and exec, so the limit on address space binds the tool and not
  // the test program.
  process.setChildProcessModifier([] {
    const rlimit limit{rlim_t(3) << 30, rlim_t(3) << 30};
    setrlimit(RLIMIT_AS, &limit);
  });
  process.start(QStringLiteral(MOLVEX_BIN_DIR "/molvex-plan"), {"info", big});
  ASSERT_TRUE(process.waitForFinished(120000));
  // Running out of memory must end in an ordinary exit with status 1; an exception nobody caught
  // would abort the process and show up as a crash.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), kExitError);
  EXPECT_EQ(process.readAllStandardError(), "molvex-plan: out of memory\n");
  EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}
