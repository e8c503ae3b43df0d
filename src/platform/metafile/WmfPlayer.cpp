// Plays the records of a Windows metafile through the GDI context. WMF record
// parameters are 16-bit and stored last-to-first.

#include <QPainter>

#include "platform/metafile/MetafileDib.h"
#include "platform/metafile/MetafileFormat.h"
#include "platform/metafile/MetafilePlayback.h"

namespace molvex::metafile {
namespace {

// Replays a list of Windows metafile records by turning the bytes of each one into calls on one
// GdiPlayer. PlayWmf walks the record offsets in file order and gives Play a reader limited to a
// single record; Play switches on the function number and pulls arguments from fixed byte offsets,
// with helpers for points, rectangles, text, regions and bitmaps. The GdiPlayer lives for the
// whole playback, so mapping, colours, clip and created objects carry over from one record to the
// next. Records must therefore run in order, and creators must run before the records that refer
// to their objects by number.
constexpr quint32 kSrcCopy = 0x00CC0020;

// Rectangle stored as bottom, right, top, left.
QRectF Rect16(RecordReader& r, size_t off) {
  return QRectF(QPointF(r.i16(off + 6), r.i16(off + 4)), QPointF(r.i16(off + 2), r.i16(off)));
}

// Point stored as y, x.
QPointF YX(RecordReader& r, size_t off) { return QPointF(r.i16(off + 2), r.i16(off)); }

// Reads a 16-bit count at countOff followed by that many x, y pairs of 4 bytes. If the pairs do
// not all fit in the record, the result is an empty polygon rather than a partial one.
QPolygonF Points(RecordReader& r, size_t countOff) {
  const quint64 n = r.u16(countOff);
  if (!r.has(countOff + 2, n * 4)) return {};
  QPolygonF poly;
  poly.reserve(qsizetype(n));
  for (quint64 i = 0; i < n; ++i) poly.append(r.point16(size_t(countOff + 2 + i * 4)));
  return poly;
}

// A device-dependent Bitmap16 (old BITBLT records): monochrome and 24/32-bit only.
QImage Bitmap16(RecordReader& r, size_t off) {
  // The fields after the skipped type word are width, height, bytes per row, then one byte each
  // for planes and bits per pixel; pixels start at off + 10. The loops below read through a raw
  // pointer, so every check up to the image allocation must stay ahead of them.
  const int w = r.i16(off + 2), h = r.i16(off + 4), widthBytes = r.i16(off + 6);
  const int planes = r.u8(off + 8), bpp = r.u8(off + 9);
  if (!r.ok() || w <= 0 || h <= 0 || widthBytes <= 0 || planes != 1) return {};
  if (qint64(w) * h > kMaxDibPixels) return {};
  // A row must hold all its pixels: 10 pixels at 24 bits need 240 bits, so widthBytes must be at
  // least 30. The 64-bit product avoids overflow.
  if (qint64(widthBytes) * 8 < qint64(w) * bpp) return {};
  if (!r.has(off + 10, quint64(widthBytes) * quint64(h))) return {};
  if (bpp != 1 && bpp != 24 && bpp != 32) return {};
  QImage image(w, h, QImage::Format_RGB32);
  if (image.isNull()) return {};
  const uchar* bits = r.data() + off + 10;
  for (int y = 0; y < h; ++y) {
    const uchar* row = bits + qsizetype(y) * widthBytes;
    QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (bpp == 1)
        out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
      else {
        const int s = bpp / 8;
        // Bytes are stored blue, green, red; at 32 bits the fourth byte is ignored.
        out[x] = qRgb(row[x * s + 2], row[x * s + 1], row[x * s]);
      }
    }
  }
  return image;
}

// Decodes the DIB that runs from off to the end of the record. bottomUp is left untouched when
// fewer than 12 bytes remain, so callers initialise it.
QImage PackedDib(RecordReader& r, size_t off, bool* bottomUp = nullptr) {
  if (!r.has(off, 12)) return {};
  // A header size of 12 marks the old core header, with a 16-bit height at offset 6; later headers
  // keep a 32-bit height at offset 8. A positive height means the rows are stored from the bottom
  // up.
  if (bottomUp) *bottomUp = r.u32(off) == 12 ? r.i16(off + 6) > 0 : r.i32(off + 8) > 0;
  return DecodePackedDib(r.data() + off, r.size() - off);
}

// CREATEREGION: scans of (top, bottom, left/right pairs), or the bounding box.
QPainterPath RegionPath(RecordReader& r) {
  QPainterPath path;
  // Winding fill makes overlapping scan rectangles add up instead of cancelling out.
  path.setFillRule(Qt::WindingFill);
  const quint16 scanCount = r.u16(16);
  const QRectF box(QPointF(r.i16(20), r.i16(22)), QPointF(r.i16(24), r.i16(26)));
  size_t off = 28;
  for (quint32 s = 0; s < scanCount; ++s) {
    const quint16 count = r.u16(off);
    const double top = r.i16(off + 2), bottom = r.i16(off + 4);
    if (!r.has(off + 6, quint64(count) * 2 + 2)) break;
    // Coordinates are taken in pairs, so an odd last one is dropped.
    for (quint32 k = 0; k + 1 < count; k += 2) {
      const double left = r.i16(off + 6 + k * 2), right = r.i16(off + 8 + k * 2);
      path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
    }
    // A scan ends with a repeat of its count, hence the extra 2 bytes. With count 2 a scan takes 6
    // + 4 + 2 = 12 bytes, so the one after the first starts at 40.
    off += 6 + size_t(count) * 2 + 2;
  }
  // The bounding box stands in only when no scan added a rectangle.
  if (path.isEmpty() && !box.normalized().isEmpty()) path.addRect(box.normalized());
  return path;
}

void Text(GdiPlayer& gdi, RecordReader& r, bool extended) {
  if (!extended) {
    const quint64 len = r.u16(6);
    // The string is padded to a whole word before the position: 5 characters occupy 6 bytes, which
    // puts y at 14 and x at 16.
    const quint64 padded = (len + 1) & ~quint64(1);
    if (!r.has(8, padded + 4) && !r.has(8, len + 4)) return;
    const QString text = DecodeAnsi(reinterpret_cast<const char*>(r.data() + 8), size_t(len));
    const QPointF at = YX(r, size_t(8 + padded));
    gdi.textOut(at, text, {}, 0, nullptr);
    return;
  }
  const QPointF at = YX(r, 6);
  const quint64 len = r.u16(10);
  const quint16 options = r.u16(12);
  size_t off = 14;
  QRectF rect;
  // The rectangle is present in the record only if one of these flags is set; otherwise the string
  // starts directly at 14.
  const bool hasRect = (options & (GdiPlayer::kEtoOpaque | GdiPlayer::kEtoClipped)) != 0;
  if (hasRect) {
    rect = QRectF(QPointF(r.i16(14), r.i16(16)), QPointF(r.i16(18), r.i16(20)));
    off += 8;
  }
  if (!r.has(off, len)) {
    // Even when the string does not fit, an opaque rectangle is still a visible fill, so it is
    // drawn with empty text.
    if (hasRect && (options & GdiPlayer::kEtoOpaque)) gdi.textOut(at, {}, {}, options, &rect);
    return;
  }
  const QString text = DecodeAnsi(reinterpret_cast<const char*>(r.data() + off), size_t(len));
  std::vector<double> dx;
  // Character advances follow the padded string. With a rectangle and 3 characters, off is 22 and
  // dxOff is 26. If the full set of advances is not there, dx stays empty.
  const size_t dxOff = off + size_t((len + 1) & ~quint64(1));
  if (len > 0 && r.has(dxOff, len * 2)) {
    for (quint64 i = 0; i < len; ++i) dx.push_back(r.i16(size_t(dxOff + i * 2)));
  }
  gdi.textOut(at, text, dx, options, hasRect ? &rect : nullptr);
}

void Play(GdiPlayer& gdi, RecordReader& r) {
  const quint16 function = r.u16(4);
  const quint64 words = r.u32(0);
  // The high byte of the function number is the parameter count in words, and the record header
  // takes 3 more. A BITBLT-type record of exactly that size carries no bitmap: for 0x0940 that is
  // 9 + 3 = 12 words.
  const bool noBitmap = words == 3 + quint64(function >> 8);
  switch (function) {
    case 0x0201: gdi.setBkColor(ColorRef(r.u32(6))); break;
    case 0x0102: gdi.setBkMode(r.u16(6)); break;
    case 0x0103: gdi.setMapMode(r.u16(6)); break;
    case 0x0104: gdi.setRop2(r.u16(6)); break;
    case 0x0106: gdi.setPolyFillMode(r.u16(6)); break;
    case 0x0209: gdi.setTextColor(ColorRef(r.u32(6))); break;
    case 0x012E: gdi.setTextAlign(r.u16(6)); break;
    case 0x020B: gdi.setWindowOrg(YX(r, 6)); break;
    case 0x020C: {
      const QPointF e = YX(r, 6);
      gdi.setWindowExt(QSizeF(e.x(), e.y()));
      break;
    }
    case 0x020D: gdi.setViewportOrg(YX(r, 6)); break;
    case 0x020E: {
      const QPointF e = YX(r, 6);
      gdi.setViewportExt(QSizeF(e.x(), e.y()));
      break;
    }
    case 0x020F: gdi.offsetWindowOrg(YX(r, 6)); break;
    case 0x0211: gdi.offsetViewportOrg(YX(r, 6)); break;
    // Reading the offsets downwards restores the call order: x numerator, x denominator, y
    // numerator, y denominator.
    case 0x0410: gdi.scaleWindowExt(r.i16(12), r.i16(10), r.i16(8), r.i16(6)); break;
    case 0x0412: gdi.scaleViewportExt(r.i16(12), r.i16(10), r.i16(8), r.i16(6)); break;
    case 0x0213: gdi.lineTo(YX(r, 6)); break;
    case 0x0214: gdi.moveTo(YX(r, 6)); break;
    case 0x0415: gdi.excludeClipRect(Rect16(r, 6)); break;
    case 0x0416: gdi.intersectClipRect(Rect16(r, 6)); break;
    // The end point is stored first, then the start point, then the rectangle, so start is read at
    // 10 and end at 6.
    case 0x0817: gdi.arc(GdiPlayer::ArcKind::Arc, Rect16(r, 14), YX(r, 10), YX(r, 6)); break;
    case 0x0830: gdi.arc(GdiPlayer::ArcKind::Chord, Rect16(r, 14), YX(r, 10), YX(r, 6)); break;
    case 0x081A: gdi.arc(GdiPlayer::ArcKind::Pie, Rect16(r, 14), YX(r, 10), YX(r, 6)); break;
    case 0x0418: gdi.ellipse(Rect16(r, 6)); break;
    case 0x041B: gdi.rectangle(Rect16(r, 6)); break;
    case 0x061C: gdi.roundRect(Rect16(r, 10), QSizeF(r.i16(8), r.i16(6))); break;
    case 0x061D: {  // PATBLT
      const QPointF at = YX(r, 14);
      gdi.patBlt(QRectF(at.x(), at.y(), r.i16(12), r.i16(10)), r.u32(6));
      break;
    }
    case 0x001E: gdi.saveDC(); break;
    // Read as signed because RestoreDC takes negative values as relative to the current state.
    case 0x0127: gdi.restoreDC(r.i16(6)); break;
    case 0x0220: gdi.offsetClip(YX(r, 6)); break;
    case 0x041F: gdi.setPixel(YX(r, 10), ColorRef(r.u32(6))); break;
    case 0x0521: Text(gdi, r, false); break;
    case 0x0A32: Text(gdi, r, true); break;
    case 0x0324: gdi.polygon(Points(r, 6)); break;
    case 0x0325: gdi.polyline(Points(r, 6)); break;
    case 0x0538: {  // POLYPOLYGON
      const quint64 n = r.u16(6);
      if (!r.has(8, n * 2)) break;
      std::vector<QPolygonF> polys;
      // All counts come first, then the points of all polygons in one run, so pt keeps advancing
      // across polygons. With counts 3 and 4 the points start at 12 and the second polygon at 24.
      size_t pt = size_t(8 + n * 2);
      for (quint64 i = 0; i < n; ++i) {
        const quint64 count = r.u16(size_t(8 + i * 2));
        // This leaves only the loop; polygons read before the short one are still drawn.
        if (!r.has(pt, count * 4)) break;
        QPolygonF poly;
        for (quint64 k = 0; k < count; ++k, pt += 4) poly.append(r.point16(pt));
        polys.push_back(std::move(poly));
      }
      gdi.polyPolygon(polys);
      break;
    }
    case 0x012D: gdi.selectObject(r.u16(6)); break;
    case 0x01F0: gdi.deleteObject(r.u16(6)); break;
    case 0x02FA: {
      GdiPen pen;
      pen.style = r.u16(6);
      // Width is stored as a point; only its x is used, which is why the colour starts at 12 and
      // not 10.
      pen.width = r.i16(8);
      pen.color = ColorRef(r.u32(12));
      pen.explicitCaps = (pen.style & 0xFF00) != 0;
      gdi.insertObject(pen);
      break;
    }
    case 0x02FC: {
      GdiBrush b;
      b.style = r.u16(6);
      b.color = ColorRef(r.u32(8));
      b.hatch = r.u16(12);
      gdi.insertObject(b);
      break;
    }
    case 0x02FB: {
      GdiFont f;
      f.height = r.i16(6);
      f.escapement = r.i16(10);
      f.weight = r.i16(14);
      f.italic = r.u8(16) != 0;
      f.underline = r.u8(17) != 0;
      f.strikeOut = r.u8(18) != 0;
      f.charSet = r.u8(19);
      // The face name ends at a zero byte, after 32 bytes or at the end of the record, so it need
      // not be terminated.
      size_t n = 0;
      while (n < 32 && r.has(24 + n, 1) && r.data()[24 + n] != 0) ++n;
      f.face = DecodeAnsi(reinterpret_cast<const char*>(r.data() + 24), n);
      gdi.insertObject(f);
      break;
    }
    case 0x0142: {  // DIBCREATEPATTERNBRUSH
      GdiBrush b;
      b.style = 5;
      // The DIB follows the style and colour usage words. The brush is inserted even without a
      // pattern, so that later object numbers still match.
      if (r.u16(6) != 3) b.pattern = PackedDib(r, 10);
      gdi.insertObject(b);
      break;
    }
    case 0x01F9: {  // CREATEPATTERNBRUSH (Bitmap16)
      GdiBrush b;
      b.style = 3;
      b.pattern = Bitmap16(r, 6);
      gdi.insertObject(b);
      break;
    }
    case 0x06FF: gdi.insertObject(GdiRegion{RegionPath(r)}); break;
    case 0x00F7:  // CREATEPALETTE and the other object creators take a slot
    case 0x06FE: case 0x02FD: case 0x06F8:
      // A hollow brush (style 1) fills the slot; without it, later objects would get different
      // numbers from those the file uses.
      gdi.insertObject(GdiBrush{1, Qt::black, 0, {}});
      break;
    case 0x012C: {  // SELECTCLIPREGION
      const GdiObject* o = gdi.object(r.u16(6));
      const GdiRegion* reg = o ? std::get_if<GdiRegion>(o) : nullptr;
      // The region is kept in logical units and mapped with the transform in force at selection,
      // not at creation. A missing object or one of another type takes the other branch, with an
      // empty path.
      if (reg) gdi.selectClipRegion(gdi.logicalToDevice().map(reg->path), 5, false);
      else gdi.selectClipRegion({}, 5, true);
      break;
    }
    case 0x0228: {  // FILLREGION: region, brush
      const GdiObject* ro = gdi.object(r.u16(6));
      const GdiObject* bo = gdi.object(r.u16(8));
      const GdiRegion* reg = ro ? std::get_if<GdiRegion>(ro) : nullptr;
      const GdiBrush* b = bo ? std::get_if<GdiBrush>(bo) : nullptr;
      if (reg && b) gdi.fillRegionRects(reg->path, b);
      break;
    }
    case 0x012B: {  // PAINTREGION
      const GdiObject* ro = gdi.object(r.u16(6));
      const GdiRegion* reg = ro ? std::get_if<GdiRegion>(ro) : nullptr;
      if (reg) gdi.fillRegionRects(reg->path, nullptr);
      break;
    }
    case 0x012A: {  // INVERTREGION
      const GdiObject* ro = gdi.object(r.u16(6));
      const GdiRegion* reg = ro ? std::get_if<GdiRegion>(ro) : nullptr;
      if (reg) gdi.invertRegion(reg->path);
      break;
    }
    case 0x0940:    // DIBBITBLT
    case 0x0922: {  // BITBLT
      // The form without a bitmap has an unused word before the destination height, which shifts
      // the destination fields by 2 bytes. The source position is not used in that form.
      const size_t o = noBitmap ? 2 : 0;
      const quint32 rop = r.u32(6);
      const QPointF src = YX(r, 10 + o);
      const double h = r.i16(14 + o), w = r.i16(16 + o);
      const QPointF dst = YX(r, 18 + o);
      const QRectF dest(dst.x(), dst.y(), w, h);
      if (noBitmap) {
        gdi.patBlt(dest, rop);
        break;
      }
      const QImage image = function == 0x0940 ? PackedDib(r, 22) : Bitmap16(r, 22);
      gdi.blit(dest, image, QRectF(src.x(), src.y(), w, h), rop);
      break;
    }
    case 0x0B41:    // DIBSTRETCHBLT
    case 0x0B23: {  // STRETCHBLT
      const size_t o = noBitmap ? 2 : 0;
      const quint32 rop = r.u32(6);
      const double sh = r.i16(10 + o), sw = r.i16(12 + o);
      const QPointF src = YX(r, 14 + o);
      const double dh = r.i16(18 + o), dw = r.i16(20 + o);
      const QPointF dst = YX(r, 22 + o);
      const QRectF dest(dst.x(), dst.y(), dw, dh);
      if (noBitmap) {
        gdi.patBlt(dest, rop);
        break;
      }
      const QImage image = function == 0x0B41 ? PackedDib(r, 26) : Bitmap16(r, 26);
      gdi.blit(dest, image, QRectF(src.x(), src.y(), sw, sh), rop);
      break;
    }
    case 0x0F43: {  // STRETCHDIB
      const quint32 rop = r.u32(6);
      const double sh = r.i16(12), sw = r.i16(14);
      const QPointF src = YX(r, 16);
      const double dh = r.i16(20), dw = r.i16(22);
      const QPointF dst = YX(r, 24);
      bool bottomUp = false;
      const QImage image = PackedDib(r, 28, &bottomUp);
      if (image.isNull()) break;
      // For bottom-up DIBs the source y counts from the bottom edge, while the image is addressed
      // from the top. With height 100, y 10 and sh 30, the source starts at row 60.
      const double ys = bottomUp ? image.height() - src.y() - sh : src.y();
      gdi.blit(QRectF(dst.x(), dst.y(), dw, dh), image, QRectF(src.x(), ys, sw, sh), rop);
      break;
    }
    case 0x0D33: {  // SETDIBTODEV
      const QPointF src = YX(r, 12);
      const double h = r.i16(16), w = r.i16(18);
      const QPointF dst = YX(r, 20);
      bool bottomUp = false;
      const QImage image = PackedDib(r, 24, &bottomUp);
      if (image.isNull()) break;
      const double ys = bottomUp ? image.height() - src.y() - h : src.y();
      // This record has no raster operation and no separate destination size, so it is a plain
      // copy with w and h used on both sides.
      gdi.blit(QRectF(dst.x(), dst.y(), w, h), image, QRectF(src.x(), ys, w, h), kSrcCopy);
      break;
    }
    default: break;  // escapes, palettes, mapper flags: nothing to draw
  }
}

}  // namespace

// Relies on data.records holding offsets inside data.bytes, with declared record lengths that also
// stay inside.
void PlayWmf(const MetafileData& data, QPainter& painter, const QRectF& target) {
  GdiPlayer gdi(painter, data.deviceFrame, target, true);
  const uchar* base = reinterpret_cast<const uchar*>(data.bytes.constData());
  const size_t total = size_t(data.bytes.size());
  for (quint32 off : data.records) {
    RecordReader head(base + off, total - off);
    // The size field counts 16-bit words, so it is doubled, in 64 bits to avoid overflow. Limiting
    // the reader to this length keeps has() and size() from reaching into the next record.
    RecordReader r(base + off, size_t(quint64(head.u32(0)) * 2));
    Play(gdi, r);
  }
}

}  // namespace molvex::metafile
