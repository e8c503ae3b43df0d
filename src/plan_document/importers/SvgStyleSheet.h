#pragma once
// CSS of <style> elements and style attributes, as far as a drawing needs it: rules with
// simple selectors (a type, .class, #id, *, or one of each joined, in comma lists).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace molvex {

using TCssDeclarations = QList<QPair<QString, QString>>;  // property, value, in order

// "a: b; c: d" (a style attribute or a rule's block).
TCssDeclarations ParseCssDeclarations(QStringView text);

class TSvgStyleSheet {
 public:
  // Adds the rules of one <style> text; selectors it cannot match (descendants,
  // attributes, pseudo-classes) are counted in Skipped().
  void AddSheet(QStringView text);
  // The declarations that match, lowest specificity first (later rules after earlier).
  TCssDeclarations Matching(const QString& type, const QString& id, const QStringList& classes) const;
  int Skipped() const { return FSkipped; }

 private:
  struct TRule {
    QString Type, Id;
    QStringList Classes;
    int Specificity = 0;
    int Order = 0;
    TCssDeclarations Declarations;
  };
  QList<TRule> FRules;
  int FSkipped = 0;
};

}  // namespace molvex
