#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

#include "cli/CliCommands.h"
#include "platform/metafile/Metafile.h"
#include "support/TestPaths.h"

using namespace molvex;
using namespace molvex::cli;

namespace {

struct Result {
  int code;
  std::string err;
};

Result Export(const QStringList& args) {
  std::ostringstream out, err;
  QStringList full{"export"};
  full += args;
  const int code = RunCommand(full, out, err);
  return {code, err.str()};
}

// 200 x 100 plan units: a lime box on the left half over the black background.
const QByteArray kPlan =
    "Scale 200,100\r\n"
    "Object Box\r\n"
    "  BrushStyle=0\r\n"
    "  BrushColor=Lime\r\n"
    "  PenColor=Lime\r\n"
    "  X1=0\r\n  Y1=0\r\n  X2=100\r\n  Y2=100\r\n"
    "End\r\n";

class ExportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFileBytes(Path("in.pln"), kPlan); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(ExportCommandTest, RasterFormatsAtActualAndGivenSize) {
  for (const char* ext : {"bmp", "jpg", "gif", "png"}) {
    const QString out = Path(QString("plan.") + ext);
    ASSERT_EQ(Export({Path("in.pln"), out}).code, 0) << ext;
    QImage image(out);
    ASSERT_FALSE(image.isNull()) << ext;
    EXPECT_EQ(image.size(), QSize(200, 100)) << ext;  // one pixel a plan unit
    EXPECT_GT(qGreen(image.pixel(50, 50)), 240) << ext;
    EXPECT_LT(qGreen(image.pixel(150, 50)), 15) << ext;

    ASSERT_EQ(Export({Path("in.pln"), out, "--size", "400x50"}).code, 0) << ext;
    image = QImage(out);
    EXPECT_EQ(image.size(), QSize(400, 50)) << ext;
    EXPECT_GT(qGreen(image.pixel(190, 25)), 240) << ext;  // stretched with the width
    EXPECT_LT(qGreen(image.pixel(210, 25)), 15) << ext;
  }
}

// The largest area export takes, in every picture format: formats whose reading is held
// to smaller pictures (BMP, GIF) must still write it.
TEST_F(ExportCommandTest, RasterFormatsAtTheLargestArea) {
  for (const char* ext : {"bmp", "jpg", "gif", "png"}) {
    SCOPED_TRACE(ext);
    const QString out = Path(QString("large.") + ext);
    const Result result = Export({Path("in.pln"), out, "--size", "10000x10000"});
    ASSERT_EQ(result.code, 0) << result.err;
    QImageReader reader(out);
    EXPECT_EQ(reader.size(), QSize(10000, 10000));
    reader.setAllocationLimit(0);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_GT(qGreen(image.pixel(4900, 9990)), 240);  // the box is the left half
    EXPECT_LT(qGreen(image.pixel(5100, 10)), 15);
    QFile::remove(out);  // hundreds of megabytes
  }
}

TEST_F(ExportCommandTest, VectorFormats) {
  ASSERT_EQ(Export({Path("in.pln"), Path("plan.svg")}).code, 0);
  QSvgRenderer svg(Path("plan.svg"));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 200, 100));

  ASSERT_EQ(Export({Path("in.pln"), Path("plan.pdf"), "--size", "300x300"}).code, 0);
  QFile pdf(Path("plan.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

// The page's drawing is drawn at the size given, or one pixel a plan unit.
TEST_F(ExportCommandTest, HtmlPageAtActualAndGivenSize) {
  const struct {
    QStringList size;
    const char* viewBox;
  } cases[] = {
      {{}, R"(viewBox="0 0 200 100")"},
      {{"--size", "400x50"}, R"(viewBox="0 0 400 50")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.viewBox);
    const Result r = Export(QStringList{Path("in.pln"), Path("plan.html")} + c.size);
    ASSERT_EQ(r.code, 0) << r.err;
    const QByteArray page = test::ReadFileBytes(Path("plan.html"));
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    const qsizetype svg = page.indexOf("<svg");
    ASSERT_NE(svg, -1);
    const QByteArray startTag = page.mid(svg, page.indexOf('>', svg) - svg);
    EXPECT_NE(startTag.indexOf(c.viewBox), -1) << startTag.toStdString();
  }
}

TEST_F(ExportCommandTest, MetafileFormats) {
  for (const char* ext : {"wmf", "EMF"}) {
    const QString out = Path(QString("plan.") + ext);
    ASSERT_EQ(Export({Path("in.pln"), out}).code, 0) << ext;
    Metafile metafile;
    metafile.loadFromBytes(test::ReadFileBytes(out));
    EXPECT_EQ(metafile.enhanced(), QString(ext) == "EMF");
    const QImage image = metafile.toImage();
    EXPECT_EQ(image.size(), QSize(200, 100)) << ext;
    EXPECT_GT(qGreen(image.pixel(50, 50)), 240) << ext;
    EXPECT_LT(qGreen(image.pixel(150, 50)), 15) << ext;
  }
}

TEST_F(ExportCommandTest, MistakesAndErrors) {
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {{Path("in.pln")}, 2, "export takes"},
      {{Path("in.pln"), Path("plan.tiff")}, 2, "cannot tell the export format"},
      {{Path("in.pln"), Path("plan.png"), "--size"}, 2, "--size needs a value"},
      {{Path("in.pln"), Path("plan.png"), "--size", "10by10"}, 2, "--size takes"},
      {{Path("in.pln"), Path("plan.png"), "--size", "0x10"}, 2, "above 0"},
      {{Path("in.pln"), Path("plan.png"), "--size", "30001x10"}, 1, "cannot be exported"},
      {{Path("in.pln"), Path("plan.png"), "--size", "20000x20000"}, 1, "cannot be exported"},
      {{Path("in.pln"), Path("plan.png"), "--colour"}, 2, "unknown option"},
      {{Path("missing.pln"), Path("plan.png")}, 1, "not found"},
      {{Path("in.pln"), Path("no-such-folder/plan.png")}, 1, "Cannot create file"},
  };
  for (const Case& c : cases) {
    const Result r = Export(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // A plan whose actual size is too large asks for --size instead of allocating it.
  test::WriteFileBytes(Path("huge.pln"), "Scale 100000,100000\r\n");
  const Result huge = Export({Path("huge.pln"), Path("huge.png")});
  EXPECT_EQ(huge.code, 1);
  EXPECT_NE(huge.err.find("actual size"), std::string::npos) << huge.err;
}

// A write that fails part way (here: the file size limit of the process is hit, as on a
// full disk) must be reported, and neither a partial file nor a changed old one may stay.
TEST_F(ExportCommandTest, FailedWritesAreReportedForEveryFormatAndLeaveNoPartialFile) {
  // Enough lines of many colours that every format writes well over the limit.
  QByteArray plan = "Scale 400,400\r\n";
  for (int i = 0; i < 400; ++i)
    plan += "Object Line\r\n  PenColor=" + QByteArray::number(i * 40503 % 0xFFFFFF) +
            "\r\n  X1=" + QByteArray::number(i) + "\r\n  Y1=0\r\n  X2=" +
            QByteArray::number(399 - i) + "\r\n  Y2=399\r\nEnd\r\n";
  test::WriteFileBytes(Path("many.pln"), plan);
  const QString tool = QString(MOLVEX_BIN_DIR) + "/molvex-plan";
  const QByteArray oldContent = "the file as it was before";
  for (const char* ext : {"bmp", "wmf", "emf", "jpg", "gif", "png", "svg", "pdf", "html"}) {
    const QString out = Path(QString("kept.") + ext);
    test::WriteFileBytes(out, oldContent);
    // 2 KiB at most per file; the signal is ignored so that write() fails instead.
    QProcess run;
    run.setProcessChannelMode(QProcess::SeparateChannels);
    run.start("/bin/sh", {"-c", "ulimit -f 2; trap '' XFSZ; exec \"$0\" export \"$1\" \"$2\"", tool,
                          Path("many.pln"), out});
    ASSERT_TRUE(run.waitForFinished(60000)) << ext;
    EXPECT_EQ(run.exitCode(), 1) << ext;
    EXPECT_TRUE(run.readAllStandardError().contains("Cannot create file")) << ext;
    EXPECT_EQ(test::ReadFileBytes(out), oldContent) << ext;
    // Nothing else is left in the folder: no temporary or partial file.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3) << ext;  // in, many, kept
    QFile::remove(out);
  }
  // Without the limit each of them is written.
  for (const char* ext : {"bmp", "svg", "pdf"})
    EXPECT_EQ(Export({Path("many.pln"), Path(QString("fine.") + ext)}).code, 0) << ext;
  EXPECT_GT(QFileInfo(Path("fine.svg")).size(), 4096);
  EXPECT_GT(QFileInfo(Path("fine.pdf")).size(), 4096);
}

}  // namespace
