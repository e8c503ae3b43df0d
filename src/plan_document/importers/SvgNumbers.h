#pragma once
// The number syntax shared by SVG path data, point lists and transform lists.

#include <QList>
#include <QPointF>
#include <QStringView>
#include <QTransform>

namespace molvex {

// Reads numbers and separators from text that stays alive while it is read.
class TSvgNumberScanner {
 public:
  explicit TSvgNumberScanner(QStringView text) : FText(text) {}
  void SkipBlanks();
  void SkipCommaBlanks();  // blanks, at most one comma, blanks
  bool Number(double& value);  // false (position kept) where no number starts
  bool Flag(bool& value);      // an arc flag: a single 0 or 1
  bool AtEnd() const { return FPos >= FText.size(); }
  QChar Peek() const { return AtEnd() ? QChar() : FText[FPos]; }
  void Advance() { ++FPos; }
  qsizetype Position() const { return FPos; }

 private:
  QStringView FText;
  qsizetype FPos = 0;
};

// A "points" attribute; an odd last number or bad text ends the list there.
QList<QPointF> ParseSvgPoints(QStringView text, qsizetype maxPoints, bool& truncated);
// A transform list; false for bad text (the element is then drawn untransformed, as
// browsers do).
bool ParseSvgTransform(QStringView text, QTransform& transform);

}  // namespace molvex
