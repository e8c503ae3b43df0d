#include "editor/commands/AlignLayout.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace molvex {

namespace {

// One axis of a box.
struct TSpan {
  qint64 Low;
  qint64 High;
  qint64 Size() const { return High - Low; }
  qint64 Twice() const { return Low + High; }  // twice the middle, to stay in integers
};

TSpan SpanOf(const QRect& box, bool horizontal) {
  return horizontal ? TSpan{box.left(), box.right()} : TSpan{box.top(), box.bottom()};
}

// Rounds towards minus infinity, so negative coordinates round as positive ones do.
qint64 FloorDiv(qint64 value, qint64 by) {
  const qint64 quotient = value / by;
  return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

int Clamped(qint64 value) {
  return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Horizontal(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::Left:
    case TAlignment::Centers:
    case TAlignment::Right:
    case TAlignment::DistributeHorizontally:
      return true;
    default:
      return false;
  }
}

std::vector<qint64> AlignAxis(const std::vector<TSpan>& spans, TAlignment alignment) {
  TSpan all = spans.front();
  for (const TSpan& span : spans) {
    all.Low = std::min(all.Low, span.Low);
    all.High = std::max(all.High, span.High);
  }
  std::vector<qint64> moves;
  moves.reserve(spans.size());
  for (const TSpan& span : spans) {
    switch (alignment) {
      case TAlignment::Left:
      case TAlignment::Top:
        moves.push_back(all.Low - span.Low);
        break;
      case TAlignment::Right:
      case TAlignment::Bottom:
        moves.push_back(all.High - span.High);
        break;
      default:
        moves.push_back(FloorDiv(all.Twice() - span.Twice(), 2));
        break;
    }
  }
  return moves;
}

// Ordered by their middles (ties keep the selection's order), the boxes between the
// first and the last are laid out so every gap is the same; overlapping boxes give
// negative gaps, which are spread the same way.
std::vector<qint64> DistributeAxis(const std::vector<TSpan>& spans) {
  const std::size_t count = spans.size();
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return spans[a].Twice() < spans[b].Twice(); });
  const TSpan& first = spans[order.front()];
  const TSpan& last = spans[order.back()];
  qint64 sizes = 0;
  for (const TSpan& span : spans) sizes += span.Size();
  const qint64 gaps = (last.High - first.Low) - sizes;
  std::vector<qint64> moves(count, 0);
  qint64 before = 0;  // the sizes of the boxes already placed
  for (std::size_t i = 0; i < count; ++i) {
    const TSpan& span = spans[order[i]];
    if (i > 0 && i + 1 < count)
      moves[order[i]] = first.Low + before + FloorDiv(gaps * qint64(i), qint64(count - 1)) - span.Low;
    before += span.Size();
  }
  return moves;
}

}  // namespace

int MinimumBoxes(TAlignment alignment) {
  return alignment == TAlignment::DistributeHorizontally || alignment == TAlignment::DistributeVertically ? 3 : 2;
}

std::vector<QPoint> AlignOffsets(const std::vector<QRect>& boxes, TAlignment alignment) {
  std::vector<QPoint> offsets(boxes.size());
  if (int(boxes.size()) < MinimumBoxes(alignment)) return offsets;
  const bool horizontal = Horizontal(alignment);
  std::vector<TSpan> spans;
  spans.reserve(boxes.size());
  for (const QRect& box : boxes) spans.push_back(SpanOf(box, horizontal));
  const bool distribute =
      alignment == TAlignment::DistributeHorizontally || alignment == TAlignment::DistributeVertically;
  const std::vector<qint64> moves = distribute ? DistributeAxis(spans) : AlignAxis(spans, alignment);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    offsets[i] = horizontal ? QPoint(Clamped(moves[i]), 0) : QPoint(0, Clamped(moves[i]));
  return offsets;
}

}  // namespace molvex
