#pragma once
// Lets a long run of small allocations (a big plan being read) take its fresh heap in
// huge pages. Without it every 4 KB of a plan's objects costs a page fault of its own,
// a fifth of a read's time; the machine's transparent huge pages are only given to
// memory that asks for them.
//
// While one lives, the heap grows in big steps, and each call to AdviseNewHeap marks
// the heap grown since the last call for huge pages, before anything has touched it,
// and has a thread of its own fault those pages in (the kernel zeroes them) ahead of
// the caller, until the scope ends.
// Where the allocator does not grow the heap that way (other C libraries, sanitizers)
// it does nothing. The first one fixes glibc's mmap and trim thresholds at the values
// its own adjustment would reach (see the source).

#include <atomic>
#include <thread>
#include <vector>

namespace molvex {

class THugePageHeap {
 public:
  THugePageHeap();
  ~THugePageHeap();
  THugePageHeap(const THugePageHeap&) = delete;
  THugePageHeap& operator=(const THugePageHeap&) = delete;

  // Cheap enough to call every few hundred allocations.
  void AdviseNewHeap();

 private:
  char* advisedUpTo_ = nullptr;
  std::vector<std::thread> populating_;
  // Set when the scope ends; the populating threads stop at their next step.
  std::atomic<bool> stopPopulating_{false};
  bool active_ = false;
};

}  // namespace molvex
