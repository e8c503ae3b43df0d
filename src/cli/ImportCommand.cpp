/*
 * Converts a drawing into a plan file: the drawing is parsed into a TImportResult, from which a
 * new plan is filled and saved. The argument count and the suffix are checked before any parsing.
 * Notes on what was left out go to err before the plan is built, so they appear even when saving
 * fails.
 */
#include "cli/ImportCommand.h"

#include <memory>
#include <ostream>

#include "cli/CliCommands.h"
#include "cli/ProcessEnd.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/importers/DrawingFile.h"
#include "plan_document/importers/ImportFormats.h"
#include "plan_objects/PlanObjects.h"

namespace molvex::cli {

std::string ImportUsage() {
  QStringList inputs;
  for (const TImportFormat& format : ImportFormats())
    for (const QString& suffix : format.Suffixes) inputs << QStringLiteral("IN.") + suffix;
  const std::string line = "molvex-plan import " + inputs.join(u'|').toStdString() + " OUT.pln";
  // Pads the command to 37 characters so the descriptions line up: 33 characters get 4 blanks, and
  // 37 or more get a single one.
  return "       " + line + std::string(line.size() < 37 ? 37 - line.size() : 1, ' ') +
         "bring a drawing in as a plan\n";
}

int CommandImport(const QStringList& args, std::ostream& err) {
  if (args.size() != 3) throw ImportUsageError{"import takes a drawing file and OUT.pln"};
  if (!ImportFormatForFile(args[1]))
    throw ImportUsageError{"cannot tell the drawing format from '" + args[1].toStdString() + "'"};
  TImportResult drawing;
  QString error;
  if (!ImportDrawingFile(args[1], drawing, error)) throw EMolvexPlanException(error.toUtf8());
  for (const QString& line : drawing.LeftOut) err << "molvex-plan: left out: " << line.toStdString() << '\n';
  auto plan = std::make_unique<TPlanDocument>();
  LoadImportedPlan(*plan, drawing);
  plan->SaveToFile(args[2]);
  DoneWith(plan);
  return kExitOk;
}

}  // namespace molvex::cli
