#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QPainter>
#include <QtEndian>

#include "platform/metafile/Metafile.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

using test::CorpusPath;
using test::ReadFileBytes;

QStringList CorpusFiles(const QString& folder, const QStringList& patterns) {
  QDir dir(CorpusPath(folder));
  QStringList out;
  for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
    out << folder + QLatin1Char('/') + name;
  return out;
}

// Fraction of pixels a draw left not fully transparent.
double CoveredFraction(const QImage& image) {
  qint64 covered = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) ++covered;
  return double(covered) / (double(image.width()) * image.height());
}

QImage Render(const Metafile& m, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  m.draw(p, QRect(QPoint(0, 0), size), true);
  p.end();
  return image;
}

QSize FitInto(QSize s, int longest) {
  if (s.isEmpty()) return QSize(longest, longest);
  return s.scaled(longest, longest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Every EMF and WMF of the corpus loads, saves back byte for byte, and draws
// something.
TEST(MetafileCorpus, LoadsSavesIdenticallyAndDraws) {
  MOLVEX_REQUIRE_CORPUS();
  const QStringList files = CorpusFiles("emf", {"*.emf"}) + CorpusFiles("wmf", {"*.wmf"});
  ASSERT_GE(files.size(), 20);
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QByteArray bytes = ReadFileBytes(CorpusPath(file));
    Metafile m;
    ASSERT_NO_THROW(m.loadFromBytes(bytes));
    EXPECT_EQ(m.saveToBytes(), bytes);
    EXPECT_EQ(m.format(), file.endsWith(".emf") ? Metafile::Format::Enhanced
                                                : Metafile::Format::Windows);
    EXPECT_GT(m.recordCount(), 1);
    const QImage image = Render(m, FitInto(m.size(), 300));
    const double covered = CoveredFraction(image);
    std::cout << "  " << file.toStdString() << ": " << m.width() << "x" << m.height()
              << ", " << m.recordCount() << " records, " << int(covered * 1000) / 10.0
              << "% of a 300px rendering covered\n";
    // Two files draw nothing in EMF terms: test-030 only selects stock objects,
    // and test_libuemf_p_ref keeps its whole drawing in EMF+ comments, which are
    // not played.
    if (file.endsWith("emf2svg-test-030.emf") || file.endsWith("uemf-test_libuemf_p_ref.emf"))
      EXPECT_EQ(covered, 0.0);
    else
      EXPECT_GT(covered, 0.0);
  }
}

// Clones share nothing mutable and a copy saves the same bytes.
TEST(MetafileCorpus, CloneKeepsBytesAndFormat) {
  MOLVEX_REQUIRE_CORPUS();
  Metafile m;
  m.loadFromBytes(ReadFileBytes(CorpusPath("wmf/pillow-drawing.wmf")));
  m.setTransparent(true);
  const std::unique_ptr<Graphic> copy = m.clone();
  EXPECT_EQ(copy->kind(), GraphicKind::Metafile);
  EXPECT_EQ(copy->saveToBytes(), m.saveToBytes());
  EXPECT_EQ(copy->size(), m.size());
  EXPECT_TRUE(copy->transparent());
}

// Sizes: EMF frames (0.01 mm) and placeable boxes (units per inch) at 96 dpi.
TEST(MetafileCorpus, SizesFollowFrameAndPlaceableBox) {
  MOLVEX_REQUIRE_CORPUS();
  struct Case {
    const char* file;
    QSize size;
  } cases[] = {
      // frame 0..1925 x 0..1870 hundredths of a mm
      {"emf/libgdiplus-test.emf", QSize(73, 71)},
      // A4 landscape frame (296.99 x 209.99 mm)
      {"emf/uemf-test_libuemf_ref.emf", QSize(1122, 794)},
      // y-up frame with negative top: the extent counts
      {"emf/uemf-test_mm_twips_ref.emf", QSize(1122, 794)},
      // box (-4,-4)-(218,37) at 96 units per inch
      {"wmf/libwmf-formula1.wmf", QSize(222, 41)},
      // box 27940 x 21590 at 2540 units per inch: US letter
      {"wmf/wmf2svg-fulltest.wmf", QSize(1056, 816)},
      // negative y box (-1821,-2387)-(64,-365), 1000 per inch
      {"wmf/poi-santa.wmf", QSize(181, 194)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Metafile m;
    m.loadFromBytes(ReadFileBytes(CorpusPath(c.file)));
    EXPECT_EQ(m.size(), c.size);
    const QImage image = m.toImage();
    EXPECT_EQ(image.size(), c.size);
  }
}

// The STRETCHDIBITS picture of libgdiplus-test.emf covers the whole frame: its
// rendering is opaque everywhere, while a line drawing leaves most pixels alone.
TEST(MetafileCorpus, BitmapRecordFillsItsFrameAndVectorsLeaveBackground) {
  MOLVEX_REQUIRE_CORPUS();
  Metafile picture;
  picture.loadFromBytes(ReadFileBytes(CorpusPath("emf/libgdiplus-test.emf")));
  EXPECT_GT(CoveredFraction(Render(picture, QSize(100, 100))), 0.95);

  Metafile drawing;
  drawing.loadFromBytes(ReadFileBytes(CorpusPath("wmf/libwmf-arrow01.wmf")));
  const double covered = CoveredFraction(Render(drawing, QSize(200, 200)));
  EXPECT_GT(covered, 0.01);
  EXPECT_LT(covered, 0.9);
}

// Draw stays inside its target rectangle.
TEST(MetafileCorpus, DrawingIsClippedToTarget) {
  MOLVEX_REQUIRE_CORPUS();
  Metafile m;
  m.loadFromBytes(ReadFileBytes(CorpusPath("emf/wmf2svg-fulltest.emf")));
  QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  m.draw(p, QRect(50, 50, 100, 100), true);
  p.end();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (!QRect(50, 50, 100, 100).contains(x, y)) {
        ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
      }
}

// ---------------------------------------------------------------- hostile input

// Every file of bad/ either fails to load with EGraphicError or loads and draws
// without crashing.
TEST(MetafileHostile, BadCorpusFilesAreRejectedOrDegrade) {
  MOLVEX_REQUIRE_CORPUS();
  const QStringList files = CorpusFiles("bad", {"*"});
  ASSERT_FALSE(files.isEmpty());
  int rejected = 0, degraded = 0;
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QByteArray bytes = ReadFileBytes(CorpusPath(file));
    Metafile m;
    try {
      m.loadFromBytes(bytes);
    } catch (const EGraphicError&) {
      ++rejected;
      continue;
    }
    ++degraded;
    EXPECT_TRUE(file.endsWith(".emf") || file.endsWith(".wmf")) << "accepted a non-metafile";
    Render(m, QSize(120, 120));
    (void)m.toImage();
  }
  std::cout << "  bad/: " << rejected << " rejected, " << degraded << " loaded degraded\n";
}

QByteArray Le32(quint32 v) {
  QByteArray b(4, '\0');
  qToLittleEndian(v, b.data());
  return b;
}

TEST(MetafileHostile, NonMetafilesAreRejected) {
  const QByteArray cases[] = {
      QByteArray(),
      QByteArray("BM"),
      QByteArray(100, '\0'),
      QByteArray(1000, '\xFF'),
      Le32(1) + Le32(88) + QByteArray(80, '\0'),            // EMF header without signature
      Le32(0x9AC6CDD7) + QByteArray(10, '\0'),             // placeable key, nothing else
  };
  for (const QByteArray& bytes : cases) {
    Metafile m;
    EXPECT_THROW(m.loadFromBytes(bytes), EGraphicError) << bytes.size();
    EXPECT_TRUE(m.isEmpty());
  }
}

// A failed load keeps the previous content.
TEST(MetafileHostile, FailedLoadKeepsContent) {
  MOLVEX_REQUIRE_CORPUS();
  Metafile m;
  const QByteArray good = ReadFileBytes(CorpusPath("emf/pillow-drawing.emf"));
  m.loadFromBytes(good);
  EXPECT_THROW(m.loadFromBytes(QByteArray("not a metafile at all")), EGraphicError);
  EXPECT_EQ(m.saveToBytes(), good);
}

// Cutting a real file at every record boundary, or patching a record's size to
// 0 or 0xFFFFFFFF, gives an error or a degraded picture, never a crash or hang.
TEST(MetafileHostile, TruncatedAndPatchedRecords) {
  MOLVEX_REQUIRE_CORPUS();
  for (const char* file : {"wmf/uemf-test_libuemf_ref.wmf", "emf/uemf-test_mm_text_ref.emf",
                           "wmf/libwmf-arrow01.wmf", "emf/pillow-drawing.emf"}) {
    SCOPED_TRACE(file);
    const QByteArray bytes = ReadFileBytes(CorpusPath(file));
    const bool emf = QByteArray(file).endsWith(".emf");
    // Record boundaries.
    std::vector<qsizetype> starts;
    qsizetype off = emf ? 0 : 22 + 18;
    while (off + 8 <= bytes.size()) {
      starts.push_back(off);
      const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + off + (emf ? 4 : 0));
      const qsizetype step = emf ? qsizetype(size) : qsizetype(size) * 2;
      if (step < 6) break;
      off += step;
    }
    ASSERT_GT(starts.size(), 3u);
    const size_t stride = std::max<size_t>(1, starts.size() / 60);
    for (size_t i = 0; i < starts.size(); i += stride) {
      for (int variant = 0; variant < 4; ++variant) {
        QByteArray b = bytes;
        const qsizetype at = starts[i];
        if (variant == 0) b.truncate(at + 3);
        if (variant == 1) qToLittleEndian<quint32>(0, b.data() + at);
        if (variant == 2) qToLittleEndian<quint32>(0xFFFFFFFF, b.data() + at);
        if (variant == 3 && at + 12 <= b.size())  // scramble the first parameters
          qToLittleEndian<quint32>(0x7FFFFFFF, b.data() + at + 6);
        Metafile m;
        try {
          m.loadFromBytes(b);
        } catch (const EGraphicError&) {
          continue;
        }
        Render(m, QSize(64, 64));
      }
    }
  }
}

// A bitmap record declaring a giant DIB is skipped instead of allocated: the
// picture then draws exactly as without that record.
TEST(MetafileHostile, GiantBitmapInRecordIsSkipped) {
  MOLVEX_REQUIRE_CORPUS();
  const QByteArray original = ReadFileBytes(CorpusPath("emf/libgdiplus-test.emf"));
  QByteArray giant = original, without = original;
  qsizetype off = 0;
  bool patched = false;
  while (off + 8 <= original.size()) {
    const quint32 type = qFromLittleEndian<quint32>(original.constData() + off);
    const quint32 size = qFromLittleEndian<quint32>(original.constData() + off + 4);
    if (type == 81) {  // STRETCHDIBITS: 1,000,000 x 1,000,000 pixels
      const quint32 offBmi = qFromLittleEndian<quint32>(original.constData() + off + 48);
      qToLittleEndian<qint32>(1000000, giant.data() + off + offBmi + 4);
      qToLittleEndian<qint32>(1000000, giant.data() + off + offBmi + 8);
      qToLittleEndian<quint32>(69, without.data() + off);  // an unused record type
      patched = true;
    }
    if (size < 8) break;
    off += size;
  }
  ASSERT_TRUE(patched);
  Metafile a, b, c;
  a.loadFromBytes(giant);
  b.loadFromBytes(without);
  c.loadFromBytes(original);
  EXPECT_EQ(Render(a, QSize(50, 50)), Render(b, QSize(50, 50)));
  EXPECT_NE(Render(c, QSize(50, 50)), Render(b, QSize(50, 50)));
}

}  // namespace
}  // namespace molvex
