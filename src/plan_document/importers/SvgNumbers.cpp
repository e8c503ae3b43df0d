/*
 * Turns SVG attribute text into numbers, point lists and a transform. The scanner holds one
 * position that successful reads move forward, so callers alternate number and separator calls and
 * stop when a read fails. A point list keeps the pairs read before bad text, while a transform
 * list is accepted whole or not at all.
 */
#include "plan_document/importers/SvgNumbers.h"

#include <QString>
#include <cmath>
#include <numbers>

namespace molvex {

void TSvgNumberScanner::SkipBlanks() {
  while (!AtEnd() && (FText[FPos] == u' ' || FText[FPos] == u'\t' || FText[FPos] == u'\n' || FText[FPos] == u'\r'))
    ++FPos;
}

void TSvgNumberScanner::SkipCommaBlanks() {
  SkipBlanks();
  if (!AtEnd() && FText[FPos] == u',') ++FPos;
  SkipBlanks();
}

// Takes the longest number that fits, so "1.5.5" reads as 1.5 and then .5, and "10-5" as 10 and
// then -5. Leading blanks are consumed even when the read fails.
bool TSvgNumberScanner::Number(double& value) {
  SkipBlanks();
  qsizetype p = FPos;
  const auto digit = [&](qsizetype i) { return i < FText.size() && FText[i] >= u'0' && FText[i] <= u'9'; };
  if (p < FText.size() && (FText[p] == u'+' || FText[p] == u'-')) ++p;
  bool any = false;
  while (digit(p)) ++p, any = true;
  if (p < FText.size() && FText[p] == u'.') {
    ++p;
    while (digit(p)) ++p, any = true;
  }
  if (!any) return false;
  if (p < FText.size() && (FText[p] == u'e' || FText[p] == u'E')) {
    qsizetype e = p + 1;
    if (e < FText.size() && (FText[e] == u'+' || FText[e] == u'-')) ++e;
    // An e with no digits after it stays unread: "2em" gives 2 and stops at the e.
    if (digit(e)) {
      while (digit(e)) ++e;
      p = e;
    }
  }
  bool ok = false;
  const double v = FText.mid(FPos, p - FPos).toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  value = v;
  FPos = p;
  return true;
}

bool TSvgNumberScanner::Flag(bool& value) {
  SkipBlanks();
  if (AtEnd() || (FText[FPos] != u'0' && FText[FPos] != u'1')) return false;
  value = FText[FPos] == u'1';
  ++FPos;
  return true;
}

QList<QPointF> ParseSvgPoints(QStringView text, qsizetype maxPoints, bool& truncated) {
  QList<QPointF> points;
  TSvgNumberScanner scan(text);
  truncated = false;
  for (;;) {
    double x = 0, y = 0;
    scan.SkipBlanks();
    if (!scan.Number(x)) break;
    scan.SkipCommaBlanks();
    if (!scan.Number(y)) break;
    scan.SkipCommaBlanks();
    // Tested only after a full extra pair is read, so a list of exactly maxPoints does not count
    // as truncated.
    if (points.size() >= maxPoints) {
      truncated = true;
      break;
    }
    points.append(QPointF(x, y));
  }
  return points;
}

bool ParseSvgTransform(QStringView text, QTransform& transform) {
  TSvgNumberScanner scan(text);
  QTransform result;
  for (int count = 0;; ++count) {
    scan.SkipCommaBlanks();
    if (scan.AtEnd()) break;
    if (count > 10000) return false;
    qsizetype start = scan.Position();
    while (!scan.AtEnd() && scan.Peek().isLetter()) scan.Advance();
    const QString name = text.mid(start, scan.Position() - start).toString();
    scan.SkipBlanks();
    if (scan.Peek() != u'(') return false;
    scan.Advance();
    double a[6];
    int n = 0;
    for (;;) {
      scan.SkipCommaBlanks();
      // At the end of the text Peek gives a null character and Number fails, so an unclosed
      // bracket returns false instead of looping.
      if (scan.Peek() == u')') break;
      if (n == 6 || !scan.Number(a[n])) return false;
      ++n;
    }
    scan.Advance();
    QTransform t;
    if (name == u"matrix" && n == 6) {
      t = QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
    } else if (name == u"translate" && (n == 1 || n == 2)) {
      t.translate(a[0], n == 2 ? a[1] : 0);
    } else if (name == u"scale" && (n == 1 || n == 2)) {
      t.scale(a[0], n == 2 ? a[1] : a[0]);
    } else if (name == u"rotate" && (n == 1 || n == 3)) {
      // The last call on t acts on a point first: centre to origin, turn, then back.
      if (n == 3) t.translate(a[1], a[2]);
      t.rotate(a[0]);
      if (n == 3) t.translate(-a[1], -a[2]);
    } else if (name == u"skewX" && n == 1) {
      t = QTransform(1, 0, std::tan(a[0] * std::numbers::pi / 180), 1, 0, 0);
    } else if (name == u"skewY" && n == 1) {
      t = QTransform(1, std::tan(a[0] * std::numbers::pi / 180), 0, 1, 0, 0);
    } else {
      return false;
    }
    // Each item applies inside the ones before it.
    result = t * result;
  }
  // For example, "translate(10) scale(2)" takes x = 1 to 12. Written only here, so failed parses
  // leave the caller's transform unchanged.
  transform = result;
  return true;
}

}  // namespace molvex
