// Layers and standard images are found by name through an index: after any mix of adds,
// inserts, deletes, renames and moves, every lookup gives what a walk through the list gives
// (the first name that matches, by each lookup's case rule).

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <vector>

#include "codecs/TextCase.h"
#include "plan_control/MolvexPlan.h"

namespace molvex::test {
namespace {

// Names that the rules take for the same or not: letter case, a Windows-1252 and a
// UTF-8 spelling of one text, a character only the locale's rule folds (Kelvin sign).
const QList<QByteArray> kNames = {"Walls", "WALLS", "walls", "Caf\xE9", "CAF\xC3\x89", "caf\xC3\xA9",
                                  "k", "\xE2\x84\xAA", "Notes", "Notes ", ""};

int FirstLayer(const TPlanLayers& layers, QByteArrayView name, bool (*same)(QByteArrayView, QByteArrayView)) {
  for (int i = 0; i < layers.Count(); ++i)
    if (same(layers[i]->Name(), name)) return i;
  return -1;
}

TEST(NameLookupTest, LayersAreFoundAsAWalkFindsThem) {
  TMolvexPlan plan;
  QRandomGenerator random(7);
  TPlanLayers& layers = plan.Layers();
  for (int step = 0; step < 3000; ++step) {
    const QByteArray name = kNames[random.bounded(int(kNames.size()))];
    const int count = layers.Count();
    switch (random.bounded(6)) {
      case 0: layers.Add(name); break;
      case 1: layers.Insert(random.bounded(count + 1), name); break;
      case 2: if (count > 0) layers.Delete(random.bounded(count)); break;
      case 3: if (count > 0) layers[random.bounded(count)]->SetName(name); break;
      case 4: if (count > 20) layers.Clear(); break;
      case 5: if (count > 0) layers.Move(random.bounded(count), random.bounded(count)); break;
    }
    for (int i = 0; i < layers.Count(); ++i) ASSERT_EQ(layers[i]->Index(), i) << step;
    for (const QByteArray& asked : kNames) {
      const int locale = FirstLayer(layers, asked, SameTextLocale);
      ASSERT_EQ(layers.Find(asked), locale < 0 ? nullptr : layers[locale]) << step << " " << asked.toHex().constData();
      ASSERT_EQ(layers.IndexOf(asked), FirstLayer(layers, asked, SameTextAscii)) << step;
    }
  }
}

template <class Entry>
int FirstImage(int count, Entry entry, QByteArrayView name) {
  for (int i = 0; i < count; ++i)
    if (SameTextLocale(entry(i)->StandardName(), name)) return i;
  return -1;
}

TEST(NameLookupTest, StandardImagesAreFoundAsAWalkFindsThem) {
  TMolvexPlan plan;
  QRandomGenerator random(11);
  for (int step = 0; step < 3000; ++step) {
    const QByteArray name = kNames[random.bounded(int(kNames.size()))];
    const bool gif = random.bounded(2) == 1;
    const int count = gif ? plan.StandardAniGifCount() : plan.StandardPictureCount();
    switch (random.bounded(4)) {
      case 0:
        try {
          gif ? plan.AddStandardAniGif(name, Picture()) : plan.AddStandardPicture(name, Picture());
        } catch (const EMolvexPlanException&) {
          // a name in use
        }
        break;
      case 1:
        if (count > 0) gif ? plan.DeleteStandardAniGif(random.bounded(count)) : plan.DeleteStandardPicture(random.bounded(count));
        break;
      case 2:  // renamed without a check, so names may come twice
        if (count > 0) {
          TPlanStandardImage* entry = gif ? static_cast<TPlanStandardImage*>(plan.StandardAniGifs(random.bounded(count)))
                                          : plan.StandardPictures(random.bounded(count));
          entry->SetStandardName(name);
        }
        break;
      case 3:
        if (count > 8) gif ? plan.ClearStandardAniGifs() : plan.ClearStandardPictures();
        break;
    }
    for (const QByteArray& asked : kNames) {
      ASSERT_EQ(plan.IndexOfStandardPicture(asked),
                FirstImage(plan.StandardPictureCount(), [&](int i) { return plan.StandardPictures(i); }, asked))
          << step;
      ASSERT_EQ(plan.IndexOfStandardAniGif(asked),
                FirstImage(plan.StandardAniGifCount(), [&](int i) { return plan.StandardAniGifs(i); }, asked))
          << step;
    }
  }
}

}  // namespace
}  // namespace molvex::test
