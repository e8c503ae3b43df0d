/*
 * Turns the argument list into a TViewerArguments in one pass from left to right. The first usage
 * error ends the pass with its message in the error field. Plan names are gathered on the way and
 * counted only at the end, so options may stand before or after the plan.
 */
#include "viewer/ViewerArguments.h"

namespace molvex::viewer {

QString ViewerUsage() {
  return QStringLiteral(
      "usage: molvex-plan-viewer [--fullscreen] [--control SOCKET] PLAN\n"
      "Shows PLAN read-only and takes JSON command lines on standard input and,\n"
      "with --control, on the local socket SOCKET; events go to standard output\n"
      "and to every socket client.\n");
}

TViewerArguments ParseViewerArguments(const QStringList& arguments) {
  TViewerArguments parsed;
  QStringList plans;
  bool optionsEnd = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // A lone "-" counts as a plan name, and so does everything after "--": with "-- -a.plan" the
    // plan is "-a.plan".
    if (optionsEnd || !argument.startsWith(u'-') || argument == u'-') {
      plans.append(argument);
    } else if (argument == QLatin1String("--")) {
      optionsEnd = true;
    } else if (argument == QLatin1String("--fullscreen")) {
      parsed.fullscreen = true;
    } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      parsed.help = true;
    } else if (argument == QLatin1String("--control") ||
               argument.startsWith(QLatin1String("--control="))) {
      QString value;
      if (argument == QLatin1String("--control")) {
        if (i + 1 >= arguments.size()) {
          parsed.error = QStringLiteral("--control needs a socket path");
          return parsed;
        }
        value = arguments[++i];
      } else {
        value = argument.mid(int(qstrlen("--control=")));
      }
      // Refusing an empty path also lets the check below read a non-empty parsed.control as
      // "already given".
      if (value.isEmpty()) {
        parsed.error = QStringLiteral("--control needs a socket path");
        return parsed;
      }
      if (!parsed.control.isEmpty()) {
        parsed.error = QStringLiteral("--control given twice");
        return parsed;
      }
      parsed.control = value;
    } else {
      parsed.error = QStringLiteral("unknown option %1").arg(argument);
      return parsed;
    }
  }
  // Help needs no plan, so this comes before the count. A bad option anywhere in the list has
  // already returned with an error.
  if (parsed.help)
    return parsed;
  if (plans.size() != 1) {
    parsed.error = plans.isEmpty() ? QStringLiteral("no plan file given")
                                   : QStringLiteral("one plan file only");
    return parsed;
  }
  parsed.plan = plans.front();
  return parsed;
}

}  // namespace molvex::viewer
