#pragma once
// What a PDF's pages draw, for comparing two prints or exports apart from their dates.

#include <QByteArray>

namespace molvex::test {

// The page descriptions of a PDF, unpacked (Qt deflates them).
inline QByteArray PageContent(const QByteArray& pdf) {
  QByteArray content;
  qsizetype at = 0;
  for (;;) {
    const qsizetype start = pdf.indexOf("stream\n", at);
    if (start < 0) break;
    const qsizetype end = pdf.indexOf("endstream", start);
    if (end < 0) break;
    const QByteArray packed = pdf.mid(start + 7, end - start - 7);
    // qUncompress wants the length first; it grows a short guess.
    const QByteArray unpacked = qUncompress(QByteArray("\x00\x01\x00\x00", 4) + packed);
    content += unpacked.isEmpty() ? packed : unpacked;
    at = end + 9;
  }
  return content;
}

}  // namespace molvex::test
