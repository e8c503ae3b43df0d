/*
 * Turns finished drawings, names and property lists into text for an SVG document. AppendPiece
 * joins one drawing to the output and renames its ids on the way, while PropertiesJson and
 * AppendPropertyAttributes put the same kind of list into two forms, a JSON object and data-prop
 * attributes. JSON strings are escaped by AppendJsonString, XML values by AppendXmlEscaped, and
 * the two must not be swapped. The functions share no state: they append to the caller's buffer or
 * return a new value.
 */
#include "plan_document/exporters/SvgText.h"

#include <QSet>

namespace molvex {

namespace {

void AppendJsonString(QString& out, const QString& text) {
  out += u'"';
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '"': out += u"\\\""; break;
      case '\\': out += u"\\\\"; break;
      case '\n': out += u"\\n"; break;
      case '\r': out += u"\\r"; break;
      case '\t': out += u"\\t"; break;
      default:
        if (c.unicode() < 0x20 || c == u'<' || c == u'>' || c == u'&' || c.unicode() == 0x2028 ||
            c.unicode() == 0x2029)
          out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
          out += c;
    }
  }
  out += u'"';
}

bool IsPlainKey(const QString& key) {
  if (key.isEmpty()) return false;
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_'))
      return false;
  }
  return true;
}

}  // namespace

void AppendPiece(QByteArray& out, const TSvgPiece& piece, qint64 idPrefix) {
  if (piece.defs.trimmed().isEmpty()) {
    out += piece.body;
    return;
  }
  // With idPrefix 7 the id d1 becomes molvex-7-d1, both where it is defined and in the url and
  // href attributes that name it.
  const QByteArray prefix = "molvex-" + QByteArray::number(idPrefix) + '-';
  QByteArray defs = piece.defs, body = piece.body;
  // The piece's own ids are d<N>; the shared ones (molvex-s<N>) stay as they are. Only
  // attribute values are renamed: they start right after `="`, which a text's escaped
  // quotes never give, so a caption reading "url(#d1)" stays as it is.
  defs.replace(" id=\"d", " id=\"" + prefix + 'd');
  for (QByteArray* part : {&defs, &body}) {
    part->replace("=\"url(#d", "=\"url(#" + prefix + 'd');
    part->replace("href=\"#d", "href=\"#" + prefix + 'd');
  }
  out += "<defs>";
  out += defs;
  out += "</defs>";
  out += body;
}

void AppendXmlEscaped(QByteArray& out, const QString& text, char quote) {
  const QByteArray utf8 = text.toUtf8();
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    // Going by bytes is enough: in UTF-8 the bytes of a longer character are 0x80 or above, so
    // none is mistaken for an ASCII case.
    const unsigned char c = uchar(utf8[i]);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (quote == '"') out += "&quot;"; else out += '"';
        break;
      case '\'':
        if (quote == '\'') out += "&apos;"; else out += '\'';
        break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default:
        if (c < 0x20) {
          out += "\xEF\xBF\xBD";
        } else if (c == 0xEF && i + 2 < utf8.size() && uchar(utf8[i + 1]) == 0xBF &&
                   (uchar(utf8[i + 2]) == 0xBE || uchar(utf8[i + 2]) == 0xBF)) {
          out += "\xEF\xBF\xBD";  // U+FFFE and U+FFFF
          // Passes the character's two further bytes; the loop's own step passes the first.
          i += 2;
        } else {
          out += char(c);
        }
    }
  }
}

bool IsXmlId(const QString& name) {
  if (name.isEmpty()) return false;
  // Tested by UTF-16 unit: letters beyond ASCII pass, but a character stored as a surrogate pair
  // does not.
  if (!(name[0].isLetter() || name[0] == u'_')) return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.')) return false;
  return true;
}

QString PropertiesJson(const QList<QPair<QString, QString>>& properties) {
  QString json = QStringLiteral("{");
  for (const auto& [key, value] : properties) {
    // Size 1 means only the brace is there, so the first pair gets no comma. Equal keys are all
    // kept.
    if (json.size() > 1) json += u',';
    AppendJsonString(json, key);
    json += u':';
    AppendJsonString(json, value);
  }
  json += u'}';
  return json;
}

void AppendPropertyAttributes(QByteArray& out, const QList<QPair<QString, QString>>& properties) {
  QSet<QString> seen;
  QList<bool> written(properties.size(), false);
  // Going backwards meets the last of equal keys first and marks it; the second loop then writes
  // in list order. A=1, b=2, a=3 gives data-prop-b with 2, then data-prop-a with 3.
  for (qsizetype i = properties.size() - 1; i >= 0; --i) {
    if (!IsPlainKey(properties[i].first)) continue;
    const QString key = properties[i].first.toLower();
    if (seen.contains(key)) continue;
    seen.insert(key);
    written[i] = true;
  }
  for (qsizetype i = 0; i < properties.size(); ++i) {
    if (!written[i]) continue;
    out += " data-prop-";
    out += properties[i].first.toLower().toLatin1();
    out += "=\"";
    AppendXmlEscaped(out, properties[i].second);
    out += '"';
  }
}

}  // namespace molvex
