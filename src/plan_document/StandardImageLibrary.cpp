// A list of named images with an index of their names, kept true by every change.

#include "plan_document/StandardImageLibrary.h"

#include <utility>

#include "codecs/TextCase.h"
#include "plan_objects/PlanObjects.h"

namespace molvex {

void TPlanStandardImage::SetImage(const Picture& image) {
  FImage = image;
  // Runs after the new image is in place, so the callback can read it from the entry. An entry
  // outside a library changes silently.
  if (FLibrary && FLibrary->FChanged) FLibrary->FChanged(this);
}

void TPlanStandardImage::SetStandardName(const QByteArray& name) {
  // The old name is kept because the library's index needs it to move the entry to its new name.
  const QByteArray old = std::exchange(FStandardName, name);
  if (FLibrary) FLibrary->Renamed(this, old);
}

TStandardImageLibrary::TStandardImageLibrary(QByteArray what,
                                             std::function<std::unique_ptr<TPlanStandardImage>()> make,
                                             std::function<void(TPlanStandardImage*)> changed,
                                             std::function<void()> listChanged)
    : FWhat(std::move(what)), FMake(std::move(make)), FChanged(std::move(changed)),
      FListChanged(std::move(listChanged)) {}

TStandardImageLibrary::~TStandardImageLibrary() {
  for (auto& entry : FEntries) entry->FLibrary = nullptr;
}

int TStandardImageLibrary::Add(const QByteArray& name, const Picture& image) {
  // Checked before anything is made, so a refused name leaves the list as it was.
  if (IndexOf(name) >= 0) throw EMolvexPlanException(FWhat + " \"" + name + "\" already exists");
  std::unique_ptr<TPlanStandardImage> entry = FMake();
  // The fields are set directly, not through the setters, so that adding reports one list change
  // and no image change or rename.
  entry->FImage = image;
  entry->FStandardName = name;
  entry->FLibrary = this;
  FEntries.push_back(std::move(entry));
  FNames.Append(name);
  if (FListChanged) FListChanged();
  return Count() - 1;
}

int TStandardImageLibrary::IndexOf(QByteArrayView name) const {
  // The test looks up the name by position, so FNames and FEntries must stay in the same order.
  return FNames.First(name, [&](int i) { return SameTextLocale(FEntries[size_t(i)]->StandardName(), name); });
}

TPlanStandardImage* TStandardImageLibrary::At(int index) const {
  return index >= 0 && index < Count() ? FEntries[size_t(index)].get() : nullptr;
}

void TStandardImageLibrary::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  FEntries[size_t(index)]->FLibrary = nullptr;
  // Must precede the erase, which destroys the entry whose name is read here.
  FNames.Remove(index, FEntries[size_t(index)]->StandardName());
  FEntries.erase(FEntries.begin() + index);
  if (FListChanged) FListChanged();
}

void TStandardImageLibrary::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

TStandardImageLibrary::TEntries TStandardImageLibrary::Take() {
  TEntries taken = std::move(FEntries);
  FEntries.clear();
  for (auto& entry : taken) entry->FLibrary = nullptr;
  FNames.Clear();
  // Called once list and index are both empty.
  if (FListChanged) FListChanged();
  return taken;
}

void TStandardImageLibrary::Restore(TEntries entries) {
  // Entries still held are destroyed by the assignment below; those moved in need their back
  // pointer set again, or their changes would go unreported.
  for (auto& entry : FEntries) entry->FLibrary = nullptr;
  FEntries = std::move(entries);
  for (auto& entry : FEntries) entry->FLibrary = this;
  Reindex();
  if (FListChanged) FListChanged();
}

void TStandardImageLibrary::Renamed(TPlanStandardImage* entry, const QByteArray& oldName) {
  // Found by address, since the entry already carries its new name.
  for (size_t i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].get() == entry) {
      FNames.Rename(int(i), oldName, entry->StandardName());
      break;
    }
  if (FListChanged) FListChanged();
}

void TStandardImageLibrary::Reindex() {
  // Appending in list order gives each name its entry's position.
  FNames.Clear();
  for (const auto& entry : FEntries) FNames.Append(entry->StandardName());
}

}  // namespace molvex
