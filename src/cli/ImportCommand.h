#pragma once
// `molvex-plan import IN.dxf OUT.pln`: a drawing of a registered import format written
// as a plan; what the drawing held that a plan cannot is told on standard error.

#include <QStringList>
#include <iosfwd>
#include <string>

namespace molvex::cli {

struct ImportUsageError {
  std::string message;
};

// The usage line of import, naming every registered drawing format.
std::string ImportUsage();

// args[0] is "import". Throws ImportUsageError for usage mistakes and the plan's
// exception for a drawing that cannot be read.
int CommandImport(const QStringList& args, std::ostream& err);

}  // namespace molvex::cli
