#pragma once
// A drawing file of a registered import format read into a plan document: shared by the
// command line's import and the editor's Open and Import.

#include <QString>

#include "plan_document/importers/ImportedDrawing.h"

namespace molvex {

class TPlanDocument;

// Largest drawing file read; larger ones are refused before reading.
inline constexpr qint64 kMaxDrawingFileBytes = 256 * 1024 * 1024;

// Reads the file and runs the importer its extension names. False with a message for
// the user when the file cannot be opened, has no import format or cannot be read.
bool ImportDrawingFile(const QString& fileName, TImportResult& result, QString& error);

// Replaces the document's plan by the imported script (the editor's defaults first, as
// for a new plan).
void LoadImportedPlan(TPlanDocument& plan, const TImportResult& drawing);

}  // namespace molvex
