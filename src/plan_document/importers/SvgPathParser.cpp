/*
 * Converts SVG path data into a QPainterPath, one segment per pass of a single loop. Each pass
 * takes a command letter, or repeats the last one when a number follows, then reads its arguments
 * and appends to the path. The current point, subpath start, last control point and previous
 * command carry over between passes, because relative coordinates, closing and smooth curves
 * depend on them. Arcs are rewritten as cubics. Bad data or too many segments end the loop, and
 * the path built so far is still returned with a flag set.
 */
#include "plan_document/importers/SvgPathParser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plan_document/importers/SvgNumbers.h"

namespace molvex {

namespace {

// Signed angle in radians from u to v, between -pi and pi, taking its sign from the cross product.
// The clamp matters because rounding can push the cosine just past 1, where acos gives NaN.
double VectorAngle(double ux, double uy, double vx, double vy) {
  const double sign = (ux * vy - uy * vx) < 0 ? -1 : 1;
  const double len = std::hypot(ux, uy) * std::hypot(vx, vy);
  if (len == 0) return 0;
  return sign * std::acos(std::clamp((ux * vx + uy * vy) / len, -1.0, 1.0));
}

// Endpoint to centre form, then cubics of at most a quarter turn each.
void ArcTo(QPainterPath& path, QPointF from, double rx, double ry, double degrees, bool large, bool sweep,
           QPointF to) {
  if (from == to) return;
  rx = std::abs(rx), ry = std::abs(ry);
  if (rx == 0 || ry == 0) {
    path.lineTo(to);
    return;
  }
  const double phi = degrees * std::numbers::pi / 180;
  const double c = std::cos(phi), s = std::sin(phi);
  const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
  const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // The radii are too short to span the two ends, so both grow by the same factor until they just
  // reach. With radii 5 and ends 20 apart, lambda is 4 and the radii become 10.
  if (lambda > 1) {
    const double k = std::sqrt(lambda);
    rx *= k, ry *= k;
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  // Two ellipses of this size pass through both ends; the sign picks the centre that matches the
  // two flags.
  if (large == sweep) coef = -coef;
  const double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
  const double cx = c * cx1 - s * cy1 + (from.x() + to.x()) / 2;
  const double cy = s * cx1 + c * cy1 + (from.y() + to.y()) / 2;
  const double theta = VectorAngle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
  double delta = VectorAngle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
  // VectorAngle gives the shorter way round, so a full turn is added or removed when sweep asks
  // for the other direction: 90 degrees without sweep becomes -270.
  if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
  if (sweep && delta < 0) delta += 2 * std::numbers::pi;
  // Radii or ends so large that their squares overflow leave no arc to flatten.
  if (!std::isfinite(delta) || !std::isfinite(theta) || !std::isfinite(cx) || !std::isfinite(cy)) {
    path.lineTo(to);
    return;
  }
  // The small allowance keeps a quarter turn that rounding made slightly too long from being split
  // in two. A half turn gives two parts.
  const int parts = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9)));
  const double step = delta / parts;
  // Control point distance for a unit circle, about 0.5523 for a quarter turn. It is negative when
  // step is, which turns the tangents to match the direction.
  const double t = 4.0 / 3.0 * std::tan(step / 4);
  // Takes a unit circle point plus an offset, then scales it by the radii, rotates it by phi and
  // moves it to the centre.
  const auto point = [&](double a, double ox, double oy) {
    const double px = rx * (std::cos(a) + ox), py = ry * (std::sin(a) + oy);
    return QPointF(c * px - s * py + cx, s * px + c * py + cy);
  };
  double a = theta;
  for (int i = 0; i < parts; ++i) {
    const double b = a + step;
    const QPointF c1 = point(a, -t * std::sin(a), t * std::cos(a));
    const QPointF c2 = point(b, t * std::sin(b), -t * std::cos(b));
    // The last piece ends on the given point itself, so rounding leaves no gap before the next
    // segment.
    const QPointF end = i + 1 == parts ? to : point(b, 0, 0);
    path.cubicTo(c1, c2, end);
    a = b;
  }
}

bool IsCommand(QChar c) { return QStringView(u"MmZzLlHhVvCcSsQqTtAa").contains(c); }

}  // namespace

TSvgPathParse ParseSvgPath(QStringView data, qsizetype maxSegments) {
  TSvgPathParse out;
  QPainterPath& path = out.Path;
  TSvgNumberScanner scan(data);
  QPointF current, start, lastControl;
  QChar command, previous;
  qsizetype segments = 0;
  bool started = false;
  for (;;) {
    scan.SkipBlanks();
    if (scan.AtEnd()) break;
    if (IsCommand(scan.Peek())) {
      command = scan.Peek();
      scan.Advance();
    } else if (command.isNull() || command == u'z' || command == u'Z') {
      out.BadData = true;
      break;
    }
    // The data must open with a moveto.
    if (!started && command != u'M' && command != u'm') {
      out.BadData = true;
      break;
    }
    // Repeats without a letter count too, so the limit bounds the segments and not the letters.
    if (++segments > maxSegments) {
      out.Truncated = true;
      break;
    }
    const bool relative = command.isLower();
    const QChar upper = command.toUpper();
    // Copied before current changes, so all points of a relative curve are measured from where the
    // segment starts.
    const QPointF base = relative ? current : QPointF();
    double v[7];
    const auto read = [&](int n) {
      for (int i = 0; i < n; ++i) {
        if (i > 0) scan.SkipCommaBlanks();
        if (!scan.Number(v[i])) return false;
      }
      scan.SkipCommaBlanks();
      return true;
    };
    bool ok = true;
    const QChar before = previous;
    previous = upper;
    switch (upper.unicode()) {
      case u'M':
        if ((ok = read(2))) {
          current = base + QPointF(v[0], v[1]);
          path.moveTo(current);
          start = current;
          started = true;
          // Pairs after a moveto are linetos.
          command = relative ? QChar(u'l') : QChar(u'L');
        }
        break;
      case u'Z':
        path.closeSubpath();
        current = start;
        scan.SkipCommaBlanks();
        break;
      case u'L':
        if ((ok = read(2))) path.lineTo(current = base + QPointF(v[0], v[1]));
        break;
      case u'H':
        if ((ok = read(1))) path.lineTo(current = QPointF((relative ? current.x() : 0) + v[0], current.y()));
        break;
      case u'V':
        if ((ok = read(1))) path.lineTo(current = QPointF(current.x(), (relative ? current.y() : 0) + v[0]));
        break;
      case u'C':
        if ((ok = read(6))) {
          lastControl = base + QPointF(v[2], v[3]);
          path.cubicTo(base + QPointF(v[0], v[1]), lastControl, current = base + QPointF(v[4], v[5]));
        }
        break;
      case u'S':
        if ((ok = read(4))) {
          // Mirrors the last control point about the current point, but only after another cubic;
          // otherwise lastControl is stale and the current point is used.
          const QPointF c1 = (before == u'C' || before == u'S') ? 2 * current - lastControl : current;
          lastControl = base + QPointF(v[0], v[1]);
          path.cubicTo(c1, lastControl, current = base + QPointF(v[2], v[3]));
        }
        break;
      case u'Q':
        if ((ok = read(4))) {
          lastControl = base + QPointF(v[0], v[1]);
          path.quadTo(lastControl, current = base + QPointF(v[2], v[3]));
        }
        break;
      case u'T':
        if ((ok = read(2))) {
          // The mirrored point is stored so that a run of T commands keeps reflecting: "M0 0 Q5 5
          // 10 0 T20 0" gets the control point (15, -5).
          lastControl = (before == u'Q' || before == u'T') ? 2 * current - lastControl : current;
          path.quadTo(lastControl, current = base + QPointF(v[0], v[1]));
        }
        break;
      case u'A': {
        bool large = false, sweep = false;
        ok = scan.Number(v[0]);
        if (ok) scan.SkipCommaBlanks(), ok = scan.Number(v[1]);
        if (ok) scan.SkipCommaBlanks(), ok = scan.Number(v[2]);
        // Flags are read as single characters because they may touch what follows: "0110" here is
        // large 0, sweep 1, then x = 10.
        if (ok) scan.SkipCommaBlanks(), ok = scan.Flag(large);
        if (ok) scan.SkipCommaBlanks(), ok = scan.Flag(sweep);
        if (ok) scan.SkipCommaBlanks(), ok = scan.Number(v[3]);
        if (ok) scan.SkipCommaBlanks(), ok = scan.Number(v[4]);
        if (ok) {
          scan.SkipCommaBlanks();
          const QPointF to = base + QPointF(v[3], v[4]);
          ArcTo(path, current, v[0], v[1], v[2], large, sweep, to);
          current = to;
        }
        break;
      }
    }
    // A segment with missing arguments adds nothing to the path; the segments before it stay.
    if (!ok) {
      out.BadData = true;
      break;
    }
  }
  return out;
}

}  // namespace molvex
