// The animate command: recording timer events on the simulated clock (blinking objects
// set up in code), the merged frames of the written GIF, and the command end to end.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

#include "cli/AnimateCommand.h"
#include "cli/AnimationRecorder.h"
#include "cli/CliCommands.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_document/PlanDocument.h"
#include "platform/raster/GifImage.h"
#include "platform/raster/GifWriter.h"
#include "plan/PictureFixtures.h"
#include "support/TestPaths.h"

using namespace molvex;
using namespace molvex::cli;

namespace {

// These are opaque RGB values as QImage gives them, while plan text and ColorValue hold blue in
// the high byte: $FF0000 in the script below is kBlue, and 0x0000FF is kRed.
constexpr QRgb kLime = qRgb(0, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// 200 x 100 plan units: box A fills the left half in lime, box B the right half in blue.
const QByteArray kTwoBoxes =
    "Scale 200,100\r\n"
    "Object Box\r\n  Name=A\r\n  BrushStyle=0\r\n  BrushColor=$00FF00\r\n  PenColor=$00FF00\r\n"
    "  X1=0\r\n  Y1=0\r\n  X2=100\r\n  Y2=100\r\nEnd\r\n"
    "Object Box\r\n  Name=B\r\n  BrushStyle=0\r\n  BrushColor=$FF0000\r\n  PenColor=$FF0000\r\n"
    "  X1=100\r\n  Y1=0\r\n  X2=200\r\n  Y2=100\r\nEnd\r\n";

struct Frame {
  QImage image;
  int delayMs;
};

std::vector<int> Delays(const GifImage& gif) {
  std::vector<int> out;
  for (int i = 0; i < gif.frameCount(); ++i) out.push_back(gif.frame(i).delayMs);
  return out;
}

// A plan read on the recorder's clock, shown at one pixel a plan unit.
class RecorderTest : public ::testing::Test {
 protected:
  // At 200 x 100 pixels one plan unit is one pixel, so the tests can probe (50, 50) for box A and
  // (150, 50) for box B.
  void SetUp() override {
    ApplyEditorPlanDefaults(plan);
    plan.ParsePlanText(kTwoBoxes);
    plan.SetPixelSize(QSize(200, 100));
  }
  // Makes the object blink its brush to `color` (BGR) every `period` ms.
  void Blink(const char* name, ColorValue color, int period) {
    TPlanObject* object = plan.FindObjectByName(name);
    // ASSERT_NE returns from this helper only. The calling test goes on, with the failure recorded
    // and no blink started.
    ASSERT_NE(object, nullptr) << name;
    object->SetBlinkMode(2);
    object->BlinkBrush().color = color;
    object->BlinkBrush().style = bsSolid;
    object->StartBlink(period);
  }
  // Collects the frames just as the recorder hands them out, before any merging. The stored QImage
  // shares its pixels with the recorder's image, which is what lets a test compare cache keys.
  std::vector<Frame> RecordFrames(AnimationTiming timing) {
    std::vector<Frame> frames;
    recorder.Record(timing, [&frames](const QImage& image, int delay) { frames.push_back({image, delay}); });
    return frames;
  }
  // Sends the same kind of recording through GifWriter, which joins equal neighbouring frames, and
  // decodes the finished bytes again. The tests therefore judge what a reader of the file would
  // see.
  GifImage RecordGif(AnimationTiming timing) {
    GifWriter writer(plan.PixelSize());
    recorder.Record(timing, [&writer](const QImage& image, int delay) { writer.addFrame(image, delay); });
    GifImage gif;
    gif.loadFromBytes(writer.finish());
    return gif;
  }
  // Counts the firings of an event in `times`, at the clock's time of each.
  int AddRecordingEvent(int interval) {
    // The time is read inside the handler, so it is the simulated clock at the moment of firing
    // and not the time of the frame that follows.
    return plan.AddTimerEvent(interval, true, [this] { times.push_back(plan.Timers().Now()); });
  }

  TPlanDocument plan;
  AnimationRecorder recorder{plan};  // after the plan: its clock is set before SetUp reads
  std::vector<qint64> times;
};

TEST_F(RecorderTest, TwoBlinkersGiveOneFramePerChangeWithTheTimeUntilTheNext) {
  Blink("A", 0x0000FF, 300);  // red
  Blink("B", 0x00FFFF, 700);  // yellow
  // 21 frames of 100 ms are recorded. Both periods are multiples of 100, so each change falls on a
  // frame boundary and the merged delays are exact; they add up to 2100. The changes due at 2100
  // itself fall on the end and start no frame.
  const GifImage gif = RecordGif({100, 2100});
  EXPECT_EQ(gif.loopCount(), 0);
  EXPECT_EQ(gif.size(), QSize(200, 100));
  // A changes at 300, 600, 900 ..., B at 700, 1400: a frame from each change to the next.
  EXPECT_EQ(Delays(gif), (std::vector<int>{300, 300, 100, 200, 300, 200, 100, 300, 300}));
  const int starts[] = {0, 300, 600, 700, 900, 1200, 1400, 1500, 1800};
  ASSERT_EQ(gif.frameCount(), int(std::size(starts)));
  for (int i = 0; i < gif.frameCount(); ++i) {
    const QImage screen = gif.composeFrame(i);
    // The whole number of periods passed gives the count of flips, and an odd count shows the
    // blink colour. At 700 ms, 700 / 300 = 2 leaves A lime, while 700 / 700 = 1 makes B yellow.
    // The OR sets the alpha byte so that only the colour is compared.
    EXPECT_EQ(screen.pixel(50, 50) | 0xFF000000u, starts[i] / 300 % 2 ? kRed : kLime) << "frame " << i;
    EXPECT_EQ(screen.pixel(150, 50) | 0xFF000000u, starts[i] / 700 % 2 ? kYellow : kBlue) << "frame " << i;
  }
}

TEST_F(RecorderTest, FramesComeAtTheSteadyRateAndTheirDelaysAddUpToTheDuration) {
  struct Case {
    AnimationTiming timing;
    std::vector<int> delays;
  };
  // The frame count is the duration divided by the period, rounded up: 130 / 40 gives 4 frames,
  // three of 40 ms and a last one of 130 - 120 = 10 ms.
  const Case cases[] = {
      {{40, 200}, {40, 40, 40, 40, 40}},
      {{40, 130}, {40, 40, 40, 10}},  // the last frame shows what remains
      {{40, 30}, {30}},               // shorter than one frame: that one frame
      {{1000, 40}, {40}},
  };
  // A flips twice within each 40 ms frame, so neighbouring frames can look alike. They must still
  // be counted one by one, which is why this test uses the raw frames and not the GIF.
  Blink("A", 0x0000FF, 20);
  for (const Case& c : cases) {
    std::vector<int> delays;
    // The plan and recorder are shared by the cases, so each recording starts at the clock time
    // where the last one ended. The delays must not depend on that start.
    for (const Frame& f : RecordFrames(c.timing)) delays.push_back(f.delayMs);
    EXPECT_EQ(delays, c.delays) << c.timing.periodMs << " " << c.timing.durationMs;
    EXPECT_EQ(qint64(delays.size()), c.timing.FrameCount());
  }
}

TEST_F(RecorderTest, EveryEventFiresWhenRealTimeWouldFireIt) {
  AddRecordingEvent(30);
  // Frames far apart still see every firing between them, each at its own time.
  RecordFrames({1000, 1000});
  std::vector<qint64> expected;
  // One frame covers the whole second here, yet 33 firings are expected, from 30 to 990 ms. The
  // next would be due at 1020, after the end.
  for (qint64 t = 30; t <= 1000; t += 30) expected.push_back(t);
  EXPECT_EQ(times, expected);
  // A second recording goes on from the end of the first.
  times.clear();
  RecordFrames({40, 100});
  // The clock runs from 1000 to 1100 this time. The event keeps its rhythm across the two
  // recordings: 990 + 30 = 1020, then 1050 and 1080, with 1110 out of reach.
  EXPECT_EQ(times, (std::vector<qint64>{1020, 1050, 1080}));
}

TEST_F(RecorderTest, AnEventChangingItsIntervalInsideItsTickKeepsItsOwnRhythm) {
  // As an animated picture does with per-frame delays: 100, 250, 50, 100, 250 ...
  const int intervals[] = {100, 250, 50};
  int step = 0;
  // Captured by reference because the handle is known only once AddTimerEvent returns. The handler
  // first runs during the recording, when the value has been set.
  int handle = 0;
  handle = plan.AddTimerEvent(intervals[0], true, [&] {
    times.push_back(plan.Timers().Now());
    step = (step + 1) % 3;
    // The new interval counts from the tick that sets it. The tick at 100 sets 250, giving 350;
    // that one sets 50, giving 400; then 100 gives 500, and the round starts again.
    plan.TimerEventByHandle(handle)->SetInterval(intervals[step]);
  });
  RecordFrames({40, 1000});
  // Several of these times, such as 350 and 750, lie between the 40 ms frames, so a clock that
  // moved only from frame to frame would fail here. After 900 the next tick is due at 1150, past
  // the end.
  EXPECT_EQ(times, (std::vector<qint64>{100, 350, 400, 500, 750, 800, 900}));
}

TEST_F(RecorderTest, AnEventWithoutHandlerNeitherHangsNorHoldsTheOthersBack) {
  // Calling an empty std::function throws, so the recorder has to get past this event without
  // running a handler and still move its clock on.
  plan.AddTimerEvent(50, true, std::function<void()>());
  AddRecordingEvent(30);
  RecordFrames({40, 1000});
  // 1000 / 30 gives 33 firings, the last at 33 * 30 = 990, the same as with no other event
  // present.
  EXPECT_EQ(times.size(), 33u);
  EXPECT_EQ(times.back(), 990);
}

TEST_F(RecorderTest, IdenticalFramesBecomeOneFrameOfTheWholeDuration) {
  // An event that runs but changes nothing: every frame is drawn anew, and equal.
  AddRecordingEvent(30);
  // 1000 / 40 makes 25 frames, and == on images compares their pixels, so the first and last may
  // be separate drawings.
  const std::vector<Frame> frames = RecordFrames({40, 1000});
  ASSERT_EQ(frames.size(), 25u);
  EXPECT_EQ(frames[0].image, frames[24].image);
  // This second recording covers the simulated time from 1000 to 2000 ms. Its 25 equal frames are
  // joined by the writer into one whose delay is their sum.
  const GifImage gif = RecordGif({40, 1000});
  EXPECT_EQ(Delays(gif), std::vector<int>{1000});
  EXPECT_EQ(gif.composeFrame(0).pixel(50, 50) | 0xFF000000u, kLime);
}

TEST_F(RecorderTest, APlanWithoutTimerEventsIsDrawnOnce) {
  const std::vector<Frame> frames = RecordFrames({40, 400});
  ASSERT_EQ(frames.size(), 10u);
  // Equal cache keys mean that the images share the same pixel data, a stricter demand than equal
  // pixels: the recorder must hand out one drawing ten times, not ten equal drawings.
  for (const Frame& f : frames) EXPECT_EQ(f.image.cacheKey(), frames[0].image.cacheKey());
  EXPECT_EQ(Delays(RecordGif({40, 400})), std::vector<int>{400});
}

TEST(AnimateUsage, TheHelpNamesTheCommandAndItsDefaults) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand({"help"}, out, err), kExitOk);
  // The defaults are put together from the constants, so changing one of them does not break this
  // test as long as the help text follows.
  EXPECT_NE(out.str().find("molvex-plan animate IN.pln OUT.gif [--size WxH] [--duration MS] [--fps N]"),
            std::string::npos);
  EXPECT_NE(out.str().find("(defaults: the plan's size, " + std::to_string(kDefaultAnimateDurationMs) + " ms, " +
                           std::to_string(kDefaultAnimateFps) + " fps)"),
            std::string::npos)
      << out.str();
}

TEST(AnimateFramePeriod, RoundsToHundredthsOfASecond) {
  // GIF delays are stored in hundredths of a second, so the period is 1000 / fps rounded to the
  // nearest 10 ms: 3 fps is 333.3 and becomes 330, 7 fps is 142.9 and becomes 140. Different rates
  // can share a period, as 24 and 25 do at 40 ms.
  const std::pair<int, int> cases[] = {{1, 1000}, {3, 330}, {7, 140}, {24, 40}, {25, 40},
                                       {30, 30}, {45, 20}, {50, 20}};
  for (const auto& [fps, period] : cases) EXPECT_EQ(AnimateFramePeriodMs(fps), period) << fps;
}

// ---- the command ----

struct Result {
  int code;
  std::string err;
};

// Runs the command inside the test process and returns its code and error text. Each call also
// checks that nothing went to standard output, whether the command succeeds or fails.
Result Animate(const QStringList& args) {
  std::ostringstream out, err;
  QStringList full{"animate"};
  full += args;
  const int code = RunCommand(full, out, err);
  EXPECT_TRUE(out.str().empty());
  return {code, err.str()};
}

class AnimateCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFileBytes(Path("in.pln"), kTwoBoxes); }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  GifImage Read(const QString& name) const {
    GifImage gif;
    gif.loadFromBytes(test::ReadFileBytes(Path(name)));
    return gif;
  }
  // Each test gets a folder of its own, removed with its contents when the fixture is destroyed.
  // Tests that count the files in it rely on that.
  QTemporaryDir dir_;
};

TEST_F(AnimateCommandTest, AStillPlanGivesOneLoopingFrameOfTheDuration) {
  struct Case {
    QStringList options;
    QSize size;
    int delayMs;
  };
  // The delay is rounded to 10 ms steps, with 15 going up to 20 and 1 becoming 10, not a delay of
  // zero.
  const Case cases[] = {
      {{}, QSize(200, 100), 10000},  // the plan's actual size, 10 s
      {{"--size", "400x50", "--duration", "2500", "--fps", "10"}, QSize(400, 50), 2500},
      {{"--duration", "30"}, QSize(200, 100), 30},  // shorter than one frame
      {{"--duration", "15"}, QSize(200, 100), 20},  // kept to hundredths of a second
      {{"--duration", "1"}, QSize(200, 100), 10},
  };
  for (const Case& c : cases) {
    const std::string label = c.options.join(' ').toStdString();
    // Every case writes the same out.gif, so a case also replaces the file left by the one before.
    const Result r = Animate(QStringList{Path("in.pln"), Path("out.gif")} + c.options);
    ASSERT_EQ(r.code, 0) << label << r.err;
    const GifImage gif = Read("out.gif");
    ASSERT_EQ(gif.frameCount(), 1) << label;
    EXPECT_EQ(gif.loopCount(), 0) << label;
    EXPECT_EQ(gif.size(), c.size) << label;
    EXPECT_EQ(gif.frame(0).delayMs, c.delayMs) << label;
    // Stretched with the size: A is the left half, B the right.
    const QImage screen = gif.composeFrame(0);
    // The probes lie ten pixels to either side of the middle, where the boxes meet: for 400 x 50
    // they are (190, 25) and (210, 25).
    EXPECT_EQ(screen.pixel(c.size.width() / 2 - 10, c.size.height() / 2) | 0xFF000000u, kLime) << label;
    EXPECT_EQ(screen.pixel(c.size.width() / 2 + 10, c.size.height() / 2) | 0xFF000000u, kBlue) << label;
  }
}

TEST_F(AnimateCommandTest, MistakesAndErrorsWriteNothing) {
  test::WriteFileBytes(Path("huge.pln"), "Scale 100000,100000\r\n");
  test::WriteFileBytes(Path("large.pln"), "Scale 4000,4000\r\n");
  const QString in = Path("in.pln"), out = Path("out.gif");
  struct Case {
    QStringList args;
    int code;
    const char* message;
  };
  // Code 2 stands for arguments that cannot be accepted, code 1 for trouble with the files. A plan
  // whose own size is impossible (huge.pln) gives 1, but one that is merely too much work
  // (large.pln) gives 2, since other options could make it fit. 50 fps means 20 ms a frame, so
  // 600000 ms come to 30000 frames.
  const Case cases[] = {
      {{in}, 2, "animate takes IN.pln and OUT.gif"},
      {{in, out, "extra.gif"}, 2, "animate takes"},
      {{in, Path("out.png")}, 2, "animate writes a GIF"},
      {{in, out, "--colour"}, 2, "unknown option '--colour'"},
      {{in, out, "--size"}, 2, "--size needs a value"},
      {{in, out, "--size", "10by10"}, 2, "--size takes WIDTHxHEIGHT"},
      {{in, out, "--size", "-5x10"}, 2, "--size takes WIDTHxHEIGHT"},
      {{in, out, "--size", "0x10"}, 2, "cannot be animated"},
      {{in, out, "--size", "16385x10"}, 2, "cannot be animated"},
      {{in, out, "--size", "5000x5000"}, 2, "cannot be animated"},
      {{in, out, "--duration"}, 2, "--duration needs a value"},
      {{in, out, "--duration", "0"}, 2, "--duration must be 1 to 600000"},
      {{in, out, "--duration", "-100"}, 2, "--duration must be 1 to 600000"},
      {{in, out, "--duration", "600001"}, 2, "--duration must be 1 to 600000"},
      {{in, out, "--duration", "2s"}, 2, "--duration takes a whole number"},
      {{in, out, "--duration", "99999999999"}, 2, "--duration takes a whole number"},
      {{in, out, "--fps", "0"}, 2, "--fps must be 1 to 50"},
      {{in, out, "--fps", "51"}, 2, "--fps must be 1 to 50"},
      {{in, out, "--fps", "-3"}, 2, "--fps must be 1 to 50"},
      {{in, out, "--fps", "2.5"}, 2, "--fps takes a whole number"},
      {{in, out, "--fps", "50", "--duration", "600000"}, 2, "30000 frames are too many"},
      {{in, out, "--size", "4000x4000"}, 2, "too much to draw"},
      {{Path("large.pln"), out}, 2, "too much to draw"},
      {{Path("huge.pln"), out}, 1, "the plan's actual size"},
      {{Path("missing.pln"), out}, 1, "not found"},
      {{in, Path("no-such-folder/out.gif")}, 1, "Cannot create file"},
  };
  for (const Case& c : cases) {
    const std::string label = c.args.join(' ').toStdString();
    const Result r = Animate(c.args);
    EXPECT_EQ(r.code, c.code) << label;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << label << "\n" << r.err;
    // Only mistakes in the arguments are followed by the usage line.
    if (c.code == 2) {
      EXPECT_NE(r.err.find("molvex-plan animate IN.pln OUT.gif"), std::string::npos) << label;
    }
  }
  // The three files are the inputs, so an out.gif or out.png left behind by any failed case would
  // raise the count.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3);  // in, huge, large
}

TEST_F(AnimateCommandTest, TheProgramWritesWholeFilesOrNone) {
  const QString tool = QString(MOLVEX_BIN_DIR) + "/molvex-plan";
  // Many lines of many colours: well over 2 KiB of GIF.
  QByteArray plan = "Scale 400,400\r\n";
  // Each line has its own end points and its own colour. The largest colour number is 399 * 40503
  // = 16160697, still below 0xFFFFFF, so the remainder does not make two lines alike.
  for (int i = 0; i < 400; ++i)
    plan += "Object Line\r\n  PenColor=" + QByteArray::number(i * 40503 % 0xFFFFFF) + "\r\n  X1=" +
            QByteArray::number(i) + "\r\n  Y1=0\r\n  X2=" + QByteArray::number(399 - i) + "\r\n  Y2=399\r\nEnd\r\n";
  test::WriteFileBytes(Path("many.pln"), plan);
  const QByteArray oldContent = "the file as it was before";
  test::WriteFileBytes(Path("kept.gif"), oldContent);
  // A file size limit of 2 KiB fails the write part way, as a full disk would.
  QProcess limited;
  // Ignoring XFSZ matters: by default that signal would kill the program at the limit, while
  // ignored it lets the write fail with an error. The setting survives exec, which puts the
  // program in the shell's place so that the exit code is its own. After -c the first extra
  // argument is $0, here the tool.
  limited.start("/bin/sh", {"-c", "ulimit -f 2; trap '' XFSZ; exec \"$0\" animate \"$1\" \"$2\"", tool,
                            Path("many.pln"), Path("kept.gif")});
  ASSERT_TRUE(limited.waitForFinished(60000));
  EXPECT_EQ(limited.exitCode(), 1);
  EXPECT_TRUE(limited.readAllStandardError().contains("Cannot create file"));
  // The old file must be intact after the failed write, and the count below shows that no partial
  // file stays beside it.
  EXPECT_EQ(test::ReadFileBytes(Path("kept.gif")), oldContent);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3);  // in, many, kept

  QProcess run;
  // The same target without the limit: now the old content must be replaced by a complete GIF.
  run.start(tool, {"animate", Path("many.pln"), Path("kept.gif"), "--duration", "500"});
  ASSERT_TRUE(run.waitForFinished(60000));
  EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
  const GifImage gif = Read("kept.gif");
  EXPECT_EQ(gif.size(), QSize(400, 400));
  EXPECT_EQ(Delays(gif), std::vector<int>{500});
}

}  // namespace

// A strip of two frames stepping every 300 ms beside a GIF of 200 and 500 ms frames,
// both started by reading as auto-animate starts them.
TEST_F(AnimateCommandTest, StripsAndGifsPlayWithTheirOwnTimes) {
  // The strip is one 40 x 10 bitmap with a red and a lime band, which ImageCount=2 divides into
  // two pictures. Graphics are written into the plan text as hex.
  const QByteArray strip = StreamToHex(test::BmpBytes(test::Bands(40, 10, {0xFFFF0000u, 0xFF00FF00u})));
  test::WriteFileBytes(Path("ani.pln"),
                       "Scale 200,100\r\n"
                       "Object AniPicture\r\nX1=0\r\nY1=0\r\nX2=100\r\nY2=100\r\nImageCount=2\r\nInterval=300\r\n"
                       "Graphic=" + strip + "\r\nEnd\r\n"
                       "Object AniGif\r\nX1=100\r\nY1=0\r\nX2=200\r\nY2=100\r\nGraphic=" +
                       StreamToHex(test::GifWithDelays({20, 50})) + "\r\nEnd\r\n");
  // At 10 fps a frame lasts 100 ms, which divides 200, 300 and 500, so every change falls on a
  // frame boundary.
  const Result r = Animate({Path("ani.pln"), Path("ani.gif"), "--duration", "1400", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  const GifImage gif = Read("ani.gif");
  // The strip changes at 300, 600, 900 and 1200, the GIF at 200, 700 and 900 (200 and 500 ms in
  // turn). Together the frames start at 0, 200, 300, 600, 700, 900 and 1200; the change at 900 is
  // shared and makes only one frame.
  EXPECT_EQ(Delays(gif), (std::vector<int>{200, 100, 300, 100, 200, 300, 200}));
  const QRgb strips[] = {kRed, kRed, kLime, kRed, kRed, kLime, kRed};
  const QRgb gifs[] = {kRed, kLime, kLime, kLime, kRed, kLime, kLime};
  // The check of the delays does not stop the test, so the bound keeps the loop inside the colour
  // arrays when the frame count is wrong.
  for (int i = 0; i < std::min(gif.frameCount(), 7); ++i) {
    const QImage screen = gif.composeFrame(i);
    EXPECT_EQ(screen.pixel(50, 50) | 0xFF000000u, strips[i]) << "frame " << i;
    EXPECT_EQ(screen.pixel(150, 50) | 0xFF000000u, gifs[i]) << "frame " << i;
  }
}

// A blink set-up kept in "$Blink" properties by the editor plays as it did there.
TEST_F(AnimateCommandTest, StoredBlinkSetUpsPlay) {
  test::WriteFileBytes(Path("stored.pln"),
                       "Scale 200,100\r\n"
                       "Object Box\r\nX1=0\r\nY1=0\r\nX2=200\r\nY2=100\r\nBrushStyle=0\r\n"
                       "BrushColor=Lime\r\n$BlinkMode=2\r\n$BlinkPeriod=300\r\n"
                       "$BlinkBrush=Red,0\r\nEnd\r\n");
  // With a period of 300 the box changes at 300 and 600, and the change due at 900 falls on the
  // end. That leaves three equal delays: lime, red, lime.
  const Result r = Animate({Path("stored.pln"), Path("stored.gif"), "--duration", "900", "--fps", "10"});
  ASSERT_EQ(r.code, 0) << r.err;
  const GifImage gif = Read("stored.gif");
  EXPECT_EQ(Delays(gif), (std::vector<int>{300, 300, 300}));
  const QRgb colours[] = {kLime, kRed, kLime};
  for (int i = 0; i < std::min(gif.frameCount(), 3); ++i)
    EXPECT_EQ(gif.composeFrame(i).pixel(100, 50) | 0xFF000000u, colours[i]) << "frame " << i;
}
