#pragma once
// The picture and document formats the plan exports to, in one registry shared by the
// editor's Export menu and the command line, so both offer and write the same files.
// Each format's writing lives in its own file under exporters/; the registry's
// constructor (ExportFormats.cpp) lists the built-in formats in menu order.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace molvex {

class TPlanDocument;

struct TExportFormat {
  // Lower case, without the dot. Suffixes are offered in lists (the first is the
  // default); aliases are understood as well but never offered.
  QStringList Suffixes;
  QStringList Aliases;
  QString Filter;        // the file dialog's filter, Qt form
  QString MenuCaption;   // the Export menu item, with its accelerator
  // Writes the document drawn at its pixel size; raises what the export raises.
  std::function<void(TPlanDocument& plan, const QString& fileName)> Save;

  const QString& DefaultSuffix() const { return Suffixes.constFirst(); }
};

// Every registered format in menu order: bmp, wmf, jpg, gif, png, svg, pdf, html, then those
// added since, in the order they came. Main thread only; what these give stays valid
// until the next registration or its end.
const std::vector<TExportFormat>& ExportFormats();
// The format whose suffixes or aliases hold `suffix` (any letter case, no dot); null
// when none does.
const TExportFormat* ExportFormatForSuffix(const QString& suffix);
// The format a file name's extension names; null for none or an unknown one.
const TExportFormat* ExportFormatForFile(const QString& fileName);

// Adds a format at the end of the menu order for the registration's lifetime (a host's
// own format, or a test's). Raises EMolvexPlanException for a format without suffixes,
// a write function or a menu caption, a suffix or alias that is not lower case or has a
// dot, and one another format claims. Menus and lists built while it lives keep a copy.
class TExportFormatRegistration {
 public:
  explicit TExportFormatRegistration(TExportFormat format);
  ~TExportFormatRegistration();
  TExportFormatRegistration(const TExportFormatRegistration&) = delete;
  TExportFormatRegistration& operator=(const TExportFormatRegistration&) = delete;

 private:
  QString FSuffix;  // names the entry to take out again
};

}  // namespace molvex
