/*
 * Checks SplitTextLines and JoinTextLines in three ways: a table of texts with their expected
 * lines, random texts compared with ReferenceSplit, and a round trip through both functions. The
 * table pins down single cases; the random run looks for mixtures of line ends on which the two
 * splitters disagree. The table and the round trip do not use ReferenceSplit, so a mistake made
 * there cannot hide in them.
 */
#include <random>

#include <gtest/gtest.h>

#include "codecs/TextLines.h"

namespace molvex {
namespace {

// The line rule written out byte by byte: a line runs to CR, LF or the end; then one
// CR and one LF are skipped; a zero byte ends the text.
StringList ReferenceSplit(const QByteArray& text) {
  StringList lines;
  qsizetype i = 0;
  const qsizetype zero = text.indexOf('\0');
  const qsizetype n = zero < 0 ? text.size() : zero;
  while (i < n) {
    QByteArray line;
    while (i < n && text[i] != '\r' && text[i] != '\n') line += text[i++];
    // Added before its end is skipped, so a text that starts with a line end gives an empty line,
    // while an end at the very end of the text opens no further line.
    lines.append(line);
    // CR is tested before LF: "\r\n" is one end, but "\n\r" is two and gives two empty lines.
    if (i < n && text[i] == '\r') ++i;
    if (i < n && text[i] == '\n') ++i;
  }
  return lines;
}

struct SplitCase {
  QByteArray text;
  StringList lines;
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, GivesLines) {
  EXPECT_EQ(SplitTextLines(GetParam().text), GetParam().lines)
      << GetParam().text.toHex().constData();
}

// Texts with a zero byte pass their length, because a QByteArray made from a bare literal stops at
// the zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, Splitting,
    ::testing::Values(
        SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\n", {"a"}},
        SplitCase{"a\r\nb", {"a", "b"}}, SplitCase{"a\r\nb\r\n", {"a", "b"}},
        SplitCase{"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        SplitCase{"line\r", {"line"}}, SplitCase{"line\n", {"line"}},
        SplitCase{"a\n\n", {"a", ""}}, SplitCase{"\r\n", {""}},
        SplitCase{"\r\n\r\n", {"", ""}}, SplitCase{"\n\r", {"", ""}},
        SplitCase{"a\n\rb", {"a", "", "b"}}, SplitCase{"a\r\r\nb", {"a", "", "b"}},
        SplitCase{"  indented \t\r\n", {"  indented \t"}},
        // a zero byte ends the text
        SplitCase{QByteArray("a\0b\nc", 5), {"a"}}, SplitCase{QByteArray("\0abc", 4), {}},
        SplitCase{QByteArray("a\n\0b", 4), {"a"}}, SplitCase{QByteArray("a\r\0\nb", 5), {"a"}}));

TEST(Splitting, AgreesWithTheByteRuleOnRandomTexts) {
  static const char kAlphabet[] = "ab \t\r\r\n\n\n";
  std::mt19937 rng(99);
  // The range includes both ends. The array holds 9 characters and its terminating zero, so sizeof
  // is 10 and the last index picked is 8.
  std::uniform_int_distribution<int> pick(0, int(sizeof(kAlphabet)) - 2);
  std::uniform_int_distribution<int> length(0, 60);
  std::uniform_int_distribution<int> rare(0, 40);
  for (int round = 0; round < 5000; ++round) {
    QByteArray text;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) text += rare(rng) == 0 ? '\0' : kAlphabet[pick(rng)];
    ASSERT_EQ(SplitTextLines(text), ReferenceSplit(text)) << text.toHex().constData();
  }
}

TEST(Joining, EndsEveryLineWithCrLf) {
  EXPECT_EQ(JoinTextLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(JoinTextLines({}), "");
  EXPECT_EQ(JoinTextLines({""}), "\r\n");
}

TEST(Joining, SplitGivesTheLinesBack) {
  const StringList lines{"Scale 1000,1000", "", "Object Line", "  X1=5", "End", " "};
  EXPECT_EQ(SplitTextLines(JoinTextLines(lines)), lines);
}

}  // namespace
}  // namespace molvex
