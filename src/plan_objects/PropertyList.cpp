#include "plan_objects/PropertyList.h"

#include <cstring>

#include "codecs/TextCase.h"

namespace molvex {

namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

bool TPropertyList::KeyOf(QByteArrayView line, QByteArrayView& key) {
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return false;
  key = line.first(eq);
  return true;
}

bool TPropertyList::SameKey(QByteArrayView a, QByteArrayView b) {
  // ASCII keys are the rule; only keys with other bytes need the locale's case folding.
  bool ascii = true;
  if (a.size() == b.size()) {
    bool equal = true;
    for (qsizetype i = 0; i < a.size(); ++i) {
      const char x = a[i];
      const char y = b[i];
      if ((static_cast<unsigned char>(x) | static_cast<unsigned char>(y)) >= 0x80) ascii = false;
      if (x != y && AsciiUpper(x) != AsciiUpper(y)) equal = false;
    }
    if (equal) return true;
    if (ascii) return false;
  } else {
    for (const char c : a)
      if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    for (const char c : b)
      if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (ascii) return false;
  }
  return SameTextLocale(a, b);
}

QByteArrayView TPropertyList::Line(int index) const {
  const qsizetype start = StartOf(index);
  return QByteArrayView(text_.constData() + start, ends_.at(size_t(index)) - start);
}

void TPropertyList::Append(QByteArrayView line) {
  text_.append(line.data(), line.size());
  ends_.push_back(text_.size());
}

void TPropertyList::Insert(int index, QByteArrayView line) {
  if (index >= Count()) {
    Append(line);
    return;
  }
  if (index < 0) index = 0;
  // A copy first: the line may be a view into this list.
  const QByteArray copy = line.toByteArray();
  const qsizetype start = StartOf(index);
  text_.insert(start, copy);
  ends_.insert(ends_.begin() + index, start);
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] += copy.size();
}

void TPropertyList::Replace(int index, QByteArrayView line) {
  const QByteArrayView old = Line(index);
  if (old == line) return;
  const QByteArray copy = line.toByteArray();
  const qsizetype start = StartOf(index);
  const qsizetype delta = copy.size() - old.size();
  text_.replace(start, old.size(), copy);
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] += delta;
}

void TPropertyList::SetLine(int index, QByteArrayView line) {
  if (index < 0 || index >= Count()) return;
  Replace(index, line);
}

void TPropertyList::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  const qsizetype start = StartOf(index);
  const qsizetype length = ends_[size_t(index)] - start;
  text_.remove(start, length);
  ends_.erase(ends_.begin() + index);
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] -= length;
}

void TPropertyList::Clear() {
  text_.clear();
  ends_.clear();
}

int TPropertyList::IndexOfKey(QByteArrayView key) const {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const QByteArrayView line = Line(i);
    // Quick rejection: the "=" must sit right after a key of the same length, unless
    // case folding could change lengths (non-ASCII), which SameKey handles.
    if (line.size() > key.size() && line[key.size()] == '=' &&
        line.first(key.size()).indexOf('=') < 0) {
      if (SameKey(line.first(key.size()), key)) return i;
      continue;
    }
    QByteArrayView lineKey;
    if (!KeyOf(line, lineKey) || lineKey.size() == key.size()) continue;
    bool ascii = true;
    for (const char c : lineKey)
      if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    for (const char c : key)
      if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (!ascii && SameKey(lineKey, key)) return i;
  }
  return -1;
}

bool TPropertyList::FindValue(QByteArrayView key, QByteArrayView& value) const {
  const int index = IndexOfKey(key);
  if (index < 0) return false;
  const QByteArrayView line = Line(index);
  value = line.sliced(line.indexOf('=') + 1);
  return true;
}

QByteArray TPropertyList::Value(QByteArrayView key) const {
  QByteArrayView value;
  return FindValue(key, value) ? value.toByteArray() : QByteArray();
}

void TPropertyList::SetValue(QByteArrayView key, QByteArrayView value) {
  const int index = IndexOfKey(key);
  if (value.isEmpty()) {
    if (index >= 0) Remove(index);
    return;
  }
  QByteArray line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key.data(), key.size());
  line.append('=');
  line.append(value.data(), value.size());
  if (index >= 0)
    Replace(index, line);
  else
    Append(line);
}

StringList TPropertyList::Lines() const {
  StringList lines;
  lines.reserve(Count());
  for (int i = 0; i < Count(); ++i) lines.append(Line(i).toByteArray());
  return lines;
}

void TPropertyList::SetLines(const StringList& lines) {
  qsizetype total = 0;
  for (const QByteArray& line : lines) total += line.size();
  Clear();
  Reserve(total, int(lines.size()));
  for (const QByteArray& line : lines) Append(line);
}

void TPropertyList::Reserve(qsizetype bytes, int lines) {
  text_.reserve(bytes);
  ends_.reserve(size_t(lines));
}

}  // namespace molvex
