// The animate command: check the arguments, read the plan on the recorder's clock,
// record it frame by frame into the GIF writer, write the file in one go.

#include "cli/AnimateCommand.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSize>
#include <memory>

#include "cli/AnimationRecorder.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/StoredBlinks.h"
#include "platform/raster/GifWriter.h"
#include "platform/system/WholeFileWrite.h"

namespace molvex::cli {

namespace {

// Carries the checked command line from ParseArguments to CommandAnimate. Limits are tested as
// early as their inputs are known: ranges and the frame count while parsing, the pixels to draw
// before the plan is read if --size was given, otherwise once the loaded plan has supplied its
// size. Command-line mistakes leave as AnimateUsageError, and the output file is not written until
// every frame has been recorded.
struct AnimateArguments {
  QString in;
  QString out;
  QSize size;  // invalid: the plan's actual size
  AnimationTiming timing;
};

std::string Text(qint64 number) { return std::to_string(number); }

// Nine digits a side keep toInt within an int. Zero passes the pattern, so "0x600" comes back as a
// QSize and is left to SizeProblem to refuse.
QSize ParseSize(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})[xX]([0-9]{1,9})$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) throw AnimateUsageError{"--size takes WIDTHxHEIGHT, e.g. 800x600"};
  return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

// The pattern lets a minus sign through so that "-5" reaches the caller's range check and gets the
// message naming the limits.
int ParseNumber(const QString& text, const char* option, const char* example) {
  static const QRegularExpression pattern(QStringLiteral("^-?[0-9]{1,9}$"));
  if (!pattern.match(text).hasMatch())
    throw AnimateUsageError{std::string(option) + " takes a whole number, e.g. " + example};
  return text.toInt();
}

// Why the size cannot be animated, or nothing.
std::string SizeProblem(QSize size) {
  if (size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxAnimateSide &&
      size.height() <= kMaxAnimateSide && qint64(size.width()) * size.height() <= kMaxAnimatePixels)
    return {};
  return Text(size.width()) + "x" + Text(size.height()) + " cannot be animated: each side must be 1 to " +
         Text(kMaxAnimateSide) + " pixels and the area at most " + Text(kMaxAnimatePixels) + " pixels";
}

// Options and files may come in any order, and a repeated option takes its last value, though each
// one given must be in range. Durations are rounded to the nearest 10 ms: 1234 becomes 1230, and 4
// would become 0 but is raised to 10.
AnimateArguments ParseArguments(const QStringList& args) {
  AnimateArguments parsed;
  QStringList files;
  int fps = kDefaultAnimateFps;
  int duration = kDefaultAnimateDurationMs;
  for (int i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QLatin1String("--size") || arg == QLatin1String("--duration") || arg == QLatin1String("--fps")) {
      if (i + 1 >= args.size()) throw AnimateUsageError{arg.toStdString() + " needs a value"};
      // The word after an option is consumed whatever it looks like, so "--size --fps" fails in
      // ParseSize.
      const QString& value = args[++i];
      if (arg == QLatin1String("--size")) {
        parsed.size = ParseSize(value);
        if (const std::string problem = SizeProblem(parsed.size); !problem.empty())
          throw AnimateUsageError{"--size " + problem};
      } else if (arg == QLatin1String("--duration")) {
        duration = ParseNumber(value, "--duration", "5000 (milliseconds)");
        if (duration < 1 || duration > kMaxAnimateDurationMs)
          throw AnimateUsageError{"--duration must be 1 to " + Text(kMaxAnimateDurationMs) + " milliseconds"};
      } else {
        fps = ParseNumber(value, "--fps", "25");
        if (fps < 1 || fps > kMaxAnimateFps)
          throw AnimateUsageError{"--fps must be 1 to " + Text(kMaxAnimateFps) + " frames a second"};
      }
    } else if (arg.startsWith(QLatin1String("--"))) {
      throw AnimateUsageError{"unknown option '" + arg.toStdString() + "'"};
    } else {
      // Only a leading "--" marks an option; a word such as "-x" counts as a file name.
      files.append(arg);
    }
  }
  if (files.size() != 2) throw AnimateUsageError{"animate takes IN.pln and OUT.gif"};
  if (QFileInfo(files[1]).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) != 0)
    throw AnimateUsageError{"animate writes a GIF: name the output OUT.gif, not '" + files[1].toStdString() + "'"};
  parsed.in = files[0];
  parsed.out = files[1];
  parsed.timing.periodMs = AnimateFramePeriodMs(fps);
  // The GIF's delays add up to the duration, so it is kept to hundredths of a second too.
  parsed.timing.durationMs = std::max(10, (duration + 5) / 10 * 10);
  // The count rounds up, so a last partial period gets its own frame: 1000 ms at 30 fps has a 30
  // ms period and gives 34 frames, the last shown for 10 ms.
  if (parsed.timing.FrameCount() > kMaxAnimateFrames)
    throw AnimateUsageError{Text(parsed.timing.FrameCount()) + " frames are too many (at most " +
                            Text(kMaxAnimateFrames) + "): lower --fps or --duration"};
  return parsed;
}

// Expects a size that SizeProblem has accepted. FrameCount is a qint64, so the whole product is
// computed in 64 bits. The default 250 frames leave room for 4,000,000 pixels each.
void CheckWork(const AnimationTiming& timing, QSize size) {
  const qint64 pixels = timing.FrameCount() * size.width() * size.height();
  if (pixels > kMaxAnimateDrawnPixels)
    throw AnimateUsageError{Text(timing.FrameCount()) + " frames of " + Text(size.width()) + "x" +
                            Text(size.height()) + " pixels are too much to draw (at most " +
                            Text(kMaxAnimateDrawnPixels) + " pixels in all): lower --size, --fps or --duration"};
}

}  // namespace

int AnimateFramePeriodMs(int fps) {
  if (fps <= 0) return 10;
  // Adding half the divisor rounds to the nearest step, halves upwards: 40 fps is 25 ms and
  // becomes 30. Above 200 fps the division gives 0, which the lower bound turns into 10.
  return std::max(10, (1000 + fps * 5) / (fps * 10) * 10);
}

int CommandAnimate(const QStringList& args) {
  const AnimateArguments parsed = ParseArguments(args);
  if (parsed.size.isValid()) CheckWork(parsed.timing, parsed.size);

  auto plan = std::make_unique<TPlanDocument>();
  ApplyEditorPlanDefaults(*plan);
  // The recorder sets the plan's timer clock, so it must exist before loading and restarting
  // blinks can start timers. It keeps a reference to the plan, which is declared first and so
  // outlives it.
  AnimationRecorder recorder(*plan);
  plan->LoadFromFile(parsed.in);
  // Blinking the editor kept with the plan plays as it would there.
  if (plan->HasOption(poAutoAnimate)) RestartStoredBlinks(*plan);
  QSize size = parsed.size;
  // Like export: one pixel a plan unit.
  if (!size.isValid()) {
    // Plan units become pixels here, and a size beyond the limits is reported as a plan error
    // because the command line did not choose it.
    size = QSize(plan->ScaleX(), plan->ScaleY());
    if (const std::string problem = SizeProblem(size); !problem.empty())
      throw EMolvexPlanException("the plan's actual size " + problem + "; choose one with --size");
    CheckWork(parsed.timing, size);
  }
  // A size the plan has already still lays the objects out anew, as sizing always did.
  if (plan->PixelSize() == size)
    plan->Resize();
  else
    plan->SetPixelSize(size);

  GifWriter gif(size, 0);
  // The delays passed on add up to durationMs, with the last frame taking what remains.
  recorder.Record(parsed.timing, [&gif](const QImage& frame, int delayMs) { gif.addFrame(frame, delayMs); });
  if (!WriteWholeFile(parsed.out, gif.finish()))
    throw EMolvexPlanException("Cannot create file " + parsed.out.toUtf8());
  return 0;
}

}  // namespace molvex::cli
