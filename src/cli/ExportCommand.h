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

// The extensions export accepts, for the usage text.
inline constexpr char kExportUsage[] =
    "       molvex-plan export IN.pln OUT.{bmp,wmf,emf,jpg,gif,png,svg,pdf} [--size WxH]\n"
    "                                            draw a plan into a picture or document\n";

// Largest picture export draws: bounds the memory a size can ask for.
inline constexpr qint64 kMaxExportPixels = 100'000'000;
inline constexpr int kMaxExportSide = 30'000;

// args[0] is "export". Throws ExportUsageError for usage mistakes and the plan's
// exception for everything else.
int CommandExport(const QStringList& args);

}  // namespace molvex::cli
