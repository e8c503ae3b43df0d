#pragma once
// Takes the page faults of a long run of small allocations (a big plan being read) off
// the allocating thread: every 4 KB of a plan's objects costs a fault and a zeroed page,
// a fifth of a read's time.
//
// While one lives, the heap grows in big steps, and each call to AdviseNewHeap has a
// thread of its own fault in the heap grown since the last call (the kernel zeroes it)
// ahead of the caller, until the scope ends. The pages stay ordinary ones: a huge page
// that has lain free for a few seconds costs several times as much to hand out again
// (a first run after a pause paid more for them than it saved).
// Where the allocator does not grow the heap that way (other C libraries, sanitizers)
// it does nothing. The first one fixes glibc's mmap and trim thresholds at the values
// its own adjustment would reach (see the source).

#include <atomic>
#include <thread>
#include <vector>

namespace molvex {

class TPopulatedHeap {
 public:
  TPopulatedHeap();
  ~TPopulatedHeap();
  TPopulatedHeap(const TPopulatedHeap&) = delete;
  TPopulatedHeap& operator=(const TPopulatedHeap&) = delete;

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
