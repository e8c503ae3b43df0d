/*
 * Checks the small byte string helpers: deleting a character, replacing text, trimming blanks and
 * repeating a character. They work on raw bytes, so zero bytes are ordinary content and tabs or
 * line ends are not blanks. Replacing and trimming run from tables, and the other two have a few
 * direct checks. Much of it concerns the edges, such as empty text, an empty pattern or a negative
 * count.
 */
#include <gtest/gtest.h>

#include "codecs/StrF.h"

namespace molvex {
namespace {

TEST(DeleteChars, RemovesEveryOccurrence) {
  EXPECT_EQ(DeleteChars("a,b,,c,", ','), "abc");
  EXPECT_EQ(DeleteChars("abc", ','), "abc");
  EXPECT_EQ(DeleteChars(",,,", ','), "");
  EXPECT_EQ(DeleteChars("", ','), "");
  // The length is given because the literal would otherwise end at its zero byte and leave nothing
  // to delete.
  EXPECT_EQ(DeleteChars(QByteArray("a\0b", 3), '\0'), "ab");
}

struct ReplaceCase {
  QByteArray s, oldText, newText, result;
};

class ReplaceAllCases : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllCases, Replaces) {
  const ReplaceCase& c = GetParam();
  EXPECT_EQ(ReplaceAll(c.s, c.oldText, c.newText), c.result)
      << c.s.constData() << " / " << c.oldText.constData() << " / " << c.newText.constData();
}

// A single pass decides the results: "aaaa" with "aa" to "a" gives "aa", and is not reduced again
// to "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceAllCases,
    ::testing::Values(
        ReplaceCase{"A = B = D", " = ", "=", "A=B=D"},
        // replaced text is never searched again
        ReplaceCase{"aaa", "a", "aa", "aaaaaa"},
        ReplaceCase{"aaaa", "aa", "a", "aa"},
        // matches are taken left to right without overlap
        ReplaceCase{"aaa", "aa", "b", "ba"},
        ReplaceCase{"abab", "ab", "", ""},
        ReplaceCase{"", "a", "b", ""},
        ReplaceCase{"abc", "x", "y", "abc"},
        ReplaceCase{"abc", "abc", "", ""},
        ReplaceCase{"xabcx", "abc", "123", "x123x"},
        ReplaceCase{"ab", "abc", "z", "ab"},
        // an empty pattern leaves the text alone instead of looping forever
        ReplaceCase{"abc", "", "z", "abc"}));

struct TrimCase {
  QByteArray s, left, right, both;
};

class TrimCases : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimCases, RemovesBlanksOnly) {
  const TrimCase& c = GetParam();
  EXPECT_EQ(TrimLeftSpaces(c.s), c.left);
  EXPECT_EQ(TrimRightSpaces(c.s), c.right);
  EXPECT_EQ(TrimSpaces(c.s), c.both);
}

// Trimming stops at the first byte that is not character 32. In " \t a \t " just the outermost
// blanks go, and the blanks behind the tabs stay.
INSTANTIATE_TEST_SUITE_P(
    Texts, TrimCases,
    ::testing::Values(TrimCase{"", "", "", ""}, TrimCase{"   ", "", "", ""},
                      TrimCase{" a ", "a ", " a", "a"}, TrimCase{"a b", "a b", "a b", "a b"},
                      TrimCase{"\tab ", "\tab ", "\tab", "\tab"},
                      TrimCase{" \t a \t ", "\t a \t ", " \t a \t", "\t a \t"},
                      TrimCase{"\r\n", "\r\n", "\r\n", "\r\n"},
                      TrimCase{QByteArray(" \0 ", 3), QByteArray("\0 ", 2),
                               QByteArray(" \0", 2), QByteArray("\0", 1)}));

// A count of zero or less gives empty text and is not an error.
TEST(RepeatChar, RepeatsOrGivesEmpty) {
  EXPECT_EQ(RepeatChar(' ', 3), "   ");
  EXPECT_EQ(RepeatChar('x', 1), "x");
  EXPECT_EQ(RepeatChar(' ', 0), "");
  EXPECT_EQ(RepeatChar(' ', -5), "");
}

}  // namespace
}  // namespace molvex
