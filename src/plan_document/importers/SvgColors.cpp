/*
 * Turns the text of an SVG colour into a QColor. ParseSvgColor trims the text and picks a route: a
 * leading # goes to the hex digits, an opening bracket to the rgb or hsl arguments, and the rest
 * to the keyword table. The helpers work on views into the caller's text, so those views must not
 * outlive it. The colour is written only once the whole text has been accepted; on false it keeps
 * what it held.
 */
#include "plan_document/importers/SvgColors.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace molvex {

namespace {

// rgb is packed as 0xRRGGBB with no alpha. name must be lower-case ASCII, because the lookup
// lowers its input and then compares bytes.
struct TNamedColor {
  const char* name;
  unsigned rgb;
};

// The CSS colour keywords, sorted for a binary search.
constexpr TNamedColor kNamedColors[] = {
    {"aliceblue", 0xf0f8ff}, {"antiquewhite", 0xfaebd7}, {"aqua", 0x00ffff}, {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff}, {"beige", 0xf5f5dc}, {"bisque", 0xffe4c4}, {"black", 0x000000},
    {"blanchedalmond", 0xffebcd}, {"blue", 0x0000ff}, {"blueviolet", 0x8a2be2}, {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887}, {"cadetblue", 0x5f9ea0}, {"chartreuse", 0x7fff00}, {"chocolate", 0xd2691e},
    {"coral", 0xff7f50}, {"cornflowerblue", 0x6495ed}, {"cornsilk", 0xfff8dc}, {"crimson", 0xdc143c},
    {"cyan", 0x00ffff}, {"darkblue", 0x00008b}, {"darkcyan", 0x008b8b}, {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9}, {"darkgreen", 0x006400}, {"darkgrey", 0xa9a9a9}, {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b}, {"darkolivegreen", 0x556b2f}, {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc}, {"darkred", 0x8b0000}, {"darksalmon", 0xe9967a}, {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b}, {"darkslategray", 0x2f4f4f}, {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1}, {"darkviolet", 0x9400d3}, {"deeppink", 0xff1493}, {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0x1e90ff}, {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0}, {"forestgreen", 0x228b22}, {"fuchsia", 0xff00ff}, {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff}, {"gold", 0xffd700}, {"goldenrod", 0xdaa520}, {"gray", 0x808080},
    {"green", 0x008000}, {"greenyellow", 0xadff2f}, {"grey", 0x808080}, {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4}, {"indianred", 0xcd5c5c}, {"indigo", 0x4b0082}, {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c}, {"lavender", 0xe6e6fa}, {"lavenderblush", 0xfff0f5}, {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd}, {"lightblue", 0xadd8e6}, {"lightcoral", 0xf08080}, {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2}, {"lightgray", 0xd3d3d3}, {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3}, {"lightpink", 0xffb6c1}, {"lightsalmon", 0xffa07a}, {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de}, {"lightyellow", 0xffffe0}, {"lime", 0x00ff00}, {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6}, {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd}, {"mediumorchid", 0xba55d3}, {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371}, {"mediumslateblue", 0x7b68ee}, {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc}, {"mediumvioletred", 0xc71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa}, {"mistyrose", 0xffe4e1}, {"moccasin", 0xffe4b5}, {"navajowhite", 0xffdead},
    {"navy", 0x000080}, {"oldlace", 0xfdf5e6}, {"olive", 0x808000}, {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500}, {"orangered", 0xff4500}, {"orchid", 0xda70d6}, {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98}, {"paleturquoise", 0xafeeee}, {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5}, {"peachpuff", 0xffdab9}, {"peru", 0xcd853f}, {"pink", 0xffc0cb},
    {"plum", 0xdda0dd}, {"powderblue", 0xb0e0e6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399},
    {"red", 0xff0000}, {"rosybrown", 0xbc8f8f}, {"royalblue", 0x4169e1}, {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072}, {"sandybrown", 0xf4a460}, {"seagreen", 0x2e8b57}, {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d}, {"silver", 0xc0c0c0}, {"skyblue", 0x87ceeb}, {"slateblue", 0x6a5acd},
    {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xfffafa}, {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4}, {"tan", 0xd2b48c}, {"teal", 0x008080}, {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347}, {"turquoise", 0x40e0d0}, {"violet", 0xee82ee}, {"wheat", 0xf5deb3},
    {"white", 0xffffff}, {"whitesmoke", 0xf5f5f5}, {"yellow", 0xffff00}, {"yellowgreen", 0x9acd32},
};

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool ParseHex(QStringView hex, QColor& color) {
  int d[8];
  // This test has to come before the loop, as d has room for eight digits.
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
  for (qsizetype i = 0; i < hex.size(); ++i)
    if ((d[i] = HexDigit(hex[i])) < 0) return false;
  // The short forms double each digit: d * 17 equals d * 16 + d, so #f80 gives 255, 136, 0.
  // Without alpha digits the colour is opaque.
  if (hex.size() <= 4) {
    color = QColor(d[0] * 17, d[1] * 17, d[2] * 17, hex.size() == 4 ? d[3] * 17 : 255);
  } else {
    color = QColor(d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5], hex.size() == 8 ? d[6] * 16 + d[7] : 255);
  }
  return true;
}

// One argument of rgb()/hsl(): a number, or a percentage of full (both clamped to 0..full).
bool Component(QStringView text, double full, bool percentAllowed, double& out, bool* wasPercent = nullptr) {
  text = text.trimmed();
  const bool percent = text.endsWith(u'%');
  if (percent && !percentAllowed) return false;
  bool ok = false;
  double v = (percent ? text.chopped(1) : text).toDouble(&ok);
  // Text such as "nan" can convert with ok set, and a nan would pass through the clamp unchanged.
  if (!ok || !std::isfinite(v)) return false;
  // With full at 255, 50% becomes 127.5; with full at 1, 150% becomes 1.5 and is then clamped to
  // 1.
  if (percent) v = v * full / 100.0;
  out = std::clamp(v, 0.0, full);
  if (wasPercent) *wasPercent = percent;
  return true;
}

// The parts are views into inner and own no characters.
QList<QStringView> Arguments(QStringView inner) {
  QList<QStringView> parts;
  // Commas or the newer blank-separated form with "/" before alpha.
  const bool commas = inner.contains(u',');
  qsizetype start = 0;
  // Runs one step past the last character so that the final argument is closed too; inner[i] is
  // not read there.
  for (qsizetype i = 0; i <= inner.size(); ++i) {
    const bool end = i == inner.size();
    const QChar c = end ? QChar(u',') : inner[i];
    const bool split = commas ? (c == u',') : (c.isSpace() || c == u'/' || end);
    if (split) {
      QStringView part = inner.mid(start, i - start).trimmed();
      // Neighbouring separators leave empty pieces between them. In "255 0 0 / 0.5" the blanks
      // around the slash and the slash itself all split, yet four arguments come out.
      if (!part.isEmpty() && part != u"/") parts.append(part);
      start = i + 1;
    }
  }
  return parts;
}

// Gives one channel from its place t on the colour circle: it climbs from p to q over the first
// sixth, stays at q up to a half, falls back to p by two thirds and rests there.
double HueToRgb(double p, double q, double t) {
  // One wrap is enough, since callers pass a hue of 0 to 1 shifted by at most a third.
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

}  // namespace

bool ParseSvgColor(QStringView text, QColor& color) {
  text = text.trimmed();
  if (text.isEmpty() || text.size() > 200) return false;
  if (text.startsWith(u'#')) return ParseHex(text.mid(1), color);
  const qsizetype open = text.indexOf(u'(');
  // Text that begins with a bracket has no function name; it goes on to the keyword search and
  // fails there.
  if (open > 0) {
    if (!text.endsWith(u')')) return false;
    const QString function = text.left(open).trimmed().toString().toLower();
    // Takes what lies between the brackets. For "rgb()" open is 3 and the length 0, so no
    // arguments result and the count test refuses it.
    const QList<QStringView> args = Arguments(text.mid(open + 1, text.size() - open - 2));
    if (args.size() != 3 && args.size() != 4) return false;
    double alpha = 1;
    // Alpha may be a fraction or a percentage. Left out, it stays 1, which is opaque.
    if (args.size() == 4 && !Component(args[3], 1, true, alpha)) return false;
    if (function == u"rgb" || function == u"rgba") {
      double c[3];
      for (int i = 0; i < 3; ++i)
        if (!Component(args[i], 255, true, c[i])) return false;
      color = QColor(int(std::lround(c[0])), int(std::lround(c[1])), int(std::lround(c[2])),
                     int(std::lround(alpha * 255)));
      return true;
    }
    if (function == u"hsl" || function == u"hsla") {
      // The hue is an angle, so it is wrapped below and not clamped by Component. A plain number
      // counts as degrees.
      QStringView hueText = args[0];
      if (hueText.endsWith(u"deg")) hueText.chop(3);
      bool ok = false;
      double hue = hueText.toDouble(&ok);
      if (!ok || !std::isfinite(hue)) return false;
      double s = 0, l = 0;
      if (!Component(args[1], 1, true, s) || !Component(args[2], 1, true, l)) return false;
      hue = std::fmod(hue, 360.0);
      // fmod keeps the sign of its input: -480 leaves -120, which becomes 240 here.
      if (hue < 0) hue += 360;
      const double h = hue / 360;
      // q is the highest channel value and p the lowest. For hsl(120, 100%, 50%) q is 1 and p is
      // 0; green is read at t = 1/3 and gets 255, while red and blue come out as 0.
      const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
      const double p = 2 * l - q;
      const auto channel = [&](double t) { return int(std::lround(HueToRgb(p, q, t) * 255)); };
      color = QColor(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3), int(std::lround(alpha * 255)));
      return true;
    }
    return false;
  }
  const QByteArray name = text.toString().toLower().toLatin1();
  // Handled apart from the table, whose entries cannot carry an alpha of 0.
  if (name == "transparent") {
    color = QColor(0, 0, 0, 0);
    return true;
  }
  const auto* end = std::end(kNamedColors);
  const auto* found = std::lower_bound(std::begin(kNamedColors), end, name,
                                       [](const TNamedColor& c, const QByteArray& n) { return qstrcmp(c.name, n) < 0; });
  // lower_bound gives the first entry not less than name, which may be another keyword or the end,
  // so equality is checked here.
  if (found == end || name != found->name) return false;
  // fromRgb ignores the top byte and makes the colour opaque.
  color = QColor::fromRgb(found->rgb);
  return true;
}

}  // namespace molvex
