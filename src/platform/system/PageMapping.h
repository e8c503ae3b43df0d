#pragma once
// Memory taken from the system page by page, for big blocks whose unused end is given
// back once their size is known (a block filled while a file is read, sized for the
// worst case). They stay in ordinary pages: huge ones cost more than they save on a
// first run (see PopulatedHeap.h).

#include <cstddef>

namespace molvex {

// Asks for huge pages for the whole pages inside a big block of the C heap that nothing
// has touched yet (a buffer about to be filled, written whole at once, where they pay);
// does nothing for small blocks.
void AdviseHugePages(void* block, size_t bytes);
// Faults in the whole pages inside the block as a write would, without changing what
// any page already holds; where the system cannot, does nothing.
void PopulatePages(void* block, size_t bytes);

class TPageMapping {
 public:
  // Smaller requests are not mapped: the C heap serves them better.
  static constexpr size_t kSmallest = 1 << 20;
  // An empty mapping when `bytes` is below kSmallest or the system refuses.
  static TPageMapping Map(size_t bytes);

  TPageMapping() = default;
  TPageMapping(TPageMapping&& other) noexcept;
  TPageMapping& operator=(TPageMapping&& other) noexcept;
  TPageMapping(const TPageMapping&) = delete;
  TPageMapping& operator=(const TPageMapping&) = delete;
  ~TPageMapping() { Unmap(); }

  void* Data() const { return data_; }
  size_t Size() const { return size_; }
  // Keeps the pages holding the first `bytes` and gives the rest back.
  void Shrink(size_t bytes);
  void Unmap();

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace molvex
