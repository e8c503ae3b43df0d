/*
 * Turns CSS text into rules and picks those that fit an element. Adding a sheet strips comments,
 * cuts the text at braces and stores one rule per selector of a comma list, each with the block's
 * declarations. Matching filters the stored rules and joins their declarations from weakest to
 * strongest.
 */
#include "plan_document/importers/SvgStyleSheet.h"

#include <algorithm>

namespace molvex {

namespace {

// Drops /* comments */ (an unclosed one runs to the end).
QString WithoutComments(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
      // The search starts past both opening characters, so their star cannot also serve as the
      // closing one.
      const qsizetype end = text.indexOf(u"*/", i + 2);
      if (end < 0) break;
      i = end + 1;
      continue;
    }
    out.append(text[i]);
  }
  return out;
}

bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_'; }

}  // namespace

TCssDeclarations ParseCssDeclarations(QStringView text) {
  TCssDeclarations out;
  const QString clean = WithoutComments(text);
  for (QStringView part : QStringView(clean).split(u';')) {
    const qsizetype colon = part.indexOf(u':');
    // Skips a part with no colon or nothing before it. Only the first colon separates, so later
    // ones stay in the value.
    if (colon <= 0) continue;
    QString name = part.left(colon).trimmed().toString().toLower();
    QString value = part.mid(colon + 1).trimmed().toString();
    if (value.endsWith(u"!important")) value = value.chopped(10).trimmed();
    if (!name.isEmpty() && !value.isEmpty()) out.append({name, value});
  }
  return out;
}

void TSvgStyleSheet::AddSheet(QStringView text) {
  const QString clean = WithoutComments(text);
  qsizetype pos = 0;
  while (pos < clean.size()) {
    const qsizetype open = clean.indexOf(u'{', pos);
    if (open < 0) break;
    // Nested blocks (@media and the like) are skipped whole.
    int depth = 1;
    qsizetype close = open + 1;
    bool nested = false;
    for (; close < clean.size() && depth > 0; ++close) {
      if (clean[close] == u'{') ++depth, nested = true;
      if (clean[close] == u'}') --depth;
    }
    const QString selectors = clean.mid(pos, open - pos).trimmed();
    // Here close stands one past the closing brace: for "a{b}" open is 1 and close is 4, which
    // leaves a length of 1.
    const QStringView block = QStringView(clean).mid(open + 1, std::max<qsizetype>(0, close - open - 2));
    // Must come before the skip below, or the loop would find the same brace again forever.
    pos = close;
    if (nested || selectors.startsWith(u'@')) {
      ++FSkipped;
      continue;
    }
    const TCssDeclarations declarations = ParseCssDeclarations(block);
    for (QStringView one : QStringView(selectors).split(u',')) {
      one = one.trimmed();
      TRule rule;
      bool simple = !one.isEmpty();
      qsizetype i = 0;
      if (i < one.size() && one[i] == u'*') ++i;
      while (simple && i < one.size()) {
        const QChar kind = one[i];
        if (kind == u'.' || kind == u'#') ++i;
        else if (!IsNameChar(kind) || !rule.Type.isEmpty() || i != 0) {
          simple = false;
          break;
        }
        const qsizetype start = i;
        while (i < one.size() && IsNameChar(one[i])) ++i;
        if (i == start) {
          simple = false;
          break;
        }
        const QString name = one.mid(start, i - start).toString();
        // Weights add up: "rect.a#b" gets 1 + 100 + 10000 = 10101. A star adds nothing.
        if (kind == u'.') rule.Classes.append(name), rule.Specificity += 100;
        else if (kind == u'#') rule.Id = name, rule.Specificity += 10000;
        else rule.Type = name, rule.Specificity += 1;
      }
      if (!simple) {
        ++FSkipped;
        continue;
      }
      rule.Order = int(FRules.size());
      rule.Declarations = declarations;
      FRules.append(rule);
    }
  }
}

TCssDeclarations TSvgStyleSheet::Matching(const QString& type, const QString& id, const QStringList& classes) const {
  QList<const TRule*> matched;
  for (const TRule& rule : FRules) {
    if (!rule.Type.isEmpty() && rule.Type != type) continue;
    if (!rule.Id.isEmpty() && rule.Id != id) continue;
    if (!std::all_of(rule.Classes.begin(), rule.Classes.end(), [&](const QString& c) { return classes.contains(c); }))
      continue;
    matched.append(&rule);
  }
  // Stable, so rules of equal specificity keep the order in which they were added.
  std::stable_sort(matched.begin(), matched.end(),
                   [](const TRule* a, const TRule* b) { return a->Specificity < b->Specificity; });
  TCssDeclarations out;
  // A property may appear more than once; its strongest value stands last.
  for (const TRule* rule : matched) out += rule->Declarations;
  return out;
}

}  // namespace molvex
