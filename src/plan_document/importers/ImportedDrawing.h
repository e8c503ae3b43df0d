#pragma once
#include <QString>
#include <QStringList>
namespace molvex {
struct TImportResult {
  QString PlanScript;      // a complete plan script (the .pln text) of the drawing
  QStringList LeftOut;     // one line per thing left out / approximated, for the user
};
}
