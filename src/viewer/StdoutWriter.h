#pragma once
// Event lines to standard output, whole lines at a time. A reader that went away
// (a closed pipe) silences this output and nothing else.

#include <QByteArray>

namespace molvex::viewer {

class TStdoutWriter {
 public:
  explicit TStdoutWriter(int fd) : FFd(fd) {}
  void Write(const QByteArray& line);
  bool Broken() const { return FBroken; }

 private:
  int FFd;
  bool FBroken = false;
};

}  // namespace molvex::viewer
