#pragma once
// Text forms of the values a plan script carries: integers, colours, font styles,
// byte streams as hexadecimal. Free functions without state.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <limits>
#include <stdexcept>
#include <string>

namespace molvex {

// Plan text is bytes; lines of a script or property list are kept as they were read.
using StringList = QList<QByteArray>;

// Colour value: 0x00BBGGRR for plain colours, negative for system colours.
using ColorValue = qint32;

// An integer text that is not one; message "'%s' is not a valid integer value".
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

// Integer text: leading blanks, then [+-]decimal or $/x/X/0x/0X hexadecimal (32-bit pattern).
qint32 StrToInt(QByteArrayView text);                 // throws EConvertError
bool TryStrToInt(QByteArrayView text, qint32& value);  // false where StrToInt throws

ColorValue ColorFromText(QByteArrayView text);  // never fails: unreadable text gives white
QByteArray ColorToText(ColorValue color);
// The colour's word ("Black", "Red" ...) as ColorToText writes it, or empty for a number.
QByteArrayView ColorWordOf(ColorValue color);

// Font style set, one bit a style.
using FontStyles = quint8;
enum FontStyle : FontStyles { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
QByteArray FontStyleToText(FontStyles styles);
FontStyles FontStyleFromText(QByteArrayView text);

// Byte stream <-> upper-case hexadecimal, two digits a byte, one line.
QByteArray StreamToHex(QByteArrayView bytes);
void HexToStream(QByteArrayView hex, QByteArray& stream);  // stream is replaced
QByteArray HexToStream(QByteArrayView hex);
int HexPairToInt(QByteArrayView digits);  // 0 when unreadable

inline int MinInt(int a, int b) { return a < b ? a : b; }
inline int MaxInt(int a, int b) { return a > b ? a : b; }
// Coordinates are 32-bit: a move or offset at their limits stops there instead of
// wrapping to the far end.
inline int SaturatedAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace molvex
