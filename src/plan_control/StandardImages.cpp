// The plan's standard pictures and standard animated GIFs, and the objects using them.

#include <algorithm>
#include <vector>

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex {

namespace {

// Every object of every layer in layer and list order; children are listed in their
// layer like every other object.
template <class Visit>
void ForEachObject(const TMolvexPlan& plan, Visit visit) {
  for (int l = 0; l < plan.Layers().Count(); ++l)
    for (TPlanObject* object : plan.Layers()[l]->ObjectList()) visit(object);
}

template <class Kind, class NameOf>
int CountUsers(const TMolvexPlan& plan, QByteArrayView name, NameOf nameOf) {
  int count = 0;
  ForEachObject(plan, [&](TPlanObject* object) {
    if (auto* user = dynamic_cast<Kind*>(object); user && SameTextLocale(nameOf(user), name)) ++count;
  });
  return count;
}

// The users of a name, gathered first: taking a new image may ask the host, whose
// handler could change the plan under a running walk.
template <class Kind, class NameOf>
std::vector<Kind*> UsersOf(const TMolvexPlan& plan, QByteArrayView name, NameOf nameOf) {
  std::vector<Kind*> users;
  ForEachObject(plan, [&](TPlanObject* object) {
    if (auto* user = dynamic_cast<Kind*>(object); user && SameTextLocale(nameOf(user), name))
      users.push_back(user);
  });
  return users;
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
  return CountUsers<TPlanPicture>(*this, name, [](TPlanPicture* p) { return p->StandardPictureName(); });
}

int TMolvexPlan::StandardAniGifUsage(QByteArrayView name) const {
  return CountUsers<TPlanAniGif>(*this, name, [](TPlanAniGif* g) { return g->StandardAniGifName(); });
}

void TMolvexPlan::RenameStandardPictureUsers(QByteArrayView oldName, const QByteArray& newName) {
  for (TPlanPicture* user :
       UsersOf<TPlanPicture>(*this, oldName, [](TPlanPicture* p) { return p->StandardPictureName(); }))
    user->SetStandardPictureName(newName);
}

void TMolvexPlan::RenameStandardAniGifUsers(QByteArrayView oldName, const QByteArray& newName) {
  for (TPlanAniGif* user :
       UsersOf<TPlanAniGif>(*this, oldName, [](TPlanAniGif* g) { return g->StandardAniGifName(); }))
    user->SetStandardAniGifName(newName);
}

void TMolvexPlan::StandardPictureChanged(TPlanStandardImage* changed) {
  const Picture image = changed->Image();  // the users' copies must not alias the entry
  BeginUpdate();
  try {
    for (TPlanPicture* user : UsersOf<TPlanPicture>(
             *this, changed->StandardName, [](TPlanPicture* p) { return p->StandardPictureName(); }))
      user->SetPicture(image);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TMolvexPlan::StandardAniGifChanged(TPlanStandardImage* changed) {
  const Picture image = changed->Image();
  BeginUpdate();
  try {
    for (TPlanAniGif* user : UsersOf<TPlanAniGif>(
             *this, changed->StandardName, [](TPlanAniGif* g) { return g->StandardAniGifName(); }))
      user->SetGif(image);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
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
