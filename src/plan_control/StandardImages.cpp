// The plan's standard pictures and standard animated GIFs, and the objects using them.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex {

namespace {

// What each kind of user refers to and how it takes a new image.
const QByteArray& ReferenceOf(const TPlanPicture* user) { return user->StandardPictureName(); }
const QByteArray& ReferenceOf(const TPlanAniGif* user) { return user->StandardAniGifName(); }
void TakeImage(TPlanPicture* user, const Picture& image) { user->SetPicture(image); }
void TakeImage(TPlanAniGif* user, const Picture& image) { user->SetGif(image); }

// The users of a name in layer and list order (children are listed in their layer like
// every other object), gathered first: taking a new image may ask the host, whose
// handler could change the plan under a running walk.
template <class Kind>
std::vector<Kind*> UsersOf(const TMolvexPlan& plan, QByteArrayView name) {
  std::vector<Kind*> users;
  for (int l = 0; l < plan.Layers().Count(); ++l)
    for (TPlanObject* object : plan.Layers()[l]->ObjectList())
      if (auto* user = dynamic_cast<Kind*>(object); user && SameTextLocale(ReferenceOf(user), name))
        users.push_back(user);
  return users;
}

// The change notification of a standard image: every user takes a copy, in one update.
template <class Kind>
void GiveUsersNewImage(TMolvexPlan& plan, const TPlanStandardImage& changed) {
  const Picture image = changed.Image();  // the users' copies must not alias the entry
  plan.BeginUpdate();
  try {
    for (Kind* user : UsersOf<Kind>(plan, changed.StandardName())) TakeImage(user, image);
  } catch (...) {
    plan.EndUpdate();
    throw;
  }
  plan.EndUpdate();
}

// Each list of standard images has an index of its names, kept true by every change.
template <class Entry>
int IndexOfName(const std::vector<std::unique_ptr<Entry>>& list, const TNameIndex& names,
                QByteArrayView name) {
  return names.First(name, [&](int i) { return SameTextLocale(list[size_t(i)]->StandardName(), name); });
}

template <class Entry>
int PositionOf(const std::vector<std::unique_ptr<Entry>>& list, const TPlanStandardImage* entry) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == entry) return int(i);
  return -1;
}

template <class Entry>
void IndexNames(const std::vector<std::unique_ptr<Entry>>& list, TNameIndex& names) {
  names.Clear();
  for (const auto& entry : list) names.Append(entry->StandardName());
}

template <class Entry>
void EraseEntry(std::vector<std::unique_ptr<Entry>>& list, TNameIndex& names, int index) {
  names.Remove(index, list[size_t(index)]->StandardName());
  list.erase(list.begin() + index);
}

}  // namespace

void TPlanStandardImage::SetImage(const Picture& image) {
  FImage = image;
  if (FChanged) FChanged(this);
}

void TPlanStandardImage::SetStandardName(const QByteArray& name) {
  const QByteArray old = std::exchange(FStandardName, name);
  if (FRenamed) FRenamed(this, old);
}

int TMolvexPlan::AddStandardPicture(const QByteArray& name, const Picture& picture) {
  if (IndexOfStandardPicture(name) >= 0)
    throw EMolvexPlanException("Standard Picture \"" + name + "\" already exists");
  auto entry = std::make_unique<TPlanStandardPicture>();
  entry->FImage = picture;
  entry->FStandardName = name;
  entry->FChanged = [this](TPlanStandardImage* changed) { StandardPictureChanged(changed); };
  entry->FRenamed = [this](TPlanStandardImage* renamed, const QByteArray& old) {
    FStandardPictureNames.Rename(PositionOf(FStandardPictures, renamed), old, renamed->StandardName());
  };
  FStandardPictures.push_back(std::move(entry));
  FStandardPictureNames.Append(name);
  return StandardPictureCount() - 1;
}

int TMolvexPlan::AddStandardAniGif(const QByteArray& name, const Picture& gif) {
  if (IndexOfStandardAniGif(name) >= 0)
    throw EMolvexPlanException("Standard AniGif \"" + name + "\" already exists");
  auto entry = std::make_unique<TPlanStandardAniGif>();
  entry->FImage = gif;
  entry->FStandardName = name;
  entry->FChanged = [this](TPlanStandardImage* changed) { StandardAniGifChanged(changed); };
  entry->FRenamed = [this](TPlanStandardImage* renamed, const QByteArray& old) {
    FStandardAniGifNames.Rename(PositionOf(FStandardAniGifs, renamed), old, renamed->StandardName());
  };
  FStandardAniGifs.push_back(std::move(entry));
  FStandardAniGifNames.Append(name);
  return StandardAniGifCount() - 1;
}

int TMolvexPlan::IndexOfStandardPicture(QByteArrayView name) const {
  return IndexOfName(FStandardPictures, FStandardPictureNames, name);
}

int TMolvexPlan::IndexOfStandardAniGif(QByteArrayView name) const {
  return IndexOfName(FStandardAniGifs, FStandardAniGifNames, name);
}

void TMolvexPlan::IndexStandardNames() {
  IndexNames(FStandardPictures, FStandardPictureNames);
  IndexNames(FStandardAniGifs, FStandardAniGifNames);
}

TPlanStandardPicture* TMolvexPlan::StandardPictures(int index) const {
  return index >= 0 && index < StandardPictureCount() ? FStandardPictures[size_t(index)].get()
                                                      : nullptr;
}

const Picture& TMolvexPlan::StandardPictureImage(int index) const {
  return FStandardPictures.at(size_t(index))->Image();
}

const Picture& TMolvexPlan::StandardAniGifImage(int index) const {
  return FStandardAniGifs.at(size_t(index))->Image();
}

TPlanStandardAniGif* TMolvexPlan::StandardAniGifs(int index) const {
  return index >= 0 && index < StandardAniGifCount() ? FStandardAniGifs[size_t(index)].get()
                                                     : nullptr;
}

void TMolvexPlan::DeleteStandardPicture(int index) {
  if (index < 0 || index >= StandardPictureCount()) return;
  FStandardPictures[size_t(index)]->FChanged = nullptr;
  FStandardPictures[size_t(index)]->FRenamed = nullptr;
  EraseEntry(FStandardPictures, FStandardPictureNames, index);
}

void TMolvexPlan::DeleteStandardAniGif(int index) {
  if (index < 0 || index >= StandardAniGifCount()) return;
  FStandardAniGifs[size_t(index)]->FChanged = nullptr;
  FStandardAniGifs[size_t(index)]->FRenamed = nullptr;
  EraseEntry(FStandardAniGifs, FStandardAniGifNames, index);
}

// From the last: no entry is renumbered once for every one before it.
void TMolvexPlan::ClearStandardPictures() {
  BeginUpdate();
  while (StandardPictureCount() > 0) DeleteStandardPicture(StandardPictureCount() - 1);
  EndUpdate();
}

void TMolvexPlan::ClearStandardAniGifs() {
  BeginUpdate();
  while (StandardAniGifCount() > 0) DeleteStandardAniGif(StandardAniGifCount() - 1);
  EndUpdate();
}

int TMolvexPlan::StandardPictureUsage(QByteArrayView name) const {
  return int(UsersOf<TPlanPicture>(*this, name).size());
}

int TMolvexPlan::StandardAniGifUsage(QByteArrayView name) const {
  return int(UsersOf<TPlanAniGif>(*this, name).size());
}

void TMolvexPlan::RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName) {
  for (TPlanPicture* user : UsersOf<TPlanPicture>(*this, oldName)) user->SetStandardPictureName(newName);
}

void TMolvexPlan::RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName) {
  for (TPlanAniGif* user : UsersOf<TPlanAniGif>(*this, oldName)) user->SetStandardAniGifName(newName);
}

void TMolvexPlan::StandardPictureChanged(TPlanStandardImage* changed) {
  GiveUsersNewImage<TPlanPicture>(*this, *changed);
}

void TMolvexPlan::StandardAniGifChanged(TPlanStandardImage* changed) {
  GiveUsersNewImage<TPlanAniGif>(*this, *changed);
}

namespace {

// Objects whose host is being asked for an image right now. A handler that answers by
// pointing the same object at another missing name would ask again from inside the
// answer, without end; such a nested request is refused instead.
std::vector<const TPlanObject*> gAsking;

template <class Ask>
bool AskOnce(const TPlanObject* object, Ask ask) {
  if (std::find(gAsking.begin(), gAsking.end(), object) != gAsking.end()) return false;
  gAsking.push_back(object);
  try {
    const bool answer = ask();
    gAsking.pop_back();
    return answer;
  } catch (...) {
    gAsking.pop_back();
    throw;
  }
}

}  // namespace

bool TMolvexPlan::NeedStdPicture(const QByteArray& name, TPlanPicture* object) {
  return AskOnce(object, [&] { return DoNeedStdPicture(name); });
}

void TMolvexPlan::NeedPicture(TPlanPicture* object) { DoNeedPicture(object); }

bool TMolvexPlan::NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) {
  return AskOnce(object, [&] { return DoNeedStdAniGif(name); });
}

void TMolvexPlan::NeedAniGif(TPlanAniGif* object) { DoNeedAniGif(object); }

}  // namespace molvex
