#pragma once
// The ordered Key=Value lines of a plan object. The key of a line is the text before
// its first "="; a line without "=" has no key and is carried along untouched. Look-up
// ignores case and finds the first matching line; duplicates are kept.
//
// A plan may hold a million objects of twenty-odd lines each. A list read from a file
// keeps its lines where they are in the file's text (shared, not copied) and copies
// them into a buffer of its own at its first change; a list of its own keeps its lines
// in one buffer. Either way a line is a place in one buffer, not an allocation.

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_objects/PropertyLineTable.h"

namespace molvex {

// The hash of a key whose characters, case folded, are all ASCII: its lower-cased bytes
// taken eight at a time (little-endian, the last word padded with zeros), so that a
// key costs a multiplication a word rather than one a byte.
struct TKeyWordHash {
  static constexpr quint64 kStart = 0x243F6A8885A308D3ull;
  static constexpr quint64 kFactor = 0x9E3779B97F4A7C15ull;
  static constexpr quint64 Add(quint64 h, quint64 word) {
    h = (h ^ word) * kFactor;
    return h ^ (h >> 29);
  }
  // Never 0, which stands for "no key".
  static constexpr quint32 Finish(quint64 h, qsizetype size) {
    h = (h ^ quint64(size)) * kFactor;
    const quint32 folded = quint32(h >> 32) ^ quint32(h);
    return folded == 0 ? 1 : folded;
  }
  static constexpr quint64 kEveryByte = 0x0101010101010101ull;
  static constexpr quint64 kHighBits = 0x8080808080808080ull;
  // ASCII letters of a word of ASCII bytes in lower case, all eight at once.
  static constexpr quint64 LowerWord(quint64 word) {
    const quint64 fromA = (word + kEveryByte * (0x80 - 'A')) & kHighBits;
    const quint64 pastZ = (word + kEveryByte * (0x80 - 'Z' - 1)) & kHighBits;
    return word | ((fromA & ~pastZ) >> 2);
  }
  // The hash of ASCII bytes; 0 when one is beyond ASCII.
  static constexpr quint32 OfAscii(const char* key, qsizetype size) {
    quint64 h = kStart;
    for (qsizetype at = 0; at < size; at += 8) {
      quint64 word = 0;
      for (qsizetype i = at; i < size && i < at + 8; ++i) {
        const char c = key[i];
        if (static_cast<unsigned char>(c) >= 0x80) return 0;
        word |= quint64(static_cast<unsigned char>((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c)) << (8 * (i - at));
      }
      h = Add(h, word);
    }
    return Finish(h, size);
  }
};

// A key written into the program: its hash is worked out when the program is built, so a
// look-up by it costs no hashing. Keys beyond ASCII (hash 0) are hashed when looked up.
struct TPropertyKey {
  template <qsizetype N>
  consteval TPropertyKey(const char (&key)[N])
      : text(key, N - 1), hash(AsciiKeyHash(key, N - 1)), plain(IsPlain(key, N - 1)) {}
  // A key known only when the program runs.
  constexpr TPropertyKey(QByteArrayView key, quint32 keyHash, bool isPlain)
      : text(key), hash(keyHash), plain(isPlain) {}

  // The list's own hash for ASCII text (never 0); 0 beyond ASCII.
  static constexpr quint32 AsciiKeyHash(const char* key, qsizetype size) { return TKeyWordHash::OfAscii(key, size); }
  // A key without "=": a line holding it followed by "=" has it as its key.
  static constexpr bool IsPlain(const char* key, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i)
      if (key[i] == '=') return false;
    return size > 0;
  }

  QByteArrayView text;
  quint32 hash;
  bool plain;
};

class TPropertyList {
  // Any key text but a string literal, which goes to the TPropertyKey overloads.
  template <class K>
  static constexpr bool kRuntimeKey = !std::is_array_v<std::remove_cvref_t<K>>;

 public:
  int Count() const { return int(lines_.size()); }
  bool IsEmpty() const { return lines_.empty(); }
  qsizetype TextSize() const { return live_; }  // bytes of all lines together

  // The line at a position; the view lives until the list changes.
  QByteArrayView Line(int index) const {
    Q_ASSERT(index >= 0 && size_t(index) < lines_.size());
    const TLine& line = lines_[size_t(index)];
    return QByteArrayView(text_.constData() + base_ + line.start, line.length);
  }
  QByteArray LineCopy(int index) const { return Line(index).toByteArray(); }

  void Append(QByteArrayView line);
  // Appends a line that lies inside `source`, sharing source's buffer instead of copying
  // while every line so far comes from the same source; copies otherwise.
  void AppendShared(const QByteArray& source, QByteArrayView line);
  // Takes lines [first, first + count) of a block whose starts count from the start of
  // `source`, sharing both the block and the source until the list changes; `facts`
  // (TLineFacts) is what the block's filer found out about them.
  void AdoptShared(const QByteArray& source, TPropertyLineBlock* block, size_t first, size_t count,
                   quint32 facts = kNoLineFacts);
  // When the lines lie in the shared source as a script holds them, each after `indent`
  // and followed by CR LF, the source from the first line's indent to the last line's
  // end (its CR LF left out); empty otherwise.
  QByteArrayView ScriptRun(QByteArrayView indent) const;
  // True while the lines are still those of a shared source buffer.
  bool IsShared() const { return shared_; }
  void Insert(int index, QByteArrayView line);
  void SetLine(int index, QByteArrayView line);
  void Remove(int index);
  void Clear();

  // Position of the first line whose key equals the given one ignoring case; -1 if none.
  int IndexOfKey(TPropertyKey key) const { return Find(key, nullptr); }
  template <class K>
    requires kRuntimeKey<K>
  int IndexOfKey(const K& key) const {
    return Find(RuntimeKey(QByteArrayView(key)), nullptr);
  }
  // The value of the first line with that key (the text after the first "="); false if none.
  bool FindValue(TPropertyKey key, QByteArrayView& value) const { return FoundValue(key, value); }
  template <class K>
    requires kRuntimeKey<K>
  bool FindValue(const K& key, QByteArrayView& value) const {
    return FoundValue(RuntimeKey(QByteArrayView(key)), value);
  }
  // The value, or empty when the key is absent.
  QByteArray Value(TPropertyKey key) const { return ValueCopy(key); }
  template <class K>
    requires kRuntimeKey<K>
  QByteArray Value(const K& key) const {
    return ValueCopy(RuntimeKey(QByteArrayView(key)));
  }
  // Non-empty value: replace the first matching line in place with Key=Value, or append
  // it. Empty value: delete the first matching line.
  // The replaced line keeps the letter case of its key.
  void SetValue(TPropertyKey key, QByteArrayView value) { SetFound(key, value); }
  template <class K>
    requires kRuntimeKey<K>
  void SetValue(const K& key, QByteArrayView value) {
    SetFound(RuntimeKey(QByteArrayView(key)), value);
  }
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

  // Lines looked at by all look-ups on this thread so far: lets tests check that the
  // work per key stays bounded however long a list grows.
  static quint64 LinesExamined() { return linesExamined_; }

  StringList Lines() const;
  void SetLines(const StringList& lines);
  void Reserve(qsizetype bytes, int lines);

  // Key of a line; false when the line has no "=".
  static bool KeyOf(QByteArrayView line, QByteArrayView& key);
  static bool SameKey(QByteArrayView a, QByteArrayView b);
  // The hash a line's key is filed under (lines filed elsewhere must use it).
  static quint32 LineKeyHash(QByteArrayView line) { return KeyHash(line, true); }
  // The hash of a key that lies in text readable up to `readableEnd` (so that it may be
  // loaded a word at a time); the same as a line with that key is filed under.
  // Inline: a scanner hashes every key of a file.
  static quint32 KeyHashInText(QByteArrayView key, const char* readableEnd) {
    const char* const p = key.data();
    const qsizetype size = key.size();
    quint64 h = TKeyWordHash::kStart;
    for (qsizetype at = 0; at < size; at += 8) {
      const qsizetype taken = std::min<qsizetype>(size - at, 8);
      quint64 word = 0;
      if (readableEnd - (p + at) >= 8) {
        std::memcpy(&word, p + at, 8);
        word = qFromLittleEndian(word);
        if (taken < 8) word &= ~quint64(0) >> (64 - 8 * taken);
      } else {
        std::memcpy(&word, p + at, size_t(taken));
        word = qFromLittleEndian(word);
      }
      if (word & TKeyWordHash::kHighBits) [[unlikely]]
        return FoldedKeyHash(key);
      h = TKeyWordHash::Add(h, TKeyWordHash::LowerWord(word));
    }
    return TKeyWordHash::Finish(h, size);
  }
  // A line written "Key = Value" or after blanks, which objects read as "Key=Value".
  static bool IsSpacedLine(QByteArrayView line);
  // Whether whoever filed the lines found this out about them (TLineFacts); always false
  // once the list has changed.
  bool Known(TLineFacts facts) const { return (lines_.Facts() & facts) == facts; }

  // Lists up to this long are searched line by line; longer ones also get a table from
  // hash to lines, built at the first look-up, so that setting or finding each of n keys
  // stays linear.
  static constexpr int kLinearSearchLines = 48;

  TPropertyList();
  TPropertyList(const TPropertyList& other);
  TPropertyList& operator=(const TPropertyList& other);
  TPropertyList(TPropertyList&&) noexcept;
  TPropertyList& operator=(TPropertyList&&) noexcept;
  ~TPropertyList();

  bool operator==(const TPropertyList& other) const;

 private:
  // A line: where it starts (from base_) and how long it is, and a hash of its key with
  // case folded the way keys compare (ASCII fast, other text decoded), so that a
  // look-up compares numbers and only looks at the text where they match.
  using TLine = TPropertyLine;
  static constexpr quint32 kNoKey = 0;
  static quint32 KeyHash(QByteArrayView line, bool isLine);
  // The hash of a key with bytes beyond ASCII.
  static quint32 FoldedKeyHash(QByteArrayView key);
  static TPropertyKey RuntimeKey(QByteArrayView text);
  // The first line with the key, and where its value starts in it; -1 if none.
  int Find(const TPropertyKey& key, qsizetype* valueStart) const;
  bool FoundValue(const TPropertyKey& key, QByteArrayView& value) const;
  QByteArray ValueCopy(const TPropertyKey& key) const;
  void SetFound(const TPropertyKey& key, QByteArrayView value);
  struct TKeyIndex;
  TKeyIndex* Index() const;
  void DropIndex();
  // Makes the text the list's own (lines back to back) before it changes.
  void Own();
  // Copies the lines back to back into a new buffer of the list's own.
  void Compact();
  // Puts a line's text at the end of the own buffer; where it starts.
  quint32 AddText(QByteArrayView line);
  void NoteDropped(qsizetype bytes);
  bool LiesInText(QByteArrayView line) const;
  void RebuildFrom(QByteArray&& text, TPropertyLineTable&& lines);

  // The own buffer, or the shared source the lines lie in. Only ever read through
  // constData(): a write to a shared buffer would copy all of it.
  QByteArray text_;
  qsizetype base_ = 0;     // where line starts count from in text_
  qsizetype live_ = 0;     // bytes of the lines
  qsizetype dropped_ = 0;  // bytes of replaced lines still in the own buffer
  bool shared_ = false;
  // Where the last look-up ended. Objects read and write their keys in the order they
  // list them, so in a list of distinct keys the next look-up starts there. Relaxed:
  // a stale place only costs time. Copies start afresh.
  struct TLookupStart {
    std::atomic<quint16> line{0};
    TLookupStart() = default;
    TLookupStart(const TLookupStart&) {}
    TLookupStart& operator=(const TLookupStart&) { return *this; }
  };
  mutable TLookupStart lookupStart_;
  TPropertyLineTable lines_;
  mutable std::unique_ptr<TKeyIndex> index_;
  // Per thread: lists of different objects may be searched on several threads at once.
  static inline thread_local quint64 linesExamined_ = 0;
};

}  // namespace molvex
