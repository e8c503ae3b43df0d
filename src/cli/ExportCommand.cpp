// The export command: read a plan, size the plan document, save in the chosen format.

#include "cli/ExportCommand.h"

#include <QRegularExpression>
#include <memory>

#include "cli/ProcessEnd.h"
#include "plan_document/EditorPlanDefaults.h"
#include "plan_document/ExportFormats.h"
#include "plan_document/PlanDocument.h"

namespace molvex::cli {

namespace {

// Every registered suffix in menu order, each with `prefix`.
QStringList RegisteredSuffixes(const QString& prefix) {
  QStringList suffixes;
  for (const TExportFormat& format : ExportFormats())
    for (const QString& suffix : format.Suffixes) suffixes.append(prefix + suffix);
  return suffixes;
}

const TExportFormat& FormatFor(const QString& fileName) {
  if (const TExportFormat* format = ExportFormatForFile(fileName)) return *format;
  throw ExportUsageError{"cannot tell the export format from '" + fileName.toStdString() +
                         "': " + ExportSuffixAdvice()};
}

QSize ParseSize(const QString& text) {
  // At most nine digits a side, so toInt cannot overflow: 999999999 is below 2147483647. Zero
  // passes here, as in 0x600, and is refused by the caller.
  static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})[xX]([0-9]{1,9})$"));
  const QRegularExpressionMatch match = pattern.match(text);
  if (!match.hasMatch()) throw ExportUsageError{"--size takes WIDTHxHEIGHT, e.g. 800x600"};
  return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

void CheckSize(QSize size, const char* what) {
  // Sides and area are limited separately: 20000x5000 is exactly 100,000,000 pixels and passes,
  // 20000x5001 is refused for its area, and 30001x1 for its side although its area is small.
  if (size.width() <= 0 || size.height() <= 0 || size.width() > kMaxExportSide ||
      size.height() > kMaxExportSide ||
      qint64(size.width()) * size.height() > kMaxExportPixels)
    throw EMolvexPlanException(QByteArray(what) + " " + QByteArray::number(size.width()) + "x" +
                               QByteArray::number(size.height()) +
                               " cannot be exported: each side must be 1 to " +
                               QByteArray::number(kMaxExportSide) + " pixels and the area at most " +
                               QByteArray::number(kMaxExportPixels) + " pixels");
}

}  // namespace

std::string ExportUsage() {
  return "       molvex-plan export IN.pln OUT.{" +
         RegisteredSuffixes(QString()).join(QLatin1Char(',')).toStdString() +
         "} [--size WxH]\n"
         "                                            draw a plan into a picture or document\n";
}

std::string ExportSuffixAdvice() {
  QStringList suffixes = RegisteredSuffixes(QStringLiteral("."));
  // The last suffix is taken out to stand after "or": .a, .b and .c give "use .a, .b or .c". With
  // a single suffix the list is then empty and the suffix stands alone.
  const QString last = suffixes.isEmpty() ? QString() : suffixes.takeLast();
  return "use " + (suffixes.isEmpty() ? last : suffixes.join(QStringLiteral(", ")) + " or " + last)
                      .toStdString();
}

int CommandExport(const QStringList& args) {
  QStringList files;
  // A default QSize is -1x-1 and not valid, which serves below as the sign that no --size was
  // given. If the option is repeated, the last value counts.
  QSize size;
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--size")) {
      if (i + 1 >= args.size()) throw ExportUsageError{"--size needs a value, e.g. 800x600"};
      // Steps over the value together with the option, so it is not taken for a file name.
      size = ParseSize(args[++i]);
      if (size.width() <= 0 || size.height() <= 0)
        throw ExportUsageError{"--size needs a width and height above 0"};
    } else if (args[i].startsWith(QLatin1String("--"))) {
      throw ExportUsageError{"unknown option '" + args[i].toStdString() + "'"};
    } else {
      files.append(args[i]);
    }
  }
  if (files.size() != 2) throw ExportUsageError{"export takes IN.pln and OUT with an extension"};
  // A copy: the format stays whole whatever happens to the registry meanwhile.
  const TExportFormat format = FormatFor(files[1]);
  // A size from the command line is checked before the plan is read, so a refused one costs no
  // loading; the plan's own size is known only after loading.
  if (size.isValid()) CheckSize(size, "the size");

  auto plan = std::make_unique<TPlanDocument>();
  ApplyEditorPlanDefaults(*plan);
  plan->LoadFromFile(files[0]);
  // The editor's "Actual size": one pixel a plan unit.
  if (!size.isValid()) {
    size = QSize(plan->ScaleX(), plan->ScaleY());
    CheckSize(size, "the plan's actual size");
  }
  // A size the plan has already still lays the objects out anew, as sizing always did.
  if (plan->PixelSize() == size)
    plan->Resize();
  else
    plan->SetPixelSize(size);
  // If saving throws, DoneWith is not reached and the unique_ptr frees the plan as the exception
  // passes.
  format.Save(*plan, files[1]);
  DoneWith(plan);
  return 0;
}

}  // namespace molvex::cli
