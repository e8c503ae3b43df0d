#pragma once
// Splitting a plan script into its lines and commands. A big script is scanned on a
// second thread while the reader makes the objects: the scanner finds the lines, tells
// the commands from the property lines, and files each property line, with its key's
// hash, into one shared table that the objects then borrow their lines from.

#include <QByteArray>
#include <QByteArrayView>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "codecs/PlanUtils.h"
#include "plan_objects/PropertyLineTable.h"

namespace molvex {

class TPropertyLineBlock;

enum class TScriptCommandKind {
  Scale, SetPenColor, SetBrushColor, SetLineWidth, SetFont, SetPlanColor, BackgroundPicture,
  StandardPicture, StandardAniGif, NewLayer, Object, End, Property
};

// A line of a script that is not empty once its blanks and comment are cut off.
struct TScriptCommand {
  qsizetype lineNumber = 0;     // counting from 1
  QByteArrayView line;          // without blanks and comment
  QByteArrayView argument;      // after the keyword
  TScriptCommandKind kind = TScriptCommandKind::Property;
  size_t propertiesBefore = 0;  // property lines filed before this one
  // What the scanner found out about the property lines filed since the command before
  // (TLineFacts); nothing when they were not filed by a scanner.
  quint32 runFacts = kNoLineFacts;
};

// Lines of file text as TStringList reads them: CR LF, LF or CR end a line (LF CR is
// two ends); a zero byte ends the text; no empty line after a final line end.
// Line ends, semicolons, "=" and blanks are marked 64 bytes at a time, so that finding them
// in a short line costs a few bit operations rather than a library call each.
class TScriptLines {
 public:
  explicit TScriptLines(const QByteArray& text);
  bool Next(QByteArrayView& line);
  // Where the first ";" is in a line that Next gave, or -1.
  qsizetype FindSemicolon(QByteArrayView line) { return FirstMarked(&TMarks::semicolons, line); }
  // Where the first "=" is in a line that Next gave (or a part of one), or -1.
  qsizetype FindEquals(QByteArrayView line) { return FirstMarked(&TMarks::equals, line); }
  // Whether a line that Next gave (or a part of one) holds a blank.
  bool HasBlank(QByteArrayView line) { return FirstMarked(&TMarks::blanks, line) >= 0; }
  // Where the text stops being readable: bytes up to here may be loaded a word at a time.
  const char* ReadableEnd() const { return begin_ + readable_; }

 private:
  struct TMarks {
    quint64 ends = 0;  // CR or LF
    quint64 semicolons = 0;
    quint64 equals = 0;
    quint64 blanks = 0;
  };
  const TMarks& MarksOf(size_t block) {
    return markedBlock_[block % 2] == block ? marks_[block % 2] : Mark(block);
  }
  const TMarks& Mark(size_t block);
  // Offset in `range` (which lies in the text) of the first byte marked in `which`, or -1.
  qsizetype FirstMarked(quint64 TMarks::*which, QByteArrayView range) {
    if (range.isEmpty()) return -1;
    const size_t from = size_t(range.data() - begin_);
    const size_t to = from + size_t(range.size());
    const quint64 marked = (MarksOf(from / 64).*which) & (~quint64(0) << (from % 64));
    if (marked != 0) {
      const size_t at = (from & ~size_t(63)) + size_t(__builtin_ctzll(marked));
      return at < to ? qsizetype(at - from) : -1;
    }
    return (from | 63) + 1 < to ? FirstMarkedBeyond(which, from, to) : -1;
  }
  // The same for a range running into the blocks after its first.
  qsizetype FirstMarkedBeyond(quint64 TMarks::*which, size_t from, size_t to);

  const char* begin_ = nullptr;
  const char* p_ = nullptr;
  const char* end_ = nullptr;    // the first zero byte, or the end of the text
  size_t readable_ = 0;          // bytes of the text
  // Two blocks kept marked, by the parity of their number: a line across a block's end
  // is looked at in both blocks more than once.
  size_t markedBlock_[2] = {size_t(-1), size_t(-1)};
  TMarks marks_[2];
};

// The command a (non-empty) command part starts with, and the keyword's length.
TScriptCommandKind FindScriptCommand(QByteArrayView line, qsizetype& keywordLength);
// The command a line of a script holds; false for a line that is empty once its blanks
// and comment are cut off. `propertiesBefore` is left as it was.
bool ReadScriptCommand(QByteArrayView line, qsizetype lineNumber, TScriptCommand& command);
// The same for a line whose first ";" is known to be at `semicolon` (-1: none).
bool ReadScriptCommand(QByteArrayView line, qsizetype semicolon, qsizetype lineNumber, TScriptCommand& command);
// Number of lines in the text.
qsizetype CountScriptLines(const QByteArray& text);
// The most property lines a text of `bytes` bytes can hold: each takes a byte and a line
// end, but the last. A scanner's table of this size needs no count of the lines first.
inline size_t MostScriptPropertyLines(qsizetype bytes) { return size_t(bytes) / 2 + 1; }

// Scans file text into commands, filing property lines into `block` (which must have
// room for every property line of the text, MostScriptPropertyLines; line starts count
// from the start of the text).
class TScriptScanner {
 public:
  // `concurrent`: scan on a thread of its own, a little ahead of the reader.
  TScriptScanner(const QByteArray& text, TPropertyLineBlock* block, bool concurrent);
  ~TScriptScanner();
  TScriptScanner(const TScriptScanner&) = delete;
  TScriptScanner& operator=(const TScriptScanner&) = delete;

  // The next command; false after the last. Waits for the scanning thread when needed.
  bool Next(TScriptCommand& command);
  // All property lines filed; known once Next returned false.
  size_t PropertyCount() const { return propertyCount_; }
  // What is known of the property lines after the last command; once Next returned false.
  quint32 TailFacts() const { return tailFacts_; }

 private:
  // Commands handed over at a time: few at first, so that the reader starts at once,
  // then ever more, so that the two threads seldom meet at the lock.
  static constexpr size_t kFirstChunk = 512;
  static constexpr size_t kChunk = 16384;
  static constexpr size_t kAhead = 8;  // chunks the scanner may run ahead
  using TChunk = std::vector<TScriptCommand>;
  void Scan();
  // False when the reader stopped listening.
  bool Publish(TChunk&& chunk, size_t filed, bool last);

  const QByteArray text_;
  TPropertyLineBlock* block_;
  const bool concurrent_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TChunk> ready_;
  bool done_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  TChunk current_;
  size_t next_ = 0;
  size_t propertyCount_ = 0;
  quint32 tailFacts_ = kNoLineFacts;
  std::thread thread_;
};

}  // namespace molvex
