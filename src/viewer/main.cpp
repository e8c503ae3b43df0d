// molvex-plan-viewer: shows one plan read-only for a program that drives it with JSON
// lines on standard input and on a local socket (see docs/VIEWER-PROTOCOL.md).

#include <QApplication>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <molvex/MolvexPlan.h>

#include "viewer/ControlServer.h"
#include "viewer/StdinChannel.h"
#include "viewer/StdoutWriter.h"
#include "viewer/ViewerArguments.h"
#include "viewer/ViewerSession.h"

using namespace molvex;
using namespace molvex::viewer;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

void WindowTitle(TMolvexPlan& plan, const QString& file) {
  plan.setWindowTitle(QStringLiteral("%1 - Molvex Plan Viewer").arg(QFileInfo(file).fileName()));
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of our output that goes away must not kill the viewer.
  std::signal(SIGPIPE, SIG_IGN);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("molvex-plan-viewer"));

  // The application object has already taken out the Qt options it recognises, and mid(1) drops
  // the program name, so only the viewer's own arguments are parsed. Help goes to standard output
  // with status 0, a mistake to standard error with status 2.
  const TViewerArguments arguments = ParseViewerArguments(app.arguments().mid(1));
  if (arguments.help) {
    std::fputs(ViewerUsage().toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (!arguments.error.isEmpty()) {
    std::fprintf(stderr, "molvex-plan-viewer: %s\n%s", arguments.error.toLocal8Bit().constData(),
                 ViewerUsage().toLocal8Bit().constData());
    return kExitUsage;
  }

  // Declared before the plan and the session, so it is destroyed after them and the event handler
  // below can use it for as long as the session lives. Listening comes before the window is made:
  // a failed control address ends the program with status 1 and no window appears.
  TControlServer server;
  if (!arguments.control.isEmpty()) {
    QString error;
    if (!server.Listen(arguments.control, &error)) {
      std::fprintf(stderr, "molvex-plan-viewer: %s\n", error.toLocal8Bit().constData());
      return kExitFailure;
    }
  }

  TMolvexPlan plan;
  plan.SetViewerMode(true);
  plan.resize(800, 600);
  WindowTitle(plan, arguments.plan);

  TStdoutWriter out(STDOUT_FILENO);
  TViewerSession session(&plan);
  // Targets are the origins given to HandleLine below: 0 is standard input, so its answers go to
  // standard output, and other numbers are socket clients. kEveryone reaches both.
  QObject::connect(&session, &TViewerSession::Event, &app, [&](int target, const QByteArray& line) {
    if (target == TViewerSession::kEveryone) {
      out.Write(line);
      server.Broadcast(line);
    } else if (target == 0) {
      out.Write(line);
    } else {
      server.Send(target, line);
    }
  });
  // Queued, so the quit is delivered by the event loop: the command that asked for it returns
  // first, and a request raised before exec() is not lost.
  QObject::connect(&session, &TViewerSession::QuitRequested, &app, &QApplication::quit,
                   Qt::QueuedConnection);

  TStdinChannel input(STDIN_FILENO);
  QObject::connect(&input, &TStdinChannel::LineReceived, &session,
                   [&](const QByteArray& line) { session.HandleLine(0, line); });
  QObject::connect(&input, &TStdinChannel::LinesTooLong, &session,
                   [&](int count) { session.HandleTooLong(0, count); });
  QObject::connect(&server, &TControlServer::LineReceived, &session,
                   [&](int client, const QByteArray& line) { session.HandleLine(client, line); });
  QObject::connect(&server, &TControlServer::LinesTooLong, &session,
                   [&](int client, int count) { session.HandleTooLong(client, count); });

  if (arguments.fullscreen)
    plan.showFullScreen();
  else
    plan.show();
  // An unreadable plan leaves the window up and empty: the driving program hears of it
  // and can send another load.
  session.Load(arguments.plan);

  const int status = app.exec();
  // Closing first keeps lines still queued from being applied, so none of them can add an event
  // after the goodbye.
  session.Close();
  const QByteArray bye = QuitEvent();
  out.Write(bye);
  server.Broadcast(bye);
  // The event loop has ended, so what is left for the clients must go out here, before the server
  // is destroyed on return.
  server.Flush(200);
  return status;
}
