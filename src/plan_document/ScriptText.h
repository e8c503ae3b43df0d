#pragma once
// Small text helpers of plan script reading, shared by the reader, its scanner and the
// check of what a file holds (PlanFileCheck).

#include <QByteArray>
#include <QByteArrayView>

namespace molvex {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Whether the line starts with the keyword, given in upper case, ignoring ASCII case.
inline bool StartsWithUpper(QByteArrayView line, QByteArrayView upperKeyword) {
  if (line.size() < upperKeyword.size()) return false;
  for (qsizetype i = 0; i < upperKeyword.size(); ++i)
    if (AsciiUpper(line[i]) != upperKeyword[i]) return false;
  return true;
}

// Without blanks and control characters at either end.
inline QByteArrayView TrimControls(QByteArrayView s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return s.sliced(begin, end - begin);
}

// Whether file text holds a command line other than "End", found as the reader finds
// its lines and keywords: text without one is no plan script at all (a picture, a
// program), however the reader would take it.
bool HoldsPlanCommand(const QByteArray& text);

}  // namespace molvex
