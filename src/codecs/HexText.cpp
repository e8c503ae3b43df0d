// Byte streams as hexadecimal text. Picture lines of plan files run to many megabytes,
// so both directions work in one pass over one preallocated buffer.

#include <array>

#include "codecs/PlanUtils.h"

namespace molvex {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Value of a hex digit, -1 for any other byte.
constexpr std::array<signed char, 256> MakeHexValues() {
  std::array<signed char, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = -1;
  for (int i = 0; i < 10; ++i) table['0' + i] = static_cast<signed char>(i);
  for (int i = 0; i < 6; ++i) {
    table['A' + i] = static_cast<signed char>(10 + i);
    table['a' + i] = static_cast<signed char>(10 + i);
  }
  return table;
}
constexpr std::array<signed char, 256> kHexValues = MakeHexValues();

inline int HexValue(char c) { return kHexValues[static_cast<unsigned char>(c)]; }

// Must give exactly what HexPairToInt gives for a two-character text: two hex digits
// are their byte; "$" before one hex digit is a complete hex integer text ("$7" is 7);
// anything else fails to parse and becomes 0.
inline char DecodePair(char high, char low) {
  const int h = HexValue(high);
  const int l = HexValue(low);
  if (l < 0) return 0;
  if (h >= 0) return char((h << 4) | l);
  return high == '$' ? char(l) : char(0);
}

}  // namespace

QByteArray StreamToHex(QByteArrayView bytes) {
  QByteArray hex(bytes.size() * 2, Qt::Uninitialized);
  char* out = hex.data();
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    *out++ = kHexDigits[b >> 4];
    *out++ = kHexDigits[b & 0x0F];
  }
  return hex;
}

void HexToStream(QByteArrayView hex, QByteArray& stream) {
  const qsizetype count = (hex.size() + 1) / 2;
  // Reuse the caller's buffer when it is ours alone and large enough; never copy its
  // old contents, they are overwritten.
  if (stream.isDetached() && stream.capacity() >= count)
    stream.resize(count);
  else
    stream = QByteArray(count, Qt::Uninitialized);
  char* out = stream.data();
  const char* in = hex.data();
  const char* const pairsEnd = in + (hex.size() & ~qsizetype(1));
  for (; in != pairsEnd; in += 2) *out++ = DecodePair(in[0], in[1]);
  // An odd last digit is a byte of its own: "$" + digit, 0 to 15.
  if (hex.size() & 1) {
    const int v = HexValue(*in);
    *out = v >= 0 ? char(v) : char(0);
  }
}

QByteArray HexToStream(QByteArrayView hex) {
  QByteArray stream;
  HexToStream(hex, stream);
  return stream;
}

}  // namespace molvex
