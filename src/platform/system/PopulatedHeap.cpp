#include "platform/system/PopulatedHeap.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <unistd.h>
#define MOLVEX_HEAP_ADVICE 1
#endif

#include "platform/system/PageMapping.h"

namespace molvex {

#ifdef MOLVEX_HEAP_ADVICE
namespace {
// The heap grows by this much beyond each request, so that the helper stays ahead of
// the reader; glibc's own default is 128 KB.
constexpr int kGrowthStep = 32 << 20;
constexpr int kDefaultTopPad = 128 << 10;
constexpr int kMmapThreshold = int(4 * 1024 * 1024 * sizeof(long));  // glibc's dynamic maximum
// Populated at a time, so that a stop waits for little.
constexpr size_t kPopulateStep = 4 << 20;
std::atomic<int> openScopes{0};  // reads may nest (a handler reading another plan)
}  // namespace

TPopulatedHeap::TPopulatedHeap() {
  void* top = sbrk(0);
  if (top == reinterpret_cast<void*>(-1)) return;
  active_ = true;
  advisedUpTo_ = static_cast<char*>(top);
  if (openScopes++ == 0) {
    // Setting any of glibc's knobs stops it from raising its mmap threshold by itself
    // as big blocks are freed, which left every block over 128 KB (a paint buffer, a
    // write buffer) mapped and faulted afresh each time. So the thresholds are set here
    // to where glibc's own adjustment goes, once and for the rest of the process.
    static const bool tuned = [] {
      mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
      mallopt(M_TRIM_THRESHOLD, 2 * kMmapThreshold);
      return true;
    }();
    (void)tuned;
    mallopt(M_TOP_PAD, kGrowthStep);
  }
}

TPopulatedHeap::~TPopulatedHeap() {
  // What is still unpopulated when the reading ends is heap the read did not need: its
  // zeroing must not hold up the end of the read.
  stopPopulating_.store(true, std::memory_order_relaxed);
  for (std::thread& thread : populating_) thread.join();
  if (active_ && --openScopes == 0) mallopt(M_TOP_PAD, kDefaultTopPad);
}

void TPopulatedHeap::AdviseNewHeap() {
  if (!active_) return;
  char* top = static_cast<char*>(sbrk(0));
  if (top == reinterpret_cast<char*>(-1)) return;
  if (top > advisedUpTo_) {
    // The kernel zeroes each new page at its first touch, a fifth of a read's time on
    // the reading thread. Another thread touches the new stretch first. Populating
    // never changes what a page already holds, so it cannot disturb the allocator.
    char* const from = advisedUpTo_;
    const size_t bytes = size_t(top - advisedUpTo_);
    try {
      populating_.emplace_back([from, bytes, stop = &stopPopulating_] {
        for (size_t done = 0; done < bytes && !stop->load(std::memory_order_relaxed); done += kPopulateStep)
          PopulatePages(from + done, std::min(kPopulateStep, bytes - done));
      });
    } catch (const std::system_error&) {
      // No thread to spare: the reader's own touches fault the pages in.
    }
  }
  advisedUpTo_ = top;  // also after the heap shrank: what grows again is new
}
#else
TPopulatedHeap::TPopulatedHeap() = default;
TPopulatedHeap::~TPopulatedHeap() = default;
void TPopulatedHeap::AdviseNewHeap() {}
#endif

}  // namespace molvex
