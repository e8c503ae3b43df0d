/*
 * Keeps, for each case-folded name, the list positions that bear it, plus a count of all
 * positions. An entry is found by position and name together, so a removal or rename must pass the
 * name the position was entered under; a pair not held changes nothing.
 */
#include "plan_objects/NameIndex.h"

#include <algorithm>
#include <utility>

#include "codecs/TextCase.h"

namespace molvex {

QString TNameIndex::Key(QByteArrayView name) { return LocaleKey(name); }

void TNameIndex::Clear() {
  FPositions.clear();
  FCount = 0;
}

// Only a change in the middle of the list walks the index, as it walks the list.
void TNameIndex::Shift(int from, int by) {
  if (from >= FCount) return;
  for (auto bucket = FPositions.begin(); bucket != FPositions.end(); ++bucket)
    for (int& position : *bucket)
      if (position >= from) position += by;
}

void TNameIndex::Insert(int position, QByteArrayView name) {
  position = std::clamp(position, 0, FCount);
  // Shifts before adding, so the new entry is not moved with the others.
  Shift(position, 1);
  ++FCount;
  FPositions[Key(name)].push_back(position);
}

void TNameIndex::Remove(int position, QByteArrayView name) {
  const auto bucket = FPositions.find(Key(name));
  if (bucket == FPositions.end()) return;
  const auto at = std::find(bucket->begin(), bucket->end(), position);
  if (at == bucket->end()) return;
  bucket->erase(at);
  if (bucket->empty()) FPositions.erase(bucket);
  // The count drops only after the shift, which compares against it: with 5 names, removing
  // position 3 must still move position 4.
  Shift(position + 1, -1);
  --FCount;
}

void TNameIndex::Rename(int position, QByteArrayView oldName, QByteArrayView newName) {
  const QString oldKey = Key(oldName);
  QString newKey = Key(newName);
  // Names that differ only by case share a bucket, so nothing moves.
  if (oldKey == newKey) return;
  const auto bucket = FPositions.find(oldKey);
  if (bucket == FPositions.end()) return;
  const auto at = std::find(bucket->begin(), bucket->end(), position);
  if (at == bucket->end()) return;
  bucket->erase(at);
  if (bucket->empty()) FPositions.erase(bucket);
  FPositions[std::move(newKey)].push_back(position);
}

}  // namespace molvex
