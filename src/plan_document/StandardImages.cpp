// The objects using the plan's standard pictures and standard animated GIFs.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "codecs/TextCase.h"
#include "plan_document/PlanDocument.h"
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
std::vector<Kind*> UsersOf(const TPlanDocument& plan, QByteArrayView name) {
  std::vector<Kind*> users;
  for (int l = 0; l < plan.Layers().Count(); ++l)
    for (TPlanObject* object : plan.Layers()[l]->ObjectList())
      if (auto* user = dynamic_cast<Kind*>(object); user && SameTextLocale(ReferenceOf(user), name))
        users.push_back(user);
  return users;
}

// The change notification of a standard image: every user takes a copy, in one update.
template <class Kind>
void GiveUsersNewImage(TPlanDocument& plan, const TPlanStandardImage& changed) {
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

}  // namespace

// From the last: no entry is renumbered once for every one before it.
void TPlanDocument::ClearStandardPictures() {
  BeginUpdate();
  FStandardPictures.Clear();
  EndUpdate();
}

void TPlanDocument::ClearStandardAniGifs() {
  BeginUpdate();
  FStandardAniGifs.Clear();
  EndUpdate();
}

int TPlanDocument::StandardPictureUsage(QByteArrayView name) const {
  return int(UsersOf<TPlanPicture>(*this, name).size());
}

int TPlanDocument::StandardAniGifUsage(QByteArrayView name) const {
  return int(UsersOf<TPlanAniGif>(*this, name).size());
}

void TPlanDocument::RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName) {
  for (TPlanPicture* user : UsersOf<TPlanPicture>(*this, oldName)) user->SetStandardPictureName(newName);
}

void TPlanDocument::RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName) {
  for (TPlanAniGif* user : UsersOf<TPlanAniGif>(*this, oldName)) user->SetStandardAniGifName(newName);
}

void TPlanDocument::StandardPictureChanged(TPlanStandardImage* changed) {
  GiveUsersNewImage<TPlanPicture>(*this, *changed);
}

void TPlanDocument::StandardAniGifChanged(TPlanStandardImage* changed) {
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

bool TPlanDocument::NeedStdPicture(const QByteArray& name, TPlanPicture* object) {
  return AskOnce(object, [&] { return NeedStdPictureHandler && NeedStdPictureHandler(name); });
}

void TPlanDocument::NeedPicture(TPlanPicture* object) {
  if (NeedPictureHandler) NeedPictureHandler(object);
}

bool TPlanDocument::NeedStdAniGif(const QByteArray& name, TPlanAniGif* object) {
  return AskOnce(object, [&] { return NeedStdAniGifHandler && NeedStdAniGifHandler(name); });
}

void TPlanDocument::NeedAniGif(TPlanAniGif* object) {
  if (NeedAniGifHandler) NeedAniGifHandler(object);
}

}  // namespace molvex
