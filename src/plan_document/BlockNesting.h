#pragma once
// How object blocks nest and whose lines are whose, as the plan reader takes them. The
// reader of whole scripts and the reader of single blocks (PlanBlockReader: a pasted
// block, a block the undo history kept) both follow it, so a block means the same
// wherever it is read.

#include <QByteArrayView>
#include <algorithm>
#include <vector>

#include "plan_objects/PlanObjectKinds.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

// The kind word of an "Object " line: its argument's first 255 characters, unchanged
// (blanks left before a comment are part of it).
inline QByteArrayView BlockKindWord(QByteArrayView argument) {
  return argument.first(std::min<qsizetype>(argument.size(), 255));
}

// The class a kind word names, or none when the registry has no kind of that word that
// can be made.
inline const TPlanObjectClass* BlockKind(QByteArrayView kindWord) {
  const TPlanObjectClass* cls = PlanObjectKinds().FindKind(kindWord);
  return cls && cls->Create ? cls : nullptr;
}

// The open blocks, and the object that takes property lines. An "Object " line opens a
// block whose object is a child of the innermost open one and takes the property lines
// up to the next "Object " line: a nested block's "End" closes it but gives no lines
// back to its parent (the writer puts an object's own lines before its children). An
// "End" without an open block is ignored. `None` stands for no object.
template <class T, T None = T()>
class TBlockNesting {
 public:
  // The parent of the object whose "Object " line comes next: None at the top.
  T Parent() const { return open_.empty() ? None : open_.back(); }
  // Where a property line goes: None before the first "Object " line.
  T LinesTo() const { return linesTo_; }
  size_t Depth() const { return open_.size(); }
  void Open(T object) {
    open_.push_back(object);
    linesTo_ = object;
  }
  void Close() {
    if (!open_.empty()) open_.pop_back();
  }

 private:
  std::vector<T> open_;
  T linesTo_ = None;
};

}  // namespace molvex
