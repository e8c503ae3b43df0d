/*
 * Queues lines within a count and a byte limit and hands them to the handler in batches from the
 * event loop, in order of arrival.
 */
#include "viewer/CommandQueue.h"

#include <QTimer>

namespace molvex::viewer {

TCommandQueue::TCommandQueue(THandler handler, QObject* parent)
    : QObject(parent), FHandler(std::move(handler)) {}

bool TCommandQueue::Push(TQueuedLine entry) {
  if (FClosed)
    return false;
  if (int(FEntries.size()) >= kMaxLines || FBytes + entry.line.size() > kMaxBytes) {
    ++FDropped[entry.origin];
    // A refused line also needs a batch, since RunBatch reports the drops.
    Schedule();
    return false;
  }
  FBytes += entry.line.size();
  FEntries.push_back(std::move(entry));
  Schedule();
  return true;
}

void TCommandQueue::Close() {
  FClosed = true;
  FEntries.clear();
  FBytes = 0;
  FDropped.clear();
}

void TCommandQueue::Schedule() {
  if (FScheduled || FClosed)
    return;
  FScheduled = true;
  QTimer::singleShot(0, this, &TCommandQueue::RunBatch);
}

void TCommandQueue::RunBatch() {
  // Cleared before the handlers run, so a line pushed by one can schedule the next batch.
  FScheduled = false;
  for (int done = 0; done < kBatch && !FEntries.empty() && !FClosed; ++done) {
    TQueuedLine entry = std::move(FEntries.front());
    FEntries.pop_front();
    FBytes -= entry.line.size();
    FHandler(entry);
  }
  if (FClosed)
    return;
  // Takes the counts out first, so drops recorded during the signals go into a fresh map.
  for (const auto& [origin, count] : std::exchange(FDropped, {}))
    emit Dropped(origin, count);
  if (!FEntries.empty())
    Schedule();
}

}  // namespace molvex::viewer
