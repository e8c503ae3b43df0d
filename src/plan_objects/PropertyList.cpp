/*
 * Finds, edits and rewrites property lines that are kept as start, length and key hash over one
 * text buffer. Find compares hashes first and looks at text only where they match. Appended and
 * replaced lines put their text at the end of an own buffer, with Own copying the lines out of a
 * shared source beforehand, and replaced bytes stay until NoteDropped compacts. Bulk rewrites
 * build a fresh text and table and hand both to RebuildFrom. An edit has to keep live_, the hashes
 * and any index in step with the lines.
 */
#include "plan_objects/PropertyList.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <QtEndian>

#include "codecs/TextCase.h"

namespace molvex {

namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

constexpr quint32 kFnvBasis = 2166136261u;
inline quint32 FnvStep(quint32 h, quint32 unit) { return (h ^ unit) * 16777619u; }

// Keys with bytes beyond ASCII compare by the locale's case folding of their decoded
// text, so they hash the folded code points; one that folds to ASCII alone hashes as
// that ASCII key does.
quint32 FoldedTextHash(QByteArrayView key) {
  const QList<uint> units = DecodePlanText(key).toUcs4();
  QByteArray ascii;
  ascii.reserve(units.size());
  quint32 h = kFnvBasis;
  for (const uint unit : units) {
    const char32_t folded = QChar::toCaseFolded(char32_t(unit));
    h = FnvStep(h, folded);
    if (folded < 0x80) ascii.append(char(folded));
  }
  // The sizes agree only if every code point folded to ASCII. A Kelvin sign (U+212A) folds to k,
  // so a key holding it beside ASCII letters must hash as the key with a plain k, or the two would
  // never be compared.
  if (ascii.size() == units.size()) return TKeyWordHash::OfAscii(ascii.constData(), ascii.size());
  return h == 0 ? 1 : h;
}

constexpr quint64 kHighBits = TKeyWordHash::kHighBits;
constexpr quint64 LowerWord(quint64 word) { return TKeyWordHash::LowerWord(word); }

// Where the first "=" is, or -1. Keys are short: a plain loop finds it sooner than a
// library call would start; a long run without one goes to memchr.
inline qsizetype FindEquals(QByteArrayView text) {
  const char* p = text.data();
  const qsizetype size = text.size();
  const qsizetype head = std::min<qsizetype>(size, 32);
  for (qsizetype i = 0; i < head; ++i)
    if (p[i] == '=') return i;
  if (size <= head) return -1;
  const void* eq = std::memchr(p + head, '=', size_t(size - head));
  return eq ? static_cast<const char*>(eq) - p : -1;
}

// Values are mostly a few bytes: compared in place rather than by a library call.
inline bool SameBytes(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  if (a.size() > 16) return std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Same bytes (of views of one size) but for the case of ASCII letters; eight at a time
// while both have eight left.
bool AsciiSameText(QByteArrayView a, QByteArrayView b) {
  qsizetype i = 0;
  for (; i + 8 <= a.size(); i += 8) {
    quint64 x = 0;
    quint64 y = 0;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x == y) continue;
    if ((x | y) & kHighBits) break;  // the bytes beyond ASCII compare one by one
    if (LowerWord(x) != LowerWord(y)) return false;
  }
  // Takes the last few bytes, or everything from the word where a byte beyond ASCII stopped the
  // loop above; AsciiUpper leaves such bytes alone, so they must be equal. For 11 ASCII bytes this
  // loop covers 8 to 10.
  for (; i < a.size(); ++i)
    if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

// Whether `text` starts with the (short) bytes of `prefix`.
inline bool StartsWithBytes(const char* text, QByteArrayView prefix) {
  for (qsizetype i = 0; i < prefix.size(); ++i)
    if (text[i] != prefix[i]) return false;
  return true;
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

  // Lines must be added in order, each once, because the slot pushed here is the one for this
  // line. A line without a key takes a slot too, or later positions would slip.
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
    : text_(other.text_),
      base_(other.base_),
      live_(other.live_),
      dropped_(other.dropped_),
      shared_(other.shared_),
      lines_(other.lines_) {}

TPropertyList& TPropertyList::operator=(const TPropertyList& other) {
  if (this != &other) {
    text_ = other.text_;
    base_ = other.base_;
    live_ = other.live_;
    dropped_ = other.dropped_;
    shared_ = other.shared_;
    lines_ = other.lines_;
    DropIndex();
  }
  return *this;
}

// These are defaulted here because TKeyIndex is incomplete in the header, and unique_ptr must see
// the whole type to destroy it.
TPropertyList::TPropertyList() = default;
TPropertyList::TPropertyList(TPropertyList&&) noexcept = default;
TPropertyList& TPropertyList::operator=(TPropertyList&&) noexcept = default;
TPropertyList::~TPropertyList() = default;

bool TPropertyList::operator==(const TPropertyList& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Line(i) != other.Line(i)) return false;
  return true;
}

void TPropertyList::DropIndex() { index_.reset(); }

quint32 TPropertyList::FoldedKeyHash(QByteArrayView key) { return FoldedTextHash(key); }

quint32 TPropertyList::KeyHash(QByteArrayView text, bool isLine) {
  // A line's key ends at its first "=".
  if (isLine && !KeyOf(text, text)) return kNoKey;
  // For a line, text is the key alone by now, so the readable end is the key's own end. A line
  // such as "=x" has an empty key, which still gets a hash other than kNoKey.
  return KeyHashInText(text, text.data() + text.size());
}

TPropertyList::TKeyIndex* TPropertyList::Index() const {
  if (!index_) {
    index_ = std::make_unique<TKeyIndex>();
    index_->next.reserve(lines_.size());
    index_->chains.reserve(lines_.size());
    for (size_t i = 0; i < lines_.size(); ++i) index_->Add(int(i), lines_[i].hash);
  }
  return index_.get();
}

void TPropertyList::Own() {
  if (shared_) Compact();
}

void TPropertyList::Compact() {
  QByteArray text;
  text.reserve(live_);
  // MutableData gives a borrowed table lines of its own, since the starts are about to change.
  // Order and hashes stay as they are, so an index already built remains valid.
  TLine* const lines = lines_.MutableData();
  for (size_t i = 0; i < lines_.size(); ++i) {
    TLine& line = lines[i];
    const char* from = text_.constData() + base_ + line.start;
    line.start = quint32(text.size());
    text.append(from, line.length);
  }
  text_ = std::move(text);
  base_ = 0;
  dropped_ = 0;
  shared_ = false;
}

// Call after Own: on a shared list the append would copy the whole source. With base_ at 0, the
// old size is the new line's start.
quint32 TPropertyList::AddText(QByteArrayView line) {
  if (text_.size() + line.size() > qsizetype(std::numeric_limits<quint32>::max()))
    throw std::length_error("A plan object's properties exceed 4 GB");
  const quint32 start = quint32(text_.size());
  text_.append(line.data(), line.size());
  return start;
}

// With 1000 live bytes, rewriting a 200-byte line at the same length drops 200 bytes a time: the
// fifth rewrite reaches 1000 and copies nothing, the sixth reaches 1200 and compacts. The floor of
// 256 spares short lists a copy at nearly every edit.
void TPropertyList::NoteDropped(qsizetype bytes) {
  dropped_ += bytes;
  // Replaced text stays behind until it outweighs the lines; then one copy drops it.
  if (dropped_ > 256 && dropped_ > live_) Compact();
}

// Takes lines whose starts count from the beginning of text. Their hashes may be unset, since each
// is worked out here, along with live_. Views into the old text must not be used afterwards.
void TPropertyList::RebuildFrom(QByteArray&& text, TPropertyLineTable&& lines) {
  text_ = std::move(text);
  lines_ = std::move(lines);
  base_ = 0;
  dropped_ = 0;
  shared_ = false;
  live_ = 0;
  TLine* const all = lines_.MutableData();
  for (size_t i = 0; i < lines_.size(); ++i) {
    TLine& line = all[i];
    line.hash = KeyHash(QByteArrayView(text_.constData() + line.start, line.length), true);
    live_ += line.length;
  }
  DropIndex();
}

bool TPropertyList::KeyOf(QByteArrayView line, QByteArrayView& key) {
  const qsizetype eq = FindEquals(line);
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

// Later "=" signs are tried as well as the key's: "a=b = c" counts as spaced, while "Key= x" does
// not, and neither does "Key =" with nothing after it.
bool TPropertyList::IsSpacedLine(QByteArrayView line) {
  if (line.startsWith(' ')) return true;
  // " = " holds an "=": look only where there is one. A line starting with "=" reads
  // as it is.
  for (qsizetype eq = line.indexOf('='); eq > 0; eq = line.indexOf('=', eq + 1))
    if (line[eq - 1] == ' ' && eq + 1 < line.size() && line[eq + 1] == ' ') return true;
  return false;
}

bool TPropertyList::LiesInText(QByteArrayView line) const {
  const char* begin = text_.constData();
  return !line.isEmpty() && line.data() >= begin && line.data() < begin + text_.size();
}

void TPropertyList::Append(QByteArrayView line) {
  // A line lying in this list's text must be copied first: owning or growing the text
  // moves it.
  QByteArray copy;
  if (LiesInText(line)) line = copy = line.toByteArray();
  const quint32 hash = KeyHash(line, true);
  Own();
  const quint32 start = AddText(line);
  lines_.push_back({start, quint32(line.size()), hash});
  live_ += line.size();
  // Appending moves no other line, so the index is extended instead of dropped.
  if (index_) index_->Add(Count() - 1, hash);
}

void TPropertyList::AppendShared(const QByteArray& source, QByteArrayView line) {
  if (lines_.empty() && text_.isEmpty()) {
    text_ = source;
    base_ = line.data() - source.constData();
    live_ = dropped_ = 0;
    shared_ = true;
  }
  // Equal data pointers mean the same buffer. A line before base_, or too far after it for a
  // 32-bit start, falls through to Append, which first copies the list's lines into a buffer of
  // its own.
  if (shared_ && text_.constData() == source.constData()) {
    const qsizetype start = line.data() - (text_.constData() + base_);
    if (start >= 0 && start + line.size() <= qsizetype(std::numeric_limits<quint32>::max())) {
      const quint32 hash = KeyHash(line, true);
      lines_.push_back({quint32(start), quint32(line.size()), hash});
      live_ += line.size();
      if (index_) index_->Add(Count() - 1, hash);
      return;
    }
  }
  Append(line);
}

void TPropertyList::AdoptShared(const QByteArray& source, TPropertyLineBlock* block, size_t first,
                                size_t count, quint32 facts) {
  if (!IsEmpty() || !text_.isEmpty()) {
    // A list that already holds something cannot take over the slice, so the lines go in one by
    // one and the facts are not used.
    for (size_t i = first; i < first + count; ++i) {
      const TLine& line = block->Lines()[i];
      AppendShared(source, QByteArrayView(source.constData() + line.start, line.length));
    }
    return;
  }
  text_ = source;
  base_ = dropped_ = live_ = 0;
  shared_ = true;
  lines_.Borrow(block, first, count, facts);
  for (size_t i = 0; i < count; ++i) live_ += lines_[i].length;
  DropIndex();
}

QByteArrayView TPropertyList::ScriptRun(QByteArrayView indent) const {
  if (!shared_ || lines_.empty()) return {};
  const char* const begin = text_.constData();
  const char* const end = begin + text_.size();
  const qsizetype step = indent.size() + 2;  // CR LF and the next line's indent
  const char* const first = Line(0).data();
  if (first - begin < indent.size() || !StartsWithBytes(first - indent.size(), indent))
    return {};
  const char* lineEnd = first;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const QByteArrayView line = Line(i);
    // With a two-space indent and a line ending at byte 110, the next must begin at 114. The test
    // comes before the indent is read, and so shows that those bytes lie within the text. A shared
    // list with a line removed from its middle stops here.
    if (i > 0 && line.data() != lineEnd + step) return {};
    if (i > 0 && !StartsWithBytes(lineEnd + 2, indent)) return {};
    lineEnd = line.data() + line.size();
    if (end - lineEnd < 2 || lineEnd[0] != '\r' || lineEnd[1] != '\n') return {};
  }
  return QByteArrayView(first - indent.size(), lineEnd - (first - indent.size()));
}

void TPropertyList::Insert(int index, QByteArrayView line) {
  if (index >= Count()) {
    Append(line);
    return;
  }
  if (index < 0) index = 0;
  QByteArray copy;
  if (LiesInText(line)) line = copy = line.toByteArray();
  Own();
  const quint32 start = AddText(line);
  lines_.insert(size_t(index), TLine{start, quint32(line.size()), KeyHash(line, true)});
  live_ += line.size();
  // The lines from index on moved one place, so the positions in the index no longer hold.
  DropIndex();
}

void TPropertyList::SetLine(int index, QByteArrayView line) {
  if (index < 0 || index >= Count()) return;
  if (Line(index) == line) return;
  QByteArray copy;
  if (LiesInText(line)) line = copy = line.toByteArray();
  Own();
  const quint32 hash = KeyHash(line, true);
  const quint32 start = AddText(line);
  TLine& slot = lines_.MutableData()[size_t(index)];
  const quint32 oldLength = slot.length;
  // With the same hash the line keeps its place in its chain, so changing only a value keeps the
  // index.
  if (hash != slot.hash) DropIndex();
  slot = {start, quint32(line.size()), hash};
  live_ += line.size() - qsizetype(oldLength);
  NoteDropped(oldLength);
}

void TPropertyList::Remove(int index) {
  if (index < 0 || index >= Count()) return;
  const quint32 length = lines_[size_t(index)].length;
  // Only the line table changes, so a shared list stays shared with its source untouched, and
  // there are no dropped bytes of its own to count.
  lines_.erase(size_t(index));
  live_ -= length;
  DropIndex();
  if (!shared_) NoteDropped(length);
}

void TPropertyList::Clear() {
  text_.clear();
  lines_.clear();
  base_ = live_ = dropped_ = 0;
  shared_ = false;
  DropIndex();
}

// The key is not plain when it is empty or holds "=", so that Find takes the slower way, which
// cuts the line at its first "=".
TPropertyKey TPropertyList::RuntimeKey(QByteArrayView text) {
  return TPropertyKey(text, KeyHash(text, false), !text.isEmpty() && FindEquals(text) < 0);
}

int TPropertyList::Find(const TPropertyKey& key, qsizetype* valueStart) const {
  const quint32 wanted = key.hash != kNoKey ? key.hash : KeyHash(key.text, false);
  qsizetype value = 0;
  // An equal hash only nominates a line; the text decides. For the line "Width=12" and the key
  // "WIDTH", byte 5 is "=" and the first five agree but for case, so the value starts at 6.
  const auto matches = [&](int i) {
    const QByteArrayView line = Line(i);
    // A plain key that the line starts with, followed by "=", is the line's key: that
    // settles the usual case without looking for the line's "=".
    if (key.plain && line.size() > key.text.size() && line[key.text.size()] == '=' &&
        AsciiSameText(line.first(key.text.size()), key.text)) {
      value = key.text.size() + 1;
      return true;
    }
    QByteArrayView lineKey;
    if (!KeyOf(line, lineKey) || !SameKey(lineKey, key.text)) return false;
    value = lineKey.size() + 1;
    return true;
  };
  const auto found = [&](int i) {
    if (valueStart) *valueStart = value;
    return i;
  };
  const int count = Count();
  if (count > kLinearSearchLines) {
    const TKeyIndex* index = Index();
    const auto chain = index->chains.find(wanted);
    if (chain == index->chains.end()) return -1;
    // The chain runs in list order, so of duplicates the first is returned; a line whose hash
    // merely collides is passed over.
    for (int i = chain->second.first; i >= 0; i = index->next[size_t(i)]) {
      ++linesExamined_;
      if (matches(i)) return found(i);
    }
    return -1;
  }
  const TLine* const lines = lines_.data();
  if (Known(kKeysDistinct)) {
    // One line at most has the hash: the search may start anywhere.
    const int start = std::min<int>(lookupStart_.line.load(std::memory_order_relaxed), count);
    int i = start;
    while (i < count && lines[i].hash != wanted) ++i;
    if (i == count) {
      for (i = 0; i < start && lines[i].hash != wanted; ++i) {
      }
      if (i == start) {
        linesExamined_ += quint64(count);
        return -1;
      }
    }
    linesExamined_ += quint64(i >= start ? i - start : count - start + i) + 1;
    // No other line has this hash, so a mismatch here means the key is absent.
    if (!matches(i)) return -1;
    // Lists that get here hold at most kLinearSearchLines lines, so i + 1 fits 16 bits.
    lookupStart_.line.store(quint16(i + 1), std::memory_order_relaxed);
    return found(i);
  }
  for (int i = 0; i < count; ++i) {
    if (lines[i].hash == wanted && matches(i)) {
      linesExamined_ += quint64(i) + 1;
      return found(i);
    }
  }
  linesExamined_ += quint64(count);
  return -1;
}

// On failure value is left as it was; on success it is a view into the list's text and lives until
// the list changes.
bool TPropertyList::FoundValue(const TPropertyKey& key, QByteArrayView& value) const {
  qsizetype start = 0;
  const int index = Find(key, &start);
  if (index < 0) return false;
  value = Line(index).sliced(start);
  return true;
}

QByteArray TPropertyList::ValueCopy(const TPropertyKey& key) const {
  QByteArrayView value;
  return FoundValue(key, value) ? value.toByteArray() : QByteArray();
}

void TPropertyList::SetFound(const TPropertyKey& key, QByteArrayView value) {
  qsizetype start = 0;
  const int index = Find(key, &start);
  if (value.isEmpty()) {
    if (index >= 0) Remove(index);
    return;
  }
  if (index >= 0) {
    // The line keeps its key as it was read; only the value changes. Rewriting an
    // unchanged value (the usual case when a plan is saved) costs nothing.
    const QByteArrayView line = Line(index);
    if (SameBytes(line.sliced(start), value)) return;
    // Built apart from the list, so value may itself be a view into the list's text. For the line
    // "Width=5", the key WIDTH and the value 7, start is 6 and the result is "Width=7".
    QByteArray replaced;
    replaced.reserve(start + value.size());
    replaced.append(line.data(), start);
    replaced.append(value.data(), value.size());
    SetLine(index, replaced);
    return;
  }
  QByteArray line;
  line.reserve(key.text.size() + 1 + value.size());
  line.append(key.text.data(), key.text.size());
  line.append('=');
  line.append(value.data(), value.size());
  Append(line);
}

// First matches pairs to lines without changing anything, then writes the whole list once; one by
// one, each removed line would shift the table and drop the index. Up to 7 pairs still go one by
// one.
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
    // Nothing has been changed up to here, so starting over gives just what plain SetValue calls
    // would.
    if (pairOfLine[size_t(line)] >= 0) return oneByOne();  // two keys alike: keep the order's effect
    pairOfLine[size_t(line)] = int(k);
    const QByteArrayView text = Line(line);
    changes = changes || text.sliced(FindEquals(text) + 1) != pairs[k].value;
  }
  if (!changes) return;
  QByteArray text;
  text.reserve(live_);
  TPropertyLineTable lines;
  lines.reserve(lines_.size() + pairs.size());
  const auto add = [&](qsizetype start) {
    if (text.size() > qsizetype(std::numeric_limits<quint32>::max()))
      throw std::length_error("A plan object's properties exceed 4 GB");
    lines.push_back({quint32(start), quint32(text.size() - start), 0});
  };
  for (int i = 0; i < Count(); ++i) {
    const QByteArrayView line = Line(i);
    const int k = pairOfLine[size_t(i)];
    const qsizetype start = text.size();
    if (k < 0) {
      text.append(line.data(), line.size());
    } else if (pairs[size_t(k)].value.isEmpty()) {
      continue;  // an empty value deletes the line
    } else {
      // The line keeps its key as it was read; only the value changes.
      text.append(line.data(), FindEquals(line) + 1);
      text.append(pairs[size_t(k)].value);
    }
    add(start);
  }
  // New keys go to the end in the order of the pairs, as repeated SetValue calls would put them.
  for (size_t k = 0; k < pairs.size(); ++k) {
    if (!appended[k]) continue;
    const qsizetype start = text.size();
    text.append(pairs[k].key).append('=').append(pairs[k].value);
    add(start);
  }
  RebuildFrom(std::move(text), std::move(lines));
}

// Until map first returns true nothing is copied, so a pass without changes leaves the list as it
// was, shared or not. The view given to map lies in the list's text, so map must not change this
// list. A line replaced with empty text stays as an empty line; it is not removed.
void TPropertyList::MapLines(const std::function<bool(QByteArrayView, QByteArray&)>& map) {
  QByteArray text;
  TPropertyLineTable lines;
  QByteArray replaced;
  bool changed = false;
  for (int i = 0; i < Count(); ++i) {
    const QByteArrayView line = Line(i);
    replaced.clear();
    const bool replace = map(line, replaced);
    if (replace && !changed) {
      // The first change: copy what came before, then go on line by line.
      changed = true;
      text.reserve(live_);
      lines.reserve(lines_.size());
      for (int j = 0; j < i; ++j) {
        const QByteArrayView before = Line(j);
        lines.push_back({quint32(text.size()), quint32(before.size()), 0});
        text.append(before.data(), before.size());
      }
    }
    if (!changed) continue;
    const QByteArrayView kept = replace ? QByteArrayView(replaced) : line;
    if (text.size() + kept.size() > qsizetype(std::numeric_limits<quint32>::max()))
      throw std::length_error("A plan object's properties exceed 4 GB");
    lines.push_back({quint32(text.size()), quint32(kept.size()), 0});
    text.append(kept.data(), kept.size());
  }
  if (changed) RebuildFrom(std::move(text), std::move(lines));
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
  // Clearing first lets go of a shared source, so that Reserve can size an own buffer for all the
  // text at once.
  Clear();
  Reserve(total, int(lines.size()));
  for (const QByteArray& line : lines) Append(line);
}

void TPropertyList::Reserve(qsizetype bytes, int lines) {
  // Reserving on a shared buffer would copy the source.
  if (!shared_) text_.reserve(bytes);
  lines_.reserve(size_t(lines));
}

}  // namespace molvex
