// Small metafiles written record by record with libUEMF, played back and checked at
// exact pixels: the shape of ellipses and pies, window and viewport origins, and the
// last row and column a clip rectangle lets through.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/metafile/Metafile.h"

extern "C" {
#include <uemf.h>
#include <uwmf.h>
}

namespace molvex {
namespace {

constexpr int kSide = 96;  // pixels at 96 dpi, one logical unit each
const QRgb kInk = qRgb(255, 0, 0);

// GDI rectangle: right and bottom are the first column and row left out.
struct Box {
  int left, top, right, bottom;
};

struct Step {
  enum Kind {
    Ellipse,        // box
    Rectangle,      // box
    Pie,            // box, from, to
    WindowOrg,      // from
    ViewportOrg,    // from
    IntersectClip,  // box, logical units
    ExcludeClip,    // box, logical units
    ClipRegion,     // box, device units (EMF only)
    Clockwise,      // arcs turn clockwise (EMF only)
  } kind;
  Box box{};
  QPoint from{}, to{};
};

bool EmfOnly(const Step& s) { return s.kind == Step::ClipRegion || s.kind == Step::Clockwise; }

// Records from libUEMF's writers; each returned buffer is copied and freed.
class Records {
 public:
  explicit Records(bool wmf) : wmf_(wmf) {}
  void add(char* record) {
    ASSERT_NE(record, nullptr);
    const quint32 bytes = wmf_ ? qFromLittleEndian<quint32>(record) * 2 : qFromLittleEndian<quint32>(record + 4);
    bytes_.append(record, qsizetype(bytes));
    maxWords_ = std::max(maxWords_, bytes / 2);
    ++count_;
    std::free(record);
  }
  QByteArray& bytes() { return bytes_; }
  quint32 count() const { return count_; }
  quint32 maxWords() const { return maxWords_; }

 private:
  bool wmf_;
  QByteArray bytes_;
  quint32 count_ = 0, maxWords_ = 0;
};

U_RECTL RectL(const Box& b) { return rectl_set(point32_set(b.left, b.top), point32_set(b.right, b.bottom)); }
U_RECT16 Rect16(const Box& b) {
  return U_RECT16{qint16(b.left), qint16(b.top), qint16(b.right), qint16(b.bottom)};
}

// An EMF on a 96 dpi reference device (1920 px = 508 mm), frame kSide x kSide pixels:
// a red solid brush and the null pen are selected before the steps.
QByteArray MakeEmf(const std::vector<Step>& steps) {
  Records r(false);
  const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(kSide - 1, kSide - 1));
  const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(kSide * 2540 / 96, kSide * 2540 / 96));
  r.add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(1920, 1440), sizel_set(508, 381), 0));
  r.add(U_EMRCREATEBRUSHINDIRECT_set(1, logbrush_set(U_BS_SOLID, colorref3_set(255, 0, 0), 0)));
  r.add(U_EMRSELECTOBJECT_set(1));
  r.add(U_EMRSELECTOBJECT_set(U_NULL_PEN));
  for (const Step& s : steps) {
    const U_POINTL from = point32_set(s.from.x(), s.from.y()), to = point32_set(s.to.x(), s.to.y());
    switch (s.kind) {
      case Step::Ellipse: r.add(U_EMRELLIPSE_set(RectL(s.box))); break;
      case Step::Rectangle: r.add(U_EMRRECTANGLE_set(RectL(s.box))); break;
      case Step::Pie: r.add(U_EMRPIE_set(RectL(s.box), from, to)); break;
      case Step::WindowOrg: r.add(U_EMRSETWINDOWORGEX_set(from)); break;
      case Step::ViewportOrg: r.add(U_EMRSETVIEWPORTORGEX_set(from)); break;
      case Step::IntersectClip: r.add(U_EMRINTERSECTCLIPRECT_set(RectL(s.box))); break;
      case Step::ExcludeClip: r.add(U_EMREXCLUDECLIPRECT_set(RectL(s.box))); break;
      case Step::Clockwise: r.add(U_EMRSETARCDIRECTION_set(U_AD_CLOCKWISE)); break;
      case Step::ClipRegion: {
        U_RECTL rect = RectL(s.box);
        PU_RGNDATA data = rgndata_set(rgndataheader_set(1, rect), &rect);
        r.add(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
        std::free(data);
        break;
      }
    }
  }
  // libUEMF writes EOF only through its file tracker: this one is put together here.
  const quint32 eofFields[5] = {U_EMR_EOF, 20, 0, 16, 20};  // no palette; nSizeLast
  char* eof = static_cast<char*>(std::malloc(sizeof eofFields));
  for (int i = 0; i < 5; ++i) qToLittleEndian<quint32>(eofFields[i], eof + 4 * i);
  r.add(eof);
  uchar* p = reinterpret_cast<uchar*>(r.bytes().data());
  qToLittleEndian<quint32>(quint32(r.bytes().size()), p + 48);
  qToLittleEndian<quint32>(r.count(), p + 52);
  qToLittleEndian<quint16>(2, p + 56);
  return r.bytes();
}

// A placeable WMF whose box is kSide x kSide units at 96 units per inch and whose
// window starts as that box: slot 0 a red solid brush, slot 1 the null pen.
QByteArray MakeWmf(const std::vector<Step>& steps) {
  Records r(true);
  r.bytes() = QByteArray(22 + 18, '\0');
  r.add(U_WMRSETWINDOWORG_set(point16_set(0, 0)));
  r.add(U_WMRSETWINDOWEXT_set(point16_set(kSide, kSide)));
  r.add(U_WMRCREATEBRUSHINDIRECT_set(U_WLOGBRUSH_set(U_BS_SOLID, colorref3_set(255, 0, 0), 0)));
  r.add(U_WMRCREATEPENINDIRECT_set(U_PEN_set(U_PS_NULL, 0, colorref3_set(0, 0, 0))));
  r.add(U_WMRSELECTOBJECT_set(0));
  r.add(U_WMRSELECTOBJECT_set(1));
  for (const Step& s : steps) {
    const U_POINT16 from = point16_set(qint16(s.from.x()), qint16(s.from.y()));
    const U_POINT16 to = point16_set(qint16(s.to.x()), qint16(s.to.y()));
    switch (s.kind) {
      case Step::Ellipse: r.add(U_WMRELLIPSE_set(Rect16(s.box))); break;
      case Step::Rectangle: r.add(U_WMRRECTANGLE_set(Rect16(s.box))); break;
      case Step::Pie: r.add(U_WMRPIE_set(from, to, Rect16(s.box))); break;
      case Step::WindowOrg: r.add(U_WMRSETWINDOWORG_set(from)); break;
      case Step::ViewportOrg: r.add(U_WMRSETVIEWPORTORG_set(from)); break;
      case Step::IntersectClip: r.add(U_WMRINTERSECTCLIPRECT_set(Rect16(s.box))); break;
      case Step::ExcludeClip: r.add(U_WMREXCLUDECLIPRECT_set(Rect16(s.box))); break;
      case Step::ClipRegion: case Step::Clockwise: ADD_FAILURE() << "no such WMF record"; break;
    }
  }
  r.add(U_WMREOF_set());
  uchar* p = reinterpret_cast<uchar*>(r.bytes().data());
  qToLittleEndian<quint32>(0x9AC6CDD7, p);
  qToLittleEndian<qint16>(kSide, p + 10);
  qToLittleEndian<qint16>(kSide, p + 12);
  qToLittleEndian<quint16>(96, p + 14);
  quint16 sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= qFromLittleEndian<quint16>(p + i * 2);
  qToLittleEndian<quint16>(sum, p + 20);
  uchar* h = p + 22;
  qToLittleEndian<quint16>(1, h);
  qToLittleEndian<quint16>(9, h + 2);
  qToLittleEndian<quint16>(0x0300, h + 4);
  qToLittleEndian<quint32>(quint32((r.bytes().size() - 22) / 2), h + 6);
  qToLittleEndian<quint16>(2, h + 10);
  qToLittleEndian<quint32>(r.maxWords(), h + 12);
  return r.bytes();
}

struct PlaybackCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<QPoint> ink;    // pixels the red brush must paint
  std::vector<QPoint> blank;  // pixels that must stay transparent
};

// A filled rectangle over the whole picture, for the clip cases.
const Step kFillAll{Step::Rectangle, {0, 0, kSide, kSide}};
// Rectangle (0,0)-(20,20) in logical units: device pixels 30..48 x 20..38 in the
// origin cases, where it would be at 0..18 without the origins.
const Step kSmallBox{Step::Rectangle, {0, 0, 20, 20}};
const std::vector<QPoint> kMovedBoxInk = {{30, 20}, {48, 20}, {30, 38}, {47, 37}};
const std::vector<QPoint> kMovedBoxBlank = {{10, 10}, {28, 21}, {31, 18}, {51, 21}, {31, 41}};
// IntersectClipRect (20,20)-(60,50) lets columns 20..59 and rows 20..49 through.
const std::vector<QPoint> kClipInk = {{20, 20}, {59, 20}, {20, 49}, {59, 49}, {40, 35}};
const std::vector<QPoint> kClipBlank = {{19, 20}, {20, 19}, {60, 20}, {59, 50}, {60, 50}, {19, 49}};

// Ellipse and pie box (16,16)-(80,80): centre (47.5, 47.5), radius 31.5 after GDI's
// one-pixel inset; its corners (21,21) and the like lie outside the ellipse.
const Box kRound{16, 16, 80, 80};

std::vector<PlaybackCase> PlaybackCases() {
  return {
      {"ellipse", {{Step::Ellipse, kRound}},
       {{47, 47}, {47, 18}, {18, 47}, {77, 47}, {47, 77}},
       {{21, 21}, {74, 21}, {21, 74}, {74, 74}, {16, 16}, {15, 47}, {47, 80}}},
      // Counter-clockwise (the default) from three o'clock to twelve: the upper right quarter.
      {"pie, a quarter", {{Step::Pie, kRound, {80, 48}, {48, 16}}},
       {{60, 36}, {70, 45}, {50, 25}},
       {{36, 36}, {36, 60}, {60, 60}, {30, 45}}},
      // From three o'clock to half past one: a 45 degree wedge just above the x axis.
      {"pie, 45 degrees", {{Step::Pie, kRound, {80, 48}, {80, 16}}},
       {{70, 40}, {65, 35}},
       {{55, 25}, {36, 36}, {36, 60}, {60, 60}}},
      // The same radials turned clockwise: three quarters, all but the upper right.
      {"pie, clockwise", {{Step::Clockwise}, {Step::Pie, kRound, {80, 48}, {48, 16}}},
       {{36, 36}, {36, 60}, {60, 60}},
       {{60, 36}, {70, 42}}},
      {"window origin", {{Step::WindowOrg, {}, {-30, -20}}, kSmallBox}, kMovedBoxInk, kMovedBoxBlank},
      {"viewport origin", {{Step::ViewportOrg, {}, {30, 20}}, kSmallBox}, kMovedBoxInk, kMovedBoxBlank},
      {"window and viewport origins",
       {{Step::WindowOrg, {}, {10, 10}}, {Step::ViewportOrg, {}, {40, 30}}, kSmallBox},
       kMovedBoxInk, kMovedBoxBlank},
      {"intersect clip rectangle", {{Step::IntersectClip, {20, 20, 60, 50}}, kFillAll}, kClipInk, kClipBlank},
      // A clip rectangle is in logical units: the window origin moves it too.
      {"intersect clip rectangle after a window origin",
       {{Step::WindowOrg, {}, {-10, -10}}, {Step::IntersectClip, {10, 10, 50, 40}},
        {Step::Rectangle, {-10, -10, kSide, kSide}}},
       kClipInk, kClipBlank},
      {"clip region", {{Step::ClipRegion, {20, 20, 60, 50}}, kFillAll}, kClipInk, kClipBlank},
      // ExcludeClipRect (30,30)-(40,40) leaves out columns and rows 30..39 only.
      {"exclude clip rectangle", {{Step::ExcludeClip, {30, 30, 40, 40}}, kFillAll},
       {{29, 35}, {40, 35}, {35, 29}, {35, 40}, {29, 29}, {40, 40}},
       {{30, 30}, {39, 39}, {30, 39}, {39, 30}, {35, 35}}},
  };
}

enum class Kind { Emf, Wmf };

// Each case in both formats (where the format has the records), rendered at the
// picture's own size and at twice it: a point (x, y) at 1x is the 2x2 block at (2x, 2y).
TEST(MetafilePlayback, ShapesOriginsAndClipsLandOnExactPixels) {
  for (const PlaybackCase& c : PlaybackCases()) {
    for (const Kind kind : {Kind::Emf, Kind::Wmf}) {
      const bool emfOnly = std::any_of(c.steps.begin(), c.steps.end(), EmfOnly);
      if (kind == Kind::Wmf && emfOnly) continue;
      const char* format = kind == Kind::Emf ? "EMF" : "WMF";
      SCOPED_TRACE(std::string(c.what) + " in " + format);
      Metafile m;
      ASSERT_NO_THROW(m.loadFromBytes(kind == Kind::Emf ? MakeEmf(c.steps) : MakeWmf(c.steps)));
      ASSERT_EQ(m.size(), QSize(kSide, kSide));
      for (const int scale : {1, 2}) {
        QImage image(kSide * scale, kSide * scale, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
          QPainter p(&image);
          m.draw(p, image.rect(), true);
        }
        for (const QPoint& at : c.ink)
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              EXPECT_EQ(image.pixel(at * scale + QPoint(dx, dy)), kInk)
                  << "ink expected at " << at.x() << "," << at.y() << " scale " << scale;
        for (const QPoint& at : c.blank)
          for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
              EXPECT_EQ(qAlpha(image.pixel(at * scale + QPoint(dx, dy))), 0)
                  << "nothing expected at " << at.x() << "," << at.y() << " scale " << scale;
      }
    }
  }
}

}  // namespace
}  // namespace molvex
