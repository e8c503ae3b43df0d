#pragma once
// The ordered Key=Value lines of a plan object. The key of a line is the text before
// its first "="; a line without "=" has no key and is carried along untouched. Look-up
// ignores case and finds the first matching line; duplicates are kept.
//
// A plan may hold 100,000 objects of twenty-odd lines each, so the lines are kept back
// to back in one buffer with an end offset per line instead of one allocation a line.

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "codecs/PlanUtils.h"

namespace molvex {

class TPropertyList {
 public:
  int Count() const { return int(ends_.size()); }
  bool IsEmpty() const { return ends_.empty(); }
  qsizetype TextSize() const { return text_.size(); }  // bytes of all lines together

  // The line at a position; the view lives until the list changes.
  QByteArrayView Line(int index) const;
  QByteArray LineCopy(int index) const { return Line(index).toByteArray(); }

  void Append(QByteArrayView line);
  void Insert(int index, QByteArrayView line);
  void SetLine(int index, QByteArrayView line);
  void Remove(int index);
  void Clear();

  // Position of the first line whose key equals the given one ignoring case; -1 if none.
  int IndexOfKey(QByteArrayView key) const;
  // The value of the first line with that key (the text after the first "="); false if none.
  bool FindValue(QByteArrayView key, QByteArrayView& value) const;
  // The value, or empty when the key is absent.
  QByteArray Value(QByteArrayView key) const;
  // Non-empty value: replace the first matching line in place with Key=Value, or append
  // it. Empty value: delete the first matching line.
  // The replaced line keeps the letter case of its key.
  void SetValue(QByteArrayView key, QByteArrayView value);
  // SetValue for each pair in order, in one pass over the list; the keys must differ
  // from each other ignoring case. Objects with thousands of keys (a long outline) set
  // them all when saved.
  struct TKeyValue {
    QByteArray key;
    QByteArray value;
  };
  void SetValues(const std::vector<TKeyValue>& pairs);
  // Rewrites lines in one pass: map returns true and fills `replaced` for a line that
  // changes.
  void MapLines(const std::function<bool(QByteArrayView line, QByteArray& replaced)>& map);

  // Lines looked at by all look-ups so far: lets tests check that the work per key
  // stays bounded however long a list grows.
  static quint64 LinesExamined() { return linesExamined_; }

  StringList Lines() const;
  void SetLines(const StringList& lines);
  void Reserve(qsizetype bytes, int lines);

  // Key of a line; false when the line has no "=".
  static bool KeyOf(QByteArrayView line, QByteArrayView& key);
  static bool SameKey(QByteArrayView a, QByteArrayView b);

  TPropertyList();
  TPropertyList(const TPropertyList& other);
  TPropertyList& operator=(const TPropertyList& other);
  TPropertyList(TPropertyList&&) noexcept;
  TPropertyList& operator=(TPropertyList&&) noexcept;
  ~TPropertyList();

  bool operator==(const TPropertyList& other) const {
    return ends_ == other.ends_ && text_ == other.text_;
  }

 private:
  qsizetype StartOf(int index) const { return index == 0 ? 0 : ends_[index - 1]; }
  void Replace(int index, QByteArrayView line);

  // Look-ups run for every key of every object a plan reads or writes, so each line
  // keeps a hash of its key with case folded the way keys compare (ASCII fast, other
  // text decoded): a look-up compares numbers and only looks at the text where they
  // match. Lists longer than kIndexedCount also get a table from hash to lines, built
  // at the first look-up, so that setting or finding each of n keys stays linear.
  static constexpr quint32 kNoKey = 0;
  static constexpr int kIndexedCount = 48;
  static quint32 KeyHash(QByteArrayView line, bool isLine);
  struct TKeyIndex;
  TKeyIndex* Index() const;
  void DropIndex();
  void RebuildFrom(QByteArray&& text, std::vector<qsizetype>&& ends);

  QByteArray text_;
  std::vector<qsizetype> ends_;  // end offset of each line in text_
  std::vector<quint32> hashes_;  // KeyHash of each line
  mutable std::unique_ptr<TKeyIndex> index_;
  static inline quint64 linesExamined_ = 0;
};

}  // namespace molvex
