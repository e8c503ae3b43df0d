// The plan's standard pictures and standard animated GIFs, and the objects using them.

#include <algorithm>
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
    for (Kind* user : UsersOf<Kind>(plan, changed.StandardName)) TakeImage(user, image);
  } catch (...) {
    plan.EndUpdate();
    throw;
  }
  plan.EndUpdate();
}

}  // namespace

void TPlanStandardImage::SetImage(const Picture& image) {
  FImage = image;
  if (FChanged) FChanged(this);
}

int TMolvexPlan::AddStandardPicture(const QByteArray& name, const Picture& picture) {
  if (IndexOfStandardPicture(name) >= 0)
    throw EMolvexPlanException("Standard Picture \"" + name + "\" already exists");
  auto entry = std::make_unique<TPlanStandardPicture>();
  entry->FImage = picture;
  entry->StandardName = name;
  entry->FChanged = [this](TPlanStandardImage* changed) { StandardPictureChanged(changed); };
  FStandardPictures.push_back(std::move(entry));
  return StandardPictureCount() - 1;
}

int TMolvexPlan::AddStandardAniGif(const QByteArray& name, const Picture& gif) {
  if (IndexOfStandardAniGif(name) >= 0)
    throw EMolvexPlanException("Standard AniGif \"" + name + "\" already exists");
  auto entry = std::make_unique<TPlanStandardAniGif>();
  entry->FImage = gif;
  entry->StandardName = name;
  entry->FChanged = [this](TPlanStandardImage* changed) { StandardAniGifChanged(changed); };
  FStandardAniGifs.push_back(std::move(entry));
  return StandardAniGifCount() - 1;
}

int TMolvexPlan::IndexOfStandardPicture(QByteArrayView name) const {
  for (int i = 0; i < StandardPictureCount(); ++i)
    if (SameTextLocale(FStandardPictures[size_t(i)]->StandardName, name)) return i;
  return -1;
}

int TMolvexPlan::IndexOfStandardAniGif(QByteArrayView name) const {
  for (int i = 0; i < StandardAniGifCount(); ++i)
    if (SameTextLocale(FStandardAniGifs[size_t(i)]->StandardName, name)) return i;
  return -1;
}

TPlanStandardPicture* TMolvexPlan::StandardPictures(int index) const {
  return index >= 0 && index < StandardPictureCount() ? FStandardPictures[size_t(index)].get()
                                                      : nullptr;
}

TPlanStandardAniGif* TMolvexPlan::StandardAniGifs(int index) const {
  return index >= 0 && index < StandardAniGifCount() ? FStandardAniGifs[size_t(index)].get()
                                                     : nullptr;
}

void TMolvexPlan::DeleteStandardPicture(int index) {
  if (index < 0 || index >= StandardPictureCount()) return;
  FStandardPictures[size_t(index)]->FChanged = nullptr;
  FStandardPictures.erase(FStandardPictures.begin() + index);
}

void TMolvexPlan::DeleteStandardAniGif(int index) {
  if (index < 0 || index >= StandardAniGifCount()) return;
  FStandardAniGifs[size_t(index)]->FChanged = nullptr;
  FStandardAniGifs.erase(FStandardAniGifs.begin() + index);
}

void TMolvexPlan::ClearStandardPictures() {
  BeginUpdate();
  while (StandardPictureCount() > 0) DeleteStandardPicture(0);
  EndUpdate();
}

void TMolvexPlan::ClearStandardAniGifs() {
  BeginUpdate();
  while (StandardAniGifCount() > 0) DeleteStandardAniGif(0);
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
