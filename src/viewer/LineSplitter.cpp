/*
 * Collects bytes across calls until a newline completes a line, and switches to discarding when
 * the line outgrows the limit, so a line may arrive in pieces of any size.
 */
#include "viewer/LineSplitter.h"

namespace molvex::viewer {

namespace {

QByteArray WithoutCarriageReturn(QByteArray line) {
  if (line.endsWith('\r'))
    line.chop(1);
  return line;
}

}  // namespace

TLineSplitter::TLineSplitter(qsizetype maxLine) : FMaxLine(maxLine) {}

TLineSplitter::TPiece TLineSplitter::Feed(QByteArrayView bytes) {
  TPiece piece;
  while (!bytes.isEmpty()) {
    const qsizetype newline = bytes.indexOf('\n');
    const QByteArrayView head = newline < 0 ? bytes : bytes.first(newline);
    if (!FDiscarding) {
      // The "\r" of a "\r\n" does not count against the limit.
      const qsizetype length = FPartial.size() + head.size() -
                               (newline >= 0 && head.endsWith('\r') ? 1 : 0);
      if (length > FMaxLine) {
        // Clearing here and skipping the append keeps the held bytes within FMaxLine.
        FPartial.clear();
        FDiscarding = true;
        ++piece.overlong;
      } else {
        FPartial.append(head);
      }
    }
    if (newline < 0)
      break;
    if (!FDiscarding)
      piece.lines.append(WithoutCarriageReturn(std::exchange(FPartial, QByteArray())));
    // The newline that ends an overlong line also ends the discarding, so the next line starts
    // afresh.
    FDiscarding = false;
    bytes = bytes.sliced(newline + 1);
  }
  return piece;
}

std::optional<QByteArray> TLineSplitter::Finish() {
  // Both fields are reset, so a second call returns nothing.
  const bool discarding = std::exchange(FDiscarding, false);
  QByteArray rest = std::exchange(FPartial, QByteArray());
  if (discarding || rest.isEmpty())
    return std::nullopt;
  return WithoutCarriageReturn(rest);
}

}  // namespace molvex::viewer
