#pragma once
// TDrawingReading: a drawing file read through its import format for Open and Import,
// under a busy cursor and one progress dialog for all the phases that follow. The
// importers run in one go, so the user's cancel is heard between phases and wherever a
// later phase reports.

#include <QString>
#include <memory>

#include "plan_document/importers/ImportedDrawing.h"

class QWidget;

namespace molvex {

class EditorDialogs;
class ProgressDialog;

class TDrawingReading {
 public:
  // `caption` titles the progress dialog, which names the file.
  TDrawingReading(EditorDialogs& dialogs, QWidget* window, const QString& caption, const QString& fileName);
  ~TDrawingReading();
  TDrawingReading(const TDrawingReading&) = delete;
  TDrawingReading& operator=(const TDrawingReading&) = delete;

  // The drawing as a plan script; a file that cannot be read raises why, for the user.
  TImportResult Read();
  // Shows the progress; false once the user cancelled (and from then on).
  bool Step(int percents);
  bool Cancelled() const { return FCancelled; }

 private:
  QString FFileName;
  std::unique_ptr<ProgressDialog> FProgress;
  bool FCancelled = false;
  int FShown = -1;
};

}  // namespace molvex
