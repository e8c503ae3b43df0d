/*
 * Holds property lines as plain records in one of two forms: a slice borrowed from a
 * reference-counted block, or a malloc array that one table owns. block_ tells the forms apart,
 * and with it whether capacity_ means room or line facts, so it is tested before capacity_ is
 * taken as room. Changes go through Grow or MutableData, which copy a borrowed slice first, and
 * Release ends either form. Blocks use mapped pages where they can get them and count those bytes
 * in one shared total.
 */
#include "plan_objects/PropertyLineTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "platform/system/PageMapping.h"

namespace molvex {

namespace {
std::atomic<size_t> mappedBytes{0};
}  // namespace

TPropertyLineBlock* TPropertyLineBlock::Create(size_t capacity) {
  // The bound leaves a factor of two to spare, so the multiplication below cannot wrap. A capacity
  // of 0 still asks for one byte, so that null keeps meaning failure.
  if (capacity > std::numeric_limits<size_t>::max() / sizeof(TPropertyLine) / 2) return nullptr;
  const size_t bytes = std::max<size_t>(capacity * sizeof(TPropertyLine), 1);
  auto* block = new (std::nothrow) TPropertyLineBlock();
  if (!block) return nullptr;
  block->capacity_ = capacity;
  block->mapping_ = TPageMapping::Map(bytes);
  if (block->mapping_.Data()) {
    block->lines_ = static_cast<TPropertyLine*>(block->mapping_.Data());
    mappedBytes += block->mapping_.Size();
  } else {
    block->lines_ = static_cast<TPropertyLine*>(std::malloc(bytes));
  }
  if (!block->lines_) {
    delete block;
    return nullptr;
  }
  return block;
}

void TPropertyLineBlock::Unref() {
  // Acquire and release together make the other holders' last use of the lines happen before the
  // last one frees them.
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    if (mapping_.Data()) {
      mappedBytes -= mapping_.Size();
      mapping_.Unmap();
    } else {
      std::free(lines_);
    }
    delete this;
  }
}

void TPropertyLineBlock::Shrink(size_t used) {
  if (!mapping_.Data() || used >= capacity_) return;
  const size_t before = mapping_.Size();
  mapping_.Shrink(std::max<size_t>(used * sizeof(TPropertyLine), 1));
  mappedBytes -= before - mapping_.Size();
  capacity_ = used;
}

size_t TPropertyLineBlock::MappedBytes() { return mappedBytes; }

TPropertyLineTable::TPropertyLineTable(const TPropertyLineTable& other) { *this = other; }

TPropertyLineTable& TPropertyLineTable::operator=(const TPropertyLineTable& other) {
  if (this == &other) return *this;
  if (other.block_) {
    other.block_->Ref();
    Release();
    block_ = other.block_;
    data_ = other.data_;
    count_ = other.count_;
    capacity_ = other.capacity_;  // the facts, which hold for the same slice
    return *this;
  }
  // Own room that is large enough is reused: with room for 10, taking over 6 lines allocates
  // nothing. A borrowing table must let go first, since its data_ belongs to the block.
  if (other.count_ > capacity_ || block_) {
    Release();
    if (other.count_ > 0) Grow(other.count_);
  }
  if (other.count_ > 0) std::memcpy(data_, other.data_, other.count_ * sizeof(TPropertyLine));
  count_ = other.count_;
  return *this;
}

TPropertyLineTable::TPropertyLineTable(TPropertyLineTable&& other) noexcept
    : data_(other.data_), count_(other.count_), capacity_(other.capacity_), block_(other.block_) {
  other.data_ = nullptr;
  other.count_ = other.capacity_ = 0;
  other.block_ = nullptr;
}

TPropertyLineTable& TPropertyLineTable::operator=(TPropertyLineTable&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = other.data_;
    count_ = other.count_;
    capacity_ = other.capacity_;
    block_ = other.block_;
    other.data_ = nullptr;
    other.count_ = other.capacity_ = 0;
    other.block_ = nullptr;
  }
  return *this;
}

TPropertyLineTable::~TPropertyLineTable() { Release(); }

void TPropertyLineTable::Release() {
  if (block_)
    block_->Unref();
  else
    std::free(data_);
  data_ = nullptr;
  block_ = nullptr;
  count_ = capacity_ = 0;
}

void TPropertyLineTable::Grow(size_t atLeast) {
  if (atLeast > std::numeric_limits<quint32>::max()) throw std::length_error("A plan object has too many lines");
  // For a borrowed slice capacity_ holds facts, so it counts as no room. Pushing lines one at a
  // time onto an empty table gives room for 4, 6, 9, then 13; a borrowed slice of 20 gets exactly
  // 21 at its first push.
  size_t capacity = block_ ? 0 : capacity_;
  if (atLeast <= capacity) return;
  capacity = std::max<size_t>({atLeast, capacity + capacity / 2, 4});
  capacity = std::min<size_t>(capacity, std::numeric_limits<quint32>::max());
  auto* lines = static_cast<TPropertyLine*>(std::malloc(capacity * sizeof(TPropertyLine)));
  if (!lines) throw std::bad_alloc();
  if (count_ > 0) std::memcpy(lines, data_, count_ * sizeof(TPropertyLine));
  // Release zeroes count_ and may free the lines just copied, so it runs after the copy and the
  // count is kept aside.
  const quint32 count = count_;
  Release();
  data_ = lines;
  count_ = count;
  capacity_ = quint32(capacity);
}

TPropertyLine* TPropertyLineTable::MutableData() {
  if (block_) Grow(count_);
  return data_;
}

void TPropertyLineTable::push_back(const TPropertyLine& line) {
  if (block_ || count_ == capacity_) Grow(size_t(count_) + 1);
  data_[count_++] = line;
}

void TPropertyLineTable::insert(size_t index, const TPropertyLine& line) {
  if (block_ || count_ == capacity_) Grow(size_t(count_) + 1);
  std::memmove(data_ + index + 1, data_ + index, (count_ - index) * sizeof(TPropertyLine));
  data_[index] = line;
  ++count_;
}

void TPropertyLineTable::erase(size_t index) {
  MutableData();
  std::memmove(data_ + index, data_ + index + 1, (count_ - index - 1) * sizeof(TPropertyLine));
  --count_;
}

void TPropertyLineTable::clear() { Release(); }

void TPropertyLineTable::reserve(size_t count) {
  if (count > (block_ ? 0 : capacity_)) Grow(count);
}

void TPropertyLineTable::Borrow(TPropertyLineBlock* block, size_t first, size_t count, quint32 facts) {
  if (count > std::numeric_limits<quint32>::max()) throw std::length_error("A plan object has too many lines");
  // The new reference comes first: if this table already holds the block's last one, Release would
  // otherwise free the block about to be borrowed.
  block->Ref();
  Release();
  block_ = block;
  data_ = block->Lines() + first;
  count_ = quint32(count);
  capacity_ = facts;
}

}  // namespace molvex
