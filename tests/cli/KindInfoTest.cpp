// What `info` tells about pictures, animated pictures, GIFs and composites, and that
// `export` draws them.

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sstream>

#include "cli/CliCommands.h"
#include "plan/PictureFixtures.h"
#include "support/TestPaths.h"

using namespace molvex;
using namespace molvex::cli;

namespace {

// GoogleTest builds a new fixture object for each test, so both tests below start from their own
// temporary folder with a freshly written in.pln, and the folder goes when the object is
// destroyed.
class KindInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One 40 by 10 bitmap, red on the left and green on the right, serves two objects: whole as
    // the standard picture and cut into two frames as the AniPicture.
    const QByteArray strip = StreamToHex(test::BmpBytes(test::Bands(40, 10, {0xFFFF0000u, 0xFF00FF00u})));
    const QByteArray gif = StreamToHex(test::GifWithDelays({0, 30, 2000}));
    // The order of the objects matters, because the info test finds them by index. The second
    // Picture holds only five bytes, "BM" and three zeros, which is shorter than a bitmap file
    // header, so it is the one that fails to decode.
    test::WriteFileBytes(Path("in.pln"),
                         "Scale 200,100\r\n"
                         "StandardPicture Logo,Bitmap,1," + strip + "\r\n"
                         "Object Picture\r\nX1=0\r\nY1=0\r\nX2=50\r\nY2=50\r\nGraphic=%logo%\r\nEnd\r\n"
                         "Object Picture\r\nX1=50\r\nY1=0\r\nX2=100\r\nY2=50\r\nBrushStyle=0\r\n"
                         "Graphic=424D000000\r\nType=Bitmap\r\nEnd\r\n"
                         "Object AniPicture\r\nX1=100\r\nY1=0\r\nX2=150\r\nY2=50\r\nGraphic=" + strip +
                         "\r\nImageCount=2\r\nInterval=300\r\nEnd\r\n"
                         "Object Composite\r\nX1=0\r\nY1=50\r\nX2=200\r\nY2=100\r\n"
                         "  Object AniGif\r\n  X1=150\r\n  Y1=50\r\n  X2=200\r\n  Y2=100\r\n  Graphic=" + gif +
                         "\r\n  End\r\n"
                         "End\r\n"
                         "Object Text\r\nX1=0\r\nY1=0\r\nX2=50\r\nY2=20\r\nCaption=Hall = 12 m\xC2\xB2\r\n"
                         "FontName=Arial\r\nFontSize=14\r\nFontColor=Red\r\nStyle=BU\r\nAlignment=Right\r\n"
                         "Escapement=370\r\nEnd\r\n");
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(KindInfoTest, InfoShowsImagesFramesDelaysChildrenAndWhyDataCouldNotBeDecoded) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand({"info", Path("in.pln")}, out, err), kExitOk) << err.str();
  const QJsonArray objects = QJsonDocument::fromJson(QByteArray::fromStdString(out.str()))["objects"].toArray();
  // Five objects stand at the top level. The AniGif inside the Composite gets its own entry right
  // after its parent, which makes six and puts the Text at index 5.
  ASSERT_EQ(objects.size(), 6);

  const QJsonObject logo = objects[0].toObject()["picture"].toObject();
  EXPECT_EQ(logo["type"].toString(), "Bitmap");
  EXPECT_EQ(logo["width"].toInt(), 40);
  // The plan defines the name as Logo and refers to it as %logo%. The output gives it in upper
  // case.
  EXPECT_EQ(logo["standardName"].toString(), "LOGO");
  EXPECT_TRUE(logo["error"].isNull());

  const QJsonObject broken = objects[1].toObject()["picture"].toObject();
  // The type is empty although the plan says Type=Bitmap, so the declared type is not echoed for
  // data that fails to decode.
  EXPECT_EQ(broken["type"].toString(), "");
  EXPECT_FALSE(broken["error"].toString().isEmpty());

  const QJsonObject strip = objects[2].toObject()["picture"].toObject();
  EXPECT_EQ(strip["imageCount"].toInt(), 2);
  // The frame width is the strip's width divided by ImageCount: 40 / 2 = 20.
  EXPECT_EQ(strip["frameWidth"].toInt(), 20);
  EXPECT_EQ(strip["interval"].toInt(), 300);

  EXPECT_EQ(objects[3].toObject()["kind"].toString(), "Composite");
  EXPECT_EQ(objects[3].toObject()["children"].toInt(), 1);
  const QJsonObject gif = objects[4].toObject()["gif"].toObject();
  EXPECT_EQ(gif["frames"].toInt(), 3);
  // GIF delays are stored in hundredths of a second and reported in milliseconds, so 30 becomes
  // 300. The ends are bounded: 0 gives 50, and 2000 gives 10000 instead of 20000.
  EXPECT_EQ(gif["delays"].toArray(), (QJsonArray{50, 300, 10000}));
  EXPECT_TRUE(gif["standardName"].isNull());

  const QJsonObject text = objects[5].toObject()["text"].toObject();
  EXPECT_EQ(text["caption"].toString(), QString::fromUtf8("Hall=12 m\xC2\xB2"));  // " = " reads as "="
  EXPECT_EQ(text["font"].toObject()["name"].toString(), "Arial");
  EXPECT_EQ(text["font"].toObject()["size"].toInt(), 14);
  // Red sits in the lowest byte of a plan colour, so Red is 255 here, while the QImage pixels in
  // the export test have red in the highest colour byte.
  EXPECT_EQ(text["font"].toObject()["color"].toInt(), 0x0000FF);
  EXPECT_EQ(text["font"].toObject()["style"].toString(), "BU");
  EXPECT_EQ(text["alignment"].toString(), "Right");
  EXPECT_EQ(text["escapement"].toInt(), 370);
}

TEST_F(KindInfoTest, ExportDrawsTheNewKinds) {
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand({"export", Path("in.pln"), Path("out.png")}, out, err), kExitOk) << err.str();
  QImage image(Path("out.png"));
  ASSERT_FALSE(image.isNull());
  // Scaling to the plan's own 200 by 100 lets the coordinates below be read as plan units. The
  // mask then drops the alpha byte from each pixel.
  image = image.scaled(200, 100);
  EXPECT_EQ(image.pixel(40, 25) & 0xFFFFFF, 0x00FF00u);   // the logo's green half; red is keyed out
  EXPECT_EQ(image.pixel(10, 25) & 0xFFFFFF, 0x000000u);   // its transparent red shows the background
  // The middle of the box tells one frame from the whole strip: if all 40 columns were stretched
  // over it, this point would fall on column 20, which is green.
  EXPECT_EQ(image.pixel(125, 25) & 0xFFFFFF, 0xFF0000u);  // the strip's first frame
  EXPECT_EQ(image.pixel(175, 75) & 0xFFFFFF, 0xFF0000u);  // the GIF's first frame
}

}  // namespace
