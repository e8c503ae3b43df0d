#pragma once
// The local control socket: any number of clients up to a limit, each with its own
// line buffer, all hearing every event. Only the owner of the viewer may connect (the
// socket file is the user's alone); there is no network port.

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QString>
#include <map>
#include <memory>

#include "viewer/LineSplitter.h"

namespace molvex::viewer {

class TControlServer : public QObject {
  Q_OBJECT

 public:
  // Clients beyond this are turned away at once.
  static constexpr int kMaxClients = 16;
  // A client that lets this much of its events pile up unread is dropped.
  static constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;

  explicit TControlServer(QObject* parent = nullptr);
  ~TControlServer() override;

  // Listens at the path. A stale socket file there (no viewer answering) is removed
  // first; a live one, or a file that is no socket, is refused with a message.
  bool Listen(const QString& path, QString* error);
  QString Path() const { return FPath; }
  int ClientCount() const { return int(FClients.size()); }

  void Send(int client, const QByteArray& bytes);
  void Broadcast(const QByteArray& bytes);
  // Before exit: gives each client's unsent events a bounded wait to go out.
  void Flush(int waitMs);

 signals:
  // Clients are numbered from 1, never reused while the viewer runs.
  void LineReceived(int client, const QByteArray& line);
  void LinesTooLong(int client, int count);

 private:
  struct TClient {
    QLocalSocket* socket = nullptr;
    TLineSplitter splitter;
  };
  void Accept();
  void ReadClient(int client);
  void Write(int client, const QByteArray& bytes);

  QLocalServer FServer;
  QString FPath;
  std::map<int, std::unique_ptr<TClient>> FClients;
  int FNextClient = 1;
};

}  // namespace molvex::viewer
