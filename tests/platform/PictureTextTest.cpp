/*
 * Checks that a picture turns into one line of text, made of its type word, its transparency flag
 * and the hex of its file bytes, and that a picture can be read back from a type word and raw
 * bytes. The helpers at the top build tiny pictures in memory, so the expected bytes are at hand
 * in each test. Reading takes the word and the decoded bytes and leaves the flag to the caller. It
 * either gives the picture a new graphic or fails and changes nothing.
 */
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "codecs/PlanUtils.h"
#include "platform/images/Bitmap.h"
#include "platform/images/PictureText.h"

namespace molvex {
namespace {

QImage Solid(int w, int h, QRgb c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// Saved by Bitmap itself, so loading these bytes and saving them again can be compared byte for
// byte.
QByteArray SmallBmp() { return Bitmap::fromImage(Solid(2, 2, qRgb(9, 8, 7)))->saveToBytes(); }
QByteArray SmallIco() { return test::MakeIco({{4, 4, 32, test::MakeIconDib(Solid(4, 4, qRgb(1, 2, 3)), 32)}}); }
QByteArray SmallJpeg() { return test::EncodeWithQt(Solid(8, 8, qRgb(0, 0, 200)), "JPEG"); }

Picture BitmapPicture() {
  Picture picture;
  picture.loadFromBytes(GraphicKind::Bitmap, SmallBmp());
  return picture;
}

TEST(PictureTypeName, OneWordPerClass) {
  EXPECT_EQ(PictureTypeName(nullptr), "");
  Picture picture;
  EXPECT_EQ(PictureTypeName(&picture), "");
  const std::pair<GraphicKind, const char*> words[] = {{GraphicKind::Bitmap, "Bitmap"},
                                                        {GraphicKind::Icon, "Icon"},
                                                        {GraphicKind::Metafile, "Metafile"},
                                                        {GraphicKind::Gif, "GIF"},
                                                        {GraphicKind::Jpeg, "JPEG"}};
  for (const auto& [kind, word] : words) {
    picture.setGraphic(CreateGraphic(kind));
    EXPECT_EQ(PictureTypeName(&picture), word);  // an empty graphic still has its class
  }
}

TEST(PictureToText, EmptyPicturesGiveEmptyText) {
  Picture picture;
  EXPECT_EQ(PictureToText(picture), "");
  // A fresh Bitmap already has its type word, as the test above shows, yet the text must be empty
  // and not "Bitmap,0,".
  picture.setGraphic(std::make_unique<Bitmap>());
  EXPECT_EQ(PictureToText(picture), "");
}

TEST(PictureToText, TypeFlagAndHexOfTheFileBytes) {
  Picture picture = BitmapPicture();
  const QByteArray text = PictureToText(picture);
  // 424D is the hex of "BM", the two letters a BMP file starts with.
  EXPECT_TRUE(text.startsWith("Bitmap,0,424D")) << text.left(20).constData();
  EXPECT_EQ(text, "Bitmap,0," + StreamToHex(SmallBmp()));
  picture.setTransparent(true);
  EXPECT_TRUE(PictureToText(picture).startsWith("Bitmap,1,424D"));
  EXPECT_EQ(picture.saveToBytes(), SmallBmp());  // writing leaves no trace

  Picture icon;
  icon.loadFromBytes(GraphicKind::Icon, SmallIco());
  // The flag is 1 though nothing here set it, so a loaded icon counts as transparent on its own.
  // 00000100 is how an ICO file starts: a zero word, then type 1 with its low byte first.
  EXPECT_TRUE(PictureToText(icon).startsWith("Icon,1,00000100"));
}

TEST(PictureFromText, TypeWordsInAnyCaseAndPadding) {
  const struct {
    const char* type;
    QByteArray bytes;
    GraphicKind kind;
  } cases[] = {{" jpeg ", SmallJpeg(), GraphicKind::Jpeg},
               {"bitmap", SmallBmp(), GraphicKind::Bitmap},
               {"\tIcon\r\n", SmallIco(), GraphicKind::Icon},
               {"Gif", test::TinyGif(), GraphicKind::Gif}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Picture picture;
    // Stops here on failure, because kind() below needs a graphic to be there.
    ASSERT_TRUE(PictureFromText(c.type, &picture, c.bytes));
    EXPECT_EQ(picture.graphic()->kind(), c.kind);
    EXPECT_EQ(picture.saveToBytes(), c.bytes);
  }
}

TEST(PictureFromText, FailuresLeaveThePictureAlone) {
  // "JPG" fails because the word is "Jpeg"; "BITMAP" is a known word, but GIF bytes do not fit it;
  // "Bit map" shows that blanks are dropped at the ends and not inside.
  const struct {
    const char* name;
    const char* type;
    QByteArray bytes;
  } cases[] = {{"UnknownWord", "JPG", SmallJpeg()},
               {"WordOfAnotherClass", "BITMAP", test::TinyGif()},
               {"EmptyStream", "Bitmap", QByteArray()},
               {"EmptyStreamEmptyType", "", QByteArray()},
               {"NothingReadsIt", "", QByteArray("neither picture nor anything else")},
               {"InnerBlank", "Bit map", SmallBmp()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = BitmapPicture();
    // Kept to compare addresses: the very same graphic must stay, not an equal copy.
    Graphic* before = picture.graphic();
    EXPECT_FALSE(PictureFromText(c.type, &picture, c.bytes));
    EXPECT_EQ(picture.graphic(), before);
    EXPECT_EQ(picture.saveToBytes(), SmallBmp());
  }
  EXPECT_FALSE(PictureFromText("Bitmap", nullptr, SmallBmp()));
}

TEST(PictureFromText, EmptyTypeProbesTheClasses) {
  const struct {
    const char* name;
    QByteArray bytes;
    GraphicKind kind;
  } cases[] = {{"Bitmap", SmallBmp(), GraphicKind::Bitmap},
               {"Icon", SmallIco(), GraphicKind::Icon},
               {"Jpeg", SmallJpeg(), GraphicKind::Jpeg},
               {"GifLast", test::TinyGif(), GraphicKind::Gif}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    // Two blanks trim to an empty type, so the class has to be found from the bytes alone.
    ASSERT_TRUE(PictureFromText("  ", &picture, c.bytes));
    EXPECT_EQ(picture.graphic()->kind(), c.kind);
  }
}

TEST(PictureFromText, ReadsWhatPictureToTextWrote) {
  Picture original = BitmapPicture();
  // Set so that the copy's cleared flag below shows that reading did not carry it over.
  original.setTransparent(true);
  const QList<QByteArray> parts = PictureToText(original).split(',');
  // Neither the word nor the hex holds a comma, so the split gives type, flag and hex; the check
  // guards the indexing below.
  ASSERT_EQ(parts.size(), 3);
  Picture copy;
  ASSERT_TRUE(PictureFromText(parts[0], &copy, HexToStream(parts[2])));
  EXPECT_EQ(copy.saveToBytes(), original.saveToBytes());
  EXPECT_FALSE(copy.transparent());  // the flag is the caller's to apply
}

}  // namespace
}  // namespace molvex
