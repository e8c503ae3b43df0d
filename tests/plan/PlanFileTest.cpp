// Plan files: round trips, loading and saving faults, hostile input.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "platform/images/Graphic.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Lines that contain a text.
int CountContaining(const StringList& lines, QByteArrayView text) {
  // Counts lines, not occurrences, and minds case: a line that has the text twice adds one.
  int n = 0;
  for (const QByteArray& line : lines) n += line.contains(text) ? 1 : 0;
  return n;
}

// Encoded by Qt at run time, so that the hex in the scripts is a picture that can really be
// decoded.
QByteArray SmallBmp() {
  QImage image(3, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// A 1 x 1 GIF89a.
QByteArray SmallGif() {
  return QByteArray::fromHex(
      "4749463839610100010080000000000000FFFFFF21F90401000000002C000000000100010000020244"
      "01003B");
}

// Apart from the commands, the script mixes forms the reader has to accept: comments, blanks
// around the equals sign, a repeated key, a line without an equals sign, a kind in lower case and
// numbers too large for their field.
StringList RichScript() {
  const QByteArray bmpHex = StreamToHex(SmallBmp());
  const QByteArray gifHex = StreamToHex(SmallGif());
  StringList script = Lines({
      "; a plan with every command",
      "Scale 800,600",
      "SetPenColor Red",
      "SetBrushColor 12345",
      "SetLineWidth 3",
      "SetFont Arial,10,B ; not written back",
  });
  script << "BackgroundPicture Bitmap,1," + bmpHex;
  script << Lines({"NewLayer Ground,1,0", "NewLayer Roof,0,1"});
  script << "StandardPicture Tree,Bitmap,0," + bmpHex;
  script << "StandardAniGif Spin," + gifHex;
  script << Lines({
      "Object Line",
      "  Name = Outer",
      "  ID=12",
      "  Layer=1",
      "  Note=keep me",
      "  Note=second copy",
      "  just a line without equals",
      "  BrushBitmap=" ,
      "  X1=10",
      "  Y1=20",
      "  X2=30",
      "  Y2=40",
      "  Object Line; a child",
      "    Name=Inner",
      "    PenColor=-16777201",
      "    PenStyle=300",
      "    Cursor=-21",
      "    Object Line",
      "      X1=1",
      "    End",
      "  End",
      "End",
      "Object line",
      "  GradientActive=1",
      "  GradientDirection=2",
      "  SelectColor=Lime",
      "End",
  });
  // Trailing blanks must not keep the line from being read as the End of the last object.
  script.last() = "End   ";
  // The placeholder is found by its exact text, leading blanks included. If it is changed in the
  // list above but not here, indexOf gives -1, which is no valid position.
  script[script.indexOf("  BrushBitmap=")] = "  BrushBitmap=" + bmpHex;
  return script;
}

class FileTest : public PlanTest {
 protected:
  // Each test gets its own folder, which is removed with its content when the fixture is
  // destroyed.
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileTest, RichScriptRoundTripsByteIdentical) {
  // The default options do not save the background picture, so the flag is added to let it make
  // the round trip too.
  plan.SetOptions(kDefaultPlanOptions | poSaveBackgroundPicture);
  plan.ParsePlan(RichScript());
  const StringList first = plan.PlanStrings();

  TMolvexPlan second;
  second.SetOptions(plan.Options());
  second.ParsePlan(first);
  // The second output is compared with the first, not with the script, because the writer
  // normalises: comments and the font line, for example, do not come back.
  EXPECT_EQ(second.PlanStrings(), first);

  // Spot checks on what travelled.
  EXPECT_TRUE(first.contains("Scale 800,600"));
  EXPECT_TRUE(first.contains("SetPenColor Red"));
  EXPECT_TRUE(first.contains("SetLineWidth 3"));
  EXPECT_TRUE(first.contains("NewLayer Roof,0,1"));
  EXPECT_TRUE(first.contains("    just a line without equals") || first.contains("  just a line without equals"));
  EXPECT_TRUE(first.contains("  Note=second copy"));
  EXPECT_TRUE(first.contains("    PenColor=-16777201"));
  // 300 is 256 + 44, so 44 is what remains.
  EXPECT_TRUE(first.contains("    PenStyle=44"));  // stored as the low byte
  // Each level of nesting adds two blanks: a property of the outermost object has two, one of the
  // third level has six.
  EXPECT_TRUE(first.contains("      X1=1"));
  EXPECT_EQ(CountContaining(first, "Object "), 4);
  EXPECT_EQ(second.ObjectCount(), 4);
  EXPECT_EQ(second.StandardPictureCount(), 1);
  EXPECT_FALSE(second.BackgroundPicture().isEmpty());
  // The 1 after Bitmap in the script is the transparent flag.
  EXPECT_TRUE(second.BackgroundPicture().transparent());
  auto* inner = second.FindObjectByName<TPlanLine>("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->Cursor(), -21);
  // Inner has no Layer line and is in the first layer although its parent is in the second: a
  // child does not take over its parent's layer.
  EXPECT_EQ(inner->Layer(), second.Layers()[0]);
  EXPECT_EQ(inner->Parent(), second.FindObjectByName("Outer"));
  EXPECT_NE(second.FindObjectByName("Outer")->Brush().bitmap, nullptr);
}

TEST_F(FileTest, WriterGroupsAndOptions) {
  plan.ParsePlan(RichScript());
  // A standard picture without an image is a valid entry in the list but gets no line in the
  // script, even when standard pictures are saved.
  plan.AddStandardPicture("Empty", Picture());
  plan.SetOptions(0);
  const StringList bare = plan.PlanStrings();
  EXPECT_TRUE(CountContaining(bare, "BackgroundPicture") == 0);
  EXPECT_TRUE(CountContaining(bare, "Standard") == 0);
  plan.SetOptions(poSaveStandardPictures | poSaveBackgroundPicture);
  const StringList full = plan.PlanStrings();
  // Positions 0 to 3 hold the scale, pen colour, brush colour and line width, so the background
  // picture is at 4 and the layers follow it.
  EXPECT_TRUE(full[4].startsWith("BackgroundPicture Bitmap,1,"));
  EXPECT_EQ(full[5], "NewLayer Ground,1,0");
  EXPECT_EQ(full[6], "NewLayer Roof,0,1");
  EXPECT_TRUE(full[7].startsWith("StandardPicture Tree,Bitmap,0,"));
  EXPECT_TRUE(CountContaining(full, "StandardPicture Empty") == 0);
  // The object blocks follow the standard images.
  const qsizetype firstObject = full.indexOf("Object Line");
  // This must stop the test on failure: indexOf gives -1 when nothing is found, and the loop below
  // would start at that position.
  ASSERT_GT(firstObject, 7);
  for (qsizetype i = firstObject; i < full.size(); ++i) EXPECT_FALSE(full[i].startsWith("Standard"));
}

TEST_F(FileTest, SaveAndLoadWithCrLf) {
  plan.ParsePlan(RichScript());
  const StringList written = plan.PlanStrings();
  plan.SaveToFile(Path("a.pln"));
  QFile file(Path("a.pln"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes, JoinTextLines(written));
  EXPECT_TRUE(bytes.endsWith("End\r\n"));

  TMolvexPlan loaded;
  loaded.LoadFromFile(Path("a.pln"));
  EXPECT_EQ(loaded.PlanStrings(), written);
}

// Lines longer than the writer's buffer go straight to the file, in their place.
TEST_F(FileTest, LinesLongerThanTheWriteBufferKeepTheirPlace) {
  plan.ParsePlan(RichScript());
  TPlanObject* first = plan.Layers()[0]->Objects(0);
  // 3 << 20 is 3,145,728 bytes. The writer has to empty its buffer before it passes such a line
  // on, or shorter lines from before it would end up behind it in the file.
  first->Properties().SetValue("$Long", QByteArray(3 << 20, 'L'));
  first->Properties().SetValue("$After", "1");
  const QByteArray expected = plan.PlanScriptText();
  plan.SaveToFile(Path("long.pln"));
  EXPECT_EQ(ReadFileBytes(Path("long.pln")), expected);
  EXPECT_TRUE(expected.contains("  $Long=" + QByteArray(3 << 20, 'L') + "\r\n"));
  EXPECT_TRUE(expected.contains("  $After=1\r\n"));
}

TEST_F(FileTest, LineEndsAsTextFilesHaveThem) {
  const struct {
    const char* text;
    int objects;
    int x1;
  } cases[] = {
      {"Object Line\r\nX1=5\r\nEnd\r\n", 1, 5},
      {"Object Line\nX1=6\nEnd", 1, 6},
      {"Object Line\rX1=7\rEnd\r", 1, 7},
      {"Object Line\n\rX1=8\n\r", 1, 8},
  };
  // The last case has no End and the second no final line break; the end of the text closes an
  // open object in both.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    plan.ParsePlanText(QByteArray(c.text));
    ASSERT_EQ(plan.ObjectCount(), c.objects);
    EXPECT_EQ(static_cast<TPlanLine*>(plan.Layers()[0]->Objects(0))->X1(), c.x1);
  }
  // A zero byte ends the text.
  plan.ParsePlanText(QByteArray("Object Line\nX1=9\n\0Object Line\n", 30));
  EXPECT_EQ(plan.ObjectCount(), 1);
}

TEST_F(FileTest, MissingFileChangesNothing) {
  AddLine(1, 1, 2, 2);
  try {
    plan.LoadFromFile(Path("missing.pln"));
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    EXPECT_EQ(QByteArray(e.what()), "File " + Path("missing.pln").toUtf8() + " not found");
  }
  // The plan must not be cleared until the file is known to exist.
  EXPECT_EQ(plan.ObjectCount(), 1);
}

// A folder, a device that never ends and a pipe that blocks until a writer comes are
// refused before they are opened.
TEST_F(FileTest, WhatIsNoRegularFileIsRefusedAndKeepsThePlan) {
  AddLine(1, 1, 2, 2);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pln"));
  // Nothing ever writes to this pipe, so opening it for reading in the usual way would hang the
  // test.
  ASSERT_EQ(mkfifo(QFile::encodeName(Path("pipe.pln")).constData(), 0600), 0);
  for (const QString& name : {Path("folder.pln"), QStringLiteral("/dev/zero"), Path("pipe.pln")}) {
    SCOPED_TRACE(name.toStdString());
    try {
      plan.LoadFromFile(name);
      ADD_FAILURE() << "no exception";
    } catch (const EMolvexPlanException& e) {
      EXPECT_EQ(QByteArray(e.what()), "Cannot open file " + name.toUtf8() + ": not a regular file");
    }
    EXPECT_EQ(plan.ObjectCount(), 1);
    // The update lock must be released when loading throws, or the plan would stay locked
    // afterwards.
    EXPECT_EQ(plan.UpdateLock(), 0);
  }
}

TEST_F(FileTest, SaveFailureReportsAndKeepsTheOldFile) {
  try {
    plan.SaveToFile(Path("no/such/folder/a.pln"));
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    EXPECT_EQ(QByteArray(e.what()), "Cannot create file " + Path("no/such/folder/a.pln").toUtf8());
  }
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
  EXPECT_THROW(plan.SaveToFile(Path("taken")), EMolvexPlanException);
  EXPECT_TRUE(QFileInfo(Path("taken")).isDir());
}

// A save that fails part way (a full disk; here the process's file size limit) must
// leave the old file as it was, not truncated or half overwritten.
TEST_F(FileTest, SaveFailingPartWayKeepsTheOldContent) {
  const QByteArray old = "Scale 10,10\r\n";
  WriteFileBytes(Path("kept.pln"), old);
  // The 200 lines make the script longer than the 4096 bytes allowed below, so the save breaks off
  // after part of it is written; the last check confirms that size.
  for (int i = 0; i < 200; ++i) AddLine(i, 0, 0, i, "line" + QByteArray::number(i));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Just the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
  // but could not raise a lowered hard limit.
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error
  // instead, which the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept in a flag because FAIL would return from the test with the limit and the
  // signal handler still changed.
  bool thrown = false;
  try {
    plan.SaveToFile(Path("kept.pln"));
  } catch (const EMolvexPlanException& e) {
    thrown = QByteArray(e.what()).startsWith("Cannot create file");
  }
  // Restored before the checks, so that the limit does not affect files written later, the test's
  // own output among them.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(thrown);
  EXPECT_EQ(ReadFileBytes(Path("kept.pln")), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.pln"});  // no leftovers
  plan.SaveToFile(Path("kept.pln"));  // and without the limit it is written
  EXPECT_GT(ReadFileBytes(Path("kept.pln")).size(), 4096);
}

TEST_F(FileTest, LoadErrorLeavesWhatWasRead) {
  QFile file(Path("bad.pln"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Object Line\r\nX1=3\r\nEnd\r\nObject Unicorn\r\nObject Line\r\n");
  file.close();
  EXPECT_THROW(plan.LoadFromFile(Path("bad.pln")), EMolvexPlanException);
  // The first object was complete when the unknown kind stopped the reading, so it stays; the
  // Object Line after the error is not reached. A load that fails here has already replaced the
  // old plan.
  EXPECT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(plan.UpdateLock(), 0);
}

TEST_F(FileTest, RandomBytesNeverCrash) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  QRandomGenerator random(1234);
  for (int round = 0; round < 20; ++round) {
    QByteArray bytes(64 * 1024, Qt::Uninitialized);
    for (char& c : bytes) {
      // Mostly printable, with line ends, commas, semicolons and keywords' letters.
      const quint32 r = random.bounded(100u);
      // Of 100 values, 0 to 4 give a line end, 5 to 7 a comma and 8 a semicolon; the other 91 give
      // a byte from the full range 0 to 255.
      c = r < 5 ? '\n' : r < 8 ? ',' : r < 9 ? ';' : char(random.bounded(256u));
    }
    // Odd rounds begin inside an object, so the bytes that follow are also tried as property
    // lines.
    if (round % 2) bytes.prepend("Object Line\n");
    try {
      plan.ParsePlanText(bytes);
    } catch (const EMolvexPlanException&) {
      // an unknown kind is the one error a script can raise
    }
    EXPECT_GE(plan.Layers().Count(), 1);
    (void)plan.PlanStrings();
  }
}

TEST_F(FileTest, HugeLinesAreHandled) {
  QByteArray hex(10'000'000, 'A');
  // The digits are valid hex but give no bitmap. The background therefore stays empty, while the
  // standard picture keeps its entry under its name.
  plan.ParsePlan(StringList{"BackgroundPicture Bitmap,0," + hex, "StandardPicture Big,Bitmap,0," + hex,
                            "StandardAniGif Big," + hex});
  EXPECT_TRUE(plan.BackgroundPicture().isEmpty());
  EXPECT_EQ(plan.StandardPictureCount(), 1);

  QByteArray line(100'000'000, 'x');
  plan.ParsePlan(StringList{"Object Line", line, "End"});
  ASSERT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(plan.Layers()[0]->Objects(0)->Properties().Line(0).size(), line.size());
  // Frees 100 million bytes before the next script builds a line of the same size.
  line.clear();
  plan.ParsePlan(StringList{"Scale " + QByteArray(100'000'000, '7') + ",5"});
  EXPECT_EQ(plan.ScaleY(), 400);  // the argument is cut to 255 characters: no comma left
}

TEST_F(FileTest, DeepNestingReadsWritesAndDeletes) {
  // Deep enough to show up a reader, writer or deletion that calls itself once per level and so
  // uses up the stack.
  constexpr int kDepth = 10'000;
  StringList script;
  for (int i = 0; i < kDepth; ++i) script << "Object Line" << "X1=" + QByteArray::number(i);
  for (int i = 0; i < kDepth; ++i) script << "End";
  plan.ParsePlan(script);
  ASSERT_EQ(plan.ObjectCount(), kDepth);
  // The objects share one layer and are listed in the order they were read, so the last one is the
  // deepest. From there to the outermost object it is 9,999 steps.
  const TPlanObject* deepest = plan.Layers()[0]->Objects(kDepth - 1);
  int depth = 0;
  for (const TPlanObject* o = deepest; o->Parent(); o = o->Parent()) ++depth;
  EXPECT_EQ(depth, kDepth - 1);

  const StringList written = plan.PlanStrings();
  EXPECT_EQ(CountContaining(written, "Object Line"), kDepth);
  TMolvexPlan copy;
  copy.ParsePlan(written);
  EXPECT_EQ(copy.ObjectCount(), kDepth);
  EXPECT_EQ(copy.PlanStrings(), written);

  plan.ClearPlan();
  EXPECT_EQ(plan.ObjectCount(), 0);
  // The copy is freed by its destructor, through the same deletion.
}

}  // namespace
}  // namespace molvex::test
