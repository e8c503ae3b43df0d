// The one integer text form of plan scripts, parsed without allocating: this runs on
// every number of every object block.

#include <cstdint>
#include <string>

#include "codecs/PlanUtils.h"

namespace molvex {
namespace {

inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One or more hex digits filling [p, end); at most 8 significant ones, read as a
// 32-bit pattern so "FFFFFFFF" is -1.
bool ParseHexDigits(const char* p, const char* end, qint32& value) {
  if (p == end) return false;
  quint32 result = 0;
  int significant = 0;
  for (; p != end; ++p) {
    const int digit = HexDigitValue(*p);
    if (digit < 0) return false;
    if (significant == 0 && digit == 0) continue;
    if (++significant > 8) return false;
    result = (result << 4) | quint32(digit);
  }
  value = qint32(result);
  return true;
}

bool ParseIntegerText(QByteArrayView text, qint32& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  if (p == end) return false;

  // Hexadecimal: "$", "x", "X", "0x", "0X"; no sign may come before the prefix.
  if (*p == '$' || *p == 'x' || *p == 'X') return ParseHexDigits(p + 1, end, value);
  if (*p == '0' && end - p >= 2 && (p[1] == 'x' || p[1] == 'X'))
    return ParseHexDigits(p + 2, end, value);

  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (p == end) return false;
  // Accumulate the magnitude, stopping as soon as it leaves the 32-bit range so that
  // arbitrarily long digit strings cannot overflow.
  const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
  std::uint64_t magnitude = 0;
  for (; p != end; ++p) {
    const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
    if (digit > 9) return false;
    magnitude = magnitude * 10 + digit;
    if (magnitude > limit) return false;
  }
  value = negative ? qint32(-std::int64_t(magnitude)) : qint32(magnitude);
  return true;
}

}  // namespace

bool TryStrToInt(QByteArrayView text, qint32& value) {
  qint32 parsed = 0;
  if (!ParseIntegerText(text, parsed)) return false;
  value = parsed;
  return true;
}

qint32 StrToInt(QByteArrayView text) {
  qint32 value = 0;
  if (!ParseIntegerText(text, value))
    throw EConvertError("'" + std::string(text.data(), size_t(text.size())) +
                        "' is not a valid integer value");
  return value;
}

int HexPairToInt(QByteArrayView digits) {
  qint32 value = 0;
  if (digits.contains('$')) {
    // Used as it stands, so its own blanks, sign or prefix decide.
    if (!ParseIntegerText(digits, value)) return 0;
    return value;
  }
  // "$" + digits: the prefix leaves nothing to skip, so only hex digits may follow.
  if (!ParseHexDigits(digits.data(), digits.data() + digits.size(), value)) return 0;
  return value;
}

}  // namespace molvex
