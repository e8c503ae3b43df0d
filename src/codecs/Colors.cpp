// Colour words and the integer fallback of colour texts.

#include <array>

#include "codecs/PlanUtils.h"

namespace molvex {
namespace {

struct ColorWord {
  QByteArrayView word;
  ColorValue value;
};

// Table order decides which word wins on reading; the capitalisation is what is written.
constexpr std::array<ColorWord, 16> kColorWords{{
    {"Black", 0x000000},  {"Maroon", 0x000080},  {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080},  {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},     {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
}};

constexpr ColorValue kWhite = 0xFFFFFF;

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool SameAsciiUpper(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace

ColorValue ColorFromText(QByteArrayView text) {
  // No trimming: a padded word is no word and no integer, hence white.
  for (const ColorWord& entry : kColorWords)
    if (SameAsciiUpper(text, entry.word)) return entry.value;
  ColorValue value = kWhite;
  if (TryStrToInt(text, value)) return value;
  return kWhite;
}

QByteArray ColorToText(ColorValue color) {
  const QByteArrayView word = ColorWordOf(color);
  return word.isEmpty() ? QByteArray::number(color) : word.toByteArray();
}

QByteArrayView ColorWordOf(ColorValue color) {
  for (const ColorWord& entry : kColorWords)
    if (entry.value == color) return entry.word;
  return {};
}

}  // namespace molvex
