/*
 * Checks how a byte stream arriving in arbitrary chunks is cut into lines under a length limit.
 * Split feeds the chunks in turn to one splitter, gathers the lines and the count of overlong
 * ones, and then asks for the unfinished rest. An overlong line is dropped and counted once, and
 * the lines after it still come through.
 */
#include <gtest/gtest.h>

#include "viewer/LineSplitter.h"

using molvex::viewer::TLineSplitter;

namespace {

struct TSplit {
  QList<QByteArray> lines;
  int overlong = 0;
  std::optional<QByteArray> last;
};

TSplit Split(qsizetype max, const QList<QByteArray>& chunks) {
  TLineSplitter splitter(max);
  TSplit result;
  for (const QByteArray& chunk : chunks) {
    const TLineSplitter::TPiece piece = splitter.Feed(chunk);
    result.lines += piece.lines;
    result.overlong += piece.overlong;
    // Checked after each chunk, since the limit must hold for what is kept between calls and not
    // just at the end.
    EXPECT_LE(splitter.Pending(), max);
  }
  result.last = splitter.Finish();
  return result;
}

}  // namespace

TEST(LineSplitter, CutsChunksIntoLines) {
  struct TCase {
    const char* what;
    qsizetype max;
    QList<QByteArray> chunks;
    QList<QByteArray> lines;
    int overlong;
    std::optional<QByteArray> last;
  };
  // The line ending does not count towards the limit: "abcd\r\n" fits into 4. An unfinished rest
  // that is too long is counted as overlong and not returned as the last line.
  const std::vector<TCase> cases = {
      {"one chunk", 10, {"a\nbb\n"}, {"a", "bb"}, 0, std::nullopt},
      {"split across chunks", 10, {"ab", "c\nd", "e\n"}, {"abc", "de"}, 0, std::nullopt},
      {"crlf", 10, {"ab\r\n\r\n"}, {"ab", ""}, 0, std::nullopt},
      {"unfinished last", 10, {"a\nlast"}, {"a"}, 0, QByteArray("last")},
      {"exactly the limit", 4, {"abcd\n"}, {"abcd"}, 0, std::nullopt},
      {"limit with crlf", 4, {"abcd\r\n"}, {"abcd"}, 0, std::nullopt},
      {"one over the limit", 4, {"abcde\nok\n"}, {"ok"}, 1, std::nullopt},
      {"overlong across chunks", 4, {"abc", "de", "fgh", "i\nok\n"}, {"ok"}, 1, std::nullopt},
      {"two overlong", 4, {"abcdef\nabcdefg\nx\n"}, {"x"}, 2, std::nullopt},
      {"overlong unfinished", 4, {"ok\nabcdefgh"}, {"ok"}, 1, std::nullopt},
      {"nothing", 4, {}, {}, 0, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TSplit split = Split(c.max, c.chunks);
    EXPECT_EQ(split.lines, c.lines);
    EXPECT_EQ(split.overlong, c.overlong);
    EXPECT_EQ(split.last, c.last);
  }
}

TEST(LineSplitter, AMegabyteWithoutNewlineHoldsNoMoreThanOneLine) {
  TLineSplitter splitter(1024);
  int overlong = 0;
  const QByteArray chunk(64 * 1024, 'x');
  for (int i = 0; i < 16; ++i) {
    // 16 chunks of 64 KiB make one line of 1 MiB. The count is summed over all calls, so it does
    // not matter which of them reports the line.
    overlong += splitter.Feed(chunk).overlong;
    EXPECT_LE(splitter.Pending(), 1024);
  }
  const TLineSplitter::TPiece end = splitter.Feed("\n{\"cmd\":\"fit\"}\n");
  EXPECT_EQ(overlong + end.overlong, 1);
  EXPECT_EQ(end.lines, QList<QByteArray>{"{\"cmd\":\"fit\"}"});
}
