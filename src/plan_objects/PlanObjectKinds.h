#pragma once
// The kind registry: which type words name which object classes, and what the rest of
// the program must know of each kind.

#include <QByteArray>
#include <QByteArrayView>
#include <span>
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

// One built-in kind: everything the plan side declares of it, in one row.
struct TPlanKindDescriptor {
  const char* TypeWord;                  // as scripts write it: "TraceLine"
  const TPlanObjectClass* (*Class)();
  const char* DisplayName;               // what users call it: "Trace line"
  TPlanKindTraits Traits;
};

// The built-in kinds in their fixed order. A kind derived from another comes after it,
// so that a walk from the end meets a class before its bases.
std::span<const TPlanKindDescriptor> BuiltInKinds();

// The kind registry: type words (upper-cased) to object classes.
class TPlanObjectInfoList {
 public:
  struct Entry {
    QByteArray TypeWord;  // upper-cased by the locale's rules
    const TPlanObjectClass* Class;
    TPlanKindTraits Traits;
    QByteArray DisplayName;  // UTF-8; empty when registered without one
  };
  TPlanObjectInfoList();  // registers the built-in kinds in their fixed order
  void RegisterKind(QByteArrayView typeWord, const TPlanObjectClass* cls, TPlanKindTraits traits = {},
                    QByteArrayView displayName = {});
  // The traits of the object's exact class; defaults for a class not registered.
  TPlanKindTraits TraitsOf(const TPlanObject* object) const;
  // The first entry of the class; none when it is not registered.
  const Entry* EntryOf(const TPlanObjectClass* cls) const;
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
