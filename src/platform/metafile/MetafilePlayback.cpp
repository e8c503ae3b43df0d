/*
 * Replays GDI-style drawing calls on a QPainter, keeping the device-context state that Qt has no
 * counterpart for. The world transform and page mapping take logical units to record device space,
 * and base_ takes that on to the painter's pixels. Pen, brush, font, modes and clip sit in s_,
 * which saveDC and restoreDC copy as a whole; the object table, the path being built and inPath_
 * lie outside it. Most shape methods build a logical path and hand it to drawShape, which paints
 * it or, while inPath_ is set, adds it to path_ in device space. The constructor saves the painter
 * and the destructor restores it, so the painter must outlive the player.
 */
#include "platform/metafile/MetafilePlayback.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace molvex::metafile {
namespace {

// Object indices come from the records and setObject grows the table up to the index given, so
// this bounds the memory a single large index can claim.
constexpr size_t kMaxObjects = 65536;
constexpr size_t kMaxSavedStates = 4096;
// Dashed outlines longer than this (device pixels) are drawn solid: a dash
// pattern over an absurd length would take forever.
constexpr double kMaxDashedExtent = 50000;

// The values equal the low four bits of a pen style word, so makePen can switch on the masked
// style directly.
enum { kPsSolid = 0, kPsDash, kPsDot, kPsDashDot, kPsDashDotDot, kPsNull, kPsInsideFrame,
       kPsUserStyle, kPsAlternate };
// A style word packs line style, cap and join: 0x2201 splits into 0x1 (dash), 0x200 (flat cap) and
// 0x2000 (miter join).
constexpr quint32 kPsStyleMask = 0x0F, kPsEndcapMask = 0x0F00, kPsJoinMask = 0xF000,
                  kPsGeometric = 0x10000;

enum { kBsSolid = 0, kBsNull = 1, kBsHatched = 2, kBsPattern = 3, kBsDibPattern = 5,
       kBsDibPatternPt = 6 };

// Checks all nine elements, because a quotient of extreme extents or scales can overflow to
// infinity or become NaN, and such a matrix would spoil whatever is mapped through it.
bool Finite(const QTransform& t) {
  return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) &&
         std::isfinite(t.m22()) && std::isfinite(t.dx()) && std::isfinite(t.dy()) &&
         std::isfinite(t.m13()) && std::isfinite(t.m23()) && std::isfinite(t.m33());
}

// Given m11 and m12 (or m21 and m22) this is the length of a mapped unit step along x (or y), so
// it stays right under rotation: 3 and 4 give 5 pixels per unit.
double ColumnLength(double a, double b) { return std::sqrt(a * a + b * b); }

// Average linear scale of a transform (for pen widths).
double ScaleOf(const QTransform& t) {
  // The determinant is the area factor, so its root is the geometric mean of the two axis scales:
  // 4 across and 1 down give 2. The absolute value lets mirrored mappings through.
  const double d = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
  return std::sqrt(d);
}

// Indexed by the byte minus 0x80, so the 32 entries have to stay in step with the range test in
// DecodeAnsi.
const char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

}  // namespace

// Bytes outside 0x80 to 0x9F have the same number in Unicode and are taken over unchanged; those
// inside go through the table, 0x85 for instance at index 5. The length alone ends the loop, so a
// zero byte becomes a character instead of a terminator.
QString DecodeAnsi(const char* data, size_t length) {
  QString s;
  s.reserve(qsizetype(length));
  for (size_t i = 0; i < length; ++i) {
    const uchar c = uchar(data[i]);
    if (c >= 0x80 && c < 0xA0)
      s.append(QChar(kCp1252High[c - 0x80]));
    else
      s.append(QChar(c));
  }
  return s;
}

// A density that is zero, negative, NaN or infinite falls back to 96 dpi, because the metric map
// modes multiply by it and would otherwise collapse or blow up the drawing.
GdiPlayer::GdiPlayer(QPainter& painter, const QRectF& deviceFrame, const QRectF& target,
                     bool wmf, double pxPerMmX, double pxPerMmY)
    : painter_(painter), frame_(deviceFrame), target_(target), wmf_(wmf),
      pxPerMmX_(pxPerMmX > 0 && std::isfinite(pxPerMmX) ? pxPerMmX : 96 / 25.4),
      pxPerMmY_(pxPerMmY > 0 && std::isfinite(pxPerMmY) ? pxPerMmY : 96 / 25.4) {
  // Paired with the restore in the destructor; each save made in between has to be undone by the
  // method that made it, or the destructor would restore the wrong level.
  painter_.save();
  // applyClip replaces the painter's clip each time it runs, so the caller's transform and clip
  // are kept here to be put back underneath the metafile's own clip.
  original_ = painter_.transform();
  originalClipping_ = painter_.hasClipping();
  if (originalClipping_) originalClip_ = painter_.clipPath();
  QTransform toTarget;
  if (frame_.width() > 0 && frame_.height() > 0) {
    // Qt applies these in reverse order: a point is moved to the frame's origin, scaled, then
    // moved to the target. With a frame at x 100 that is 200 wide and a target at x 0 that is 50
    // wide, x 300 becomes 200 and then 50.
    toTarget.translate(target.left(), target.top());
    toTarget.scale(target.width() / frame_.width(), target.height() / frame_.height());
    toTarget.translate(-frame_.left(), -frame_.top());
  }
  // With Qt's row vectors the left factor acts first: frame to target, then the caller's own
  // transform. An empty frame leaves toTarget as identity.
  base_ = toTarget * original_;
  if (!Finite(base_)) base_ = original_;
  s_.pen = GdiPen{};
  s_.brush = GdiBrush{};
  painter_.setRenderHint(QPainter::SmoothPixmapTransform,
                         painter_.testRenderHint(QPainter::Antialiasing));
  applyClip();
}

GdiPlayer::~GdiPlayer() { painter_.restore(); }

// ---------------------------------------------------------------- mapping

void GdiPlayer::setMapMode(int mode) {
  // Modes outside 1 to 8 leave the current one in force.
  if (mode >= 1 && mode <= 8) s_.mapMode = mode;
}

void GdiPlayer::setWindowExt(QSizeF e) {
  // The window extent is a divisor in pageTransform, so a zero on either axis is refused and the
  // previous extent stays.
  if (e.width() == 0 || e.height() == 0) return;
  s_.windowExt = e;
  // pageTransform treats WMF windows differently depending on whether the extents were set
  // explicitly, which the values alone could not tell.
  s_.windowExtSet = true;
}

void GdiPlayer::setViewportExt(QSizeF e) {
  if (e.width() == 0 || e.height() == 0) return;
  s_.viewportExt = e;
  s_.viewportExtSet = true;
}

void GdiPlayer::scaleWindowExt(double xNum, double xDen, double yNum, double yDen) {
  if (xDen == 0 || yDen == 0) return;
  // Going through setWindowExt applies its zero check to the result and marks the extent as set. A
  // width of 100 scaled by 3/2 becomes 150.
  setWindowExt(QSizeF(s_.windowExt.width() * xNum / xDen, s_.windowExt.height() * yNum / yDen));
}

void GdiPlayer::scaleViewportExt(double xNum, double xDen, double yNum, double yDen) {
  if (xDen == 0 || yDen == 0) return;
  setViewportExt(
      QSizeF(s_.viewportExt.width() * xNum / xDen, s_.viewportExt.height() * yNum / yDen));
}

void GdiPlayer::setWorldTransform(const QTransform& t) {
  // A singular matrix would flatten the drawing and has no inverse for the brush transforms, so
  // the last usable world transform is kept.
  if (Finite(t) && t.isInvertible()) s_.world = t;
}

// The product order matters: in t * s_.world a point goes through t first, in s_.world * t it goes
// through t last. The result is checked by setWorldTransform, so a bad product changes nothing.
void GdiPlayer::modifyWorldTransform(const QTransform& t, int mode) {
  QTransform next = s_.world;
  switch (mode) {
    case 1: next = QTransform(); break;     // MWT_IDENTITY
    case 2: next = t * s_.world; break;     // MWT_LEFTMULTIPLY
    case 3: next = s_.world * t; break;     // MWT_RIGHTMULTIPLY
    case 4: next = t; break;                // MWT_SET
    default: return;
  }
  setWorldTransform(next);
}

// Builds the logical-to-device step without the world transform: a scale for each axis from the
// map mode, then the two origins. WMF takes its scale from the extents alone and stays at 1 when
// no window extent is set, whatever the metric mode.
QTransform GdiPlayer::pageTransform() const {
  double sx = 1, sy = 1;
  QPointF vpOrg = s_.viewportOrg;
  const int mode = s_.mapMode;
  if (wmf_) {
    // Placeable files describe their extent in logical units: a window without a
    // viewport maps onto that box.
    if (s_.windowExtSet && s_.viewportExtSet && (mode == 7 || mode == 8)) {
      sx = s_.viewportExt.width() / s_.windowExt.width();
      sy = s_.viewportExt.height() / s_.windowExt.height();
    } else if (s_.windowExtSet) {
      // A window of 2000 units on a frame 1000 wide gives 0.5. The frame's corner is added because
      // the window's origin has to land there rather than at zero.
      sx = frame_.width() / s_.windowExt.width();
      sy = frame_.height() / s_.windowExt.height();
      vpOrg += frame_.topLeft();
    }
  } else {
    // Metric modes convert units to millimetres and then to reference-device pixels: at 96 dpi,
    // 100 units of 0.1 mm are 10 mm, about 37.8 pixels. The y scale is negative because y points
    // up in these modes.
    const double mmX = pxPerMmX_, mmY = pxPerMmY_;
    switch (mode) {
      case 2: sx = mmX * 0.1; sy = -mmY * 0.1; break;          // MM_LOMETRIC
      case 3: sx = mmX * 0.01; sy = -mmY * 0.01; break;        // MM_HIMETRIC
      case 4: sx = mmX * 0.254; sy = -mmY * 0.254; break;      // MM_LOENGLISH
      case 5: sx = mmX * 0.0254; sy = -mmY * 0.0254; break;    // MM_HIENGLISH
      case 6: sx = mmX * 25.4 / 1440; sy = -mmY * 25.4 / 1440; break;  // MM_TWIPS
      case 7:
      case 8:
        sx = s_.viewportExt.width() / s_.windowExt.width();
        sy = s_.viewportExt.height() / s_.windowExt.height();
        break;
      default: break;
    }
  }
  // With sx 2 and sy -0.5 both become 0.5 in size, giving 0.5 and -0.5, so shapes keep their
  // proportions and a flipped axis stays flipped.
  if (mode == 7) {  // isotropic: the smaller scale on both axes, signs kept
    const double m = std::min(std::abs(sx), std::abs(sy));
    sx = std::copysign(m, sx);
    sy = std::copysign(m, sy);
  }
  // Computes (logical - windowOrg) * scale + viewportOrg. With window origin 100, scale 0.5 and
  // viewport origin 10, logical 300 maps to 110. An unusable result falls back to identity so that
  // callers can rely on an invertible page mapping.
  QTransform t(sx, 0, 0, sy, vpOrg.x() - s_.windowOrg.x() * sx, vpOrg.y() - s_.windowOrg.y() * sy);
  return Finite(t) && t.isInvertible() ? t : QTransform();
}

// The world transform acts first, then the page mapping; swapping the factors would apply world
// offsets in device units.
QTransform GdiPlayer::logicalToDevice() const { return s_.world * pageTransform(); }

// ---------------------------------------------------------------- states

void GdiPlayer::saveDC() {
  // Stores the whole state, clip included, but not the path under construction or the object
  // table. Once the limit is reached further saves are ignored.
  if (saved_.size() < kMaxSavedStates) saved_.push_back(s_);
}

// Negative values count back from the newest save, positive ones are absolute levels from 1. With
// three saves, -1 and 3 both pick index 2. Zero or a level that does not exist changes nothing.
void GdiPlayer::restoreDC(int which) {
  if (saved_.empty()) return;
  size_t index;
  if (which < 0) {
    // Widening before the negation keeps the most negative int from overflowing.
    const size_t back = size_t(-qint64(which));
    if (back > saved_.size()) return;
    index = saved_.size() - back;
  } else {
    if (which == 0 || size_t(which) > saved_.size()) return;
    index = size_t(which) - 1;
  }
  s_ = saved_[index];
  // Drops the restored level together with those above it, so it cannot be restored twice.
  saved_.resize(index);
  // The painter does not follow s_ by itself; its clip has to be rebuilt from the restored state.
  applyClip();
}

// ---------------------------------------------------------------- objects

void GdiPlayer::setObject(quint32 index, GdiObject object) {
  if (index >= kMaxObjects) return;
  if (index >= objects_.size()) objects_.resize(index + 1);
  objects_[index] = std::move(object);
}

// Takes the lowest empty slot, as WMF numbering requires, because its create records carry no
// index. With slots 0 to 2 in use and 1 deleted, the next object goes to 1.
void GdiPlayer::insertObject(GdiObject object) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (std::holds_alternative<std::monostate>(objects_[i])) {
      objects_[i] = std::move(object);
      return;
    }
  }
  if (objects_.size() < kMaxObjects) objects_.push_back(std::move(object));
}

// The pointer refers into the table, so it must not be held across setObject or insertObject,
// which may move the storage.
const GdiObject* GdiPlayer::object(quint32 index) const {
  return index < objects_.size() ? &objects_[index] : nullptr;
}

// Pens, brushes and fonts are copied into the state, so a later deleteObject or replacement of the
// slot leaves the selected one in force. An empty slot matches none of the cases and changes
// nothing.
void GdiPlayer::selectObject(quint32 index) {
  const GdiObject* o = object(index);
  if (!o) return;
  if (auto p = std::get_if<GdiPen>(o)) s_.pen = *p;
  else if (auto b = std::get_if<GdiBrush>(o)) s_.brush = *b;
  else if (auto f = std::get_if<GdiFont>(o)) s_.font = *f;
  else if (auto r = std::get_if<GdiRegion>(o)) {
    // Selecting a region sets the clip region (logical units as recorded).
    selectClipRegion(logicalToDevice().map(r->path), 5, false);
  }
}

// Expects the bare stock number; an EMF handle must have its high marker bit removed first, or it
// ends in the default case and the selection stays as it was.
void GdiPlayer::selectStockObject(quint32 id) {
  auto brush = [this](QColor c, quint32 style = kBsSolid) {
    s_.brush = GdiBrush{style, c, 0, {}};
  };
  switch (id) {
    case 0: brush(Qt::white); break;
    case 1: brush(QColor(192, 192, 192)); break;
    case 2: brush(QColor(128, 128, 128)); break;
    case 3: brush(QColor(64, 64, 64)); break;
    case 4: brush(Qt::black); break;
    case 5: brush(Qt::black, kBsNull); break;
    case 6: s_.pen = GdiPen{kPsSolid, 0, Qt::white, false}; break;
    case 7: s_.pen = GdiPen{kPsSolid, 0, Qt::black, false}; break;
    case 8: s_.pen = GdiPen{kPsNull, 0, Qt::black, false}; break;
    case 10: case 11: case 16:
      // Starting from a fresh font keeps the height, weight or escapement of the earlier one from
      // leaking into the stock font.
      s_.font = GdiFont{};
      s_.font.face = QStringLiteral("Courier New");
      break;
    case 12: case 13: case 14: case 17:
      s_.font = GdiFont{};
      break;
    case 18: brush(Qt::white); break;  // DC_BRUSH
    case 19: s_.pen = GdiPen{kPsSolid, 0, Qt::black, false}; break;  // DC_PEN
    default: break;
  }
}

void GdiPlayer::deleteObject(quint32 index) {
  // The slot is emptied, not erased, so that the indices of the other objects stay valid and
  // insertObject can reuse it.
  if (index < objects_.size()) objects_[index] = std::monostate{};
}

// ---------------------------------------------------------------- clipping

void GdiPlayer::applyClip() {
  painter_.setTransform(original_);
  if (originalClipping_) {
    painter_.setClipPath(originalClip_, Qt::ReplaceClip);
    painter_.setClipRect(target_, Qt::IntersectClip);
  } else {
    painter_.setClipRect(target_, Qt::ReplaceClip);
  }
  if (s_.clipped) {
    // s_.clip is held in record device space, so it is set under base_. Later changes of the
    // window or world transform therefore do not move an existing clip.
    painter_.setTransform(base_);
    painter_.setClipPath(s_.clip, Qt::IntersectClip);
  }
}

void GdiPlayer::combineClip(const QPainterPath& device, int mode) {
  // Without a clip region the whole device is the implicit one.
  QPainterPath everything;
  // The margin of a million units makes this stand in for an unbounded area, so that excluding a
  // rectangle from no clip at all leaves the rest visible.
  everything.addRect(frame_.adjusted(-1e6, -1e6, 1e6, 1e6));
  const QPainterPath current = s_.clipped ? s_.clip : everything;
  QPainterPath next;
  switch (mode) {
    // The first intersection takes the new path as it is, which gives the same area without a
    // costly boolean operation on the large rectangle.
    case 1: next = s_.clipped ? current.intersected(device) : device; break;  // RGN_AND
    case 2: next = current.united(device); break;                              // RGN_OR
    case 3: next = current.subtracted(device).united(device.subtracted(current)); break;
    case 4: next = current.subtracted(device); break;  // RGN_DIFF
    case 5: next = device; break;                      // RGN_COPY
    default: return;
  }
  // Each result keeps its own fill rule: Qt's boolean operations give odd-even paths
  // whose holes (an excluded rectangle) a winding rule would fill in again, and a
  // clip path keeps the polygon fill mode it was made with.
  s_.clip = next;
  s_.clipped = true;
  applyClip();
}

// The rectangle is logical and is mapped with the transform in force now; as a mapped path it also
// stays right under rotation, where the result is no upright rectangle.
void GdiPlayer::intersectClipRect(const QRectF& r) {
  QPainterPath p;
  p.addRect(r.normalized());
  combineClip(logicalToDevice().map(p), 1);
}

void GdiPlayer::excludeClipRect(const QRectF& r) {
  QPainterPath p;
  p.addRect(r.normalized());
  combineClip(logicalToDevice().map(p), 4);
}

// The path must already be in record device space, unlike the rectangles given to
// intersectClipRect. With reset the path and mode are ignored and the clip is removed.
void GdiPlayer::selectClipRegion(const QPainterPath& device, int mode, bool reset) {
  if (reset) {
    s_.clipped = false;
    s_.clip = QPainterPath();
    applyClip();
    return;
  }
  combineClip(device, mode);
}

void GdiPlayer::offsetClip(QPointF logicalOffset) {
  if (!s_.clipped) return;
  const QTransform t = logicalToDevice();
  // Subtracting the mapped origin removes the translation and leaves a pure distance: if x maps to
  // 2x + 5, an offset of 10 becomes 25 - 5 = 20.
  const QPointF d = t.map(logicalOffset) - t.map(QPointF(0, 0));
  s_.clip.translate(d);
  applyClip();
}

// ---------------------------------------------------------------- paint helpers

bool GdiPlayer::applyRop(QColor& penColor, QColor& brushColor) {
  QPainter::CompositionMode m = QPainter::CompositionMode_SourceOver;
  switch (s_.rop2) {
    case 1: penColor = brushColor = Qt::black; break;           // R2_BLACK
    case 16: penColor = brushColor = Qt::white; break;          // R2_WHITE
    case 11: return false;                                      // R2_NOP
    case 4:                                                     // R2_NOTCOPYPEN
      // The complement is taken per channel, so (255, 0, 0) becomes (0, 255, 255), and can then be
      // painted normally because the destination plays no part.
      penColor = QColor(255 - penColor.red(), 255 - penColor.green(), 255 - penColor.blue());
      brushColor =
          QColor(255 - brushColor.red(), 255 - brushColor.green(), 255 - brushColor.blue());
      break;
    case 2: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case 3: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case 5: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case 6: m = QPainter::RasterOp_NotDestination; break;
    case 7: m = QPainter::RasterOp_SourceXorDestination; break;
    case 8: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case 9: m = QPainter::RasterOp_SourceAndDestination; break;
    case 10: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case 12: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case 14: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case 15: m = QPainter::RasterOp_SourceOrDestination; break;
    // Mode 13, the plain copy, ends here as well and is painted with SourceOver.
    default: break;
  }
  painter_.setCompositionMode(m);
  return true;
}

// deviceScale is pixels per logical unit and serves to judge the width; the width set on the pen
// stays logical, since the painter's transform scales it.
QPen GdiPlayer::makePen(double deviceScale) const {
  const GdiPen& p = s_.pen;
  const quint32 style = p.style & kPsStyleMask;
  if (style == kPsNull) return Qt::NoPen;
  QPen pen(p.color);
  double width = p.width;
  // Width 3 at 0.25 pixels per unit would be 0.75 pixels and could fade or vanish, so it is drawn
  // as a hairline of one pixel.
  const bool thin = width <= 0 || width * deviceScale < 1.0;
  pen.setWidthF(thin ? 0.0 : width);  // width 0: one device pixel
  switch (style) {
    case kPsDash: pen.setStyle(Qt::DashLine); break;
    case kPsDot: case kPsAlternate: pen.setStyle(Qt::DotLine); break;
    case kPsDashDot: pen.setStyle(Qt::DashDotLine); break;
    case kPsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  // Round, square or flat ends show on wide lines; on hairlines they are skipped unless the pen
  // asked for them explicitly. A style word without cap or join bits gives round ones.
  if (p.explicitCaps || (!thin && width * deviceScale > 1.0)) {
    switch (p.style & kPsEndcapMask) {
      case 0x100: pen.setCapStyle(Qt::SquareCap); break;
      case 0x200: pen.setCapStyle(Qt::FlatCap); break;
      default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (p.style & kPsJoinMask) {
      case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
      case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
      default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
  } else {
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
  }
  pen.setMiterLimit(s_.miterLimit);
  return pen;
}

// full must be the transform the painter has while the brush is used, because hatches and patterns
// are given its inverse.
QBrush GdiPlayer::makeBrush(const GdiBrush& b, const QTransform& full) const {
  switch (b.style) {
    case kBsNull: return Qt::NoBrush;
    case kBsHatched: {
      Qt::BrushStyle st = Qt::HorPattern;
      switch (b.hatch) {
        case 1: st = Qt::VerPattern; break;
        case 2: st = Qt::FDiagPattern; break;
        case 3: st = Qt::BDiagPattern; break;
        case 4: st = Qt::CrossPattern; break;
        case 5: st = Qt::DiagCrossPattern; break;
        default: break;
      }
      QBrush brush(b.color, st);
      // Hatches are in device pixels, not in logical units.
      if (full.isInvertible()) {
        const QTransform inv = full.inverted();
        // The inverse cancels the painter's scaling: at 4 pixels per unit an 8-pixel tile is
        // shrunk to 2 units and comes out as 8 pixels again. The translation is left out so that
        // the pattern stays anchored to the logical origin.
        brush.setTransform(QTransform(inv.m11(), inv.m12(), inv.m21(), inv.m22(), 0, 0));
      }
      return brush;
    }
    case kBsPattern: case kBsDibPattern: case kBsDibPatternPt: case 4: {
      // A pattern brush without a usable bitmap is painted mid-grey, so the area still shows up.
      if (b.pattern.isNull()) return QBrush(QColor(128, 128, 128));
      QBrush brush(b.pattern);
      if (full.isInvertible()) {
        const QTransform inv = full.inverted();
        brush.setTransform(QTransform(inv.m11(), inv.m12(), inv.m21(), inv.m22(), 0, 0));
      }
      return brush;
    }
    default: return QBrush(b.color);
  }
}

void GdiPlayer::paintDevicePath(const QPainterPath& device, bool fill, bool stroke) {
  // device: record device space; pen widths are scaled by the logical mapping.
  const QTransform l2d = logicalToDevice();
  // The path is already in device space but the pen width is still logical, so this factor
  // converts the width. With a logical mapping of 0.5 and a base of 2, a pen of 10 becomes 5
  // device units and then 10 pixels.
  const double devScale = ScaleOf(l2d * base_) / std::max(1e-12, ScaleOf(base_));
  strokeAndFill(device, base_, ScaleOf(l2d * base_), devScale, fill, stroke);
}

// The common exit of the shape methods. The fill and stroke flags matter only for direct painting;
// a shape recorded into path_ gets its paint later from fillPath, strokePath or strokeAndFillPath.
void GdiPlayer::drawShape(const QPainterPath& logical, bool fill, bool stroke) {
  QPainterPath p = logical;
  p.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  const QTransform l2d = logicalToDevice();
  if (inPath_) {
    // The path is mapped now, with the transform in force at this call, so later mapping changes
    // do not move points already recorded.
    path_.addPath(l2d.map(p));
    return;
  }
  const QTransform full = l2d * base_;
  strokeAndFill(p, full, ScaleOf(full), 1.0, fill, stroke);
}

// path is in the space that toPixels maps from. penScale is pixels per logical unit, and
// widthFactor converts a logical pen width into the units of path; it is 1 when the path is itself
// logical.
void GdiPlayer::strokeAndFill(const QPainterPath& path, const QTransform& toPixels, double penScale,
                              double widthFactor, bool fill, bool stroke) {
  QColor penColor = s_.pen.color, brushColor = s_.brush.color;
  painter_.save();
  if (!applyRop(penColor, brushColor)) {
    painter_.restore();
    return;
  }
  painter_.setTransform(toPixels);
  QPen pen = Qt::NoPen;
  if (stroke) {
    pen = makePen(penScale);
    if (pen.style() != Qt::NoPen) {
      pen.setColor(penColor);
      // A width of 0 marks a hairline and has to stay 0, whatever the factor.
      if (widthFactor != 1.0 && pen.widthF() > 0) pen.setWidthF(pen.widthF() * widthFactor);
      // The control points enclose their curves, so their bounding box is a cheap upper bound on
      // the extent without flattening the path.
      const QRectF extent = toPixels.mapRect(path.controlPointRect());
      if (pen.style() != Qt::SolidLine &&
          std::max(extent.width(), extent.height()) > kMaxDashedExtent)
        pen.setStyle(Qt::SolidLine);
    }
  }
  QBrush brush = Qt::NoBrush;
  if (fill) {
    GdiBrush b = s_.brush;
    b.color = brushColor;
    brush = makeBrush(b, toPixels);
    // In opaque background mode the gaps between hatch lines take the background colour, so the
    // area is filled once before the hatch goes over it. No pen is used, as the outline follows
    // below.
    if (b.style == kBsHatched && s_.bkMode == 2 && brush.style() != Qt::NoBrush) {
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(s_.bkColor);
      painter_.drawPath(path);
    }
  }
  painter_.setPen(pen);
  painter_.setBrush(brush);
  painter_.drawPath(path);
  painter_.restore();
}

QRectF GdiPlayer::gdiBox(const QRectF& box) const {
  // GDI boxes leave out the right and bottom edge: one device pixel.
  const QRectF r = box.normalized();
  const QTransform full = fullTransform();
  const double sx = ColumnLength(full.m11(), full.m12());
  const double sy = ColumnLength(full.m21(), full.m22());
  // One device pixel in logical units: at 2 pixels per unit a box 10 wide shrinks to 9.5. The size
  // is held at zero so that a box narrower than a pixel does not turn inside out.
  const double dx = sx > 0 ? 1.0 / sx : 0, dy = sy > 0 ? 1.0 / sy : 0;
  return QRectF(r.left(), r.top(), std::max(0.0, r.width() - dx), std::max(0.0, r.height() - dy));
}

// ---------------------------------------------------------------- drawing

void GdiPlayer::moveTo(QPointF p) { s_.current = p; }

// Joins consecutive segments into one subpath, which lets closeFigure close the whole outline. A
// new subpath starts when the last recorded point is not where this segment begins, as after
// moveTo.
void GdiPlayer::pathLineTo(QPointF devFrom, QPointF devTo) {
  if (path_.elementCount() == 0 || path_.currentPosition() != devFrom) path_.moveTo(devFrom);
  path_.lineTo(devTo);
}

void GdiPlayer::lineTo(QPointF p) {
  if (inPath_) {
    // drawShape would add each line as a subpath of its own, so open paths take this separate
    // route with points mapped to device space.
    const QTransform t = logicalToDevice();
    pathLineTo(t.map(s_.current), t.map(p));
  } else {
    QPainterPath path(s_.current);
    path.lineTo(p);
    drawShape(path, false, true);
  }
  s_.current = p;
}

void GdiPlayer::rectangle(const QRectF& box) {
  QPainterPath p;
  p.addRect(gdiBox(box));
  drawShape(p, true, true);
}

// corner holds the full width and height of the corner ellipse, while Qt wants radii, hence the
// halves.
void GdiPlayer::roundRect(const QRectF& box, QSizeF corner) {
  QPainterPath p;
  p.addRoundedRect(gdiBox(box), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
  drawShape(p, true, true);
}

void GdiPlayer::ellipse(const QRectF& box) {
  QPainterPath p;
  p.addEllipse(gdiBox(box));
  drawShape(p, true, true);
}

// start and end need not lie on the ellipse: they give directions from the centre, and the arc
// runs between the points where those directions meet it.
QPainterPath GdiPlayer::arcPath(ArcKind kind, const QRectF& boxIn, QPointF start, QPointF end,
                                QPointF* endPoint) const {
  const QRectF box = gdiBox(boxIn);
  const QPointF c = box.center();
  const double rx = box.width() / 2, ry = box.height() / 2;
  auto angle = [&](QPointF p) {
    // Dividing by the radii turns the ellipse into a unit circle, which gives the parametric angle
    // that Qt's arcTo expects. y is negated because it grows downwards while Qt's angles run
    // counter-clockwise.
    const double x = rx > 0 ? (p.x() - c.x()) / rx : 0;
    const double y = ry > 0 ? (p.y() - c.y()) / ry : 0;
    return qRadiansToDegrees(std::atan2(-y, x));
  };
  const double a0 = angle(start);
  double sweep = angle(end) - a0;
  // The loops force the sign of the sweep. From 0 to 90 degrees it is 90 counter-clockwise or -270
  // clockwise; equal angles give a full turn instead of nothing.
  if (s_.arcDirection == 2) {  // clockwise
    while (sweep >= 0) sweep -= 360;
  } else {
    while (sweep <= 0) sweep += 360;
  }
  QPainterPath p;
  if (kind == ArcKind::Pie) {
    p.moveTo(c);
    p.arcTo(box, a0, sweep);
    p.closeSubpath();
  } else {
    p.arcMoveTo(box, a0);
    p.arcTo(box, a0, sweep);
    if (kind == ArcKind::Chord) p.closeSubpath();
  }
  if (endPoint) {
    QPainterPath e;
    // The end is found by asking Qt for the point at the final angle, since for pies and chords
    // the path's own last position is the closing point.
    e.arcMoveTo(box, a0 + sweep);
    *endPoint = e.currentPosition();
  }
  return p;
}

void GdiPlayer::arc(ArcKind kind, const QRectF& box, QPointF start, QPointF end) {
  QPointF last;
  QPainterPath p = arcPath(kind, box, start, end, &last);
  // ArcTo first draws a line from the current position to the arc's start and then moves the
  // current position to its end; the other kinds leave the position alone.
  if (kind == ArcKind::ArcTo) {
    QPainterPath withLine(s_.current);
    withLine.lineTo(p.elementCount() ? QPointF(p.elementAt(0)) : s_.current);
    withLine.connectPath(p);
    p = withLine;
    s_.current = last;
  }
  if (inPath_ && kind == ArcKind::ArcTo) {
    const QTransform t = logicalToDevice();
    // Connecting instead of adding keeps the arc in the figure already begun, so that a later
    // closeFigure covers both.
    const QPainterPath d = t.map(p);
    if (path_.elementCount() == 0) path_.moveTo(d.elementCount() ? QPointF(d.elementAt(0)) : QPointF());
    path_.connectPath(d);
    return;
  }
  drawShape(p, kind == ArcKind::Chord || kind == ArcKind::Pie, true);
}

void GdiPlayer::angleArc(QPointF centre, double radius, double startDeg, double sweepDeg) {
  if (!std::isfinite(startDeg) || !std::isfinite(sweepDeg)) return;
  // Limits the sweep to ten turns either way, after the finite check above, because clamping would
  // let NaN through.
  sweepDeg = std::clamp(sweepDeg, -3600.0, 3600.0);
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPainterPath p(s_.current);
  QPainterPath a;
  a.arcMoveTo(box, startDeg);
  // arcMoveTo on a scratch path finds the arc's first point, so the straight lead-in line ends
  // exactly where arcTo starts.
  p.lineTo(a.currentPosition());
  p.arcTo(box, startDeg, sweepDeg);
  s_.current = p.currentPosition();
  if (inPath_) {
    const QPainterPath d = logicalToDevice().map(p);
    if (path_.elementCount() == 0) path_.moveTo(QPointF(d.elementAt(0)));
    path_.connectPath(d);
    return;
  }
  drawShape(p, false, true);
}

void GdiPlayer::polygon(const QPolygonF& points) {
  if (points.size() < 2) return;
  QPainterPath p;
  p.addPolygon(points);
  p.closeSubpath();
  drawShape(p, true, true);
}

void GdiPlayer::polyline(const QPolygonF& points) {
  if (points.size() < 2) return;
  QPainterPath p;
  p.addPolygon(points);
  drawShape(p, false, true);
}

void GdiPlayer::polylineTo(const QPolygonF& points) {
  if (points.isEmpty()) return;
  if (inPath_) {
    const QTransform t = logicalToDevice();
    QPointF from = s_.current;
    for (const QPointF& q : points) {
      // Both ends are mapped with the same transform, so the start matches the previous segment's
      // end and pathLineTo continues the same subpath.
      pathLineTo(t.map(from), t.map(q));
      from = q;
    }
  } else {
    QPainterPath p(s_.current);
    for (const QPointF& q : points) p.lineTo(q);
    drawShape(p, false, true);
  }
  s_.current = points.last();
}

void GdiPlayer::polyPolygon(const std::vector<QPolygonF>& polys) {
  QPainterPath p;
  // The polygons go into one path, so where they overlap the fill mode decides: under odd-even
  // filling an inner polygon cuts a hole in the outer one. Polygons with fewer than two points are
  // passed over.
  for (const QPolygonF& poly : polys) {
    if (poly.size() < 2) continue;
    p.addPolygon(poly);
    p.closeSubpath();
  }
  drawShape(p, true, true);
}

void GdiPlayer::polyPolyline(const std::vector<QPolygonF>& polys) {
  QPainterPath p;
  for (const QPolygonF& poly : polys)
    if (poly.size() >= 2) p.addPolygon(poly);
  drawShape(p, false, true);
}

void GdiPlayer::polyBezier(const QPolygonF& points) {
  if (points.size() < 4) return;
  QPainterPath p(points[0]);
  // The first point is the start and each further three make a curve. Left-over points are
  // ignored: with 6 points, one curve is drawn from points 0 to 3.
  for (qsizetype i = 1; i + 2 < points.size(); i += 3) p.cubicTo(points[i], points[i + 1], points[i + 2]);
  drawShape(p, false, true);
}

void GdiPlayer::polyBezierTo(const QPolygonF& points) {
  if (points.size() < 3) return;
  QPainterPath p(s_.current);
  // The current position is the start, so the points come purely in threes: 7 points give two
  // curves and the last is ignored.
  for (qsizetype i = 0; i + 2 < points.size(); i += 3) p.cubicTo(points[i], points[i + 1], points[i + 2]);
  s_.current = p.currentPosition();
  if (inPath_) {
    const QPainterPath d = logicalToDevice().map(p);
    if (path_.elementCount() == 0 || path_.currentPosition() != QPointF(d.elementAt(0)))
      path_.moveTo(QPointF(d.elementAt(0)));
    path_.connectPath(d);
    return;
  }
  drawShape(p, false, true);
}

void GdiPlayer::polyDraw(const QPolygonF& points, const std::vector<quint8>& types) {
  QPainterPath p(s_.current);
  // The two arrays may differ in length; the extra entries of the longer one are not used.
  const qsizetype n = std::min<qsizetype>(points.size(), qsizetype(types.size()));
  QPointF figureStart = s_.current;
  for (qsizetype i = 0; i < n; ++i) {
    // Masks off bit 0, the close flag, which is combined with the point type and is tested
    // separately below.
    const quint8 t = types[size_t(i)] & 0x06;
    if (t == 0x06) {  // PT_MOVETO
      p.moveTo(points[i]);
      figureStart = points[i];
    } else if (t == 0x02) {  // PT_LINETO
      p.lineTo(points[i]);
    } else if (t == 0x04 && i + 2 < n) {  // PT_BEZIERTO
      p.cubicTo(points[i], points[i + 1], points[i + 2]);
      // Skips the two further points of the curve. The close test below then reads the type of the
      // curve's last point, where the flag belongs.
      i += 2;
    }
    if (types[size_t(std::min(i, n - 1))] & 0x01) {  // PT_CLOSEFIGURE
      p.closeSubpath();
      // Drawing goes on from the start of the closed figure, which also becomes the current
      // position if no points follow.
      p.moveTo(figureStart);
    }
  }
  s_.current = p.currentPosition();
  if (inPath_) {
    path_.addPath(logicalToDevice().map(p));
    return;
  }
  drawShape(p, false, true);
}

void GdiPlayer::setPixel(QPointF p, QColor c) {
  if (inPath_) return;
  painter_.save();
  const QPointF d = fullTransform().map(p);
  // The point is already in pixels, so with the identity transform the square covers one whole
  // pixel at each zoom level.
  painter_.setTransform(QTransform());
  painter_.fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), c);
  painter_.restore();
}

void GdiPlayer::fillRegionRects(const QPainterPath& logical, const GdiBrush* brush) {
  const GdiBrush saved = s_.brush;
  const GdiPen savedPen = s_.pen;
  if (brush) s_.brush = *brush;
  // The outline is switched off and recording suspended, because a region fill paints at once even
  // while a path is open. State is put back by hand because drawShape reads it from s_.
  s_.pen.style = kPsNull;
  const bool wasInPath = inPath_;
  inPath_ = false;
  drawShape(logical, true, false);
  inPath_ = wasInPath;
  s_.brush = saved;
  s_.pen = savedPen;
}

void GdiPlayer::invertRegion(const QPainterPath& logical) {
  painter_.save();
  painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter_.setTransform(fullTransform());
  // NotDestination ignores the source, so the black merely marks which pixels to invert.
  painter_.fillPath(logical, Qt::black);
  painter_.restore();
}

// ---------------------------------------------------------------- paths

void GdiPlayer::beginPath() {
  path_ = QPainterPath();
  inPath_ = true;
}

void GdiPlayer::abortPath() {
  path_ = QPainterPath();
  inPath_ = false;
}

void GdiPlayer::closeFigure() {
  if (inPath_ || path_.elementCount()) path_.closeSubpath();
}

void GdiPlayer::fillPath() {
  if (inPath_) return;
  QPainterPath p = path_;
  // The fill mode is taken at painting time, so it is the one in force now that counts and not the
  // one during recording.
  p.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  paintDevicePath(p, true, false);
  // Painting uses the path up; a second fillPath finds it empty.
  path_ = QPainterPath();
}

void GdiPlayer::strokePath() {
  if (inPath_) return;
  paintDevicePath(path_, false, true);
  path_ = QPainterPath();
}

void GdiPlayer::strokeAndFillPath() {
  if (inPath_) return;
  QPainterPath p = path_;
  p.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  paintDevicePath(p, true, true);
  path_ = QPainterPath();
}

void GdiPlayer::widenPath() {
  if (inPath_) return;
  QPainterPathStroker stroker;
  // path_ is in device space, so the logical pen width is scaled to match: 20 units at 0.1 give 2.
  // One device unit is the least, so a hairline still yields an area.
  const double w = std::max(1.0, s_.pen.width * ScaleOf(logicalToDevice()));
  stroker.setWidth(w);
  // The outline replaces the path and stays there, ready for fillPath or selectClipPath.
  path_ = stroker.createStroke(path_);
}

void GdiPlayer::selectClipPath(int mode) {
  if (inPath_) return;
  QPainterPath p = path_;
  p.setFillRule(s_.polyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
  // path_ already is in the space that combineClip expects, so no mapping is applied.
  combineClip(p, mode);
  path_ = QPainterPath();
}

// ---------------------------------------------------------------- text

void GdiPlayer::textOut(QPointF ref, const QString& text, const std::vector<double>& dx,
                        quint32 options, const QRectF* rect) {
  if (inPath_) return;
  const bool updateCp = (s_.textAlign & 1) != 0;
  // With the update flag the text starts at the current position and the point passed in is
  // ignored.
  if (updateCp) ref = s_.current;
  const QTransform full = fullTransform();
  const double sx = ColumnLength(full.m11(), full.m12());
  const double sy = ColumnLength(full.m21(), full.m22());
  if (!(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy)) return;

  painter_.save();
  // The rectangle is filled before the test for empty text, because such a call can serve purely
  // to paint a background.
  if (rect && (options & kEtoOpaque)) {
    painter_.setTransform(full);
    painter_.fillRect(rect->normalized(), s_.bkColor);
  }
  if (rect && (options & kEtoClipped)) {
    painter_.setTransform(full);
    painter_.setClipRect(rect->normalized(), Qt::IntersectClip);
  }
  if (text.isEmpty()) {
    painter_.restore();
    return;
  }

  const GdiFont& f = s_.font;
  QFont font(f.face.isEmpty() ? QStringLiteral("Arial") : f.face);
  font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setStyleStrategy(QFont::PreferAntialias);
  // Height in device pixels; GDI's positive heights are cell heights.
  double em = std::abs(f.height) * sy;
  if (f.height == 0) em = 12;
  if (f.height > 0) {
    QFont probe = font;
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    // The cell height includes internal leading while Qt sizes by the em, so the ratio is measured
    // at 100 pixels. If that cell is 115 high, a height of 20 pixels becomes an em of about 17.4.
    if (cell > 0) em = em * 100 / cell;
  }
  em = std::clamp(em, 1.0, 20000.0);
  // Qt takes whole pixel sizes; a residual scale keeps tiny or huge sizes right.
  const int pixelSize = std::max(1, int(std::lround(std::min(em, 2000.0))));
  // An em of 17.4 gives pixel size 17 and a residual of about 1.02; an em of 5000 gives size 2000
  // and a residual of 2.5.
  const double residual = em / pixelSize;
  font.setPixelSize(pixelSize);
  const QFontMetricsF fm(font, painter_.device());

  // Text space: origin at the reference point, x along the baseline, units of
  // device pixels (x stretched like the logical x axis).
  const QPointF d = full.map(ref);
  double angle = qRadiansToDegrees(std::atan2(full.m12(), full.m11()));
  const bool flippedX = full.m11() < 0 && std::abs(full.m12()) < 1e-9;
  if (flippedX) angle = 0;  // GDI never mirrors text
  // Escapement is in tenths of a degree counter-clockwise, while Qt rotates clockwise for positive
  // angles: 900 turns the text by -90.
  angle -= f.escapement / 10.0;
  QTransform t;
  t.translate(d.x(), d.y());
  t.rotate(angle);
  t.scale(sx / sy * residual, residual);
  // A logical unit covers sx pixels along x and a text unit covers sx / sy * residual, so sx
  // cancels out. With sx 2, sy 1 and residual 1, an advance of 10 is 10 text units and 20 pixels.
  const double unit = sy / residual;  // logical unit -> text space

  double width = 0;
  std::vector<double> adv;
  if (!dx.empty()) {
    // Characters beyond the end of dx get an advance of 0, so adv has one entry for each UTF-16
    // unit and the loop below can index it freely.
    adv.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
      adv.push_back(i < qsizetype(dx.size()) ? dx[size_t(i)] * unit : 0);
    for (double a : adv) width += a;
  } else {
    width = fm.horizontalAdvance(text);
  }
  // x and y give the start of the baseline relative to the reference point. Since y grows
  // downwards, top alignment moves the baseline down by the ascent and bottom alignment raises it
  // by the descent.
  double x = 0, y = 0;
  switch (s_.textAlign & 6) {
    case 6: x = -width / 2; break;  // TA_CENTER
    case 2: x = -width; break;      // TA_RIGHT
    default: break;
  }
  switch (s_.textAlign & 24) {
    case 24: break;                  // TA_BASELINE
    case 8: y = -fm.descent(); break;  // TA_BOTTOM
    default: y = fm.ascent(); break;   // TA_TOP
  }
  painter_.setTransform(t);
  if (s_.bkMode == 2)
    painter_.fillRect(QRectF(x, y - fm.ascent(), width, fm.ascent() + fm.descent()), s_.bkColor);
  painter_.setFont(font);
  painter_.setPen(s_.textColor);
  // Big or strongly stretched glyphs go through outlines: the glyph cache would
  // rasterise them whole (and FreeType fails on giant ones).
  const double stretch = sx / sy;
  // The stretch test is on the ratio of the axis scales: text drawn at 5 pixels per unit across
  // and 1 down goes through outlines even when small.
  const bool outlines = em > 256 || stretch < 0.25 || stretch > 4;
  auto run = [&](QPointF at, const QString& s) {
    if (!outlines) {
      painter_.drawText(at, s);
      return;
    }
    QPainterPath glyphs;
    glyphs.addText(at, font, s);
    painter_.fillPath(glyphs, s_.textColor);
  };
  if (adv.empty()) {
    run(QPointF(x, y), text);
  } else {
    double pos = x;
    for (qsizetype i = 0; i < text.size(); ++i) {
      qsizetype n = 1;
      // A surrogate pair has to be drawn as one string, as its halves have no glyph of their own;
      // the advances of both units are added up behind it.
      if (text[i].isHighSurrogate() && i + 1 < text.size()) n = 2;
      run(QPointF(pos, y), text.mid(i, n));
      for (qsizetype k = 0; k < n; ++k) pos += adv[size_t(i + k)];
      i += n - 1;
    }
  }
  painter_.restore();
  // Text-space x units per logical unit is `unit`; the pen moves along x.
  if (updateCp && (s_.textAlign & 6) != 6) s_.current.rx() += width / unit;
}

// ---------------------------------------------------------------- bitmaps

void GdiPlayer::patBlt(const QRectF& dest, quint32 rop) {
  if (inPath_) return;
  painter_.save();
  painter_.setTransform(fullTransform());
  const QRectF r = dest.normalized();
  switch (rop) {
    case 0x00000042: painter_.fillRect(r, Qt::black); break;  // BLACKNESS
    case 0x00FF0062: painter_.fillRect(r, Qt::white); break;  // WHITENESS
    case 0x00550009:                                          // DSTINVERT
      painter_.setCompositionMode(QPainter::RasterOp_NotDestination);
      painter_.fillRect(r, Qt::black);
      break;
    case 0x00AA0029: break;  // D: nothing
    case 0x005A0049:         // PATINVERT
      // The brush is combined with the destination by exclusive or, so painting the same area
      // twice brings back the original.
      painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter_.fillRect(r, makeBrush(s_.brush, fullTransform()));
      break;
    default: painter_.fillRect(r, makeBrush(s_.brush, fullTransform())); break;
  }
  painter_.restore();
}

void GdiPlayer::blit(const QRectF& dest, const QImage& imageIn, const QRectF& sourceIn,
                     quint32 rop, bool alphaBlend, int constantAlpha) {
  if (inPath_ || imageIn.isNull()) return;
  if (dest.width() == 0 || dest.height() == 0) return;
  QRectF source = sourceIn.normalized().intersected(QRectF(imageIn.rect()));
  // A source rectangle that is empty or lies outside the bitmap is taken to mean the whole bitmap.
  if (source.isEmpty()) source = QRectF(imageIn.rect());
  QImage image = imageIn;
  const bool mirrorX = dest.width() < 0, mirrorY = dest.height() < 0;
  if (mirrorX || mirrorY) {
    // A negative destination size asks for mirroring. The part is cropped before it is flipped,
    // because flipping the whole image would move the wanted part elsewhere; source then has to
    // cover the new image.
    image = image.copy(source.toAlignedRect()).mirrored(mirrorX, mirrorY);
    source = QRectF(image.rect());
  }
  painter_.save();
  painter_.setTransform(fullTransform());
  const QRectF r = dest.normalized();
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  bool invert = false;
  if (!alphaBlend) {
    switch (rop) {
      case 0x00CC0020: case 0x00C000CA: break;                              // SRCCOPY, MERGECOPY
      case 0x00EE0086: mode = QPainter::RasterOp_SourceOrDestination; break;  // SRCPAINT
      case 0x008800C6: mode = QPainter::RasterOp_SourceAndDestination; break; // SRCAND
      case 0x00660046: mode = QPainter::RasterOp_SourceXorDestination; break; // SRCINVERT
      case 0x00440328: mode = QPainter::RasterOp_SourceAndNotDestination; break;  // SRCERASE
      case 0x00330008: invert = true; break;                                  // NOTSRCCOPY
      case 0x001100A6: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
      case 0x00BB0226: mode = QPainter::RasterOp_NotSourceOrDestination; break;  // MERGEPAINT
      case 0x00000042: case 0x00FF0062: case 0x00550009: case 0x00F00021: case 0x005A0049:
      case 0x00AA0029:
        // These operations ignore the bitmap. The painter is restored first, to balance the save
        // above before leaving early; patBlt makes its own.
        painter_.restore();
        patBlt(dest, rop);
        return;
      default: break;
    }
  }
  if (invert) {
    // Works on a cropped copy, so the caller's image stays unchanged and pixels that are not drawn
    // are not inverted.
    image = image.copy(source.toAlignedRect());
    image.invertPixels();
    source = QRectF(image.rect());
  }
  // The bitwise modes combine raw channel values, so the alpha channel is dropped first and the
  // source counts as opaque.
  if (mode != QPainter::CompositionMode_SourceOver && image.hasAlphaChannel())
    image = image.convertToFormat(QImage::Format_RGB32);
  painter_.setCompositionMode(mode);
  // The constant alpha applies on top of the alpha of each pixel: 128 gives an opacity of about
  // 0.5.
  if (alphaBlend) painter_.setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
  painter_.drawImage(r, image, source);
  painter_.restore();
}

}  // namespace molvex::metafile
