/*
 * Finds the plan's save method for a file name or suffix by searching one constant table. The file
 * name lookup reduces to the suffix lookup, and both hand out pointers into the table, so callers
 * neither own nor free them.
 */
#include "plan_control/ExportFormats.h"

#include <QFileInfo>
#include <vector>

#include "plan_control/MolvexPlan.h"

namespace molvex {

namespace {

// Built on first use: QString members must not be made before main.
const std::vector<TExportFormat>& Table() {
  static const std::vector<TExportFormat> table{
      {{"bmp"}, QStringLiteral("Bitmaps (*.bmp)"), &TMolvexPlan::SaveToBitmap},
      // SaveToMetafile writes an enhanced metafile for anything but ".wmf".
      {{"wmf", "emf"}, QStringLiteral("Metafiles (*.wmf)"), &TMolvexPlan::SaveToMetafile},
      {{"jpg", "jpeg"}, QStringLiteral("JPEG Images (*.jpg)"), &TMolvexPlan::SaveToJpeg},
      {{"gif"}, QStringLiteral("GIF Images (*.gif)"), &TMolvexPlan::SaveToGif},
      {{"png"}, QStringLiteral("PNG Images (*.png)"), &TMolvexPlan::SaveToPng},
      {{"svg"}, QStringLiteral("SVG Drawings (*.svg)"), &TMolvexPlan::SaveToSvg},
      {{"pdf"}, QStringLiteral("PDF Documents (*.pdf)"), &TMolvexPlan::SaveToPdf},
  };
  return table;
}

}  // namespace

std::span<const TExportFormat> ExportFormats() { return Table(); }

const TExportFormat* ExportFormatForSuffix(const QString& suffix) {
  const QString wanted = suffix.toLower();
  // A file name without an extension ends up here with an empty suffix and gets null.
  if (wanted.isEmpty()) return nullptr;
  for (const TExportFormat& format : Table())
    if (format.Suffixes.contains(wanted)) return &format;
  return nullptr;
}

const TExportFormat* ExportFormatForFile(const QString& fileName) {
  // suffix() takes what follows the last dot: "site.v2.PNG" gives "PNG", which is lowered to "png"
  // and matches.
  return ExportFormatForSuffix(QFileInfo(fileName).suffix());
}

}  // namespace molvex
