/*
 * Holds the one list of drawing formats and answers lookups on it. A file name is cut down to its
 * suffix, the suffix is matched against the list, and the caller gets a pointer into that static
 * list, which stays valid until the program exits.
 */
#include "plan_document/importers/ImportFormats.h"

#include <QFileInfo>

#include "plan_document/importers/DxfImport.h"
#include "plan_document/importers/SvgImport.h"

namespace molvex {

const std::vector<TImportFormat>& ImportFormats() {
  // Built on first use: QString members must not be made before main. One line a format.
  static const std::vector<TImportFormat> formats = {
      {{"dxf"}, QStringLiteral("DXF drawing"), QStringLiteral("DXF Drawings (*.dxf)"), ImportDxf},
      {{"svg"}, QStringLiteral("SVG drawing"), QStringLiteral("SVG Drawings (*.svg)"), ImportSvg},
  };
  return formats;
}

const TImportFormat* ImportFormatForSuffix(const QString& suffix) {
  const QString wanted = suffix.toLower();
  if (wanted.isEmpty()) return nullptr;
  for (const TImportFormat& format : ImportFormats())
    if (format.Suffixes.contains(wanted)) return &format;
  return nullptr;
}

const TImportFormat* ImportFormatForFile(const QString& fileName) {
  // suffix() gives what follows the last dot, so "plan.v2.DXF" yields "DXF" and still finds the
  // DXF entry.
  return ImportFormatForSuffix(QFileInfo(fileName).suffix());
}

QStringList ImportFilters() {
  QStringList patterns, filters;
  for (const TImportFormat& format : ImportFormats()) {
    for (const QString& suffix : format.Suffixes) patterns << QStringLiteral("*.") + suffix;
    filters << format.Filter;
  }
  // Added after the loop because its pattern list is complete only then.
  filters.prepend(QStringLiteral("Drawings (%1)").arg(patterns.join(u' ')));
  return filters;
}

}  // namespace molvex
