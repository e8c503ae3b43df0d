#include "plan_document/ParallelParts.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <vector>

namespace molvex {

void RunInParts(int parts, const std::function<void(int)>& run) {
  if (parts <= 1) {
    if (parts == 1) run(0);
    return;
  }
  // Parts are claimed one at a time by this thread and by helpers from the global pool,
  // whose threads outlive a job, and with them the fonts and glyphs each has loaded.
  // This thread claims parts too and waits only for parts that were claimed, so a pool
  // that never gets to the helpers (busy, or this very job running on it) costs time,
  // not a deadlock; a helper starting late finds nothing left and touches only the
  // shared count.
  struct TParts {
    std::atomic<int> next{0};
    int count = 0;
    QSemaphore done;
  };
  const auto state = std::make_shared<TParts>();
  state->count = parts;
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  const std::function<void(int)> guarded = [&](int i) {
    try {
      run(i);
    } catch (...) {
      failures[size_t(i)] = std::current_exception();
    }
  };
  const auto claim = [](const std::shared_ptr<TParts>& shared, const std::function<void(int)>* part) {
    for (int i = shared->next++; i < shared->count; i = shared->next++) {
      (*part)(i);
      shared->done.release();
    }
  };
  const int helpers = std::min(parts - 1, std::max(1, QThread::idealThreadCount() - 1));
  try {
    for (int h = 0; h < helpers; ++h)
      QThreadPool::globalInstance()->start([state, claim, part = &guarded] { claim(state, part); });
  } catch (...) {
    // Without a helper this thread runs every part itself.
  }
  claim(state, &guarded);
  state->done.acquire(parts);
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace molvex
