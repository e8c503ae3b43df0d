/*
 * Gives paging advice on blocks that callers own, and holds anonymous mappings that a TPageMapping
 * owns and unmaps. Outside Linux the advice does nothing and Map returns an empty mapping.
 */
#include "platform/system/PageMapping.h"

#include <cstdint>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace molvex {

namespace {
constexpr size_t kHugeFrom = 4 << 20;  // smaller mappings could hold hardly a huge page

#ifdef __linux__
size_t PageSize() {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return page;
}
// The mask works because a page size is a power of two: with 4096-byte pages, 5000 becomes 8192
// and 4096 stays.
size_t RoundUp(size_t bytes) { return (bytes + PageSize() - 1) & ~(PageSize() - 1); }
#endif
}  // namespace

#ifdef __linux__
namespace {
// Advice for the whole pages inside [block, block + bytes).
void AdviseWholePages(void* block, size_t bytes, int advice) {
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(block);
  // Rounds inwards, start up and end down, so pages shared with neighbouring memory are left out.
  // With 4096-byte pages, 10000 bytes at address 5000 leave 8192 to 12288, one page.
  const std::uintptr_t begin = (from + PageSize() - 1) & ~(PageSize() - 1);
  const std::uintptr_t end = (from + bytes) & ~(PageSize() - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, advice);
}
}  // namespace
#endif

void AdviseHugePages(void* block, size_t bytes) {
#ifdef __linux__
  if (bytes >= kHugeFrom) AdviseWholePages(block, bytes, MADV_HUGEPAGE);
#endif
}

void PopulatePages(void* block, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  AdviseWholePages(block, bytes, MADV_POPULATE_WRITE);
#endif
}

TPageMapping TPageMapping::Map(size_t bytes) {
  TPageMapping mapping;
#ifdef __linux__
  if (bytes < kSmallest) return mapping;
  const size_t size = RoundUp(bytes);
  // Not reserved: a worst-case size may exceed the machine's memory, and only the pages
  // filled are ever used.
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (data == MAP_FAILED) return mapping;
  mapping.data_ = data;
  // The rounded size is kept, so Size() can exceed the request.
  mapping.size_ = size;
#endif
  return mapping;
}

TPageMapping::TPageMapping(TPageMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

TPageMapping& TPageMapping::operator=(TPageMapping&& other) noexcept {
  // Without this check a self-move would unmap the block it is about to keep.
  if (this != &other) {
    Unmap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void TPageMapping::Shrink(size_t bytes) {
#ifdef __linux__
  if (!data_) return;
  const size_t keep = RoundUp(bytes);
  if (keep >= size_) return;
  // The size drops only when the tail was really given back, so Unmap still covers whatever
  // remains mapped.
  if (munmap(static_cast<char*>(data_) + keep, size_ - keep) == 0) size_ = keep;
#endif
}

void TPageMapping::Unmap() {
#ifdef __linux__
  if (data_) munmap(data_, size_);
#endif
  // Cleared so that a later Unmap, such as the destructor's, finds nothing to release.
  data_ = nullptr;
  size_ = 0;
}

}  // namespace molvex
