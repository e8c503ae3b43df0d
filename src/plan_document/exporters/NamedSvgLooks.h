#pragma once
// The hidden looks a web page switches an object to: its stored blink look and the
// further frames of an animated picture, each drawn on its own, with their timing.

#include <QByteArray>
#include <functional>
#include <utility>

#include "platform/drawing/Canvas.h"
#include "plan_document/exporters/SvgText.h"

namespace molvex {

class TPlanDocument;
class TPlanObject;

// Draws what `paint` paints on a canvas of the drawing (W x H) and gives the piece with
// the id prefix for its definitions.
using TDrawLook = std::function<std::pair<TSvgPiece, qint64>(const std::function<void(Canvas&, int, int)>& paint)>;

// At most this many frames of one object are written: a strip's count comes from a file.
inline constexpr int kMaxPageFrames = 256;

// data-blink-period and data-frame-period, for the looks AppendPageLooks writes.
void AppendTimingAttributes(QByteArray& out, TPlanDocument& plan, TPlanObject& object);

// The "blink" and "frame-N" looks (display="none"). The object is drawn with each look
// put into it and back, and is left as it was.
void AppendPageLooks(QByteArray& out, TPlanDocument& plan, TPlanObject& object, const TDrawLook& draw);

}  // namespace molvex
