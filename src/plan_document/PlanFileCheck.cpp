#include "plan_document/PlanFileCheck.h"

#include <QFile>
#include <QFileInfo>

#include "plan_document/ScriptText.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

// A plan file begins with its commands, so the first block of a real plan answers; only
// a file that is no plan is read to its end.
bool HoldsPlan(const QString& fileName) {
  constexpr qint64 kFirstBlock = 64 * 1024;
  if (!QFileInfo(fileName).isFile()) return true;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return true;
  const QByteArray first = file.read(kFirstBlock);
  if (HoldsPlanCommand(first)) return true;
  if (file.atEnd()) return TrimControls(first).isEmpty();  // an empty file is an empty plan
  const QByteArray whole = first + file.readAll();
  return HoldsPlanCommand(whole) || TrimControls(whole).isEmpty();
}

void RequirePlanFile(const QString& fileName) {
  if (HoldsPlan(fileName)) return;
  throw EMolvexPlanException(
      QStringLiteral("%1 is not a plan file: none of its lines is a plan command (such as "
                     "Scale, NewLayer or Object). It was not opened.")
          .arg(fileName)
          .toUtf8());
}

}  // namespace molvex
