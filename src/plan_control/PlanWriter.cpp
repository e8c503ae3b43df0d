// WritePlan: the plan script writer.

#include "plan_control/MolvexPlan.h"
#include "platform/PictureText.h"

namespace molvex {

namespace {

// Bytes up to 32 go from both ends. The cast matters: where char is signed, a byte from 128 up
// would be negative and be trimmed too. With nothing to trim, the same shared array is returned.
QByteArray TrimControls(const QByteArray& s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return (begin == 0 && end == s.size()) ? s : s.sliced(begin, end - begin);
}

}  // namespace

void TMolvexPlan::WritePlan(StringList& lines) {
  lines.clear();
  WritePlanTo([&lines](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    QByteArray line;
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
    lines.append(std::move(line));
  });
}

// The order counts, as ParseLines acts on each command as it comes: layers and standard pictures
// are written before the objects.
void TMolvexPlan::WritePlanTo(const TLineSink& sink, TLineJoin join) {
  sink("Scale ", QByteArray::number(FScaleX) + "," + QByteArray::number(FScaleY), {});
  sink("SetPenColor ", ColorToText(FPen.color), {});
  sink("SetBrushColor ", ColorToText(FBrush.color), {});
  sink("SetLineWidth ", QByteArray::number(FPen.width), {});

  if (HasOption(poSaveBackgroundPicture) && !FBackgroundPicture.isEmpty()) {
    const QByteArray text = TrimControls(PictureToText(FBackgroundPicture));
    if (!text.isEmpty()) sink("BackgroundPicture ", text, {});
  }

  {
    StringList layers;
    FLayers->WriteLayers(layers);
    for (const QByteArray& line : layers) sink(line, {}, {});
  }

  if (HasOption(poSaveStandardPictures)) {
    for (const auto& picture : FStandardPictures) {
      if (picture->Image().isEmpty()) continue;
      // The reader splits at the first three commas: name, type and transparency flag, then the
      // rest as hex text.
      sink("StandardPicture ",
           picture->StandardName + "," + PictureTypeName(&picture->Image()) + "," +
               (picture->Image().transparent() ? "1" : "0") + ",",
           StreamToHex(picture->Image().saveToBytes()));
    }
    for (const auto& gif : FStandardAniGifs) {
      if (gif->Image().isEmpty()) continue;
      sink("StandardAniGif ", gif->StandardName + ",", StreamToHex(gif->Image().saveToBytes()));
    }
  }

  for (int i = 0; i < FLayers->Count(); ++i) {
    const QList<TPlanObject*> objects = FLayers->Layers(i)->ObjectList();
    // Objects with a parent are passed over: the reader restores parents from nested blocks, so a
    // child belongs inside its parent's block.
    for (TPlanObject* object : objects)
      if (!object->Parent()) object->WriteBlockTo(0, sink, join);
  }
}

}  // namespace molvex
