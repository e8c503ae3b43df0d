#include "plan_objects/PropertyList.h"

#include "codecs/TextCase.h"

namespace molvex {

namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

constexpr quint32 kFnvBasis = 2166136261u;
inline quint32 FnvStep(quint32 h, quint32 unit) { return (h ^ unit) * 16777619u; }

// Keys with bytes beyond ASCII compare by the locale's case folding of their decoded
// text, so they hash the folded code points; an ASCII key folds to the same units.
quint32 FoldedTextHash(QByteArrayView key) {
  quint32 h = kFnvBasis;
  const QString text = DecodePlanText(key);
  for (const char32_t c : text.toUcs4()) h = FnvStep(h, QChar::toCaseFolded(c));
  return h;
}

bool HasHighBytes(QByteArrayView s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

}  // namespace

struct TPropertyList::TKeyIndex {
  std::unordered_map<quint32, std::pair<int, int>> chains;  // first and last line of a hash
  std::vector<int> next;                                     // next line of the same hash

  void Add(int line, quint32 hash) {
    next.push_back(-1);
    if (hash == kNoKey) return;
    const auto [it, inserted] = chains.try_emplace(hash, line, line);
    if (!inserted) {
      next[size_t(it->second.second)] = line;
      it->second.second = line;
    }
  }
};

TPropertyList::TPropertyList(const TPropertyList& other)
    : text_(other.text_), ends_(other.ends_), hashes_(other.hashes_) {}

TPropertyList& TPropertyList::operator=(const TPropertyList& other) {
  if (this != &other) {
    text_ = other.text_;
    ends_ = other.ends_;
    hashes_ = other.hashes_;
    DropIndex();
  }
  return *this;
}

TPropertyList::TPropertyList() = default;
TPropertyList::TPropertyList(TPropertyList&&) noexcept = default;
TPropertyList& TPropertyList::operator=(TPropertyList&&) noexcept = default;
TPropertyList::~TPropertyList() = default;

void TPropertyList::DropIndex() { index_.reset(); }

quint32 TPropertyList::KeyHash(QByteArrayView text, bool isLine) {
  QByteArrayView key = text;
  if (isLine && !KeyOf(text, key)) return kNoKey;
  quint32 h = kFnvBasis;
  for (const char c : key) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      h = FoldedTextHash(key);
      break;
    }
    h = FnvStep(h, static_cast<unsigned char>(AsciiLower(c)));
  }
  return h == kNoKey ? 1 : h;
}

TPropertyList::TKeyIndex* TPropertyList::Index() const {
  if (!index_) {
    index_ = std::make_unique<TKeyIndex>();
    index_->next.reserve(hashes_.size());
    index_->chains.reserve(hashes_.size());
    for (size_t i = 0; i < hashes_.size(); ++i) index_->Add(int(i), hashes_[i]);
  }
  return index_.get();
}

void TPropertyList::RebuildFrom(QByteArray&& text, std::vector<qsizetype>&& ends) {
  text_ = std::move(text);
  ends_ = std::move(ends);
  hashes_.resize(ends_.size());
  for (int i = 0; i < Count(); ++i) hashes_[size_t(i)] = KeyHash(Line(i), true);
  DropIndex();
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
  if (index_) index_->Add(Count() - 1, hash);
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
  DropIndex();
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] += copy.size();
}

void TPropertyList::Replace(int index, QByteArrayView line) {
  const QByteArrayView old = Line(index);
  if (old == line) return;
  const QByteArray copy = line.toByteArray();
  const qsizetype start = StartOf(index);
  const qsizetype delta = copy.size() - old.size();
  text_.replace(start, old.size(), copy);
  const quint32 hash = KeyHash(copy, true);
  if (hash != hashes_[size_t(index)]) DropIndex();
  hashes_[size_t(index)] = hash;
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
  DropIndex();
  for (size_t i = size_t(index); i < ends_.size(); ++i) ends_[i] -= length;
}

void TPropertyList::Clear() {
  text_.clear();
  ends_.clear();
  hashes_.clear();
  DropIndex();
}

int TPropertyList::IndexOfKey(QByteArrayView key) const {
  const quint32 wanted = KeyHash(key, false);
  const auto matches = [&](int i) {
    QByteArrayView lineKey;
    return KeyOf(Line(i), lineKey) && SameKey(lineKey, key);
  };
  if (Count() > kIndexedCount) {
    const TKeyIndex* index = Index();
    const auto chain = index->chains.find(wanted);
    if (chain == index->chains.end()) return -1;
    for (int i = chain->second.first; i >= 0; i = index->next[size_t(i)]) {
      ++linesExamined_;
      if (matches(i)) return i;
    }
    return -1;
  }
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    if (hashes_[size_t(i)] == wanted && matches(i)) {
      linesExamined_ += quint64(i) + 1;
      return i;
    }
  }
  linesExamined_ += quint64(count);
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

void TPropertyList::SetValues(const std::vector<TKeyValue>& pairs) {
  constexpr size_t kFewPairs = 8;
  const auto oneByOne = [&] {
    for (const TKeyValue& pair : pairs) SetValue(pair.key, pair.value);
  };
  if (pairs.size() < kFewPairs) return oneByOne();
  std::vector<int> pairOfLine(size_t(Count()), -1);
  std::vector<bool> appended(pairs.size(), false);
  bool changes = false;
  for (size_t k = 0; k < pairs.size(); ++k) {
    const int line = IndexOfKey(pairs[k].key);
    if (line < 0) {
      appended[k] = !pairs[k].value.isEmpty();
      changes = changes || appended[k];
      continue;
    }
    if (pairOfLine[size_t(line)] >= 0) return oneByOne();  // two keys alike: keep the order's effect
    pairOfLine[size_t(line)] = int(k);
    const QByteArrayView text = Line(line);
    changes = changes || text.sliced(text.indexOf('=') + 1) != pairs[k].value;
  }
  if (!changes) return;
  QByteArray text;
  text.reserve(text_.size());
  std::vector<qsizetype> ends;
  ends.reserve(ends_.size() + pairs.size());
  for (int i = 0; i < Count(); ++i) {
    const QByteArrayView line = Line(i);
    const int k = pairOfLine[size_t(i)];
    if (k < 0) {
      text.append(line.data(), line.size());
    } else if (pairs[size_t(k)].value.isEmpty()) {
      continue;  // an empty value deletes the line
    } else {
      // The line keeps its key as it was read; only the value changes.
      text.append(line.data(), line.indexOf('=') + 1);
      text.append(pairs[size_t(k)].value);
    }
    ends.push_back(text.size());
  }
  for (size_t k = 0; k < pairs.size(); ++k) {
    if (!appended[k]) continue;
    text.append(pairs[k].key).append('=').append(pairs[k].value);
    ends.push_back(text.size());
  }
  RebuildFrom(std::move(text), std::move(ends));
}

void TPropertyList::MapLines(const std::function<bool(QByteArrayView, QByteArray&)>& map) {
  QByteArray text;
  std::vector<qsizetype> ends;
  QByteArray replaced;
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    const QByteArrayView line = Line(i);
    replaced.clear();
    const bool replace = map(line, replaced);
    if (replace && !changed) {
      // The first change: copy what came before, then go on line by line.
      changed = true;
      text.reserve(text_.size());
      text.append(text_.constData(), StartOf(i));
      ends.assign(ends_.begin(), ends_.begin() + i);
      ends.reserve(ends_.size());
    }
    if (!changed) continue;
    if (replace)
      text.append(replaced);
    else
      text.append(line.data(), line.size());
    ends.push_back(text.size());
  }
  if (changed) RebuildFrom(std::move(text), std::move(ends));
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
