#pragma once
// Command lines from standard input, read when the event loop sees data (a pipe, a
// terminal or a file alike), so the window never waits on a silent peer. The end of
// input only ends this channel: the viewer runs on until told to quit or closed.

#include <QObject>
#include <QSocketNotifier>
#include <memory>

#include "viewer/LineSplitter.h"

namespace molvex::viewer {

class TStdinChannel : public QObject {
  Q_OBJECT

 public:
  explicit TStdinChannel(int fd, QObject* parent = nullptr);
  bool AtEnd() const { return FAtEnd; }

 signals:
  void LineReceived(const QByteArray& line);
  void LinesTooLong(int count);
  void Closed();

 private:
  void ReadSome();
  void End();

  int FFd;
  TLineSplitter FSplitter;
  std::unique_ptr<QSocketNotifier> FNotifier;
  bool FAtEnd = false;
};

}  // namespace molvex::viewer
