/*
 * Checks the conversion of colours and font styles to and from the text used in plans. Colours are
 * tested in two tables: one reads many spellings, including faulty ones that fall back to white,
 * and the other writes values and reads the result back. Font styles are sets of flags written as
 * letters, and they go through the same round trip. A last test covers style texts that the writer
 * would not produce.
 */
#include <climits>

#include <gtest/gtest.h>

#include "codecs/PlanUtils.h"

namespace molvex {
namespace {

struct ReadCase {
  QByteArray text;
  ColorValue value;
};

class ColorRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ColorRead, GivesValue) {
  EXPECT_EQ(ColorFromText(GetParam().text), GetParam().value) << GetParam().text.constData();
}

// White is also the result for text that cannot be read, so a caller cannot tell a faulty colour
// from a real white by the value alone.
constexpr ColorValue kWhite = 0xFFFFFF;

// Values hold blue in the highest of the three colour bytes, so Navy is 0x800000 and Red 0x0000FF.
// Numbers follow the integer text rules: a blank in front is accepted, one behind is not, and
// 2147483648 is one too large for 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorRead,
    ::testing::Values(
        ReadCase{"white", kWhite}, ReadCase{"WHITE", kWhite}, ReadCase{"White", kWhite},
        ReadCase{"Fuchsia", 0xFF00FF}, ReadCase{"fUCHSIA", 0xFF00FF},
        ReadCase{"Black", 0}, ReadCase{"gray", 0x808080}, ReadCase{"Navy", 0x800000},
        ReadCase{"Red", 0x0000FF}, ReadCase{"Aqua", 0xFFFF00},
        // padding is not trimmed: neither a word nor integer text, hence white
        ReadCase{"Red ", kWhite}, ReadCase{" Red", kWhite}, ReadCase{"Redd", kWhite},
        ReadCase{"clRed", kWhite}, ReadCase{"", kWhite}, ReadCase{"Grey", kWhite},
        // integer text, with its own tolerance
        ReadCase{" 255", 255}, ReadCase{"255 ", kWhite}, ReadCase{"0", 0},
        ReadCase{"12345", 12345}, ReadCase{"-16777201", -16777201}, ReadCase{"$FF", 255},
        ReadCase{"0x0000FF", 255}, ReadCase{"$FFFFFFFF", -1}, ReadCase{"-$FF", kWhite},
        ReadCase{"2147483648", kWhite}, ReadCase{"\t0", kWhite}));

struct WriteCase {
  ColorValue value;
  QByteArray text;
};

class ColorWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ColorWrite, GivesText) {
  EXPECT_EQ(ColorToText(GetParam().value), GetParam().text);
  EXPECT_EQ(ColorFromText(GetParam().text), GetParam().value) << "reads back";
}

// A name is written only for an exact match. 0xC0C0C1 is one above Silver and becomes 12632257,
// and 0x01FFFFFF keeps its top byte instead of being cut down to White.
INSTANTIATE_TEST_SUITE_P(
    Values, ColorWrite,
    ::testing::Values(
        WriteCase{0x000000, "Black"}, WriteCase{0x000080, "Maroon"}, WriteCase{0x008000, "Green"},
        WriteCase{0x008080, "Olive"}, WriteCase{0x800000, "Navy"}, WriteCase{0x800080, "Purple"},
        WriteCase{0x808000, "Teal"}, WriteCase{0x808080, "Gray"}, WriteCase{0xC0C0C0, "Silver"},
        WriteCase{0x0000FF, "Red"}, WriteCase{0x00FF00, "Lime"}, WriteCase{0x00FFFF, "Yellow"},
        WriteCase{0xFF0000, "Blue"}, WriteCase{0xFF00FF, "Fuchsia"}, WriteCase{0xFFFF00, "Aqua"},
        WriteCase{0xFFFFFF, "White"}, WriteCase{0xC0C0C1, "12632257"}, WriteCase{12345, "12345"},
        WriteCase{-16777201, "-16777201"}, WriteCase{INT_MIN, "-2147483648"},
        WriteCase{INT_MAX, "2147483647"}, WriteCase{0x01FFFFFF, "33554431"}));

struct StyleCase {
  FontStyles styles;
  QByteArray text;
};

class FontStyleText : public ::testing::TestWithParam<StyleCase> {};

TEST_P(FontStyleText, WritesAndReadsBack) {
  EXPECT_EQ(FontStyleToText(GetParam().styles), GetParam().text);
  EXPECT_EQ(FontStyleFromText(GetParam().text), GetParam().styles);
}

// Letters come out in the fixed order I, B, U, S, whatever the order in which the flags are
// combined.
INSTANTIATE_TEST_SUITE_P(
    Sets, FontStyleText,
    ::testing::Values(StyleCase{0, ""}, StyleCase{fsBold | fsUnderline, "BU"},
                      StyleCase{fsItalic, "I"}, StyleCase{fsStrikeOut, "S"},
                      StyleCase{fsItalic | fsStrikeOut, "IS"},
                      StyleCase{fsBold | fsItalic | fsUnderline | fsStrikeOut, "IBUS"}));

// Upper-case I, B, U and S each set a flag, and setting one twice changes nothing. Other
// characters are skipped, which is why the whole word "Bold" reads as bold through its first
// letter.
TEST(FontStyleText, ReadingIsCaseSensitiveAndIgnoresOrderAndNoise) {
  EXPECT_EQ(FontStyleFromText("bu"), 0);
  EXPECT_EQ(FontStyleFromText("ibus"), 0);
  EXPECT_EQ(FontStyleFromText("SUBI"), fsBold | fsItalic | fsUnderline | fsStrikeOut);
  EXPECT_EQ(FontStyleFromText("xxBxxBx"), fsBold);
  EXPECT_EQ(FontStyleFromText("Bold"), fsBold);
  EXPECT_EQ(FontStyleFromText(""), 0);
}

}  // namespace
}  // namespace molvex
