#pragma once
// The drawing formats a plan imports, in one registry shared by the editor's Import and
// Open and the command line's import, so all of them read the same files.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "plan_document/importers/ImportedDrawing.h"

namespace molvex {

struct TImportFormat {
  QStringList Suffixes;  // lower case, without the dot; the first is the default
  QString DisplayName;   // "DXF drawing", for messages
  QString Filter;        // the file dialog's filter, Qt form
  // False when the data cannot be read at all; error then says why, for the user.
  bool (*Import)(const QByteArray& data, TImportResult& result, QString& error);
};

// Every format in registration order.
const std::vector<TImportFormat>& ImportFormats();
// The format whose suffixes hold `suffix` (any letter case, no dot); null when none does.
const TImportFormat* ImportFormatForSuffix(const QString& suffix);
// The format a file name's extension names; null for none or an unknown one.
const TImportFormat* ImportFormatForFile(const QString& fileName);
// One filter for every format ("Drawings (*.dxf *.svg)"), then each format's own.
QStringList ImportFilters();

}  // namespace molvex
