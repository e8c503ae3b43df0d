#include "platform/system/WholeFileRead.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace molvex {

namespace {

#ifdef __linux__
// Below this one thread reads as fast as several.
constexpr qint64 kSplitFrom = 8 << 20;
constexpr qint64 kPiece = 4 << 20;  // a thread's share is read this much at a time

// Reads [from, from + bytes) of the file at its place in `out` on several threads: the
// copy out of the page cache and the zeroing of the fresh pages it lands in take as long
// as the plan's scan otherwise. False when any part could not be read whole (a file
// that shrank or an error): the caller then reads it the ordinary way.
bool ReadSplit(int fd, qint64 from, char* out, qint64 bytes) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const qint64 pieces = (bytes + kPiece - 1) / kPiece;
  const unsigned threads = unsigned(std::min<qint64>({qint64(cores), pieces, 8}));
  if (threads < 2) return false;
  std::atomic<qint64> nextPiece{0};
  std::atomic<bool> failed{false};
  const auto work = [&] {
    for (qint64 piece; !failed.load(std::memory_order_relaxed) && (piece = nextPiece++) < pieces;) {
      qint64 at = piece * kPiece;
      const qint64 end = std::min(bytes, at + kPiece);
      while (at < end) {
        const ssize_t got = pread(fd, out + at, size_t(end - at), off_t(from + at));
        if (got <= 0) {
          if (got < 0 && errno == EINTR) continue;
          failed = true;
          return;
        }
        at += got;
      }
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (unsigned i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer helpers: this thread reads the rest.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  return !failed;
}
#endif

}  // namespace

QByteArray ReadAllBytes(QFile& file) {
  const qint64 start = file.pos();
  const qint64 expected = file.size() - start;
  if (file.isSequential() || expected <= 0) return file.readAll();
  QByteArray bytes(qsizetype(expected), Qt::Uninitialized);
#ifdef __linux__
  // Read positionally, so the file's own position is moved past the text afterwards.
  if (expected >= kSplitFrom && file.handle() >= 0 && ReadSplit(file.handle(), start, bytes.data(), expected) &&
      file.seek(start + expected)) {
    const QByteArray rest = file.readAll();  // a file that grew meanwhile
    if (!rest.isEmpty()) bytes.append(rest);
    return bytes;
  }
  if (file.pos() != start && !file.seek(start)) return QByteArray();
#endif
  qsizetype used = 0;
  while (used < bytes.size()) {
    const qint64 got = file.read(bytes.data() + used, bytes.size() - used);
    if (got <= 0) break;  // end of a file that shrank meanwhile, or an error
    used += qsizetype(got);
  }
  bytes.resize(used);
  // A file that grew meanwhile: the rest too, as reading it whole would have.
  if (used == qsizetype(expected) && file.error() == QFileDevice::NoError) {
    const QByteArray rest = file.readAll();
    if (!rest.isEmpty()) bytes.append(rest);
  }
  return bytes;
}

}  // namespace molvex
