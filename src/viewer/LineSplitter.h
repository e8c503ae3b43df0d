#pragma once
// Cuts a byte stream into lines of at most a given length. A longer line is dropped
// whole: its bytes are discarded up to the next newline and it is reported once, so a
// peer sending megabytes without a newline costs no more memory than one line.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace molvex::viewer {

class TLineSplitter {
 public:
  explicit TLineSplitter(qsizetype maxLine);

  struct TPiece {
    QList<QByteArray> lines;  // complete lines, without their "\n" or "\r\n"
    int overlong = 0;         // lines dropped for their length since the last Feed
  };
  TPiece Feed(QByteArrayView bytes);
  // The end of the stream: the unfinished last line, if any (an overlong one is none).
  std::optional<QByteArray> Finish();
  // Bytes held for the line not yet ended.
  qsizetype Pending() const { return FPartial.size(); }

 private:
  qsizetype FMaxLine;
  QByteArray FPartial;
  bool FDiscarding = false;
};

}  // namespace molvex::viewer
