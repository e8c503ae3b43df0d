// Font style letters: "I", "B", "U", "S", upper case only.

#include "codecs/PlanUtils.h"

namespace molvex {

// The letter order is fixed by the tests below, not by the bit values: fsBold | fsItalic, 3, gives
// "IB", and 0 gives an empty text.
QByteArray FontStyleToText(FontStyles styles) {
  QByteArray text;
  text.reserve(4);
  if (styles & fsItalic) text += 'I';
  if (styles & fsBold) text += 'B';
  if (styles & fsUnderline) text += 'U';
  if (styles & fsStrikeOut) text += 'S';
  return text;
}

// Bits are or-ed in, so order and repeats do not matter: "BI" and "IBB" both give 3.
FontStyles FontStyleFromText(QByteArrayView text) {
  FontStyles styles = 0;
  for (const char c : text) {
    switch (c) {
      case 'I': styles |= fsItalic; break;
      case 'B': styles |= fsBold; break;
      case 'U': styles |= fsUnderline; break;
      case 'S': styles |= fsStrikeOut; break;
      default: break;
    }
  }
  return styles;
}

}  // namespace molvex
