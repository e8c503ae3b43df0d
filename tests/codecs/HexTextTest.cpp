#include <random>

#include <gtest/gtest.h>

#include "codecs/PlanUtils.h"

namespace molvex {
namespace {

// The decoding rule written out plainly: take two characters at a time (the last one
// alone), decode each piece with HexPairToInt, keep its lowest byte.
QByteArray ReferenceHexToStream(const QByteArray& hex) {
  QByteArray bytes;
  for (qsizetype i = 0; i < hex.size(); i += 2)
    bytes += char(HexPairToInt(hex.mid(i, 2)) & 0xFF);
  return bytes;
}

TEST(StreamToHex, WritesUpperCaseDigitPairs) {
  EXPECT_EQ(StreamToHex(QByteArray("\x00\xFF\x0A", 3)), "00FF0A");
  EXPECT_EQ(StreamToHex(QByteArray("BM")), "424D");
  EXPECT_EQ(StreamToHex(QByteArray()), "");
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(StreamToHex(all), all.toHex().toUpper());
}

struct DecodeCase {
  QByteArray hex;
  QByteArray bytes;
};

class HexDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(HexDecode, GivesTheDocumentedBytes) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(HexToStream(c.hex).toHex(), c.bytes.toHex()) << c.hex.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HexDecode,
    ::testing::Values(
        DecodeCase{"00ff0a", QByteArray("\x00\xFF\x0A", 3)},
        DecodeCase{"00FF0A", QByteArray("\x00\xFF\x0A", 3)},
        DecodeCase{"", QByteArray()},
        // an odd last digit is a byte of its own
        DecodeCase{"ABC", QByteArray("\xAB\x0C", 2)},
        DecodeCase{"A", QByteArray("\x0A", 1)},
        DecodeCase{"G", QByteArray("\x00", 1)},
        // non-digit pairs become 0, the count stays half the length rounded up
        DecodeCase{"ZZ41", QByteArray("\x00\x41", 2)},
        DecodeCase{"4 1 ", QByteArray("\x00\x00", 2)},
        DecodeCase{"-1+1", QByteArray("\x00\x00", 2)},
        DecodeCase{"x1X1", QByteArray("\x00\x00", 2)},
        // "$" before one digit is hex integer text in its own right
        DecodeCase{"$1$F", QByteArray("\x01\x0F", 2)},
        DecodeCase{"1$$$", QByteArray("\x00\x00", 2)},
        DecodeCase{"41$", QByteArray("\x41\x00", 2)},
        DecodeCase{QByteArray("4\0" "41", 4), QByteArray("\x00\x41", 2)}));

TEST(HexToStream, RoundTripsEveryByte) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(HexToStream(StreamToHex(all)), all);
  EXPECT_EQ(HexToStream(StreamToHex(all).toLower()), all);
}

TEST(HexToStream, ReplacesTheStreamWithoutTouchingItsCopies) {
  QByteArray stream("0123456789");
  const QByteArray copy = stream;  // shares the buffer
  HexToStream("4142", stream);
  EXPECT_EQ(stream, "AB");
  EXPECT_EQ(copy, "0123456789");

  QByteArray big(100, 'x');
  HexToStream("43", big);  // reused buffer, shrunk
  EXPECT_EQ(big, "C");
  HexToStream("", big);
  EXPECT_TRUE(big.isEmpty());
}

// The fast decoder against the plain rule over inputs rich in the characters that
// matter: digits of both cases, "$", blanks, signs, prefix letters, zero and high bytes.
TEST(HexToStream, AgreesWithPairwiseHexPairToIntOnRandomTexts) {
  static const char kAlphabet[] = "0123456789ABCDEFabcdef$$$$ +-xXgGZ\t\r\n\0\x80\xFF";
  constexpr int kAlphabetSize = sizeof(kAlphabet) - 1;
  std::mt19937 rng(7321);
  std::uniform_int_distribution<int> pick(0, kAlphabetSize - 1);
  std::uniform_int_distribution<int> length(0, 41);
  for (int round = 0; round < 20000; ++round) {
    QByteArray hex;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) hex += kAlphabet[pick(rng)];
    ASSERT_EQ(HexToStream(hex).toHex(), ReferenceHexToStream(hex).toHex())
        << "input hex " << hex.toHex().constData();
  }
}

// Every two-character text, so no "$" combination escapes the random run.
TEST(HexToStream, AgreesWithHexPairToIntOnEveryPairAndSingle) {
  for (int a = 0; a < 256; ++a) {
    const QByteArray single(1, char(a));
    ASSERT_EQ(HexToStream(single), ReferenceHexToStream(single)) << a;
    for (int b = 0; b < 256; ++b) {
      const QByteArray pair = QByteArray(1, char(a)) + char(b);
      ASSERT_EQ(HexToStream(pair), ReferenceHexToStream(pair)) << a << "," << b;
    }
  }
}

}  // namespace
}  // namespace molvex
