#include "viewer/ControlServer.h"

#include <QFile>
#include <QTimer>
#include <sys/stat.h>

#include "viewer/ViewerProtocol.h"

namespace molvex::viewer {

namespace {

// Whether another process answers on the socket file: then it is not stale.
bool SomeoneListens(const QString& path) {
  QLocalSocket probe;
  probe.connectToServer(path);
  const bool answered = probe.waitForConnected(500);
  probe.abort();
  return answered;
}

}  // namespace

TControlServer::TControlServer(QObject* parent) : QObject(parent) {
  FServer.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&FServer, &QLocalServer::newConnection, this, &TControlServer::Accept);
}

TControlServer::~TControlServer() {
  for (auto& [id, client] : FClients) {
    client->socket->disconnect(this);
    client->socket->abort();
  }
  FServer.close();
}

bool TControlServer::Listen(const QString& path, QString* error) {
  const QByteArray native = QFile::encodeName(path);
  struct stat info {};
  if (::lstat(native.constData(), &info) == 0) {
    if (!S_ISSOCK(info.st_mode)) {
      *error = QStringLiteral("%1 exists and is not a socket").arg(path);
      return false;
    }
    if (SomeoneListens(path)) {
      *error = QStringLiteral("%1 is in use by a running viewer").arg(path);
      return false;
    }
    QLocalServer::removeServer(path);
  }
  if (!FServer.listen(path)) {
    *error = QStringLiteral("cannot listen at %1: %2").arg(path, FServer.errorString());
    return false;
  }
  FPath = path;
  return true;
}

void TControlServer::Accept() {
  while (QLocalSocket* socket = FServer.nextPendingConnection()) {
    if (int(FClients.size()) >= kMaxClients) {
      socket->write(ErrorEvent(QStringLiteral("too many clients (at most %1)").arg(kMaxClients)));
      socket->disconnectFromServer();
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      continue;
    }
    const int id = FNextClient++;
    auto client = std::make_unique<TClient>(TClient{socket, TLineSplitter(kMaxLineBytes)});
    // Qt stops reading from the socket while this much waits unread, so a client
    // flooding us fills its own socket buffer rather than our memory.
    socket->setReadBufferSize(kMaxLineBytes);
    connect(socket, &QLocalSocket::readyRead, this, [this, id] { ReadClient(id); });
    connect(socket, &QLocalSocket::disconnected, this, [this, id] {
      // A line cut off by the disconnection is dropped: it never became a command.
      const auto it = FClients.find(id);
      if (it == FClients.end())
        return;
      it->second->socket->deleteLater();
      FClients.erase(it);
    });
    FClients.emplace(id, std::move(client));
    if (socket->bytesAvailable() > 0)
      ReadClient(id);
  }
}

void TControlServer::ReadClient(int id) {
  const auto it = FClients.find(id);
  if (it == FClients.end())
    return;
  TClient& client = *it->second;
  const QByteArray bytes = client.socket->read(kMaxLineBytes);
  const TLineSplitter::TPiece piece = client.splitter.Feed(bytes);
  if (piece.overlong > 0)
    emit LinesTooLong(id, piece.overlong);
  for (const QByteArray& line : piece.lines) {
    emit LineReceived(id, line);
    // A quit in the middle of the piece may have taken the client away.
    if (!FClients.count(id))
      return;
  }
  // Whatever is left waits for the next turn, so one client cannot hold the loop.
  if (client.socket->bytesAvailable() > 0)
    QTimer::singleShot(0, this, [this, id] { ReadClient(id); });
}

void TControlServer::Write(int id, const QByteArray& bytes) {
  const auto it = FClients.find(id);
  if (it == FClients.end())
    return;
  QLocalSocket* socket = it->second->socket;
  if (socket->bytesToWrite() + bytes.size() > kMaxUnsentBytes) {
    // A client that stops reading would otherwise hold every event in our memory.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    FClients.erase(it);
    return;
  }
  socket->write(bytes);
}

void TControlServer::Flush(int waitMs) {
  for (auto& [id, client] : FClients)
    if (client->socket->bytesToWrite() > 0)
      client->socket->waitForBytesWritten(waitMs);
}

void TControlServer::Send(int client, const QByteArray& bytes) {
  Write(client, bytes);
}

void TControlServer::Broadcast(const QByteArray& bytes) {
  std::vector<int> ids;
  for (const auto& [id, client] : FClients)
    ids.push_back(id);
  for (int id : ids)
    Write(id, bytes);
}

}  // namespace molvex::viewer
