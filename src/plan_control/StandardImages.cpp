// The plan's standard pictures and standard animated GIFs.

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"

namespace molvex {

int TMolvexPlan::AddStandardPicture(const QByteArray& name, const Picture& picture) {
  if (IndexOfStandardPicture(name) >= 0)
    throw EMolvexPlanException("Standard Picture \"" + name + "\" already exists");
  auto entry = std::make_unique<TPlanStandardPicture>();
  entry->FImage = picture;
  entry->StandardName = name;
  FStandardPictures.push_back(std::move(entry));
  return StandardPictureCount() - 1;
}

int TMolvexPlan::AddStandardAniGif(const QByteArray& name, const Picture& gif) {
  if (IndexOfStandardAniGif(name) >= 0)
    throw EMolvexPlanException("Standard AniGif \"" + name + "\" already exists");
  auto entry = std::make_unique<TPlanStandardAniGif>();
  entry->FImage = gif;
  entry->StandardName = name;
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
  FStandardPictures.erase(FStandardPictures.begin() + index);
}

void TMolvexPlan::DeleteStandardAniGif(int index) {
  if (index < 0 || index >= StandardAniGifCount()) return;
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

}  // namespace molvex
