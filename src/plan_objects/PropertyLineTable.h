#pragma once
// The table of a property list's lines. A list read from a file borrows its slice of
// one block that the reader filled for the whole plan (a million objects then cost one
// allocation, not a million), and takes a table of its own at its first change to it.

#include <QtGlobal>
#include <atomic>
#include <cstddef>

#include "platform/system/PageMapping.h"

namespace molvex {

// A line of a property list: where it starts in the list's text and how long it is,
// and a hash of its key (0 for a line without one).
struct TPropertyLine {
  quint32 start;
  quint32 length;
  quint32 hash;
};

// What the filer of a block found out about a slice of its lines, so that readers of
// the slice can skip work.
enum TLineFacts : quint32 {
  kNoLineFacts = 0,
  kKeysDistinct = 1,  // no two lines share a key hash
  kNoSpacedLine = 2,  // no line is written "Key = Value" or after blanks
};

// A reference-counted block of lines, filled once by its maker and read-only after.
class TPropertyLineBlock {
 public:
  // Room for `capacity` lines; null when there is no memory for it.
  static TPropertyLineBlock* Create(size_t capacity);
  TPropertyLine* Lines() { return lines_; }
  const TPropertyLine* Lines() const { return lines_; }
  size_t Capacity() const { return capacity_; }

  void Ref() { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Unref();
  // Gives back the room beyond the first `used` lines, which the maker left unfilled.
  void Shrink(size_t used);
  // Bytes held by all blocks kept outside the C heap (big ones are mapped on their own).
  static size_t MappedBytes();

 private:
  TPropertyLineBlock() = default;
  std::atomic<int> refs_{1};
  size_t capacity_ = 0;
  TPropertyLine* lines_ = nullptr;
  TPageMapping mapping_;
};

class TPropertyLineTable {
 public:
  TPropertyLineTable() = default;
  TPropertyLineTable(const TPropertyLineTable& other);
  TPropertyLineTable& operator=(const TPropertyLineTable& other);
  TPropertyLineTable(TPropertyLineTable&& other) noexcept;
  TPropertyLineTable& operator=(TPropertyLineTable&& other) noexcept;
  ~TPropertyLineTable();

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const TPropertyLine* data() const { return data_; }
  const TPropertyLine& operator[](size_t i) const { return data_[i]; }

  // The table's own lines for changing: a borrowed slice is copied first.
  TPropertyLine* MutableData();
  void push_back(const TPropertyLine& line);
  void insert(size_t index, const TPropertyLine& line);
  void erase(size_t index);
  void clear();
  void reserve(size_t count);
  // Lines [first, first + count) of a block, borrowed instead of copied, and what is
  // known of them.
  void Borrow(TPropertyLineBlock* block, size_t first, size_t count, quint32 facts);
  // What is known of a borrowed slice (TLineFacts); nothing once the table changed.
  quint32 Facts() const { return block_ ? capacity_ : kNoLineFacts; }

 private:
  void Release();
  void Grow(size_t atLeast);

  TPropertyLine* data_ = nullptr;
  quint32 count_ = 0;
  // Room for own lines (0 when empty). A borrowed slice has no room of its own: there
  // it holds the slice's facts.
  quint32 capacity_ = 0;
  TPropertyLineBlock* block_ = nullptr;  // the block a borrowed slice lies in
};

}  // namespace molvex
