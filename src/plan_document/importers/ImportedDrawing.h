#pragma once
// What a drawing importer hands back: the drawing as a plan script, ready for the plan
// reader, and what it had to leave out or approximate, told to the user.

#include <QString>
#include <QStringList>

namespace molvex {

struct TImportResult {
  QString PlanScript;      // a complete plan script (the .pln text) of the drawing
  QStringList LeftOut;     // one line per thing left out / approximated, for the user
};

}  // namespace molvex
