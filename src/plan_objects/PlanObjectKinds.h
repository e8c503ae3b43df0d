#pragma once
// The kind registry: which type words name which object classes, and what the rest of
// the program must know of each kind.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "plan_objects/PlanObjects.h"

namespace molvex {

// What the rest of the program must know of a kind, declared with its registration.
struct TPlanKindTraits {
  // Everything the kind draws (pen, marks, gradients, arrow heads) stays within its
  // bounds grown by the pen width and the layer index's reach margin, so a partial
  // repaint may skip it where its cells do not meet the area. Checked against the
  // kind's Draw before it is set; a kind derived from it does not inherit it.
  bool DrawsInsideReach = false;
};

// The kind registry: type words (upper-cased) to object classes.
class TPlanObjectInfoList {
 public:
  struct Entry {
    QByteArray TypeWord;  // upper-cased by the locale's rules
    const TPlanObjectClass* Class;
    TPlanKindTraits Traits;
  };
  TPlanObjectInfoList();  // registers the built-in kinds in their fixed order
  void RegisterKind(QByteArrayView typeWord, const TPlanObjectClass* cls, TPlanKindTraits traits = {});
  // The traits of the object's exact class; defaults for a class not registered.
  TPlanKindTraits TraitsOf(const TPlanObject* object) const;
  // Later registrations win; none when no entry matches.
  const TPlanObjectClass* FindKind(QByteArrayView typeWord) const;
  int Count() const { return int(FEntries.size()); }
  const Entry& Entries(int index) const { return FEntries.at(size_t(index)); }

 private:
  std::vector<Entry> FEntries;
};

// The program's one kind registry.
TPlanObjectInfoList& PlanObjectKinds();

}  // namespace molvex
