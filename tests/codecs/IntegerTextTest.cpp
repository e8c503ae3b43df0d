/*
 * Checks how plan text is turned into 32-bit integers, in decimal and in hexadecimal. Valid and
 * invalid texts are run through both StrToInt, which throws EConvertError, and TryStrToInt, which
 * returns false, so the two must accept the same language. Further tests fix the wording of the
 * error and the round trip of random values. The last table covers HexPairToInt, which answers 0
 * for unreadable text instead of failing.
 */
#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "codecs/PlanUtils.h"

namespace molvex {
namespace {

struct ValidCase {
  QByteArray text;
  qint32 value;
};

class IntegerTextValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(IntegerTextValid, Parses) {
  const ValidCase& c = GetParam();
  EXPECT_EQ(StrToInt(c.text), c.value) << c.text.constData();
  // The starting value is one that no case expects, so a call that returns true without storing a
  // result is caught.
  qint32 value = 12345;
  ASSERT_TRUE(TryStrToInt(c.text, value)) << c.text.constData();
  EXPECT_EQ(value, c.value);
}

// Decimal text is limited to the signed range, while hexadecimal text is taken as a 32-bit
// pattern: $80000000 is INT_MIN and $FFFFFFFF is -1. Leading zeros do not count towards overflow,
// however many there are.
INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerTextValid,
    ::testing::Values(
        ValidCase{"0", 0}, ValidCase{"123", 123}, ValidCase{"+5", 5}, ValidCase{"-5", -5},
        ValidCase{"-0", 0}, ValidCase{" 255", 255}, ValidCase{"     42", 42},
        ValidCase{"2147483647", INT_MAX}, ValidCase{"-2147483648", INT_MIN},
        ValidCase{"+2147483647", INT_MAX}, ValidCase{"0000000000000000000012", 12},
        ValidCase{"-00000000002147483648", INT_MIN},
        ValidCase{"$FF", 255}, ValidCase{"$ff", 255}, ValidCase{"0xff", 255},
        ValidCase{"0XfF", 255}, ValidCase{"x10", 16}, ValidCase{"X10", 16},
        ValidCase{"  $10", 16}, ValidCase{"$FFFFFFFF", -1}, ValidCase{"$80000000", INT_MIN},
        ValidCase{"$7FFFFFFF", INT_MAX}, ValidCase{"$000000001", 1},
        ValidCase{"0x0000000000FFFFFFFF", -1}, ValidCase{"$0", 0}, ValidCase{"0x0", 0},
        ValidCase{"$00000000000000000", 0}));

class IntegerTextInvalid : public ::testing::TestWithParam<QByteArray> {};

TEST_P(IntegerTextInvalid, IsConversionError) {
  const QByteArray& text = GetParam();
  EXPECT_THROW(StrToInt(text), EConvertError) << text.toHex().constData();
  // The caller's variable must survive a failure, so that a default put there beforehand stays
  // valid.
  qint32 value = 777;
  EXPECT_FALSE(TryStrToInt(text, value)) << text.toHex().constData();
  EXPECT_EQ(value, 777) << "a failed parse must not touch the output";
}

// Texts with a zero byte need the explicit length, since QByteArray would otherwise stop at that
// byte. "\0" and "5" are separate literals because "\05" would be read as one octal escape. The
// bytes D9 A1 are an Arabic digit one in UTF-8, which does not count as a digit here.
INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerTextInvalid,
    ::testing::Values(
        // nothing to read
        QByteArray(""), QByteArray("   "), QByteArray("+"), QByteArray("-"), QByteArray("$"),
        QByteArray("x"), QByteArray("0x"), QByteArray("0X"), QByteArray(" $"),
        // blanks are character 32 only, and only in front
        QByteArray("\t5"), QByteArray("\n5"), QByteArray("255 "), QByteArray("5\t"),
        QByteArray("- 5"), QByteArray("$ FF"), QByteArray("1 2"),
        // a sign never precedes a hexadecimal prefix
        QByteArray("-$FF"), QByteArray("+$FF"), QByteArray("-0x10"), QByteArray("-x10"),
        QByteArray("$-1"), QByteArray("0x+1"), QByteArray("--5"), QByteArray("+-5"),
        // out of range
        QByteArray("2147483648"), QByteArray("-2147483649"), QByteArray("+2147483648"),
        QByteArray("99999999999999999999999999"), QByteArray("-99999999999999999999999999"),
        QByteArray("$100000000"), QByteArray("$1FFFFFFFF"), QByteArray("0x123456789"),
        // stray characters
        QByteArray("1a"), QByteArray("0x1g"), QByteArray("$G"), QByteArray("1,000"),
        QByteArray("1.0"), QByteArray("1e3"), QByteArray("0b101"), QByteArray("$$1"),
        QByteArray("00x1"), QByteArray("\xD9\xA1"), QByteArray("5\0", 2),
        QByteArray("\0" "5", 2)));

TEST(IntegerText, ErrorMessageQuotesTheTextAsGiven) {
  try {
    StrToInt(" 12x");
    // Without this line the test would also pass if nothing were thrown, because the check sits in
    // the handler.
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "' 12x' is not a valid integer value");
  }
  try {
    StrToInt("");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'' is not a valid integer value");
  }
}

TEST(IntegerText, DecimalRoundTripsOverTheWholeRange) {
  // The fixed seed repeats the same 5000 values in each run, so a failure can be reproduced.
  std::mt19937 rng(20240601);
  std::uniform_int_distribution<qint32> any(INT_MIN, INT_MAX);
  for (int i = 0; i < 5000; ++i) {
    const qint32 v = any(rng);
    ASSERT_EQ(StrToInt(QByteArray::number(v)), v);
    // The cast to unsigned writes a negative value as its bit pattern: -1 becomes ffffffff and
    // must read back as -1. Digits are lower case here and upper case in the next line.
    ASSERT_EQ(StrToInt("$" + QByteArray::number(quint32(v), 16)), v);
    ASSERT_EQ(StrToInt("0x" + QByteArray::number(quint32(v), 16).toUpper()), v);
  }
}

struct PairCase {
  QByteArray digits;
  int value;
};

class HexPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(HexPair, Decodes) {
  EXPECT_EQ(HexPairToInt(GetParam().digits), GetParam().value) << GetParam().digits.constData();
}

// Text without "$" behaves as if "$" stood in front: "4A" reads as $4A, which is 74, while " 1"
// would be "$ 1" and gives 0. Since " $1" already holds the sign, its leading blank is allowed and
// the result is 1.
INSTANTIATE_TEST_SUITE_P(
    Pairs, HexPair,
    ::testing::Values(
        PairCase{"4A", 74}, PairCase{"4a", 74}, PairCase{"F", 15}, PairCase{"00", 0},
        PairCase{"FF", 255}, PairCase{"G1", 0}, PairCase{" 1", 0}, PairCase{"1 ", 0},
        PairCase{"", 0}, PairCase{"-1", 0}, PairCase{"+1", 0}, PairCase{"x1", 0},
        PairCase{"0x", 0},
        // a text holding "$" is integer text as it stands
        PairCase{"$1", 1}, PairCase{"$f", 15}, PairCase{"$", 0}, PairCase{"$$", 0},
        PairCase{"1$", 0}, PairCase{" $", 0}, PairCase{"$ ", 0}, PairCase{" $1", 1},
        PairCase{"$FFFFFFFF", -1}, PairCase{"-$1", 0},
        // longer texts follow the same rule
        PairCase{"FFFFFFFF", -1}, PairCase{"000000001", 1}, PairCase{"100000000", 0}));

}  // namespace
}  // namespace molvex
