#pragma once
// `molvex-plan export IN.pln OUT.ext [--size WxH]`: the plan drawn as the editor
// exports it, in the format the extension names.

#include <QStringList>
#include <string>

namespace molvex::cli {

// A mistake in the command line of export; reported with the usage text.
struct ExportUsageError {
  std::string message;
};

// The usage lines of export, listing the extensions of every registered format.
std::string ExportUsage();
// "use .bmp, .wmf, ... or .pdf": the extensions export accepts, for its mistakes.
std::string ExportSuffixAdvice();

// Largest picture export draws: bounds the memory a size can ask for.
inline constexpr qint64 kMaxExportPixels = 100'000'000;
inline constexpr int kMaxExportSide = 30'000;

// args[0] is "export". Throws ExportUsageError for usage mistakes and the plan's
// exception for everything else.
int CommandExport(const QStringList& args);

}  // namespace molvex::cli
