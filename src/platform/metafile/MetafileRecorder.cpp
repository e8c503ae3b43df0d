/*
 * Turns QPainter calls into the bytes of an EMF or a placeable WMF, built in memory with libUEMF.
 * The engine holds two views of the graphics state: what the painter last asked for, stored by
 * updateState(), and what the records written so far have selected. A drawing call first runs the
 * ensure helpers, which write records for the differences, then maps its geometry to device pixels
 * and appends the drawing record. Clip changes must go out before other state, because in a WMF
 * they roll the selected state back. finish() closes the stream and patches the totals into the
 * header; after that the engine refuses a new painter.
 */
#include "platform/metafile/MetafileRecorder.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QRegion>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileDib.h"

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

namespace molvex {
namespace {

// The reference device: a 96 dpi screen whose pixel and millimetre sizes divide
// exactly (1920 px = 508 mm), so frames convert back to whole pixels.
constexpr int kRefPixelsX = 1920, kRefPixelsY = 1440, kRefMmX = 508, kRefMmY = 381;

// EMF object slots: two alternating per kind, so a new object is selected before
// the old one is deleted.
constexpr quint32 kPenSlots[2] = {1, 2}, kBrushSlots[2] = {3, 4}, kFontSlots[2] = {5, 6};
// Six slots plus index 0, which EMF reserves for the metafile itself. finish() writes this count
// into the header, so it has to grow with the slot tables above.
constexpr quint32 kEmfHandles = 7;

// Rounds halves away from zero (2.5 gives 3, -2.5 gives -3). NaN and infinities become 0, because
// lround() has no defined result for them.
qint32 Clamp32(double v) {
  if (!std::isfinite(v)) return 0;
  return qint32(std::clamp(std::lround(v), -0x7FFFFFFFL, 0x7FFFFFFFL));
}
// As Clamp32(), for the 16-bit coordinates of WMF records: 40000 is stored as 32767 instead of
// wrapping to a negative number.
qint16 Clamp16(double v) {
  if (!std::isfinite(v)) return 0;
  return qint16(std::clamp(std::lround(v), -32768L, 32767L));
}

// A COLORREF has no alpha, so the transparency of a pen, brush or text colour is dropped here.
U_COLORREF ColorRefOf(const QColor& c) {
  return colorref3_set(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// Packs dash, cap and join into one style word. Custom dash patterns have no case of their own and
// come out solid.
quint32 PenStyleBits(const QPen& pen) {
  quint32 style;
  switch (pen.style()) {
    // Returns before caps and joins are added, so that ensurePen() can recognise a null pen by
    // comparing the whole word with U_PS_NULL.
    case Qt::NoPen: return U_PS_NULL;
    case Qt::DashLine: style = U_PS_DASH; break;
    case Qt::DotLine: style = U_PS_DOT; break;
    case Qt::DashDotLine: style = U_PS_DASHDOT; break;
    case Qt::DashDotDotLine: style = U_PS_DASHDOTDOT; break;
    default: style = U_PS_SOLID; break;
  }
  switch (pen.capStyle()) {
    case Qt::FlatCap: style |= U_PS_ENDCAP_FLAT; break;
    case Qt::SquareCap: style |= U_PS_ENDCAP_SQUARE; break;
    default: style |= U_PS_ENDCAP_ROUND; break;
  }
  switch (pen.joinStyle()) {
    case Qt::BevelJoin: style |= U_PS_JOIN_BEVEL; break;
    case Qt::MiterJoin: case Qt::SvgMiterJoin: style |= U_PS_JOIN_MITER; break;
    default: style |= U_PS_JOIN_ROUND; break;
  }
  return style;
}

// Returns false and leaves hatch untouched for styles without a GDI hatch, such as the dense
// patterns; ensureBrush() then keeps its solid style.
bool HatchOf(Qt::BrushStyle s, quint32& hatch) {
  switch (s) {
    case Qt::HorPattern: hatch = U_HS_HORIZONTAL; return true;
    case Qt::VerPattern: hatch = U_HS_VERTICAL; return true;
    case Qt::FDiagPattern: hatch = U_HS_FDIAGONAL; return true;
    case Qt::BDiagPattern: hatch = U_HS_BDIAGONAL; return true;
    case Qt::CrossPattern: hatch = U_HS_CROSS; return true;
    case Qt::DiagCrossPattern: hatch = U_HS_DIAGCROSS; return true;
    default: return false;
  }
}

// Maps Qt's raster operations to the binary raster operation of the same truth table. Modes
// outside the list, including the usual SourceOver, are recorded as a plain copy.
int Rop2Of(QPainter::CompositionMode m) {
  switch (m) {
    case QPainter::RasterOp_SourceXorDestination: return U_R2_XORPEN;
    case QPainter::RasterOp_NotSourceXorDestination: return U_R2_NOTXORPEN;
    case QPainter::RasterOp_SourceAndDestination: return U_R2_MASKPEN;
    case QPainter::RasterOp_SourceOrDestination: return U_R2_MERGEPEN;
    case QPainter::RasterOp_NotDestination: return U_R2_NOT;
    case QPainter::RasterOp_NotSource: return U_R2_NOTCOPYPEN;
    case QPainter::RasterOp_NotSourceAndNotDestination: return U_R2_NOTMERGEPEN;
    case QPainter::RasterOp_NotSourceOrNotDestination: return U_R2_NOTMASKPEN;
    case QPainter::RasterOp_NotSourceAndDestination: return U_R2_MASKNOTPEN;
    case QPainter::RasterOp_SourceAndNotDestination: return U_R2_MASKPENNOT;
    case QPainter::RasterOp_NotSourceOrDestination: return U_R2_MERGENOTPEN;
    case QPainter::RasterOp_SourceOrNotDestination: return U_R2_MERGEPENNOT;
    case QPainter::RasterOp_ClearDestination: return U_R2_BLACK;
    case QPainter::RasterOp_SetDestination: return U_R2_WHITE;
    default: return U_R2_COPYPEN;
  }
}

}  // namespace

// One engine records one file. The header is written on construction and the records accumulate in
// out_, so several painters used one after another on the same device continue the same stream.
// State members come in two groups, requested and selected, and a helper that writes a record must
// update the selected side with it.
class MetafileRecorderEngine : public QPaintEngine {
 public:
  // The features masked out are those the records here cannot express; QPainter is told that the
  // engine lacks them and has to emulate them, so gradients, for example, are not promised. The
  // size is raised to at least 1 x 1 to keep the window extent and the frame from being empty.
  MetafileRecorderEngine(QSize size, bool wmf)
      : QPaintEngine(PaintEngineFeatures(AllFeatures) &
                     ~PaintEngineFeatures(PerspectiveTransform | LinearGradientFill |
                                          RadialGradientFill | ConicalGradientFill | PorterDuff |
                                          BlendModes | BrushStroke | PatternTransform |
                                          ObjectBoundingModeGradients | MaskedBrush)),
        size_(size.expandedTo(QSize(1, 1))), wmf_(wmf) {
    writeHeader();
  }

  // Refuses a painter once finish() has run, since the end record is already in place and the
  // totals in the header are fixed. Nothing is reset here, so the selected state carries over from
  // an earlier painter.
  bool begin(QPaintDevice*) override {
    if (finished_) return false;
    setActive(true);
    return true;
  }
  bool end() override {
    setActive(false);
    return true;
  }
  // A value above User keeps the engine apart from Qt's built-in engine types.
  Type type() const override { return Type(QPaintEngine::User + 0x4D46); }

  void updateState(const QPaintEngineState& state) override;
  void drawRects(const QRectF* rects, int count) override;
  void drawLines(const QLineF* lines, int count) override;
  void drawEllipse(const QRectF& r) override;
  void drawPath(const QPainterPath& path) override;
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
  void drawPoints(const QPointF* points, int count) override;
  void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
  void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                 Qt::ImageConversionFlags flags) override;
  void drawTextItem(const QPointF& p, const QTextItem& textItem) override;

  QByteArray finish();

 private:
  void append(char* record);
  void writeHeader();
  // Looks at the shear terms alone, so a quarter turn counts as not aligned even though it maps
  // boxes to boxes. Mirroring and uneven scaling pass.
  bool axisAligned() const { return transform_.m12() == 0 && transform_.m21() == 0; }
  QPointF map(QPointF p) const { return transform_.map(p); }
  double penDeviceWidth() const;
  void ensurePen();
  void ensureBrush();
  void ensureFont(const QFont& font, double escapement);
  void ensureRop();
  void ensureBkMode(int mode);
  void ensurePolyFill(Qt::FillRule rule);
  void ensureTextColor(const QColor& c);
  void emitClip();
  void invalidateWmfState();
  quint32 wmfAllocate();
  void wmfRelease(quint32 index);
  void polygonRecord(const QPolygonF& device, bool closed);
  void polyPolygonRecord(const QList<QPolygonF>& device);
  void boxRecord(const QRectF& logical, bool ellipse);
  U_RECTL boundsOf(const QPolygonF& device) const;

  QSize size_;
  bool wmf_;
  bool finished_ = false;
  // The whole file so far, header first. finish() writes into its first bytes through fixed
  // offsets, so nothing may be inserted ahead of the header.
  QByteArray out_;
  // Counts the records that pass through append(), including the EMF header, as nRecords in that
  // header requires.
  quint32 records_ = 0;
  // Size of the largest WMF record in 16-bit words, wanted by the standard header; it stays 0 for
  // an EMF.
  quint32 maxRecordWords_ = 0;

  // Painter state as last seen.
  QPen pen_{Qt::black};
  QBrush brush_{Qt::NoBrush};
  QTransform transform_;
  QPainter::CompositionMode composition_ = QPainter::CompositionMode_SourceOver;
  Qt::BGMode bgMode_ = Qt::TransparentMode;
  QBrush background_{Qt::white};
  bool clipEnabled_ = false;
  bool clipSet_ = false;
  QPainterPath clip_;  // device pixels
  // Set by updateState() and cleared by emitClip(), so several clip changes between two drawing
  // calls cost one set of records.
  bool clipDirty_ = false;

  // What the file has selected.
  bool penDirty_ = true, brushDirty_ = true;
  int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;  // EMF slot index 0/1, or WMF object index
  QString fontKey_;
  // -1 means that the file's value is unknown. It equals no real mode, so the next ensure call
  // writes the record.
  int rop2_ = -1, bkMode_ = -1, polyFill_ = -1, textAlign_ = -1;
  // An invalid QColor plays the part of -1 here: it differs from a valid colour, which forces the
  // first record out.
  QColor textColor_, bkColor_;
  // Mirrors the object table that a WMF player builds while reading. Its length is the highest
  // number of slots needed so far and goes into the header.
  std::vector<bool> wmfUsed_;
  // True while clip records have been written since the last SAVEDC, which means that the next
  // clip change has to restore the baseline first.
  bool wmfClipActive_ = false;
};

// ---------------------------------------------------------------- output

void MetafileRecorderEngine::append(char* record) {
  // Takes ownership of a malloc'ed record and frees it after copying. A null record, as a failed
  // allocation gives, is left out and not counted.
  if (!record) return;
  if (wmf_) {
    // The two formats keep the length in different places: a WMF record starts with its size in
    // 16-bit words, an EMF record has its type first and its size in bytes at offset 4. A WMF
    // record of 5 words therefore adds 10 bytes.
    const quint32 words = qFromLittleEndian<quint32>(record);
    out_.append(record, qsizetype(words) * 2);
    maxRecordWords_ = std::max(maxRecordWords_, words);
  } else {
    const quint32 size = qFromLittleEndian<quint32>(record + 4);
    out_.append(record, qsizetype(size));
  }
  ++records_;
  std::free(record);
}

// Runs from the constructor and sets up the coordinate system in which the later records are
// written: one unit is one 96 dpi pixel with the origin at the top left.
void MetafileRecorderEngine::writeHeader() {
  const int w = size_.width(), h = size_.height();
  if (wmf_) {
    // Placeable header (filled in at finish) and the standard header.
    out_ = QByteArray(22 + 18, '\0');
    append(U_WMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    append(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
    // The paint device limits its size to 32767 a side, so the extent fits the signed 16-bit field
    // without being cut.
    append(U_WMRSETWINDOWEXT_set(point16_set(Clamp16(w), Clamp16(h))));
    append(U_WMRSETBKMODE_set(U_TRANSPARENT));
    // From here on exactly one saved state is outstanding: emitClip() pairs its restore with a new
    // save, and finish() pops the last one.
    append(U_WMRSAVEDC_set());  // baseline that clip changes restore to
    bkMode_ = U_TRANSPARENT;
    // Starts with one free slot, so the first object created gets index 0.
    wmfUsed_.assign(1, false);
    return;
  }
  // EMF bounds include their last pixel, hence w - 1 and h - 1. The frame below is a measured size
  // and takes the full width: 96 pixels give 2540, which is 25.4 mm.
  const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(w - 1, h - 1));
  // Frame in 0.01 mm at 96 dpi.
  const U_RECTL frame = rectl_set(point32_set(0, 0),
                                  point32_set(Clamp32(w * 2540.0 / 96), Clamp32(h * 2540.0 / 96)));
  static const char16_t kDescription[] = u"Molvex Plan Editor\0Plan\0";
  // The literal holds 24 characters with its two written zeros (18 + 1 + 4 + 1) and a further
  // terminator from the compiler; the subtraction takes off that last one.
  const U_CBSTR nDesc = sizeof(kDescription) / 2 - 1;
  std::vector<uint16_t> desc(kDescription, kDescription + nDesc);
  append(U_EMRHEADER_set(bounds, frame, nullptr, nDesc, desc.data(),
                         sizel_set(kRefPixelsX, kRefPixelsY), sizel_set(kRefMmX, kRefMmY), 0));
  append(U_EMRSETBKMODE_set(U_TRANSPARENT));
  bkMode_ = U_TRANSPARENT;
}

// Can be called again: later calls return the same bytes. The header totals are patched after the
// end record has been appended, because size and record count must include it.
QByteArray MetafileRecorderEngine::finish() {
  if (finished_) return out_;
  finished_ = true;
  if (wmf_) {
    // Pops the baseline saved in writeHeader(), so saves and restores balance at the end of the
    // file.
    append(U_WMRRESTOREDC_set(-1));
    append(U_WMREOF_set());
    uchar* p = reinterpret_cast<uchar*>(out_.data());
    qToLittleEndian<quint32>(0x9AC6CDD7, p);
    qToLittleEndian<qint16>(0, p + 6);
    qToLittleEndian<qint16>(0, p + 8);
    qToLittleEndian<qint16>(Clamp16(size_.width()), p + 10);
    qToLittleEndian<qint16>(Clamp16(size_.height()), p + 12);
    qToLittleEndian<quint16>(96, p + 14);  // units per inch: one unit a 96 dpi pixel
    quint16 sum = 0;
    // The checksum is the XOR of the ten words before it. For a 96 x 96 picture they are CDD7,
    // 9AC6, three times 0060 and zeros, which gives 5771 in hexadecimal. The fields above must
    // therefore be filled in first.
    for (int i = 0; i < 10; ++i) sum ^= qFromLittleEndian<quint16>(p + i * 2);
    qToLittleEndian<quint16>(sum, p + 20);
    uchar* h = p + 22;
    qToLittleEndian<quint16>(1, h);       // memory metafile
    qToLittleEndian<quint16>(9, h + 2);   // header words
    qToLittleEndian<quint16>(0x0300, h + 4);
    // The size counts 16-bit words from the standard header on; the 22 bytes of the placeable
    // header are not part of it.
    qToLittleEndian<quint32>(quint32((out_.size() - 22) / 2), h + 6);
    // Slots are reused, so the table length is the largest number of objects alive at one time,
    // not the number created.
    qToLittleEndian<quint16>(quint16(std::max<size_t>(1, wmfUsed_.size())), h + 10);
    qToLittleEndian<quint32>(maxRecordWords_, h + 12);
    qToLittleEndian<quint16>(0, h + 16);
  } else {
    // libUEMF's EOF writer needs its own file tracker (it returns nothing without
    // one), so the record is put together here: no palette, nSizeLast = its size.
    char* eof = static_cast<char*>(std::malloc(20));
    // If the allocation fails, eof stays null and append() ignores it.
    if (eof) {
      uchar* e = reinterpret_cast<uchar*>(eof);
      qToLittleEndian<quint32>(U_EMR_EOF, e);
      qToLittleEndian<quint32>(20, e + 4);
      qToLittleEndian<quint32>(0, e + 8);    // nPalEntries
      qToLittleEndian<quint32>(16, e + 12);  // offPalEntries
      qToLittleEndian<quint32>(20, e + 16);  // nSizeLast
    }
    append(eof);
    uchar* p = reinterpret_cast<uchar*>(out_.data());
    // Fixed offsets in the EMF header: total bytes, total records and handle count, with the end
    // record already included in the first two.
    qToLittleEndian<quint32>(quint32(out_.size()), p + 48);  // nBytes
    qToLittleEndian<quint32>(records_, p + 52);               // nRecords
    qToLittleEndian<quint16>(kEmfHandles, p + 56);            // nHandles
  }
  return out_;
}

// ---------------------------------------------------------------- state

void MetafileRecorderEngine::updateState(const QPaintEngineState& state) {
  const DirtyFlags flags = state.state();
  if (flags & DirtyTransform) transform_ = state.transform();
  if (flags & DirtyPen) {
    pen_ = state.pen();
    penDirty_ = true;
  }
  if (flags & DirtyBrush) {
    brush_ = state.brush();
    brushDirty_ = true;
  }
  if (flags & DirtyBackground) background_ = state.backgroundBrush();
  if (flags & DirtyBackgroundMode) bgMode_ = state.backgroundMode();
  if (flags & DirtyCompositionMode) composition_ = state.compositionMode();
  if (flags & DirtyClipEnabled) {
    clipEnabled_ = state.isClipEnabled();
    clipDirty_ = true;
  }
  // The clip arrives in logical units and is mapped to device pixels at once, with the transform
  // in force now. A later change of transform must not move it.
  if (flags & (DirtyClipRegion | DirtyClipPath)) {
    QPainterPath p;
    if (flags & DirtyClipPath) {
      p = state.clipPath();
    } else {
      p.addRegion(state.clipRegion());
    }
    p = state.transform().map(p);
    switch (state.clipOperation()) {
      case Qt::NoClip:
        clipSet_ = false;
        clip_ = QPainterPath();
        break;
      case Qt::ReplaceClip:
        clip_ = p;
        clipSet_ = true;
        break;
      case Qt::IntersectClip:
        // Intersecting without an earlier clip is the same as replacing it, because an unset clip
        // stands for the whole plane and not for the empty path in clip_.
        clip_ = clipSet_ ? clip_.intersected(p) : p;
        clipSet_ = true;
        break;
    }
    // Setting a clip also switches clipping on, even when no separate enable flag comes with it.
    // NoClip leaves the flag alone, and clipSet_ then keeps the clip off.
    clipEnabled_ = state.clipOperation() != Qt::NoClip || clipEnabled_;
    clipDirty_ = true;
  }
  if (flags & DirtyHints) {
  }
}

// Forgets the modes, so that they are written again on demand, and reselects the objects at once.
// Those still exist in the player's table after a restore; they are just no longer selected, so
// creating them again would waste slots.
void MetafileRecorderEngine::invalidateWmfState() {
  // After RESTOREDC the file's state is the baseline again: select everything anew.
  rop2_ = bkMode_ = polyFill_ = textAlign_ = -1;
  textColor_ = bkColor_ = QColor();
  if (penSlot_ >= 0) append(U_WMRSELECTOBJECT_set(quint16(penSlot_)));
  if (brushSlot_ >= 0) append(U_WMRSELECTOBJECT_set(quint16(brushSlot_)));
  if (fontSlot_ >= 0) append(U_WMRSELECTOBJECT_set(quint16(fontSlot_)));
}

// Has to run before a drawing call writes other state: in a WMF it may restore the saved state,
// which would undo modes set a moment earlier.
void MetafileRecorderEngine::emitClip() {
  if (!clipDirty_) return;
  clipDirty_ = false;
  const bool on = clipEnabled_ && clipSet_;
  QRegion region;
  if (on) {
    // Subpaths become integer polygons united into one region, which splits into rectangles, the
    // form both formats can store.
    for (const QPolygonF& poly : clip_.toFillPolygons())
      region += QRegion(poly.toPolygon(), clip_.fillRule());
    // Limits the region to the picture and a one-pixel margin, so a huge clip path does not
    // produce rectangles far outside it. A 100 x 50 picture keeps -1 to 100 across and -1 to 50
    // down.
    region &= QRegion(QRect(QPoint(-1, -1), size_ + QSize(2, 2)));
  }
  if (wmf_) {
    // The WMF records used here can narrow a clip but not widen it, so the old clip is removed by
    // going back to the baseline. The new save comes before the objects are selected again; the
    // baseline thus stays free of file objects that may be deleted later.
    if (wmfClipActive_) {
      append(U_WMRRESTOREDC_set(-1));
      append(U_WMRSAVEDC_set());
      invalidateWmfState();
      wmfClipActive_ = false;
    }
    if (!on) return;
    // The region as its bounding box less the holes in it.
    const QRect box = region.boundingRect();
    // GDI leaves out the right and bottom edge, while QRect::right() is the last pixel inside.
    // Adding the width to left gives the excluded edge: left 10 and width 5 give 15, not 14.
    auto rect16 = [](const QRect& r) {
      return U_RECT16{Clamp16(r.left()), Clamp16(r.top()), Clamp16(r.left() + r.width()),
                      Clamp16(r.top() + r.height())};
    };
    append(U_WMRINTERSECTCLIPRECT_set(rect16(box)));
    // A clip with a hole, such as a frame, needs one exclusion for each rectangle of the hole. An
    // empty region gives an empty box, which clips everything away.
    for (const QRect& hole : QRegion(box).subtracted(region)) append(U_WMREXCLUDECLIPRECT_set(rect16(hole)));
    wmfClipActive_ = true;
    return;
  }
  if (!on) {
    // RGN_COPY without region data: no clipping.
    QByteArray rec(16, '\0');
    uchar* p = reinterpret_cast<uchar*>(rec.data());
    qToLittleEndian<quint32>(U_EMR_EXTSELECTCLIPRGN, p);
    qToLittleEndian<quint32>(16, p + 4);
    qToLittleEndian<quint32>(0, p + 8);
    qToLittleEndian<quint32>(U_RGN_COPY, p + 12);
    // append() releases its argument with std::free(), so the bytes move from the QByteArray into
    // a malloc'ed block.
    char* copy = static_cast<char*>(std::malloc(16));
    std::memcpy(copy, rec.constData(), 16);
    append(copy);
    return;
  }
  std::vector<U_RECTL> rects;
  for (const QRect& r : region)
    rects.push_back(rectl_set(point32_set(r.left(), r.top()),
                              point32_set(r.left() + r.width(), r.top() + r.height())));
  const QRect b = region.boundingRect();
  const U_RGNDATAHEADER rdh = rgndataheader_set(
      U_NUM_RECTL(rects.size()),
      rectl_set(point32_set(b.left(), b.top()), point32_set(b.left() + b.width(), b.top() + b.height())));
  PU_RGNDATA data = rgndata_set(rdh, rects.empty() ? nullptr : rects.data());
  if (!data) return;
  append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
  // The record carries its own copy of the region data, so the source is released here.
  std::free(data);
}

// Pen width in device pixels. A cosmetic pen ignores the transform; others are scaled by the
// square root of the determinant, a mean of both axes: with scale(2, 8) the factor is 4, and a
// width of 1.5 becomes 6.
double MetafileRecorderEngine::penDeviceWidth() const {
  if (pen_.widthF() <= 0) return 0;
  if (pen_.isCosmetic()) return pen_.widthF();
  const double scale = std::sqrt(std::abs(transform_.determinant()));
  return pen_.widthF() * scale;
}

// Picks the lowest free slot because a WMF create record names no index and the player does the
// same. Calls must therefore follow the order of the create records, or later select and delete
// records hit the wrong object.
quint32 MetafileRecorderEngine::wmfAllocate() {
  for (size_t i = 0; i < wmfUsed_.size(); ++i) {
    if (!wmfUsed_[i]) {
      wmfUsed_[i] = true;
      return quint32(i);
    }
  }
  wmfUsed_.push_back(true);
  return quint32(wmfUsed_.size() - 1);
}

// Frees the slot in the table and in the file together. The caller must have selected a
// replacement first, since a selected object must not be deleted.
void MetafileRecorderEngine::wmfRelease(quint32 index) {
  if (index < wmfUsed_.size()) wmfUsed_[index] = false;
  append(U_WMRDELETEOBJECT_set(quint16(index)));
}

// Clip and raster operation are settled before the early return, so drawing calls can rely on this
// helper for them even when the pen has not changed.
void MetafileRecorderEngine::ensurePen() {
  emitClip();
  ensureRop();
  if (!penDirty_) return;
  penDirty_ = false;
  const quint32 style = PenStyleBits(pen_);
  const double width = pen_.style() == Qt::NoPen ? 0 : penDeviceWidth();
  // Widths under one pixel become 0, the thinnest line. The upper limit keeps the conversion to an
  // integer in range.
  const quint32 w = width < 1 ? 0 : quint32(std::lround(std::min(width, 1e6)));
  const U_COLORREF color = ColorRefOf(pen_.color());
  if (wmf_) {
    const quint32 index = wmfAllocate();
    // Create, select, then release the old pen. If slot 0 holds the old pen and slot 1 a brush,
    // the new pen gets slot 2, and slot 0 is free for the next object.
    append(U_WMRCREATEPENINDIRECT_set(U_PEN_set(uint16_t(style), uint16_t(std::min<quint32>(w, 32767)), color)));
    append(U_WMRSELECTOBJECT_set(quint16(index)));
    if (penSlot_ >= 0) wmfRelease(quint32(penSlot_));
    penSlot_ = int(index);
    return;
  }
  // The first pen finds penSlot_ at -1 and takes slot 0; after that the two slots alternate.
  // Handle 2 is thus selected before handle 1 is deleted, and the other way round.
  const int slot = penSlot_ == 0 ? 1 : 0;
  PU_EXTLOGPEN elp = extlogpen_set(U_PS_GEOMETRIC | style, w,
                                   style == U_PS_NULL ? U_BS_NULL : U_BS_SOLID, color, 0, 0, nullptr);
  append(U_EMREXTCREATEPEN_set(kPenSlots[slot], nullptr, 0, nullptr, elp));
  std::free(elp);
  append(U_EMRSELECTOBJECT_set(kPenSlots[slot]));
  if (penSlot_ >= 0) append(U_EMRDELETEOBJECT_set(kPenSlots[penSlot_]));
  penSlot_ = slot;
}

void MetafileRecorderEngine::ensureBrush() {
  emitClip();
  ensureRop();
  if (!brushDirty_) return;
  brushDirty_ = false;
  quint32 style = U_BS_SOLID, hatch = 0;
  QImage pattern;
  switch (brush_.style()) {
    case Qt::NoBrush: style = U_BS_NULL; break;
    case Qt::SolidPattern: break;
    case Qt::TexturePattern: pattern = brush_.textureImage(); break;
    default:
      // Styles without a hatch keep U_BS_SOLID. So does a texture brush whose image is null,
      // because pattern is tested separately below.
      if (HatchOf(brush_.style(), hatch)) style = U_BS_HATCHED;
      break;  // dense patterns: their colour
  }
  if (!pattern.isNull()) style = U_BS_DIBPATTERNPT;
  // Hatches have their gaps filled in opaque mode, as Qt draws them.
  if (style == U_BS_HATCHED) ensureBkMode(bgMode_ == Qt::OpaqueMode ? U_OPAQUE : U_TRANSPARENT);
  const U_COLORREF color = ColorRefOf(brush_.color());
  if (wmf_) {
    const quint32 index = wmfAllocate();
    if (style == U_BS_DIBPATTERNPT) {
      const QByteArray dib = metafile::EncodePackedDib24(pattern);
      // The packed bitmap is a 40-byte header followed directly by the pixels, so the header's
      // length comes off the size and is added to the pointer.
      const uint32_t cbPx = uint32_t(dib.size() - 40);
      append(U_WMRDIBCREATEPATTERNBRUSH_set(U_BS_DIBPATTERNPT, U_DIB_RGB_COLORS,
                                            reinterpret_cast<const U_BITMAPINFO*>(dib.constData()),
                                            cbPx, dib.constData() + 40, nullptr));
    } else {
      append(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(uint16_t(style), color, uint16_t(hatch))));
    }
    append(U_WMRSELECTOBJECT_set(quint16(index)));
    if (brushSlot_ >= 0) wmfRelease(quint32(brushSlot_));
    brushSlot_ = int(index);
    return;
  }
  const int slot = brushSlot_ == 0 ? 1 : 0;
  if (style == U_BS_DIBPATTERNPT) {
    QByteArray info, bits;
    metafile::EncodeDib32(pattern, info, bits);
    append(U_EMRCREATEDIBPATTERNBRUSHPT_set(kBrushSlots[slot], U_DIB_RGB_COLORS,
                                            reinterpret_cast<PU_BITMAPINFO>(info.data()),
                                            uint32_t(bits.size()), bits.constData()));
  } else {
    append(U_EMRCREATEBRUSHINDIRECT_set(kBrushSlots[slot], logbrush_set(style, color, int32_t(hatch))));
  }
  append(U_EMRSELECTOBJECT_set(kBrushSlots[slot]));
  if (brushSlot_ >= 0) append(U_EMRDELETEOBJECT_set(kBrushSlots[brushSlot_]));
  brushSlot_ = slot;
}

// Writes a font when the requested one differs from the selected one. There is no dirty flag as
// for pens, because size and angle depend on the transform as well as on the QFont.
void MetafileRecorderEngine::ensureFont(const QFont& font, double escapement) {
  const double scale = std::sqrt(std::abs(transform_.determinant()));
  // Point sizes convert at 96 dpi: 9 points are 12 pixels. With a transform scale of 2 that
  // becomes 24, stored as -24, since a negative height means the em size and not the cell height.
  double px = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
  // A degenerate transform has scale 0; the font then keeps its unscaled size, and the minimum of
  // 1 below avoids height 0, which GDI takes as a request for a default.
  px *= scale > 0 ? scale : 1;
  const int height = -std::max(1, int(std::lround(px)));
  const int esc = int(std::lround(escapement * 10));
  // The key holds the rounded height and angle, so transforms that differ by less than the
  // rounding share one font object.
  const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                          .arg(font.family())
                          .arg(height)
                          .arg(esc)
                          .arg(int(font.weight()))
                          .arg(font.italic())
                          .arg(font.underline())
                          .arg(font.strikeOut());
  if (key == fontKey_ && fontSlot_ >= 0) return;
  fontKey_ = key;
  const int weight = std::clamp(int(font.weight()), 100, 900);
  if (wmf_) {
    // The face field has 32 bytes with its terminator, which leaves 31 for the name.
    QByteArray face = font.family().toLatin1().left(31);
    face.append('\0');
    U_FONT* uf = U_FONT_set(qint16(height), 0, qint16(esc), qint16(esc), qint16(weight),
                            font.italic(), font.underline(), font.strikeOut(), U_ANSI_CHARSET,
                            U_OUT_DEFAULT_PRECIS, U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY,
                            U_DEFAULT_PITCH, face.data());
    const quint32 index = wmfAllocate();
    append(U_WMRCREATEFONTINDIRECT_set(uf));
    std::free(uf);
    append(U_WMRSELECTOBJECT_set(quint16(index)));
    if (fontSlot_ >= 0) wmfRelease(quint32(fontSlot_));
    fontSlot_ = int(index);
    return;
  }
  uint16_t faceName[U_LF_FACESIZE] = {};
  // Stops one short of the field, so the zero that initialised the array remains as terminator.
  const QString family = font.family().left(U_LF_FACESIZE - 1);
  for (qsizetype i = 0; i < family.size(); ++i) faceName[i] = family[i].unicode();
  U_LOGFONT lf = logfont_set(height, 0, esc, esc, weight, font.italic(), font.underline(),
                             font.strikeOut(), U_DEFAULT_CHARSET, U_OUT_DEFAULT_PRECIS,
                             U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH, faceName);
  const int slot = fontSlot_ == 0 ? 1 : 0;
  append(U_EMREXTCREATEFONTINDIRECTW_set(kFontSlots[slot], reinterpret_cast<const char*>(&lf), nullptr));
  append(U_EMRSELECTOBJECT_set(kFontSlots[slot]));
  if (fontSlot_ >= 0) append(U_EMRDELETEOBJECT_set(kFontSlots[fontSlot_]));
  fontSlot_ = slot;
}

void MetafileRecorderEngine::ensureRop() {
  const int rop = Rop2Of(composition_);
  if (rop == rop2_) return;
  rop2_ = rop;
  append(wmf_ ? U_WMRSETROP2_set(uint16_t(rop)) : U_EMRSETROP2_set(uint32_t(rop)));
}

void MetafileRecorderEngine::ensureBkMode(int mode) {
  // The colour matters in opaque mode alone, so it is left unwritten until that mode is asked for.
  // It is compared on its own, because it can change while the mode stays opaque.
  if (mode == U_OPAQUE) {
    const QColor c = background_.color();
    if (c != bkColor_) {
      bkColor_ = c;
      append(wmf_ ? U_WMRSETBKCOLOR_set(ColorRefOf(c)) : U_EMRSETBKCOLOR_set(ColorRefOf(c)));
    }
  }
  if (mode == bkMode_) return;
  bkMode_ = mode;
  append(wmf_ ? U_WMRSETBKMODE_set(uint16_t(mode)) : U_EMRSETBKMODE_set(uint32_t(mode)));
}

void MetafileRecorderEngine::ensurePolyFill(Qt::FillRule rule) {
  const int mode = rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE;
  if (mode == polyFill_) return;
  polyFill_ = mode;
  append(wmf_ ? U_WMRSETPOLYFILLMODE_set(uint16_t(mode)) : U_EMRSETPOLYFILLMODE_set(uint32_t(mode)));
}

void MetafileRecorderEngine::ensureTextColor(const QColor& c) {
  if (c == textColor_) return;
  textColor_ = c;
  append(wmf_ ? U_WMRSETTEXTCOLOR_set(ColorRefOf(c)) : U_EMRSETTEXTCOLOR_set(ColorRefOf(c)));
}

// ---------------------------------------------------------------- drawing

U_RECTL MetafileRecorderEngine::boundsOf(const QPolygonF& device) const {
  const QRect r = device.boundingRect().toAlignedRect();
  return rectl_set(point32_set(r.left(), r.top()), point32_set(r.right(), r.bottom()));
}

// Expects points already in device pixels, and the pen, brush and fill mode already selected.
// Fewer than two points give no record.
void MetafileRecorderEngine::polygonRecord(const QPolygonF& device, bool closed) {
  if (device.size() < 2) return;
  if (wmf_) {
    // A WMF polygon keeps its first 8000 points and loses the rest; an EMF polygon has no such
    // limit here.
    const qsizetype n = std::min<qsizetype>(device.size(), 8000);
    std::vector<U_POINT16> pts;
    pts.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) pts.push_back(point16_set(Clamp16(device[i].x()), Clamp16(device[i].y())));
    append(closed ? U_WMRPOLYGON_set(uint16_t(n), pts.data()) : U_WMRPOLYLINE_set(uint16_t(n), pts.data()));
    return;
  }
  std::vector<U_POINTL> pts;
  pts.reserve(size_t(device.size()));
  for (const QPointF& p : device) pts.push_back(point32_set(Clamp32(p.x()), Clamp32(p.y())));
  const U_RECTL b = boundsOf(device);
  append(closed ? U_EMRPOLYGON_set(b, uint32_t(pts.size()), pts.data())
                : U_EMRPOLYLINE_set(b, uint32_t(pts.size()), pts.data()));
}

// Writes several figures as one record, so that the fill rule applies across them and inner
// outlines can cut holes.
void MetafileRecorderEngine::polyPolygonRecord(const QList<QPolygonF>& device) {
  std::vector<uint32_t> counts;
  std::vector<uint16_t> counts16;
  std::vector<U_POINTL> pts;
  std::vector<U_POINT16> pts16;
  QPolygonF all;
  for (const QPolygonF& poly : device) {
    if (poly.size() < 2) continue;
    // The limit cuts between figures, not inside one, and ends the list: with 5000, 4000 and 10
    // points just the first figure is kept. If the first alone exceeds it, nothing is written.
    if (wmf_ && pts16.size() + size_t(poly.size()) > 8000) break;
    counts.push_back(uint32_t(poly.size()));
    counts16.push_back(uint16_t(poly.size()));
    for (const QPointF& p : poly) {
      pts.push_back(point32_set(Clamp32(p.x()), Clamp32(p.y())));
      pts16.push_back(point16_set(Clamp16(p.x()), Clamp16(p.y())));
    }
    all += poly;
  }
  if (counts.empty()) return;
  if (wmf_)
    append(U_WMRPOLYPOLYGON_set(uint16_t(counts16.size()), counts16.data(), pts16.data()));
  else
    append(U_EMRPOLYPOLYGON_set(boundsOf(all), uint32_t(counts.size()), counts.data(),
                                uint32_t(pts.size()), pts.data()));
}

void MetafileRecorderEngine::boxRecord(const QRectF& logical, bool ellipse) {
  // Box records have sides parallel to the axes, so a rotated or sheared box goes out as a path
  // instead.
  if (!axisAligned()) {
    QPainterPath p;
    if (ellipse)
      p.addEllipse(logical);
    else
      p.addRect(logical);
    drawPath(p);
    return;
  }
  const QRectF d = transform_.mapRect(logical).normalized();
  // GDI boxes leave out their right and bottom edge; Qt's outline covers them.
  const double l = d.left(), t = d.top(), r = d.right() + 1, b = d.bottom() + 1;
  ensurePen();
  ensureBrush();
  if (wmf_) {
    const U_RECT16 rc{Clamp16(l), Clamp16(t), Clamp16(r), Clamp16(b)};
    append(ellipse ? U_WMRELLIPSE_set(rc) : U_WMRRECTANGLE_set(rc));
    return;
  }
  const U_RECTL rc = rectl_set(point32_set(Clamp32(l), Clamp32(t)), point32_set(Clamp32(r), Clamp32(b)));
  append(ellipse ? U_EMRELLIPSE_set(rc) : U_EMRRECTANGLE_set(rc));
}

void MetafileRecorderEngine::drawRects(const QRectF* rects, int count) {
  for (int i = 0; i < count; ++i) boxRecord(rects[i], false);
}

void MetafileRecorderEngine::drawEllipse(const QRectF& r) { boxRecord(r, true); }

// Writes a separate two-point polyline for each line, so lines that happen to touch are not
// joined.
void MetafileRecorderEngine::drawLines(const QLineF* lines, int count) {
  if (pen_.style() == Qt::NoPen) return;
  ensurePen();
  for (int i = 0; i < count; ++i) {
    QPolygonF poly;
    poly << map(lines[i].p1()) << map(lines[i].p2());
    polygonRecord(poly, false);
  }
}

void MetafileRecorderEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
  if (count < 2) return;
  QPolygonF device;
  device.reserve(count);
  for (int i = 0; i < count; ++i) device << map(points[i]);
  // Comes before the fill mode is set, because the pen helper may emit a clip change and, in a
  // WMF, forget the modes selected so far.
  ensurePen();
  if (mode == PolylineMode) {
    polygonRecord(device, false);
    return;
  }
  ensureBrush();
  ensurePolyFill(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
  polygonRecord(device, true);
}

// Sets one pixel per point, whatever the pen width. The pen helper is called for the clip and
// raster operation it brings along.
void MetafileRecorderEngine::drawPoints(const QPointF* points, int count) {
  if (pen_.style() == Qt::NoPen) return;
  ensurePen();
  const U_COLORREF c = ColorRefOf(pen_.color());
  for (int i = 0; i < count; ++i) {
    // floor() picks the pixel that contains the point, also left of the origin: -0.5 belongs to
    // pixel -1, where a cast would give 0.
    const QPointF d = map(points[i]);
    if (wmf_)
      append(U_WMRSETPIXEL_set(c, point16_set(Clamp16(std::floor(d.x())), Clamp16(std::floor(d.y())))));
    else
      append(U_EMRSETPIXELV_set(point32_set(Clamp32(std::floor(d.x())), Clamp32(std::floor(d.y()))), c));
  }
}

void MetafileRecorderEngine::drawPath(const QPainterPath& path) {
  if (path.isEmpty()) return;
  const bool fill = brush_.style() != Qt::NoBrush;
  const bool stroke = pen_.style() != Qt::NoPen;
  if (!fill && !stroke) return;
  ensurePen();
  ensureBrush();
  ensurePolyFill(path.fillRule());
  if (wmf_) {
    // No paths in WMF: polygons for fills, polylines for outlines.
    const QList<QPolygonF> polys = path.toSubpathPolygons(transform_);
    // A polypolygon record fills its figures and outlines them with the selected pen, closing each
    // one. Without a fill, polylines are used so that open subpaths stay open.
    if (fill) {
      polyPolygonRecord(polys);
    } else {
      for (const QPolygonF& poly : polys) polygonRecord(poly, false);
    }
    return;
  }
  // The path is mapped once and stored in device pixels. State records are written before the path
  // bracket opens, so it contains geometry alone.
  const QPainterPath d = transform_.map(path);
  append(U_EMRBEGINPATH_set());
  std::vector<U_POINTL> bez;
  for (int i = 0; i < d.elementCount(); ++i) {
    const QPainterPath::Element e = d.elementAt(i);
    const U_POINTL pt = point32_set(Clamp32(e.x), Clamp32(e.y));
    if (e.type == QPainterPath::MoveToElement) {
      append(U_EMRMOVETOEX_set(pt));
    } else if (e.type == QPainterPath::LineToElement) {
      // Qt stores a curve as three elements: the first control point, the second and the end
      // point. The bounds test makes sure that both followers exist before they are read.
      append(U_EMRLINETO_set(pt));
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < d.elementCount()) {
      bez.clear();
      bez.push_back(pt);
      const QPainterPath::Element c2 = d.elementAt(i + 1), end = d.elementAt(i + 2);
      bez.push_back(point32_set(Clamp32(c2.x), Clamp32(c2.y)));
      bez.push_back(point32_set(Clamp32(end.x), Clamp32(end.y)));
      QPolygonF b;
      b << QPointF(e.x, e.y) << QPointF(end.x, end.y);
      append(U_EMRPOLYBEZIERTO_set(boundsOf(b), 3, bez.data()));
      // Skips the two data elements just used; the loop's own increment then moves to the next
      // real element.
      i += 2;
    }
  }
  append(U_EMRENDPATH_set());
  const QRect br = d.controlPointRect().toAlignedRect();
  const U_RECTL b = rectl_set(point32_set(br.left(), br.top()), point32_set(br.right(), br.bottom()));
  // One combined record is needed for fill and stroke, because filling or stroking uses up the
  // path in the player.
  if (fill && stroke)
    append(U_EMRSTROKEANDFILLPATH_set(b));
  else if (fill)
    append(U_EMRFILLPATH_set(b));
  else
    append(U_EMRSTROKEPATH_set(b));
}

void MetafileRecorderEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) {
  drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void MetafileRecorderEngine::drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                                       Qt::ImageConversionFlags) {
  if (image.isNull()) return;
  emitClip();
  ensureRop();
  QImage src = image;
  const QRect s = sr.toAlignedRect().intersected(image.rect());
  if (s.isEmpty()) return;
  if (s != image.rect()) src = image.copy(s);
  // The product is taken in 64 bits so that it cannot overflow. Larger images are left out of the
  // file altogether.
  if (qint64(src.width()) * src.height() > metafile::kMaxDibPixels) return;
  const QRectF d = transform_.mapRect(r);
  const qint32 x = Clamp32(d.left()), y = Clamp32(d.top());
  // The extent is the difference of rounded edges, not a rounded width, so neighbouring tiles
  // meet: 0.4 to 10.4 and 10.4 to 20.4 become 0 to 10 and 10 to 20. An image whose edges round to
  // the same pixel is skipped.
  const qint32 w = Clamp32(d.right()) - x, h = Clamp32(d.bottom()) - y;
  if (w <= 0 || h <= 0) return;
  if (wmf_) {
    const QByteArray dib = metafile::EncodePackedDib24(src);
    append(U_WMRSTRETCHDIB_set(point16_set(Clamp16(x), Clamp16(y)), point16_set(Clamp16(w), Clamp16(h)),
                               point16_set(0, 0), point16_set(Clamp16(src.width()), Clamp16(src.height())),
                               U_DIB_RGB_COLORS, U_SRCCOPY,
                               reinterpret_cast<const U_BITMAPINFO*>(dib.constData()),
                               uint32_t(dib.size() - 40), dib.constData() + 40));
    return;
  }
  // An alpha channel does not yet mean transparency. The scan stops at the first pixel that is not
  // fully opaque; without one, the simpler stretch record is used.
  bool translucent = false;
  if (src.hasAlphaChannel()) {
    const QImage a = src.convertToFormat(QImage::Format_ARGB32);
    for (int yy = 0; yy < a.height() && !translucent; ++yy) {
      const QRgb* line = reinterpret_cast<const QRgb*>(a.constScanLine(yy));
      for (int xx = 0; xx < a.width(); ++xx)
        if (qAlpha(line[xx]) != 255) {
          translucent = true;
          break;
        }
    }
  }
  QByteArray info, bits;
  metafile::EncodeDib32(src, info, bits, translucent);
  const U_RECTL bounds = rectl_set(point32_set(x, y), point32_set(x + w - 1, y + h - 1));
  if (translucent) {
    // The constant alpha of 255 leaves the result to the alpha of the pixels.
    U_BLEND blend{0, 0, 255, U_AC_SRC_ALPHA};  // AC_SRC_OVER with per-pixel alpha
    append(U_EMRALPHABLEND_set(bounds, point32_set(x, y), point32_set(w, h), point32_set(0, 0),
                               point32_set(src.width(), src.height()), xform_set(1, 0, 0, 1, 0, 0),
                               colorref3_set(0, 0, 0), U_DIB_RGB_COLORS, blend,
                               reinterpret_cast<PU_BITMAPINFO>(info.data()), uint32_t(bits.size()),
                               bits.data()));
    return;
  }
  append(U_EMRSTRETCHDIBITS_set(bounds, point32_set(x, y), point32_set(w, h), point32_set(0, 0),
                                point32_set(src.width(), src.height()), U_DIB_RGB_COLORS, U_SRCCOPY,
                                reinterpret_cast<PU_BITMAPINFO>(info.data()), uint32_t(bits.size()),
                                bits.data()));
}

void MetafileRecorderEngine::drawTextItem(const QPointF& p, const QTextItem& textItem) {
  const QString text = textItem.text();
  if (text.isEmpty()) return;
  emitClip();
  const QFont font = textItem.font();
  // Qt's y axis points down, so a positive angle here turns clockwise, while GDI escapement counts
  // counter-clockwise; hence the minus sign in the next call. rotate(90) gives an escapement of
  // -900 tenths of a degree.
  const double angle = std::atan2(transform_.m12(), transform_.m11()) * 180 / M_PI;
  ensureFont(font, -angle);
  ensureTextColor(pen_.color());
  ensureBkMode(bgMode_ == Qt::OpaqueMode ? U_OPAQUE : U_TRANSPARENT);
  const int align = U_TA_BASELINE | U_TA_LEFT;
  if (align != textAlign_) {
    textAlign_ = align;
    append(wmf_ ? U_WMRSETTEXTALIGN_set(uint16_t(align)) : U_EMRSETTEXTALIGN_set(uint32_t(align)));
  }
  const QPointF d = map(p);
  // Advances as Qt lays the text out, rounded so that the positions do not drift.
  const double scale = std::sqrt(std::abs(transform_.determinant()));
  const QFontMetricsF fm(font);
  std::vector<qint32> dx(size_t(text.size()), 0);
  double pos = 0;
  qint32 placed = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype n = 1;
    // A surrogate pair is measured as one character. The first unit gets the full advance and the
    // second keeps 0, so dx still has one entry per UTF-16 unit.
    if (text[i].isHighSurrogate() && i + 1 < text.size()) n = 2;
    pos += fm.horizontalAdvance(text.mid(i, n)) * scale;
    const qint32 next = qint32(std::lround(pos));
    // Rounds the running position, not the single advance. Three advances of 5.4 are written as 5,
    // 6 and 5 and end at 16; rounded one by one they would end at 15.
    dx[size_t(i)] = next - placed;
    placed = next;
    i += n - 1;
  }
  if (wmf_) {
    QByteArray bytes;
    // One byte per UTF-16 unit keeps the bytes in step with dx. Characters from 256 up become a
    // question mark.
    for (QChar c : text) bytes.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    // The count is taken before the terminator is added, so the zero is not drawn.
    const qsizetype n = std::min<qsizetype>(bytes.size(), 8000);
    std::vector<int16_t> dx16;
    for (qsizetype i = 0; i < n; ++i) dx16.push_back(Clamp16(dx[size_t(i)]));
    bytes.append('\0');
    append(U_WMREXTTEXTOUT_set(point16_set(Clamp16(d.x()), Clamp16(d.y())), int16_t(n), 0,
                               bytes.constData(), dx16.data(), U_RECT16{0, 0, 0, 0}));
    return;
  }
  std::vector<uint16_t> utf16(text.size() + 1, 0);
  for (qsizetype i = 0; i < text.size(); ++i) utf16[size_t(i)] = text[i].unicode();
  std::vector<uint32_t> dxu(dx.begin(), dx.end());
  char* emrtext = emrtext_set(point32_set(Clamp32(d.x()), Clamp32(d.y())), U_NUM_STR(text.size()), 2,
                              utf16.data(), U_ETO_NONE, rectl_set(point32_set(0, 0), point32_set(-1, -1)),
                              dxu.data());
  if (!emrtext) return;
  // The bounds name the whole picture, which saves measuring the text.
  const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(size_.width() - 1, size_.height() - 1));
  append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(emrtext)));
  std::free(emrtext);
}

// ---------------------------------------------------------------- device

MetafilePaintDevice::MetafilePaintDevice(QSize sizeInPixels, Format format)
    : size_(sizeInPixels.expandedTo(QSize(1, 1)).boundedTo(QSize(32767, 32767))),
      format_(format),
      engine_(std::make_unique<MetafileRecorderEngine>(size_, format == Format::Wmf)) {}

// Defined here and not in the header because the unique_ptr needs the complete engine class to
// delete it.
MetafilePaintDevice::~MetafilePaintDevice() = default;

QPaintEngine* MetafilePaintDevice::paintEngine() const { return engine_.get(); }

// The first call closes the recording and keeps the result; later calls return the same bytes.
// Painting must be over by then.
QByteArray MetafilePaintDevice::finish() {
  if (!isFinished_) {
    finished_ = engine_->finish();
    isFinished_ = true;
  }
  return finished_;
}

// Closes the recording as finish() does, then loads the finished bytes into a new Metafile.
std::unique_ptr<Metafile> MetafilePaintDevice::toMetafile() {
  auto m = std::make_unique<Metafile>();
  m->loadFromBytes(finish());
  return m;
}

// Reports a 96 dpi screen, matching the scale written into both file headers; a different value
// here would make point sizes and recorded sizes disagree.
int MetafilePaintDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    // Rounded to whole millimetres: 192 pixels are 50.8 mm and are reported as 51.
    case PdmWidthMM: return int(std::lround(size_.width() * 25.4 / 96));
    case PdmHeightMM: return int(std::lround(size_.height() * 25.4 / 96));
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
  }
}

}  // namespace molvex
