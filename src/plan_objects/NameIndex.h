#pragma once
// TNameIndex: where the names of a list stand, by the locale's case rules (TextCase.h),
// so that looking a name up costs the same however long the list is. Reading a plan
// looks every layer and standard image up before it adds one: a walk through the list
// made a plan of 100,000 layers take half a minute.
//
// The index keeps positions, not names: the list stays the one truth of what a
// position holds, and a lookup confirms each candidate against it.

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <vector>

namespace molvex {

class TNameIndex {
 public:
  int Count() const { return FCount; }
  void Clear();
  // `name` now stands at `position` (0 to Count()); the positions from there move up one.
  void Insert(int position, QByteArrayView name);
  void Append(QByteArrayView name) { Insert(FCount, name); }
  // The name at `position` left the list; later positions move down one.
  void Remove(int position, QByteArrayView name);
  void Rename(int position, QByteArrayView oldName, QByteArrayView newName);

  // The lowest position among those whose names fold like `name` that `holds(position)`
  // accepts; -1 when none does. `holds` compares with the list's own rule.
  template <class Holds>
  int First(QByteArrayView name, Holds holds) const {
    const auto bucket = FPositions.constFind(Key(name));
    if (bucket == FPositions.cend()) return -1;
    int first = -1;
    for (const int position : *bucket)
      if ((first < 0 || position < first) && holds(position)) first = position;
    return first;
  }

 private:
  static QString Key(QByteArrayView name);
  // Adds `by` to every position from `from` on.
  void Shift(int from, int by);

  QHash<QString, std::vector<int>> FPositions;
  int FCount = 0;
};

}  // namespace molvex
