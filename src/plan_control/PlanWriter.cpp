// WritePlan: the plan script writer.

#include "plan_control/MolvexPlan.h"
#include "platform/PictureText.h"

namespace molvex {

namespace {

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
  lines.append("Scale " + QByteArray::number(FScaleX) + "," + QByteArray::number(FScaleY));
  lines.append("SetPenColor " + ColorToText(FPen.color));
  lines.append("SetBrushColor " + ColorToText(FBrush.color));
  lines.append("SetLineWidth " + QByteArray::number(FPen.width));

  if (HasOption(poSaveBackgroundPicture) && !FBackgroundPicture.isEmpty()) {
    const QByteArray text = TrimControls(PictureToText(FBackgroundPicture));
    if (!text.isEmpty()) lines.append("BackgroundPicture " + text);
  }

  FLayers->WriteLayers(lines);

  if (HasOption(poSaveStandardPictures)) {
    for (const auto& picture : FStandardPictures) {
      if (picture->Image.isEmpty()) continue;
      lines.append("StandardPicture " + picture->StandardName + "," +
                   PictureTypeName(&picture->Image) + "," +
                   (picture->Image.transparent() ? "1" : "0") + "," +
                   StreamToHex(picture->Image.saveToBytes()));
    }
    for (const auto& gif : FStandardAniGifs) {
      if (gif->Image.isEmpty()) continue;
      lines.append("StandardAniGif " + gif->StandardName + "," + StreamToHex(gif->Image.saveToBytes()));
    }
  }

  for (int i = 0; i < FLayers->Count(); ++i) {
    const QList<TPlanObject*> objects = FLayers->Layers(i)->ObjectList();
    for (TPlanObject* object : objects)
      if (!object->Parent()) object->WriteBlock(0, lines);
  }
}

}  // namespace molvex
