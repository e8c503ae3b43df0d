/*
 * Checks that a Picture owns one Graphic, copies it deeply, picks its class from the bytes rather
 * than the file name, and keeps its old content when a load throws EGraphicError. The tests feed
 * it small BMP, ICO, GIF and JPEG files built in memory, then read every file of the bad corpus
 * folder as each graphic kind. Most checks compare saveToBytes with known input, so they rely on a
 * loaded graphic giving back the same bytes.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "platform/images/Bitmap.h"
#include "platform/images/Picture.h"
#include "support/TestPaths.h"

namespace molvex {
namespace {

// The loops below cover just the kinds listed here, so a new GraphicKind goes untested until it is
// added by hand.
const GraphicKind kAllKinds[] = {GraphicKind::Bitmap, GraphicKind::Icon, GraphicKind::Metafile,
                                 GraphicKind::Gif, GraphicKind::Jpeg};

QImage Solid(int w, int h, QRgb c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// Encoded anew on each call; tests compare a saved picture with a second call, so the encoding has
// to be repeatable.
QByteArray SmallBmp() { return Bitmap::fromImage(Solid(3, 2, qRgb(200, 10, 10)))->saveToBytes(); }

// Solid gives alpha 255 everywhere, so the AND mask that MakeIconDib appends is all zero bits and
// the icon is fully opaque.
QByteArray SmallIco() {
  return test::MakeIco({{4, 4, 32, test::MakeIconDib(Solid(4, 4, qRgb(1, 2, 3)), 32)}});
}

TEST(Graphic, CreateGraphicMakesEveryKind) {
  for (GraphicKind kind : kAllKinds) {
    auto graphic = CreateGraphic(kind);
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->kind(), kind);
    EXPECT_TRUE(graphic->isEmpty());
  }
}

TEST(Picture, CopyClonesTheGraphic) {
  Picture a;
  a.loadFromBytes(GraphicKind::Bitmap, SmallBmp());
  Picture b(a);
  ASSERT_TRUE(b.hasGraphic());
  EXPECT_NE(a.graphic(), b.graphic());
  // Changing the copy must not reach the source, which a shared graphic would let happen.
  b.setTransparent(true);
  EXPECT_FALSE(a.transparent());
  EXPECT_EQ(b.saveToBytes(), a.saveToBytes());

  Picture c;
  c = a;
  EXPECT_NE(c.graphic(), a.graphic());
  c = Picture();
  EXPECT_FALSE(c.hasGraphic());
  EXPECT_TRUE(a.hasGraphic());
}

TEST(Picture, FailedLoadKeepsTheGraphic) {
  Picture picture;
  picture.loadFromBytes(GraphicKind::Bitmap, SmallBmp());
  Graphic* before = picture.graphic();
  for (GraphicKind kind : kAllKinds) {
    SCOPED_TRACE(int(kind));
    EXPECT_THROW(picture.loadFromBytes(kind, QByteArray("no picture at all")), EGraphicError);
    EXPECT_EQ(picture.graphic(), before);
  }
  // The pointer check alone would miss a graphic altered in place, so the bytes are compared too.
  EXPECT_EQ(picture.saveToBytes(), SmallBmp());
}

TEST(Picture, EmptyPictureSavesNothing) {
  Picture picture;
  EXPECT_TRUE(picture.isEmpty());
  EXPECT_TRUE(picture.saveToBytes().isEmpty());
  EXPECT_EQ(picture.size(), QSize(0, 0));
  // Holding a graphic and having content are separate: a Bitmap without pixels makes hasGraphic
  // true while isEmpty stays true.
  picture.setGraphic(std::make_unique<Bitmap>());
  EXPECT_TRUE(picture.hasGraphic());
  EXPECT_TRUE(picture.isEmpty());
}

TEST(Picture, LoadFromFileChoosesTheClassByContent) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    const char* name;
    QByteArray bytes;
    GraphicKind kind;
  } cases[] = {{"a.ico", SmallBmp(), GraphicKind::Bitmap},  // the extension does not count
               {"b.bmp", SmallIco(), GraphicKind::Icon},
               {"c", test::TinyGif(), GraphicKind::Gif},
               {"d.gif", test::EncodeWithQt(Solid(8, 8, qRgb(0, 90, 0)), "JPEG"), GraphicKind::Jpeg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.isEmpty());
    const QString path = dir.filePath(c.name);
    test::WriteFileBytes(path, c.bytes);
    Picture picture;
    picture.loadFromFile(path);
    ASSERT_TRUE(picture.hasGraphic());
    EXPECT_EQ(picture.graphic()->kind(), c.kind);
    EXPECT_EQ(picture.saveToBytes(), c.bytes);
  }
}

TEST(Picture, LoadFromFileReportsUnreadableFiles) {
  QTemporaryDir dir;
  Picture picture;
  picture.loadFromBytes(GraphicKind::Bitmap, SmallBmp());
  EXPECT_THROW(picture.loadFromFile(dir.filePath("missing.bmp")), EGraphicError);
  test::WriteFileBytes(dir.filePath("junk"), QByteArray(100, 'x'));
  EXPECT_THROW(picture.loadFromFile(dir.filePath("junk")), EGraphicError);
  // Twenty bytes keep the 14-byte BMP file header and 6 bytes of the header after it, so the
  // signature is right but the size fields are cut.
  test::WriteFileBytes(dir.filePath("cut.bmp"), SmallBmp().left(20));
  EXPECT_THROW(picture.loadFromFile(dir.filePath("cut.bmp")), EGraphicError);
  EXPECT_EQ(picture.saveToBytes(), SmallBmp());
}

// Every hostile file, read as every class: an error or a graphic, never a crash or hang;
// a file is never taken for a class of another format, and broken BMP and ICO files are
// refused.
TEST(PictureCorpus, BadFilesThroughEveryClass) {
  MOLVEX_REQUIRE_CORPUS();
  const QDir dir(test::CorpusPath("bad"));
  const QStringList files = dir.entryList(QDir::Files, QDir::Name);
  ASSERT_FALSE(files.isEmpty());
  const std::pair<const char*, GraphicKind> prefixes[] = {
      {"bmp-", GraphicKind::Bitmap}, {"ico-", GraphicKind::Icon}, {"gif-", GraphicKind::Gif},
      {"jpeg-", GraphicKind::Jpeg}, {"emf-", GraphicKind::Metafile}, {"wmf-", GraphicKind::Metafile}};
  for (const QString& name : files) {
    const QByteArray bytes = test::ReadFileBytes(dir.filePath(name));
    // Stays unset when no prefix matches, and then the file must fail as every kind.
    std::optional<GraphicKind> own;
    for (const auto& [prefix, kind] : prefixes)
      if (name.startsWith(prefix)) own = kind;
    for (GraphicKind kind : kAllKinds) {
      SCOPED_TRACE(name.toStdString() + " as kind " + std::to_string(int(kind)));
      Picture picture;
      bool loaded = false;
      try {
        picture.loadFromBytes(kind, bytes);
        loaded = true;
      } catch (const EGraphicError&) {
      }
      // A gif- file read as Gif may load or throw, but read as Jpeg it must throw. A bmp- file
      // must throw even as Bitmap.
      const bool mustFail = !own || *own != kind || kind == GraphicKind::Bitmap || kind == GraphicKind::Icon;
      if (mustFail) {
        EXPECT_FALSE(loaded);
      }
      if (loaded) {
        EXPECT_LE(picture.width(), 65535);
        EXPECT_LE(picture.height(), 65535);
      }
    }
  }
}

}  // namespace
}  // namespace molvex
