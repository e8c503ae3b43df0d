// Text files as lines, as plan files are read and written. Plan files reach tens of
// megabytes, so the split is one memchr-driven pass and each line is allocated once.

#include <cstring>

#include "codecs/TextLines.h"

namespace molvex {

StringList SplitTextLines(const QByteArray& text) {
  const char* const begin = text.constData();
  // A zero byte ends the text.
  const void* zero = std::memchr(begin, '\0', size_t(text.size()));
  const char* const end = zero ? static_cast<const char*>(zero) : begin + text.size();

  StringList lines;
  const char* p = begin;
  // Next CR and next LF at or after p, each searched again only once p has passed it.
  const char* nextCr = nullptr;
  const char* nextLf = nullptr;
  auto find = [end](const char* from, char ch) -> const char* {
    const void* hit = std::memchr(from, ch, size_t(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  };
  while (p < end) {
    if (!nextCr || nextCr < p) nextCr = find(p, '\r');
    if (!nextLf || nextLf < p) nextLf = find(p, '\n');
    const char* const lineEnd = nextCr < nextLf ? nextCr : nextLf;
    lines.append(QByteArray(p, lineEnd - p));
    p = lineEnd;
    // CR LF is one line end; LF CR is two.
    if (p < end && *p == '\r') ++p;
    if (p < end && *p == '\n') ++p;
  }
  return lines;
}

QByteArray JoinTextLines(const StringList& lines) {
  qsizetype total = 0;
  for (const QByteArray& line : lines) total += line.size() + 2;
  if (total == 0) return QByteArray();
  QByteArray text(total, Qt::Uninitialized);
  char* out = text.data();
  for (const QByteArray& line : lines) {
    if (!line.isEmpty()) std::memcpy(out, line.constData(), size_t(line.size()));
    out += line.size();
    *out++ = '\r';
    *out++ = '\n';
  }
  return text;
}

}  // namespace molvex
