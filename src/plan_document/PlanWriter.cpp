// WritePlan and PlanScriptText: the plan script writer.

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "plan_document/AlarmLooks.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/ParallelParts.h"
#include "platform/system/PageMapping.h"
#include "platform/images/PictureText.h"

namespace molvex {

namespace {

// Objects handled by one thread at a time: enough to outweigh claiming them.
constexpr size_t kObjectsAPart = 1024;

QByteArray TrimControls(const QByteArray& s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= 32) --end;
  return (begin == 0 && end == s.size()) ? s : s.sliced(begin, end - begin);
}

// The objects in parts of kObjectsAPart, each part handed to `run` on one of all cores.
void ForEachPart(const std::vector<TPlanObject*>& objects,
                 const std::function<void(int part, TPlanObject* const* first, TPlanObject* const* end)>& run) {
  const size_t parts = (objects.size() + kObjectsAPart - 1) / kObjectsAPart;
  RunInParts(int(parts), [&](int part) {
    const size_t first = size_t(part) * kObjectsAPart;
    const size_t end = std::min(objects.size(), first + kObjectsAPart);
    run(part, objects.data() + first, objects.data() + end);
  });
}

// Copies lines into a stretch of a text, each followed by CR LF. Lines are copied by
// hand: millions of small appends would cost more than the copying.
class TTextStretchSink {
 public:
  TTextStretchSink(char* at, char* end) : at_(at), end_(end) {}
  void operator()(QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    if (end_ - at_ < a.size() + b.size() + c.size() + 2)
      throw std::logic_error("plan script longer than measured");
    for (const QByteArrayView part : {a, b, c, QByteArrayView("\r\n", 2)}) {
      if (!part.isEmpty()) std::memcpy(at_, part.data(), size_t(part.size()));
      at_ += part.size();
    }
  }
  bool Full() const { return at_ == end_; }

 private:
  char* at_;
  char* end_;
};

}  // namespace

void TPlanDocument::WritePlan(StringList& lines) {
  lines.clear();
  WritePlanTo([&lines](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    QByteArray line;
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
    lines.append(std::move(line));
  });
}

void TPlanDocument::WriteHeaderTo(const TLineSink& sink) {
  sink("Scale ", QByteArray::number(FScaleX) + "," + QByteArray::number(FScaleY), {});
  sink("SetPenColor ", ColorToText(FPen.color), {});
  sink("SetBrushColor ", ColorToText(FBrush.color), {});
  sink("SetLineWidth ", QByteArray::number(FPen.width), {});
  // Among the defaults, ahead of the background picture that covers it and of anything
  // an object could claim. Black, the page of every plan written before the line
  // existed, writes nothing: those plans stay as they were, byte for byte.
  if (FColor != kDefaultPlanColor) sink("SetPlanColor ", ColorToText(FColor), {});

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
      sink("StandardPicture ",
           picture->StandardName() + "," + PictureTypeName(&picture->Image()) + "," +
               (picture->Image().transparent() ? "1" : "0") + ",",
           StreamToHex(picture->Image().saveToBytes()));
    }
    for (const auto& gif : FStandardAniGifs) {
      if (gif->Image().isEmpty()) continue;
      sink("StandardAniGif ", gif->StandardName() + ",", StreamToHex(gif->Image().saveToBytes()));
    }
  }
}

std::vector<TPlanObject*> TPlanDocument::TopLevelObjects() const {
  std::vector<TPlanObject*> objects;
  for (int i = 0; i < FLayers->Count(); ++i) {
    const QList<TPlanObject*> listed = FLayers->Layers(i)->ObjectList();
    for (TPlanObject* object : listed)
      if (!object->Parent()) objects.push_back(object);
  }
  return objects;
}

void TPlanDocument::WritePlanTo(const TLineSink& sink, TLineJoin join) {
  const TAlarmLooks::TOwnLooks own(TAlarmLooks::Find(*this));  // alarms are no part of the plan
  WriteHeaderTo(sink);
  // Bringing every object's lines up to date with its fields is most of a write, and
  // each object's own business: it is done on all cores first, and the blocks written
  // after.
  const std::vector<TPlanObject*> objects = TopLevelObjects();
  ForEachPart(objects, [](int, TPlanObject* const* first, TPlanObject* const* end) {
    for (; first != end; ++first) (*first)->PrepareLinesForWriting();
  });
  for (TPlanObject* object : objects) object->WriteBlockTo(0, sink, join, TBlockLines::Filled);
}

QByteArray TPlanDocument::PlanScriptText() {
  const TAlarmLooks::TOwnLooks own(TAlarmLooks::Find(*this));
  QByteArray header;
  WriteHeaderTo([&header](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
    header.append(a).append(b).append(c).append("\r\n", 2);
  });
  // Each part of the objects is prepared and measured, then written into its own
  // stretch of the text, all on all cores: the text's fresh pages, which the system
  // zeroes at their first touch, are shared out too.
  const std::vector<TPlanObject*> objects = TopLevelObjects();
  std::vector<qsizetype> partEnds((objects.size() + kObjectsAPart - 1) / kObjectsAPart, 0);
  ForEachPart(objects, [&partEnds](int part, TPlanObject* const* first, TPlanObject* const* end) {
    qsizetype size = 0;
    const TLineSink measure = [&size](QByteArrayView a, QByteArrayView b, QByteArrayView c) {
      size += a.size() + b.size() + c.size() + 2;
    };
    for (; first != end; ++first) {
      (*first)->PrepareLinesForWriting();
      (*first)->WriteBlockTo(0, measure, TLineJoin::CrLfText, TBlockLines::Filled);
    }
    partEnds[size_t(part)] = size;
  });
  qsizetype total = header.size();
  for (qsizetype& end : partEnds) end = total += end;

  QByteArray text(total, Qt::Uninitialized);
  char* const out = text.data();  // once: data() checks for sharing on every call
  AdviseHugePages(out, size_t(total));
  if (!header.isEmpty()) std::memcpy(out, header.constData(), size_t(header.size()));
  ForEachPart(objects, [&](int part, TPlanObject* const* first, TPlanObject* const* end) {
    const qsizetype from = part == 0 ? header.size() : partEnds[size_t(part) - 1];
    TTextStretchSink stretch(out + from, out + partEnds[size_t(part)]);
    const TLineSink sink = [&stretch](QByteArrayView a, QByteArrayView b, QByteArrayView c) { stretch(a, b, c); };
    for (; first != end; ++first) (*first)->WriteBlockTo(0, sink, TLineJoin::CrLfText, TBlockLines::Filled);
    if (!stretch.Full()) throw std::logic_error("plan script shorter than measured");
  });
  return text;
}

}  // namespace molvex
