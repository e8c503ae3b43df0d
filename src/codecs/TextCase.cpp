// Case rules of plan text. Plan bytes are UTF-8 when they decode as such, otherwise
// Windows-1252 (the code page older plan files were written in). Qt offers
// Windows-1252 only through ICU, so the code page is a table of our own: results must
// not depend on how Qt was built.

#include <array>

#include <QStringDecoder>

#include "codecs/TextCase.h"

namespace molvex {
namespace {

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool IsAscii(QByteArrayView s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Windows-1252 0x80-0x9F; the five unassigned bytes map to the C1 controls of the same
// number, as Windows itself does, so every byte survives a round trip.
constexpr std::array<char16_t, 32> kCp1252High{{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
}};

inline char16_t Cp1252ToUnicode(unsigned char b) {
  return (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : char16_t(b);
}

// -1 when the character has no Windows-1252 byte.
int UnicodeToCp1252(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == u) return 0x80 + i;
  return -1;
}

QString DecodeCp1252(QByteArrayView bytes) {
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) *out++ = QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return text;
}

// Strict: any malformed, overlong or truncated sequence fails; a leading byte-order
// mark is kept as a character so that re-encoding gives the same bytes.
bool DecodeUtf8Strict(QByteArrayView bytes, QString& text) {
  QStringDecoder decoder(QStringConverter::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  text = decoder.decode(bytes);
  return !decoder.hasError();
}

// Upper case of each Windows-1252 byte, kept as it is where the upper-case form has no
// Windows-1252 spelling (micro sign -> Greek capital mu, for one).
struct Cp1252UpperTable {
  std::array<QByteArray, 256> upper;
  Cp1252UpperTable() {
    for (int b = 0; b < 256; ++b) {
      const QString up = QString(QChar(Cp1252ToUnicode(static_cast<unsigned char>(b)))).toUpper();
      QByteArray encoded;
      for (const QChar ch : up) {
        const int e = UnicodeToCp1252(ch.unicode());
        if (e < 0) {
          encoded = QByteArray(1, char(b));
          break;
        }
        encoded += char(e);
      }
      upper[b] = encoded;
    }
  }
};

QByteArray UpperCp1252(QByteArrayView s) {
  static const Cp1252UpperTable table;
  QByteArray result;
  result.reserve(s.size());
  for (const char c : s) result += table.upper[static_cast<unsigned char>(c)];
  return result;
}

}  // namespace

QByteArray UpperAscii(QByteArrayView s) {
  if (s.isEmpty()) return QByteArray();
  QByteArray result(s.size(), Qt::Uninitialized);
  char* out = result.data();
  for (const char c : s) *out++ = AsciiUpper(c);
  return result;
}

bool SameTextAscii(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

QString DecodePlanText(QByteArrayView bytes) {
  if (IsAscii(bytes)) return QString::fromLatin1(bytes);
  QString text;
  if (DecodeUtf8Strict(bytes, text)) return text;
  return DecodeCp1252(bytes);
}

QByteArray EncodePlanText(const QString& text) { return text.toUtf8(); }

QByteArray UpperLocale(QByteArrayView s) {
  if (IsAscii(s)) return UpperAscii(s);
  QString text;
  if (DecodeUtf8Strict(s, text)) return text.toUpper().toUtf8();
  return UpperCp1252(s);
}

bool SameTextLocale(QByteArrayView a, QByteArrayView b) {
  if (IsAscii(a) && IsAscii(b)) return SameTextAscii(a, b);
  return DecodePlanText(a).compare(DecodePlanText(b), Qt::CaseInsensitive) == 0;
}

// The comparison folds each character on its own (Qt's simple case folding), as this
// does; tests/codecs/TextCaseTest.cpp checks the two agree on every character.
QString LocaleKey(QByteArrayView s) { return DecodePlanText(s).toCaseFolded(); }

}  // namespace molvex
