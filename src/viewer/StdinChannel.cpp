#include "viewer/StdinChannel.h"

#include <cerrno>
#include <unistd.h>

#include "viewer/ViewerProtocol.h"

namespace molvex::viewer {

TStdinChannel::TStdinChannel(int fd, QObject* parent)
    : QObject(parent), FFd(fd), FSplitter(kMaxLineBytes) {
  FNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(FNotifier.get(), &QSocketNotifier::activated, this, &TStdinChannel::ReadSome);
}

void TStdinChannel::ReadSome() {
  // One bounded read a wake-up: the rest waits for the next turn of the event loop.
  char buffer[16 * 1024];
  const ssize_t count = ::read(FFd, buffer, sizeof buffer);
  if (count < 0) {
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
      return;
    End();
    return;
  }
  if (count == 0) {
    End();
    return;
  }
  const TLineSplitter::TPiece piece = FSplitter.Feed(QByteArrayView(buffer, count));
  if (piece.overlong > 0)
    emit LinesTooLong(piece.overlong);
  for (const QByteArray& line : piece.lines)
    emit LineReceived(line);
}

void TStdinChannel::End() {
  if (FAtEnd)
    return;
  FAtEnd = true;
  FNotifier->setEnabled(false);
  // A last command without its newline still counts: "echo -n" style senders.
  if (const std::optional<QByteArray> last = FSplitter.Finish())
    emit LineReceived(*last);
  emit Closed();
}

}  // namespace molvex::viewer
