// Small string helpers; "spaces" are character 32 only, tabs and other controls stay.

#include "codecs/StrF.h"

namespace molvex {

QByteArray DeleteChars(QByteArrayView s, char ch) {
  if (s.isEmpty()) return QByteArray();
  QByteArray result(s.size(), Qt::Uninitialized);
  char* out = result.data();
  for (const char c : s)
    if (c != ch) *out++ = c;
  result.truncate(out - result.constData());
  return result;
}

QByteArray ReplaceAll(QByteArrayView s, QByteArrayView oldText, QByteArrayView newText) {
  // An empty pattern would match everywhere without advancing: leave the text as it is.
  if (oldText.isEmpty()) return s.toByteArray();
  qsizetype found = s.indexOf(oldText);
  if (found < 0) return s.toByteArray();
  QByteArray result;
  result.reserve(s.size());
  qsizetype from = 0;
  while (found >= 0) {
    result.append(s.sliced(from, found - from));
    result.append(newText);
    // Replaced text is never searched again: continue right after the match.
    from = found + oldText.size();
    found = s.indexOf(oldText, from);
  }
  result.append(s.sliced(from));
  return result;
}

QByteArray TrimLeftSpaces(QByteArrayView s) {
  qsizetype begin = 0;
  while (begin < s.size() && s[begin] == ' ') ++begin;
  return s.sliced(begin).toByteArray();
}

QByteArray TrimRightSpaces(QByteArrayView s) {
  qsizetype end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  return s.first(end).toByteArray();
}

QByteArray TrimSpaces(QByteArrayView s) {
  qsizetype end = s.size();
  while (end > 0 && s[end - 1] == ' ') --end;
  qsizetype begin = 0;
  while (begin < end && s[begin] == ' ') ++begin;
  return s.sliced(begin, end - begin).toByteArray();
}

QByteArray RepeatChar(char ch, int count) {
  if (count <= 0) return QByteArray();
  return QByteArray(count, ch);
}

}  // namespace molvex
