/*
 * Cuts script text into lines, sorts them into commands and property lines, and delivers the
 * commands in chunks while the property lines go straight into a shared table. Scan runs on its
 * own thread or, when not concurrent, inside the constructor: it draws lines from TScriptLines,
 * has ReadScriptCommand interpret them and passes full chunks through Publish, from where Next
 * deals them out singly. One mutex guards the queue, the done and stop flags and the error, and
 * one condition variable wakes both sides. The property count and tail facts may be read only
 * after Next has returned false.
 */
#include "plan_document/ScriptScanner.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <stdexcept>

#include "plan_document/ScriptText.h"
#include "plan_objects/PropertyLineTable.h"
#include "plan_objects/PropertyList.h"

namespace molvex {

namespace {

struct TKeyword {
  QByteArrayView upper;
  TScriptCommandKind kind;
};

// The blank at the end belongs to the keyword, so "SCALE=5" stays a property line and an argument
// starts right after that blank. END has none, because trimming would already have removed it from
// a bare "END" line.
constexpr TKeyword kKeywords[] = {
    {"SCALE ", TScriptCommandKind::Scale},
    {"SETPENCOLOR ", TScriptCommandKind::SetPenColor},
    {"SETBRUSHCOLOR ", TScriptCommandKind::SetBrushColor},
    {"SETLINEWIDTH ", TScriptCommandKind::SetLineWidth},
    {"SETFONT ", TScriptCommandKind::SetFont},
    {"SETPLANCOLOR ", TScriptCommandKind::SetPlanColor},
    {"BACKGROUNDPICTURE ", TScriptCommandKind::BackgroundPicture},
    {"STANDARDPICTURE ", TScriptCommandKind::StandardPicture},
    {"STANDARDANIGIF ", TScriptCommandKind::StandardAniGif},
    {"NEWLAYER ", TScriptCommandKind::NewLayer},
    {"OBJECT ", TScriptCommandKind::Object},
    {"END", TScriptCommandKind::End},
};

}  // namespace

TScriptLines::TScriptLines(const QByteArray& text) {
  begin_ = p_ = text.constData();
  readable_ = size_t(text.size());
  const void* zero = std::memchr(p_, '\0', readable_);
  // Lines stop at the first zero byte, but readable_ keeps the full size, since whole blocks may
  // still be loaded beyond that byte.
  end_ = zero ? static_cast<const char*>(zero) : p_ + text.size();
}

const TScriptLines::TMarks& TScriptLines::Mark(size_t block) {
  // Neighbouring blocks have different parity and so never displace each other; the reference
  // returned holds until another block of the same parity is marked.
  TMarks& marks = marks_[block % 2];
  markedBlock_[block % 2] = block;
  const size_t start = block * 64;
  const char* bytes = begin_ + start;
  char tail[64];
  if (readable_ - start < 64) {  // the last block: no reading past the text
    // The filler is none of the marked characters, so the padding sets no bits.
    std::memset(tail, 'x', sizeof tail);
    std::memcpy(tail, bytes, readable_ - start);
    bytes = tail;
  }
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i equals = _mm_set1_epi8('=');
  const __m128i blank = _mm_set1_epi8(' ');
  marks = TMarks();
  for (int part = 0; part < 4; ++part) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    // Each part yields 16 bits, shifted into place: part 2 fills bits 32 to 47, so bit n of a mask
    // stands for byte n of the block.
    const auto mask = [&](__m128i m) { return quint64(quint32(_mm_movemask_epi8(m))) << (16 * part); };
    marks.ends |= mask(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf)));
    marks.semicolons |= mask(_mm_cmpeq_epi8(b, semicolon));
    marks.equals |= mask(_mm_cmpeq_epi8(b, equals));
    marks.blanks |= mask(_mm_cmpeq_epi8(b, blank));
  }
#else
  marks = TMarks();
  for (int i = 0; i < 64; ++i) {
    const quint64 bit = quint64(1) << i;
    if (bytes[i] == '\r' || bytes[i] == '\n') marks.ends |= bit;
    if (bytes[i] == ';') marks.semicolons |= bit;
    if (bytes[i] == '=') marks.equals |= bit;
    if (bytes[i] == ' ') marks.blanks |= bit;
  }
#endif
  return marks;
}

qsizetype TScriptLines::FirstMarkedBeyond(quint64 TMarks::*which, size_t from, size_t to) {
  // Starts at the block after the one holding `from`, which FirstMarked has already searched. With
  // from 70 and to 200 that is block 2; a mark at its bit 5 is byte 133 of the text, so the result
  // is 63.
  for (size_t block = from / 64 + 1; block * 64 < to; ++block) {
    const quint64 marked = MarksOf(block).*which;
    if (marked == 0) continue;
    const size_t at = block * 64 + size_t(__builtin_ctzll(marked));
    return at < to ? qsizetype(at - from) : -1;
  }
  return -1;
}

bool TScriptLines::Next(QByteArrayView& line) {
  if (p_ >= end_) return false;
  const qsizetype lineEnd = FirstMarked(&TMarks::ends, QByteArrayView(p_, end_ - p_));
  line = QByteArrayView(p_, lineEnd >= 0 ? lineEnd : end_ - p_);
  p_ += line.size();
  // The order of the two tests makes CR LF one line end. In LF CR only the LF is taken here, and
  // the CR then ends an empty line at the next call.
  if (p_ < end_ && *p_ == '\r') ++p_;
  if (p_ < end_ && *p_ == '\n') ++p_;
  return true;
}

TScriptCommandKind FindScriptCommand(QByteArrayView line, qsizetype& keywordLength) {
  keywordLength = 0;
  const char first = AsciiUpper(line[0]);
  // Quick way out for lines that no keyword can match. A keyword with a new first letter must be
  // added here as well as to the table, or it is never found.
  if (first != 'S' && first != 'B' && first != 'N' && first != 'O' && first != 'E')
    return TScriptCommandKind::Property;
  for (const TKeyword& k : kKeywords) {
    if (k.upper[0] == first && StartsWithUpper(line, k.upper)) {
      keywordLength = k.upper.size();
      return k.kind;
    }
  }
  return TScriptCommandKind::Property;
}

bool ReadScriptCommand(QByteArrayView line, qsizetype lineNumber, TScriptCommand& command) {
  return ReadScriptCommand(line, line.indexOf(';'), lineNumber, command);
}

bool ReadScriptCommand(QByteArrayView line, qsizetype semicolon, qsizetype lineNumber, TScriptCommand& command) {
  // Blanks and control characters trimmed first, then cut at the ";" (which no trimming
  // removes, so it lies in the trimmed part); blanks before the ";" stay.
  const QByteArrayView trimmed = TrimControls(line);
  // `semicolon` counts from the start of the untrimmed line, so it is moved over by pointers: in "
  // SCALE 5 ;x" it is 10, the trimmed part starts at 2, and the first 8 bytes "SCALE 5 " remain.
  line = semicolon >= 0 ? trimmed.first(line.data() + semicolon - trimmed.data()) : trimmed;
  // A line holding only a comment ends up empty here; `command` is still untouched then.
  if (line.isEmpty()) return false;
  qsizetype keywordLength = 0;
  command.lineNumber = lineNumber;
  command.line = line;
  command.kind = FindScriptCommand(line, keywordLength);
  command.argument = line.sliced(keywordLength);
  return true;
}

qsizetype CountScriptLines(const QByteArray& text) {
  // Every LF and every CR ends a line, but a CR LF pair ends only one; text after the
  // last end is one line more.
  const char* p = text.constData();
  const void* zero = std::memchr(p, '\0', size_t(text.size()));
  const size_t size = zero ? size_t(static_cast<const char*>(zero) - p) : size_t(text.size());
  if (size == 0) return 0;
  size_t ends = 0;
  size_t i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time: an LF, or a CR not followed by an LF, adds one to its lane's
  // byte counter, summed before it can overflow.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i none = _mm_setzero_si128();
  // A round needs 17 bytes because the second load starts one byte further on. The last byte of
  // the text is therefore left for the code after the loops.
  while (i + 17 <= size) {
    __m128i counts = none;
    for (int step = 0; step < 255 && i + 17 <= size; ++step, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
      const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(bytes, cr));
      // A matching byte compares to 0xFF, which is -1, so subtracting it adds one. After 255
      // rounds a byte counter could hold no more.
      counts = _mm_sub_epi8(counts, _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), loneCr));
    }
    const __m128i sums = _mm_sad_epu8(counts, none);
    ends += size_t(_mm_cvtsi128_si64(sums)) + size_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
  }
#endif
  // Stops before the last byte so that p[i + 1] stays in the text. For "a\r\nb" the CR adds 1 - 1,
  // the LF adds 1, and the unended "b" makes it 2 lines.
  for (; i + 1 < size; ++i)
    ends += size_t(p[i] == '\n') + size_t(p[i] == '\r') - size_t(p[i] == '\r' && p[i + 1] == '\n');
  const char last = p[size - 1];
  ends += size_t(last == '\n' || last == '\r');
  return qsizetype(ends) + (last == '\n' || last == '\r' ? 0 : 1);
}

TScriptScanner::TScriptScanner(const QByteArray& text, TPropertyLineBlock* block, bool concurrent)
    : text_(text), block_(block), concurrent_(concurrent) {
  // Started in the body, once all members are initialized. Either way Scan keeps an exception for
  // Next to rethrow, so a failed scan does not surface in the constructor.
  if (concurrent)
    thread_ = std::thread([this] { Scan(); });
  else
    Scan();
}

TScriptScanner::~TScriptScanner() {
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that a scanner about to wait in Publish cannot miss it. Scan notices
      // it only in Publish, so the join may last until the current chunk is full or the text ends.
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
}

namespace {

// What can be told of a run of filed lines cheaply while they are at hand. Key hashes
// are compared only in runs short enough for property lists to search line by line.
class TRunFacts {
 public:
  void Add(const TPropertyLine& line, bool spaced) {
    spaced_ = spaced_ || spaced;
    // Counting first limits the hashes stored to kComparedLines, so a free slot always remains and
    // the probing below ends. A hash of 0, given to lines without "=", is not compared.
    if (++count_ > kComparedLines || line.hash == 0 || !distinct_) return;
    // Open addressing in 64 slots; `used_` says which hold a hash of this run.
    for (unsigned slot = line.hash >> 26;; slot = (slot + 1) % kSlots) {
      const quint64 bit = quint64(1) << slot;
      if (!(used_ & bit)) {
        used_ |= bit;
        hashes_[slot] = line.hash;
        return;
      }
      if (hashes_[slot] == line.hash) {
        distinct_ = false;
        return;
      }
    }
  }
  // The facts of the run so far, starting a new run.
  quint32 Take() {
    quint32 facts = spaced_ ? kNoLineFacts : kNoSpacedLine;
    // Different keys with the same hash also clear distinct_, so without this flag the keys may
    // still be distinct.
    if (distinct_ && count_ <= kComparedLines) facts |= kKeysDistinct;
    // Enough to empty the table: a slot of hashes_ is read only when its bit is set here.
    used_ = 0;
    count_ = 0;
    distinct_ = true;
    spaced_ = false;
    return facts;
  }

 private:
  static constexpr unsigned kSlots = 64;
  static constexpr size_t kComparedLines = TPropertyList::kLinearSearchLines;
  static_assert(kComparedLines <= kSlots * 3 / 4, "room to spare in the open addressing");
  quint64 used_ = 0;
  size_t count_ = 0;
  bool distinct_ = true;
  bool spaced_ = false;
  quint32 hashes_[kSlots];
};

}  // namespace

bool TScriptScanner::Publish(TChunk&& chunk, size_t filed, bool last) {
  std::unique_lock lock(mutex_);
  // Unbounded when scanning on the reader's own thread: nobody would take chunks away.
  if (concurrent_) changed_.wait(lock, [&] { return stop_ || ready_.size() < kAhead; });
  // Tells Scan to give up; the chunk is dropped, as nobody will read it.
  if (stop_) return false;
  if (!chunk.empty()) ready_.push_back(std::move(chunk));
  if (last) {
    done_ = true;
    propertyCount_ = filed;
  }
  lock.unlock();
  changed_.notify_all();
  return true;
}

void TScriptScanner::Scan() {
  try {
    TScriptLines lines(text_);
    const char* const base = text_.constData();
    TPropertyLine* const table = block_->Lines();
    const size_t capacity = block_->Capacity();
    size_t filed = 0;
    size_t chunkSize = kFirstChunk;
    TChunk chunk;
    chunk.reserve(chunkSize);
    QByteArrayView line;
    qsizetype lineNumber = 0;
    TScriptCommand command;
    TRunFacts run;
    while (lines.Next(line)) {
      // The number goes up for skipped lines too, so it matches the line's place in the text.
      if (!ReadScriptCommand(line, lines.FindSemicolon(line), ++lineNumber, command)) continue;
      if (command.kind == TScriptCommandKind::Property) {
        if (filed == capacity) throw std::length_error("The script has more lines than counted");
        TPropertyLine& filedLine = table[filed++];
        const qsizetype equals = lines.FindEquals(command.line);
        const quint32 hash =
            equals < 0 ? 0 : TPropertyList::KeyHashInText(command.line.first(equals), lines.ReadableEnd());
        filedLine = {quint32(command.line.data() - base), quint32(command.line.size()), hash};
        run.Add(filedLine, lines.HasBlank(command.line) && TPropertyList::IsSpacedLine(command.line));
        continue;
      }
      // With "OBJECT a", "X=1", "Y=2", "END", the OBJECT command gets 0 and END gets 2, along with
      // the facts of those two lines. Table entries below this count are written before the chunk
      // is published, so the reader can use them while later ones are being filed.
      command.propertiesBefore = filed;
      command.runFacts = run.Take();
      chunk.push_back(command);
      if (chunk.size() == chunkSize) {
        if (!Publish(std::move(chunk), filed, false)) return;
        // Chunks grow from 512 to 16384 commands in five doublings and then keep that size.
        chunkSize = std::min(chunkSize * 2, kChunk);
        chunk = TChunk();
        chunk.reserve(chunkSize);
      }
    }
    block_->Shrink(filed);  // sized for every line, filled with the property lines
    // Written without the lock, so it must come before the last Publish, whose locked change of
    // done_ makes it visible to the reader.
    tailFacts_ = run.Take();
    Publish(std::move(chunk), filed, true);
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      // An exception leaving a thread's function would end the program, so it is kept for Next.
      // Commands in the unpublished chunk are lost.
      error_ = std::current_exception();
      done_ = true;
    }
    changed_.notify_all();
  }
}

bool TScriptScanner::Next(TScriptCommand& command) {
  while (next_ == current_.size()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty() || done_; });
    // Chunks already queued are delivered before the end or an error is reported. Further calls
    // after that give the same result again.
    if (ready_.empty()) {
      if (error_) std::rethrow_exception(error_);
      return false;
    }
    current_ = std::move(ready_.front());
    ready_.pop_front();
    next_ = 0;
    lock.unlock();
    // Wakes a scanner waiting because kAhead chunks were queued. current_ and next_ need no lock,
    // since only the reader touches them.
    changed_.notify_all();
  }
  command = current_[next_++];
  return true;
}

}  // namespace molvex
