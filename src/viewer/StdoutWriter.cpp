/*
 * Writes a line through repeated write calls, resuming after partial writes and interrupts, and
 * goes silent for good after the first other failure.
 */
#include "viewer/StdoutWriter.h"

#include <cerrno>
#include <unistd.h>

namespace molvex::viewer {

void TStdoutWriter::Write(const QByteArray& line) {
  qsizetype written = 0;
  while (!FBroken && written < line.size()) {
    const ssize_t count = ::write(FFd, line.constData() + written, size_t(line.size() - written));
    if (count < 0 && errno == EINTR)
      continue;
    if (count <= 0) {
      FBroken = true;
      return;
    }
    written += count;
  }
}

}  // namespace molvex::viewer
