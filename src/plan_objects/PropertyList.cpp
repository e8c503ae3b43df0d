#include "plan_objects/PropertyList.h"

#include "codecs/TextCase.h"

namespace molvex {

namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool HasHighBytes(QByteArrayView s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

quint32 TPropertyList::KeyHash(QByteArrayView text, bool isLine) {
  QByteArrayView key = text;
  if (isLine && !KeyOf(text, key)) return kNoKey;
  quint32 h = 2166136261u;  // FNV-1a
  for (const char c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) return kAnyKey;
    h = (h ^ static_cast<unsigned char>(AsciiUpper(c))) * 16777619u;
  }
  return h < 2 ? h + 2 : h;
}

bool TPropertyList::KeyOf(QByteArrayView line, QByteArrayView& key) {
  const qsizetype eq = line.indexOf('=');
  if (eq < 0) return false;
  key = line.first(eq);
  return true;
}

bool TPropertyList::SameKey(QByteArrayView a, QByteArrayView b) {
  if (a.size() == b.size()) {
    bool equal = true;
    for (qsizetype i = 0; i < a.size() && equal; ++i)
      equal = a[i] == b[i] || AsciiUpper(a[i]) == AsciiUpper(b[i]);
    if (equal) return true;
  }
  // Only keys with bytes beyond ASCII need the locale's case folding.
  if (!HasHighBytes(a) && !HasHighBytes(b)) return false;
  return SameTextLocale(a, b);
}

QByteArrayView TPropertyList::Line(int index) const {
  const qsizetype start = StartOf(index);
  return QByteArrayView(text_.constData() + start, ends_.at(size_t(index)) - start);
}

void TPropertyList::Append(QByteArrayView line) {
  const quint32 hash = KeyHash(line, true);
  text_.append(line.data(), line.size());
  ends_.push_back(text_.size());
  hashes_.push_back(hash);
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
  hashes_.insert(hashes_.begin() + index, KeyHash(copy, true));
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] += copy.size();
}

void TPropertyList::Replace(int index, QByteArrayView line) {
  const QByteArrayView old = Line(index);
  if (old == line) return;
  const QByteArray copy = line.toByteArray();
  const qsizetype start = StartOf(index);
  const qsizetype delta = copy.size() - old.size();
  text_.replace(start, old.size(), copy);
  hashes_[size_t(index)] = KeyHash(copy, true);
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
  hashes_.erase(hashes_.begin() + index);
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] -= length;
}

void TPropertyList::Clear() {
  text_.clear();
  ends_.clear();
  hashes_.clear();
}

int TPropertyList::IndexOfKey(QByteArrayView key) const {
  const quint32 wanted = KeyHash(key, false);
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const quint32 h = hashes_[size_t(i)];
    if (h == kNoKey || (h != wanted && h != kAnyKey && wanted != kAnyKey)) continue;
    QByteArrayView lineKey;
    if (KeyOf(Line(i), lineKey) && SameKey(lineKey, key)) return i;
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
  if (index >= 0) {
    // The line keeps its key as it was read; only the value changes. Rewriting an
    // unchanged value (the usual case when a plan is saved) costs nothing.
    const QByteArrayView line = Line(index);
    const qsizetype eq = line.indexOf('=');
    if (line.sliced(eq + 1) == value) return;
    QByteArray replaced;
    replaced.reserve(eq + 1 + value.size());
    replaced.append(line.data(), eq + 1);
    replaced.append(value.data(), value.size());
    Replace(index, replaced);
    return;
  }
  QByteArray line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key.data(), key.size());
  line.append('=');
  line.append(value.data(), value.size());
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
  hashes_.reserve(size_t(lines));
}

}  // namespace molvex
