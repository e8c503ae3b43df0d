/*
 * Gives an object's group in the SVG drawing what a page needs to animate it: timing attributes,
 * and hidden groups with the blink look and the frames after the first. Both public functions
 * decide from StoredBlinkLook and FramePeriods, so attributes and groups follow the same tests.
 * NamedSvg calls AppendTimingAttributes while the object's start tag is still open and collects
 * the output of AppendPageLooks in a buffer of its own. Frames are drawn by moving the object's
 * own frame index, so the object is changed during the call and put back at its end.
 */
#include "plan_document/exporters/NamedSvgLooks.h"

#include <algorithm>
#include <optional>

#include "plan_document/AlarmLooks.h"
#include "plan_document/PlanDocument.h"
#include "plan_document/StoredBlinks.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "platform/raster/GifImage.h"

namespace molvex {

namespace {

constexpr int kMinFramePeriod = 50;
constexpr int kMaxFramePeriod = 3'600'000;

struct TBlinkLook {
  TAlarmLooks::TLookParts parts;
  int period;
};

// The stored blink as a look to draw; none when nothing is stored for its part.
std::optional<TBlinkLook> StoredBlinkLook(TPlanDocument& plan, const TPlanObject& object) {
  const std::optional<TStoredBlink> blink = ReadStoredBlink(plan, object);
  if (!blink) return std::nullopt;
  TBlinkLook look{{}, blink->period};
  // Only the part the mode names is taken, though the keys may hold more: in Pen mode a stored
  // brush is ignored.
  switch (blink->mode) {
    case TAlarmLooks::Pen: look.parts.pen = blink->pen; break;
    case TAlarmLooks::Brush: look.parts.brush = blink->brush; break;
    case TAlarmLooks::PicturePart: look.parts.picture = blink->picture; break;
    case TAlarmLooks::Font: look.parts.font = blink->font; break;
    case TAlarmLooks::Caption: look.parts.caption = blink->caption; break;
    default: return std::nullopt;
  }
  const TAlarmLooks::TLookParts& p = look.parts;
  // The part is unset when its keys are missing or malformed, or when the named picture is not in
  // the plan.
  if (!p.pen && !p.brush && !p.picture && !p.font && !p.caption) return std::nullopt;
  // A picture's part must be its own: an animated one steps frames instead.
  if (!TAlarmLooks::RefusedPart(&object, blink->mode).isEmpty() && blink->mode != TAlarmLooks::PicturePart)
    return std::nullopt;
  return look;
}

// The strip's frames, or the GIF's, with each one's period; fewer than two is none.
std::vector<int> FramePeriods(TPlanObject& object) {
  std::vector<int> periods;
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(&object)) {
    const int count = std::min(strip->ImageCount(), kMaxPageFrames);
    // All frames of a strip share one interval, kept within the bounds: 20 gives 50 for each. A
    // GIF has a delay per frame instead.
    if (count > 1) periods.assign(size_t(count), std::clamp(strip->Interval(), kMinFramePeriod, kMaxFramePeriod));
  } else if (auto* gif = dynamic_cast<TPlanAniGif*>(&object)) {
    const int count = std::min(gif->FrameCount(), kMaxPageFrames);
    if (count > 1)
      for (int i = 0; i < count; ++i) periods.push_back(TPlanAniGif::PlayedDelay(gif->Gif()->frame(i).delayMs));
  }
  return periods;
}

int FrameIndexOf(TPlanObject& object) {
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(&object)) return strip->FrameIndex();
  if (auto* gif = dynamic_cast<TPlanAniGif*>(&object)) return gif->FrameIndex();
  return 0;
}

void SetFrameIndexOf(TPlanObject& object, int index) {
  if (auto* strip = dynamic_cast<TPlanAniPicture*>(&object)) strip->SetFrameIndex(index);
  if (auto* gif = dynamic_cast<TPlanAniGif*>(&object)) gif->ShowFrameQuietly(index);
}

void AppendHiddenLook(QByteArray& out, const QByteArray& name, const std::pair<TSvgPiece, qint64>& piece) {
  out += "<g class=\"molvex-look\" data-look=\"" + name + "\" display=\"none\">";
  AppendPiece(out, piece.first, piece.second);
  out += "</g>";
}

}  // namespace

void AppendTimingAttributes(QByteArray& out, TPlanDocument& plan, TPlanObject& object) {
  if (const std::optional<TBlinkLook> blink = StoredBlinkLook(plan, object))
    out += " data-blink-period=\"" + QByteArray::number(blink->period) + '"';
  const std::vector<int> periods = FramePeriods(object);
  if (periods.empty()) return;
  out += " data-frame-period=\"";
  // A GIF lists a period for each frame, such as "100,100,250"; a strip's periods are all equal,
  // so the first stands for them all.
  if (dynamic_cast<TPlanAniGif*>(&object)) {
    for (size_t i = 0; i < periods.size(); ++i) {
      if (i > 0) out += ',';
      out += QByteArray::number(periods[i]);
    }
  } else {
    out += QByteArray::number(periods.front());
  }
  out += '"';
}

void AppendPageLooks(QByteArray& out, TPlanDocument& plan, TPlanObject& object, const TDrawLook& draw) {
  if (const std::optional<TBlinkLook> blink = StoredBlinkLook(plan, object)) {
    AppendHiddenLook(out, "blink", draw([&](Canvas& canvas, int W, int H) {
      TAlarmLooks::DrawWithLook(&object, blink->parts, [&] { object.DrawWithoutChildren(canvas, W, H); });
    }));
  }
  const std::vector<int> periods = FramePeriods(object);
  if (periods.empty()) return;
  // Read before the loop moves the frame index, as this is the value that gets restored.
  const int own = FrameIndexOf(object);
  // Frame 0 is the own look; the frame shown is put back however the drawing ends.
  struct TRestore {
    TPlanObject& object;
    int index;
    ~TRestore() { SetFrameIndexOf(object, index); }
  } restore{object, own};
  for (int i = 1; i < int(periods.size()); ++i) {
    SetFrameIndexOf(object, i);
    // The callback must run before draw returns: it draws whichever frame is set at that time, and
    // the next step sets another.
    AppendHiddenLook(out, "frame-" + QByteArray::number(i), draw([&](Canvas& canvas, int W, int H) {
      object.DrawWithoutChildren(canvas, W, H);
    }));
  }
}

}  // namespace molvex
