#pragma once
// The picture and document formats the plan exports to, in one table shared by the
// editor's Export menu and the command line, so both write the same files.

#include <QString>
#include <QStringList>
#include <span>

namespace molvex {

class TPlanDocument;

struct TExportFormat {
  QStringList Suffixes;  // lower case, without the dot; the first is the default
  QString Filter;        // the file dialog's filter, Qt form
  // Writes the document drawn at its pixel size; raises what the export raises.
  void (*Save)(TPlanDocument& plan, const QString& fileName);

  const QString& DefaultSuffix() const { return Suffixes.constFirst(); }
};

// In menu order: bmp, wmf, jpg, gif, png, svg, pdf.
std::span<const TExportFormat> ExportFormats();
// The format whose suffixes hold `suffix` (any letter case, no dot); null when none does.
const TExportFormat* ExportFormatForSuffix(const QString& suffix);
// The format a file name's extension names; null for none or an unknown one.
const TExportFormat* ExportFormatForFile(const QString& fileName);

}  // namespace molvex
