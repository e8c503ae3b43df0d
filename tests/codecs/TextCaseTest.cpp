#include <gtest/gtest.h>

#include <QHash>
#include <algorithm>
#include <vector>

#include "codecs/TextCase.h"

namespace molvex {
namespace {

TEST(AsciiCase, TouchesAsciiLettersOnly) {
  EXPECT_EQ(UpperAscii("layer 1 abz{}"), "LAYER 1 ABZ{}");
  EXPECT_EQ(UpperAscii("caf\xC3\xA9"), "CAF\xC3\xA9");
  EXPECT_EQ(UpperAscii("caf\xE9"), "CAF\xE9");
  EXPECT_EQ(UpperAscii(""), "");
  EXPECT_TRUE(SameTextAscii("SetPenColor ", "SETPENCOLOR "));
  EXPECT_FALSE(SameTextAscii("Object", "Object "));
  // These are the two cases of one accented letter in UTF-8. They differ here, although
  // SameTextLocale treats such a pair as equal.
  EXPECT_FALSE(SameTextAscii("caf\xC3\xA9", "CAF\xC3\x89"));
  // "@" is 0x40 and "`" is 0x60, the same distance of 0x20 as between "A" and "a". A comparison
  // that merely ignored that bit would wrongly match them, and "[" with "{" as well.
  EXPECT_FALSE(SameTextAscii("@", "`"));  // neighbours of the letter ranges stay apart
  EXPECT_FALSE(SameTextAscii("[", "{"));
}

// HexTextTest.cpp has a different type of the same name in the same outer namespace. The unnamed
// namespace keeps the two apart if both are linked into one program.
struct DecodeCase {
  QByteArray bytes;
  QString text;
};

class PlanTextDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PlanTextDecoding, Decodes) {
  EXPECT_EQ(DecodePlanText(GetParam().bytes), GetParam().text)
      << GetParam().bytes.toHex().constData();
}

// A literal is split after a hexadecimal escape when the next letter is itself a hex digit, as in
// "\x9F" "e", or the escape would swallow it. The five bytes that Windows-1252 leaves unassigned,
// such as 81, decode to the control character of the same number.
INSTANTIATE_TEST_SUITE_P(
    Bytes, PlanTextDecoding,
    ::testing::Values(
        DecodeCase{"Layer 1", u"Layer 1"_qs}, DecodeCase{"", QString()},
        DecodeCase{"Stra\xC3\x9F" "e", u"Stra\u00DFe"_qs},
        DecodeCase{"\xE2\x82\xAC", u"\u20AC"_qs},
        // not UTF-8: Windows-1252, whose 0x80-0x9F differ from Latin-1
        DecodeCase{"caf\xE9", u"caf\u00E9"_qs}, DecodeCase{"\x80", u"\u20AC"_qs},
        DecodeCase{"\x9F", u"\u0178"_qs}, DecodeCase{"\x8A\x9A", u"\u0160\u0161"_qs},
        DecodeCase{"\x93q\x94", u"\u201Cq\u201D"_qs},
        DecodeCase{"\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"_qs},
        // truncated, overlong and surrogate sequences are not UTF-8
        DecodeCase{"\xC3", u"\u00C3"_qs}, DecodeCase{"\xC0\xAF", u"\u00C0\u00AF"_qs},
        DecodeCase{"\xED\xA0\x80", u"\u00ED\u00A0\u20AC"_qs},
        // a byte-order mark is text like any other
        DecodeCase{"\xEF\xBB\xBF" "a", u"\uFEFFa"_qs}));

TEST(PlanTextEncoding, TypedTextIsUtf8) {
  EXPECT_EQ(EncodePlanText(u"caf\u00E9 \u20AC"_qs), "caf\xC3\xA9 \xE2\x82\xAC");
  // The last character does not exist in Windows-1252, so this text survives the round trip only
  // through UTF-8.
  const QString text = u"\u0152uvre \u00DF \u4E2D"_qs;
  EXPECT_EQ(DecodePlanText(EncodePlanText(text)), text);
}

struct UpperCase {
  QByteArray bytes;
  QByteArray upper;
};

class LocaleUpper : public ::testing::TestWithParam<UpperCase> {};

TEST_P(LocaleUpper, KeepsTheEncodingItRead) {
  EXPECT_EQ(UpperLocale(GetParam().bytes).toHex(), GetParam().upper.toHex())
      << GetParam().bytes.toHex().constData();
}

// The result can be longer than the input: DF E9 is two bytes and becomes the three bytes "SS" and
// C9. B5 and 83 stay because their capitals exist in Unicode but have no Windows-1252 byte.
INSTANTIATE_TEST_SUITE_P(
    Bytes, LocaleUpper,
    ::testing::Values(
        UpperCase{"layer 1", "LAYER 1"}, UpperCase{"", ""},
        UpperCase{"i\xC4\xB1", "II"},  // no Turkish rule; dotless i upper-cases to I
        // UTF-8 in, UTF-8 out
        UpperCase{"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},
        UpperCase{"\xD1\x8F\xD0\xB1", "\xD0\xAF\xD0\x91"},
        UpperCase{"stra\xC3\x9F" "e", "STRASSE"},
        UpperCase{"\xEF\xBB\xBF" "abc", "\xEF\xBB\xBF" "ABC"},
        // Windows-1252 in, Windows-1252 out
        UpperCase{"caf\xE9", "CAF\xC9"}, UpperCase{"\x9A\x9C\x9E", "\x8A\x8C\x8E"},
        UpperCase{"\xFF", "\x9F"}, UpperCase{"\xE0\xFE", "\xC0\xDE"},
        // no Windows-1252 upper case: the character stays
        UpperCase{"\xB5", "\xB5"}, UpperCase{"\x83", "\x83"},
        UpperCase{"\xDF\xE9", "SS\xC9"}, UpperCase{"\x80\x81" "a", "\x80\x81" "A"}));

struct SameCase {
  QByteArray a, b;
  bool same;
};

class LocaleSameText : public ::testing::TestWithParam<SameCase> {};

TEST_P(LocaleSameText, Compares) {
  const SameCase& c = GetParam();
  EXPECT_EQ(SameTextLocale(c.a, c.b), c.same) << c.a.toHex().constData() << " vs "
                                               << c.b.toHex().constData();
  EXPECT_EQ(SameTextLocale(c.b, c.a), c.same) << "symmetric";
  EXPECT_EQ(LocaleKey(c.a) == LocaleKey(c.b), c.same) << "key";
}

// Equal texts may differ in length: "caf\xE9" has four bytes and its UTF-8 partner five, so
// comparing sizes first would break these cases.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LocaleSameText,
    ::testing::Values(
        SameCase{"Layer", "LAYER", true}, SameCase{"Line", "Line ", false},
        SameCase{"", "", true}, SameCase{"a", "b", false},
        SameCase{"\xC3\x84" "bene", "\xC3\xA4" "BENE", true},
        SameCase{"\xCE\xA3", "\xCF\x82", true},  // capital sigma and final sigma fold alike
        SameCase{"\xD0\x9F\xD0\xBB\xD0\xB0\xD0\xBD", "\xD0\xBF\xD0\x9B\xD0\x90\xD0\x9D", true},
        // Windows-1252 bytes meet their UTF-8 spelling as the same text
        SameCase{"caf\xE9", "CAF\xC3\x89", true}, SameCase{"\x9A", "\xC5\xA0", true},
        SameCase{"caf\xE9", "cafe", false}, SameCase{"\xC3\xA9", "e", false}));

// Keys stand in for the comparison in name indexes, so they must agree on every text.
// Both fold character by character, so agreeing on every single character is enough:
// each character's key is one character that compares the same as it, and keys that
// differ never compare the same.
TEST(LocaleKey, AgreesWithTheComparisonOnEveryCharacter) {
  std::vector<QString> keys;
  QHash<QString, QString> firstWithKey;
  int wrong = 0;
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;  // no text decodes to a lone surrogate
    const QString text = QString::fromUcs4(&code, 1);
    const QString key = LocaleKey(text.toUtf8());
    const bool fits = key.size() == text.size() && text.compare(key, Qt::CaseInsensitive) == 0;
    auto first = firstWithKey.find(key);
    if (first == firstWithKey.end()) {
      firstWithKey.insert(key, text);
      keys.push_back(key);
    } else if (first->compare(text, Qt::CaseInsensitive) != 0) {
      ++wrong;
    }
    if (!fits && ++wrong < 10) ADD_FAILURE() << "U+" << std::hex << unsigned(code);
  }
  EXPECT_EQ(wrong, 0);
  // Sorted by the comparison, neighbours with different keys must compare apart.
  std::sort(keys.begin(), keys.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  int merged = 0;
  for (size_t i = 1; i < keys.size(); ++i)
    merged += keys[i - 1].compare(keys[i], Qt::CaseInsensitive) == 0 ? 1 : 0;
  EXPECT_EQ(merged, 0);
  EXPECT_GT(keys.size(), 1'000'000u);
}

}  // namespace
}  // namespace molvex
