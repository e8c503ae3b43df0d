#pragma once
// The viewer's command line: molvex-plan-viewer [--fullscreen] [--control SOCKET] PLAN

#include <QString>
#include <QStringList>

namespace molvex::viewer {

struct TViewerArguments {
  bool fullscreen = false;
  bool help = false;
  QString control;  // socket path; empty: no socket, standard input only
  QString plan;
  QString error;    // set for a usage error
};

// The arguments after the program name.
TViewerArguments ParseViewerArguments(const QStringList& arguments);
QString ViewerUsage();

}  // namespace molvex::viewer
