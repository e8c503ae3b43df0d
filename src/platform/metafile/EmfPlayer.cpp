// Plays the records of an enhanced metafile through the GDI context.

#include <QPainter>
#include <cmath>

#include "platform/metafile/MetafileDib.h"
#include "platform/metafile/MetafileFormat.h"
#include "platform/metafile/MetafilePlayback.h"

extern "C" {
#include <uemf.h>
}

namespace molvex::metafile {
namespace {

// Marks an object number in a select record as a stock object; the remaining bits are the stock
// number.
constexpr quint32 kStockBit = 0x80000000u;

// Points of a poly record: count at countOff, points after it.
QPolygonF Points(RecordReader& r, size_t countOff, size_t pointsOff, bool small) {
  const quint64 n = r.u32(countOff);
  const quint64 each = small ? 4 : 8;
  // The count comes from the record, so its bytes are checked before memory is reserved. The
  // product is 64-bit and cannot wrap. Three 16-bit points need 12 bytes from pointsOff; if they
  // are not there, the result is empty.
  if (!r.has(pointsOff, n * each)) return {};
  QPolygonF poly;
  poly.reserve(qsizetype(n));
  for (quint64 i = 0; i < n; ++i)
    poly.append(small ? r.point16(size_t(pointsOff + i * 4)) : r.point32(size_t(pointsOff + i * 8)));
  return poly;
}

// POLYPOLYLINE / POLYPOLYGON (and their 16-bit forms).
std::vector<QPolygonF> PolyPolys(RecordReader& r, bool small) {
  // The point counts start at 32 and all the points follow them. With two 16-bit polygons of 3 and
  // 4 points, the counts fill 32 to 39, the first polygon starts at 40 and the second at 52.
  const quint64 nPolys = r.u32(24), total = r.u32(28);
  const quint64 each = small ? 4 : 8;
  if (!r.has(32, nPolys * 4) || !r.has(32 + nPolys * 4, total * each)) return {};
  std::vector<QPolygonF> polys;
  size_t pt = size_t(32 + nPolys * 4);
  quint64 used = 0;
  for (quint64 i = 0; i < nPolys; ++i) {
    const quint64 count = r.u32(size_t(32 + i * 4));
    // Keeps the reads within the total checked above. As used never passes total, the subtraction
    // cannot wrap; polygons read before a bad count are kept.
    if (count > total - used) break;
    QPolygonF poly;
    poly.reserve(qsizetype(count));
    for (quint64 k = 0; k < count; ++k, pt += size_t(each))
      poly.append(small ? r.point16(pt) : r.point32(pt));
    used += count;
    polys.push_back(std::move(poly));
  }
  return polys;
}

// RGNDATA at offset, cb bytes long: the union of its rectangles.
QPainterPath Region(RecordReader& r, size_t off, quint64 cb) {
  QPainterPath path;
  if (cb < 32 || !r.has(off, cb)) return path;
  const quint64 count = r.u32(off + 8);
  // The region header takes 32 bytes and each rectangle 16, so 64 bytes allow a count of at most
  // 2.
  if (count > (cb - 32) / 16) return path;
  // Under the odd-even rule overlapping rectangles would cancel out; winding fill joins them.
  path.setFillRule(Qt::WindingFill);
  for (quint64 i = 0; i < count; ++i) {
    const QRectF rc = r.rect32(size_t(off + 32 + i * 16)).normalized();
    if (!rc.isEmpty()) path.addRect(rc);
  }
  return path.simplified();
}

// A DIB given by offsets inside the record.
QImage Dib(RecordReader& r, quint64 offBmi, quint64 cbBmi, quint64 offBits, quint64 cbBits,
           bool alpha = false, bool* bottomUp = nullptr) {
  // A missing header or a range outside the record gives a null image, which the callers test for
  // or store as an empty pattern.
  if (cbBmi == 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits)) return {};
  // The 12-byte header has a 16-bit height at 6, the longer ones a 32-bit height at 8. A positive
  // height means the rows are stored from the bottom up, which callers need for placing the source
  // rectangle.
  if (bottomUp) *bottomUp = cbBmi >= 12 && (r.u32(size_t(offBmi)) == 12 ? r.i16(size_t(offBmi + 6)) > 0
                                                                         : r.i32(size_t(offBmi + 8)) > 0);
  return DecodeDib(r.data() + offBmi, size_t(cbBmi), r.data() + offBits, size_t(cbBits), alpha);
}

// The six floats lie in the order the QTransform constructor takes: the 2x2 part row by row, then
// the shift.
QTransform XForm(RecordReader& r, size_t off) {
  return QTransform(r.f32(off), r.f32(off + 4), r.f32(off + 8), r.f32(off + 12), r.f32(off + 16),
                    r.f32(off + 20));
}

// Offsets follow LOGFONTW; the width at 4 and the orientation at 12 are not used. The face name
// ends at the first zero or after 32 characters, since a full field has no terminator.
GdiFont LogFont(RecordReader& r, size_t off) {
  GdiFont f;
  f.height = r.i32(off);
  f.escapement = r.i32(off + 8);
  f.weight = r.i32(off + 16);
  f.italic = r.u8(off + 20) != 0;
  f.underline = r.u8(off + 21) != 0;
  f.strikeOut = r.u8(off + 22) != 0;
  f.charSet = r.u8(off + 23);
  QString face;
  for (size_t i = 0; i < 32; ++i) {
    const quint16 c = r.u16(off + 28 + i * 2);
    if (c == 0) break;
    face.append(QChar(c));
  }
  f.face = face;
  return f;
}

void TextRecord(GdiPlayer& gdi, RecordReader& r, bool wide) {
  // EMRTEXT at 36
  const QPointF ref = r.point32(36);
  const quint64 n = r.u32(44);
  const quint64 offString = r.u32(48);
  const quint32 options = r.u32(52);
  const bool noRect = (options & 0x100) != 0;  // ETO_NO_RECT
  QRectF rect;
  if (!noRect) rect = r.rect32(56);
  // Without a rectangle the field with the offset of the advances moves up by the rectangle's 16
  // bytes, from 72 to 56.
  const quint64 offDx = r.u32(noRect ? 56 : 72);
  if (n == 0 || !r.has(offString, n * (wide ? 2 : 1))) {
    // Text that is empty or out of range can still paint: with the opaque option the rectangle is
    // filled, a common way to draw a plain background.
    if (!noRect && (options & GdiPlayer::kEtoOpaque)) gdi.textOut(ref, {}, {}, options, &rect);
    return;
  }
  QString text;
  if (wide) {
    text.resize(qsizetype(n));
    for (quint64 i = 0; i < n; ++i) text[qsizetype(i)] = QChar(r.u16(size_t(offString + i * 2)));
  } else {
    text = DecodeAnsi(reinterpret_cast<const char*>(r.data() + offString), size_t(n));
  }
  std::vector<double> dx;
  // With pairs, three characters need 24 bytes instead of 12. Only the x advance of each pair is
  // read.
  const quint64 stride = (options & 0x2000) ? 8 : 4;  // ETO_PDY: x and y advances
  // When the advances are absent or cut short the list stays empty, and the text is still drawn.
  if (offDx != 0 && r.has(offDx, n * stride)) {
    dx.reserve(size_t(n));
    for (quint64 i = 0; i < n; ++i) dx.push_back(r.i32(size_t(offDx + i * stride)));
  }
  // A rectangle of zero width and height counts as none.
  gdi.textOut(ref, text, dx, options, noRect || rect.isNull() ? nullptr : &rect);
}

// The compact text record has no advances and no string offset: the text follows the fixed part
// directly, at 36 without a rectangle and at 52 with one. Five characters take 5 bytes in the
// small form and 10 in the wide one.
void SmallText(GdiPlayer& gdi, RecordReader& r) {
  const QPointF ref = r.point32(8);
  const quint64 n = r.u32(16);
  const quint32 options = r.u32(20);
  size_t off = 36;
  QRectF rect;
  const bool noRect = (options & 0x100) != 0;
  if (!noRect) {
    rect = r.rect32(36);
    off += 16;
  }
  const bool small = (options & 0x200) != 0;  // ETO_SMALL_CHARS
  if (!r.has(off, n * (small ? 1 : 2))) return;
  QString text;
  if (small) {
    text = DecodeAnsi(reinterpret_cast<const char*>(r.data() + off), size_t(n));
  } else {
    for (quint64 i = 0; i < n; ++i) text.append(QChar(r.u16(size_t(off + i * 2))));
  }
  gdi.textOut(ref, text, {}, options, noRect ? nullptr : &rect);
}

// Sends one record to the matching drawing call. Offsets count from the start of the record, whose
// type is at 0 and size at 4, so the fields begin at 8. Drawing records often keep their bounds at
// 8 to 23, which is why their data starts at 24.
void Play(GdiPlayer& gdi, RecordReader& r) {
  const quint32 type = r.u32(0);
  switch (type) {
    case U_EMR_POLYBEZIER: gdi.polyBezier(Points(r, 24, 28, false)); break;
    case U_EMR_POLYGON: gdi.polygon(Points(r, 24, 28, false)); break;
    case U_EMR_POLYLINE: gdi.polyline(Points(r, 24, 28, false)); break;
    case U_EMR_POLYBEZIERTO: gdi.polyBezierTo(Points(r, 24, 28, false)); break;
    case U_EMR_POLYLINETO: gdi.polylineTo(Points(r, 24, 28, false)); break;
    case U_EMR_POLYBEZIER16: gdi.polyBezier(Points(r, 24, 28, true)); break;
    case U_EMR_POLYGON16: gdi.polygon(Points(r, 24, 28, true)); break;
    case U_EMR_POLYLINE16: gdi.polyline(Points(r, 24, 28, true)); break;
    case U_EMR_POLYBEZIERTO16: gdi.polyBezierTo(Points(r, 24, 28, true)); break;
    case U_EMR_POLYLINETO16: gdi.polylineTo(Points(r, 24, 28, true)); break;
    case U_EMR_POLYPOLYLINE: gdi.polyPolyline(PolyPolys(r, false)); break;
    case U_EMR_POLYPOLYGON: gdi.polyPolygon(PolyPolys(r, false)); break;
    case U_EMR_POLYPOLYLINE16: gdi.polyPolyline(PolyPolys(r, true)); break;
    case U_EMR_POLYPOLYGON16: gdi.polyPolygon(PolyPolys(r, true)); break;
    case U_EMR_POLYDRAW:
    case U_EMR_POLYDRAW16: {
      const bool small = type == U_EMR_POLYDRAW16;
      const QPolygonF pts = Points(r, 24, 28, small);
      // One type byte per point follows the points: four 32-bit points end at 28 + 32 = 60, where
      // the types begin. They are checked separately because Points vouches only for the points.
      const quint64 typesOff = 28 + quint64(pts.size()) * (small ? 4 : 8);
      if (pts.isEmpty() || !r.has(typesOff, quint64(pts.size()))) break;
      std::vector<quint8> types(r.data() + typesOff, r.data() + typesOff + pts.size());
      gdi.polyDraw(pts, types);
      break;
    }
    case U_EMR_SETWINDOWEXTEX: gdi.setWindowExt(QSizeF(r.i32(8), r.i32(12))); break;
    case U_EMR_SETWINDOWORGEX: gdi.setWindowOrg(r.point32(8)); break;
    case U_EMR_SETVIEWPORTEXTEX: gdi.setViewportExt(QSizeF(r.i32(8), r.i32(12))); break;
    case U_EMR_SETVIEWPORTORGEX: gdi.setViewportOrg(r.point32(8)); break;
    case U_EMR_SCALEVIEWPORTEXTEX:
      // The order is numerator then denominator for x, then the same for y.
      gdi.scaleViewportExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20));
      break;
    case U_EMR_SCALEWINDOWEXTEX: gdi.scaleWindowExt(r.i32(8), r.i32(12), r.i32(16), r.i32(20)); break;
    case U_EMR_SETPIXELV: gdi.setPixel(r.point32(8), ColorRef(r.u32(16))); break;
    case U_EMR_SETMAPMODE: gdi.setMapMode(int(r.u32(8))); break;
    case U_EMR_SETBKMODE: gdi.setBkMode(int(r.u32(8))); break;
    case U_EMR_SETPOLYFILLMODE: gdi.setPolyFillMode(int(r.u32(8))); break;
    case U_EMR_SETROP2: gdi.setRop2(int(r.u32(8))); break;
    case U_EMR_SETTEXTALIGN: gdi.setTextAlign(r.u32(8)); break;
    case U_EMR_SETTEXTCOLOR: gdi.setTextColor(ColorRef(r.u32(8))); break;
    case U_EMR_SETBKCOLOR: gdi.setBkColor(ColorRef(r.u32(8))); break;
    case U_EMR_OFFSETCLIPRGN: gdi.offsetClip(r.point32(8)); break;
    case U_EMR_MOVETOEX: gdi.moveTo(r.point32(8)); break;
    case U_EMR_EXCLUDECLIPRECT: gdi.excludeClipRect(r.rect32(8)); break;
    case U_EMR_INTERSECTCLIPRECT: gdi.intersectClipRect(r.rect32(8)); break;
    case U_EMR_SAVEDC: gdi.saveDC(); break;
    // Read as signed, because a negative level counts back from the latest save: -1 restores that
    // one.
    case U_EMR_RESTOREDC: gdi.restoreDC(r.i32(8)); break;
    case U_EMR_SETWORLDTRANSFORM: gdi.setWorldTransform(XForm(r, 8)); break;
    // The matrix takes 24 bytes from 8, so the mode follows at 32.
    case U_EMR_MODIFYWORLDTRANSFORM: gdi.modifyWorldTransform(XForm(r, 8), int(r.u32(32))); break;
    case U_EMR_SELECTOBJECT: {
      const quint32 ih = r.u32(8);
      // 0x80000005 selects stock object 5, while a plain 5 selects what an earlier create record
      // stored under 5.
      if (ih & kStockBit)
        gdi.selectStockObject(ih & ~kStockBit);
      else
        gdi.selectObject(ih);
      break;
    }
    case U_EMR_DELETEOBJECT: gdi.deleteObject(r.u32(8)); break;
    case U_EMR_CREATEPEN: {
      GdiPen pen;
      pen.style = r.u32(12);
      // The width is stored as a point, of which only x counts; the colour therefore comes at 24,
      // not at 20.
      pen.width = r.i32(16);
      pen.color = ColorRef(r.u32(24));
      gdi.setObject(r.u32(8), pen);
      break;
    }
    case U_EMR_EXTCREATEPEN: {
      GdiPen pen;
      pen.style = r.u32(28);
      const bool geometric = (pen.style & 0x10000) != 0;
      // Only a geometric pen has a width of its own; a cosmetic one gets 0. The field is unsigned,
      // so a negative number written there would read as a huge width, which the next line turns
      // into 0.
      pen.width = geometric ? double(r.u32(32)) : 0.0;
      if (pen.width > 1e7) pen.width = 0;
      pen.color = ColorRef(r.u32(40));
      pen.explicitCaps = geometric;
      // The low four bits hold the line style, so 0x10000 becomes 0x10005 and the geometric bit
      // survives.
      if (r.u32(36) == 1) pen.style = (pen.style & ~0x0Fu) | 5u;  // BS_NULL brush: no pen
      gdi.setObject(r.u32(8), pen);
      break;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
      GdiBrush b;
      b.style = r.u32(12);
      b.color = ColorRef(r.u32(16));
      b.hatch = r.u32(20);
      gdi.setObject(r.u32(8), b);
      break;
    }
    case U_EMR_CREATEMONOBRUSH:
    case U_EMR_CREATEDIBPATTERNBRUSHPT: {
      GdiBrush b;
      b.style = 5;  // BS_DIBPATTERN
      // The offsets count from the start of the record. If the bitmap cannot be read the brush is
      // still stored, with a null pattern, so its number does not keep an older object.
      b.pattern = Dib(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28));
      gdi.setObject(r.u32(8), b);
      break;
    }
    case U_EMR_EXTCREATEFONTINDIRECTW:
      // LogFont reads 28 bytes of fields and 32 two-byte characters, 92 in all. A shorter record
      // creates nothing.
      if (r.has(12, 92)) gdi.setObject(r.u32(8), LogFont(r, 12));
      break;
    case U_EMR_ANGLEARC: gdi.angleArc(r.point32(8), r.u32(16), r.f32(20), r.f32(24)); break;
    case U_EMR_ELLIPSE: gdi.ellipse(r.rect32(8)); break;
    case U_EMR_RECTANGLE: gdi.rectangle(r.rect32(8)); break;
    case U_EMR_ROUNDRECT: gdi.roundRect(r.rect32(8), QSizeF(r.i32(24), r.i32(28))); break;
    // The arc family shares one layout: the bounding box at 8, then the two points that fix where
    // the curve starts and ends.
    case U_EMR_ARC: gdi.arc(GdiPlayer::ArcKind::Arc, r.rect32(8), r.point32(24), r.point32(32)); break;
    case U_EMR_CHORD: gdi.arc(GdiPlayer::ArcKind::Chord, r.rect32(8), r.point32(24), r.point32(32)); break;
    case U_EMR_PIE: gdi.arc(GdiPlayer::ArcKind::Pie, r.rect32(8), r.point32(24), r.point32(32)); break;
    case U_EMR_ARCTO: gdi.arc(GdiPlayer::ArcKind::ArcTo, r.rect32(8), r.point32(24), r.point32(32)); break;
    case U_EMR_LINETO: gdi.lineTo(r.point32(8)); break;
    case U_EMR_SETARCDIRECTION: gdi.setArcDirection(int(r.u32(8))); break;
    case U_EMR_SETMITERLIMIT: {
      const quint32 m = r.u32(8);
      // A value outside 1 to 1000 is skipped, so the limit set before stays in force.
      if (m >= 1 && m <= 1000) gdi.setMiterLimit(m);
      break;
    }
    case U_EMR_BEGINPATH: gdi.beginPath(); break;
    case U_EMR_ENDPATH: gdi.endPath(); break;
    case U_EMR_CLOSEFIGURE: gdi.closeFigure(); break;
    case U_EMR_FILLPATH: gdi.fillPath(); break;
    case U_EMR_STROKEANDFILLPATH: gdi.strokeAndFillPath(); break;
    case U_EMR_STROKEPATH: gdi.strokePath(); break;
    case U_EMR_FLATTENPATH: gdi.flattenPath(); break;
    case U_EMR_WIDENPATH: gdi.widenPath(); break;
    case U_EMR_SELECTCLIPPATH: gdi.selectClipPath(int(r.u32(8))); break;
    case U_EMR_ABORTPATH: gdi.abortPath(); break;
    case U_EMR_FILLRGN: {
      const GdiObject* o = gdi.object(r.u32(28));
      // The number may be unused or belong to a pen or font; then nothing is filled. The brush
      // number at 28 pushes the region data to 32, while the paint and invert records below have
      // it at 28.
      const GdiBrush* b = o ? std::get_if<GdiBrush>(o) : nullptr;
      if (b) gdi.fillRegionRects(Region(r, 32, r.u32(24)), b);
      break;
    }
    case U_EMR_PAINTRGN: gdi.fillRegionRects(Region(r, 28, r.u32(24)), nullptr); break;
    case U_EMR_INVERTRGN: gdi.invertRegion(Region(r, 28, r.u32(24))); break;
    case U_EMR_EXTSELECTCLIPRGN: {
      const quint32 cb = r.u32(8);
      const int mode = int(r.u32(12));
      // Less than a region header means no region. Only mode 5 then lifts the clipping; the other
      // modes pass an empty path.
      if (cb < 32)
        gdi.selectClipRegion({}, mode, mode == 5);  // RGN_COPY without data: no clipping
      else
        gdi.selectClipRegion(Region(r, 16, cb), mode, false);
      break;
    }
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT:
    case U_EMR_MASKBLT:
    case U_EMR_ALPHABLEND:
    case U_EMR_TRANSPARENTBLT: {
      // These five records share their layout up to offset 100, but the value at 40 differs: a
      // raster operation for some, a blend function for ALPHABLEND and the key colour for
      // TRANSPARENTBLT.
      const QRectF dest(r.i32(24), r.i32(28), r.i32(32), r.i32(36));
      const quint32 rop = r.u32(40);
      const quint32 cbBmi = r.u32(88);
      // Without a source bitmap only the brush and the destination take part.
      if (cbBmi == 0) {
        gdi.patBlt(dest, rop);
        break;
      }
      // The top byte of the blend function tells whether pixels carry alpha, the byte below is the
      // overall opacity: 0x01800000 means pixel alpha and opacity 128.
      const bool alpha = type == U_EMR_ALPHABLEND && ((rop >> 24) & 1);
      QImage image = Dib(r, r.u32(84), cbBmi, r.u32(92), r.u32(96), alpha);
      if (image.isNull()) break;
      // BITBLT and MASKBLT do not scale, so their source is as large as the destination; the other
      // three store a source size at 100.
      QSizeF srcSize = dest.size();
      if (type == U_EMR_STRETCHBLT || type == U_EMR_ALPHABLEND || type == U_EMR_TRANSPARENTBLT)
        srcSize = QSizeF(r.i32(100), r.i32(104));
      const QRectF src(r.i32(44), r.i32(48), srcSize.width(), srcSize.height());
      if (type == U_EMR_TRANSPARENTBLT) {
        // The loop writes 32-bit pixels and needs an alpha channel: a pixel of the key colour
        // becomes 0, fully transparent. The comparison leaves the alpha byte out.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = ColorRef(rop).rgb() & 0xFFFFFF;
        for (int y = 0; y < image.height(); ++y) {
          QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
          for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
        }
        gdi.blit(dest, image, src, 0x00CC0020);
      } else if (type == U_EMR_ALPHABLEND) {
        gdi.blit(dest, image, src, 0x00CC0020, true, int((rop >> 16) & 0xFF));
      } else {
        gdi.blit(dest, image, src, type == U_EMR_MASKBLT ? 0x00CC0020 : rop);
      }
      break;
    }
    case U_EMR_SETDIBITSTODEVICE: {
      bool bottomUp = false;
      const QImage image = Dib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60), false, &bottomUp);
      if (image.isNull()) break;
      const double cx = r.i32(40), cy = r.i32(44);
      double ys = r.i32(36);
      // For bottom-up bitmaps the record counts y from the lowest row. With height 100, y 10 and
      // 30 rows, the part starts at row 100 - 10 - 30 = 60 from the top.
      if (bottomUp) ys = image.height() - ys - cy;
      gdi.blit(QRectF(r.i32(24), r.i32(28), cx, cy), image, QRectF(r.i32(32), ys, cx, cy), 0x00CC0020);
      break;
    }
    case U_EMR_STRETCHDIBITS: {
      bool bottomUp = false;
      const QImage image = Dib(r, r.u32(48), r.u32(52), r.u32(56), r.u32(60), false, &bottomUp);
      const QRectF dest(r.i32(24), r.i32(28), r.i32(72), r.i32(76));
      if (image.isNull()) {
        // Only a record that has no bitmap at all is a pattern fill; a bitmap that is present but
        // unreadable draws nothing.
        if (r.u32(52) == 0) gdi.patBlt(dest, r.u32(68));
        break;
      }
      const double cx = r.i32(40), cy = r.i32(44);
      double ys = r.i32(36);
      // The same flip as for SETDIBITSTODEVICE, but here the destination has its own size, so the
      // part may be stretched.
      if (bottomUp) ys = image.height() - ys - cy;
      gdi.blit(dest, image, QRectF(r.i32(32), ys, cx, cy), r.u32(68));
      break;
    }
    case U_EMR_EXTTEXTOUTA: TextRecord(gdi, r, false); break;
    case U_EMR_EXTTEXTOUTW: TextRecord(gdi, r, true); break;
    case U_EMR_SMALLTEXTOUT: SmallText(gdi, r); break;
    default: break;  // comments, palettes, colour management, GL: nothing to draw
  }
}

}  // namespace

// Plays the records in list order through one GdiPlayer, because objects, transforms, clipping and
// paths set by one record apply to later ones. The entries of data.records must be offsets of
// whole records inside data.bytes.
void PlayEmf(const MetafileData& data, QPainter& painter, const QRectF& target) {
  GdiPlayer gdi(painter, data.deviceFrame, target, false, data.pxPerMmX, data.pxPerMmY);
  const uchar* base = reinterpret_cast<const uchar*>(data.bytes.constData());
  const size_t total = size_t(data.bytes.size());
  for (quint32 off : data.records) {
    // The first reader spans the rest of the file just to get the record's size at 4. The second
    // ends with the record, so its range checks refuse data that belongs to the next one.
    RecordReader head(base + off, total - off);
    RecordReader r(base + off, head.u32(4));
    Play(gdi, r);
  }
}

}  // namespace molvex::metafile
