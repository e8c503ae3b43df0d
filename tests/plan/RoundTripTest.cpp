// A plan holding every kind, nested composites, standard pictures of every picture type
// and standard animated GIFs, objects referring to them and carrying their own images,
// and data that cannot be resolved: written, read and written again, it comes back
// byte for byte.

#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Gives a corpus file's bytes as hex text, the form in which the script carries picture data; the
// path is relative to the corpus folder.
QByteArray CorpusHex(const char* path) { return StreamToHex(ReadFileBytes(CorpusPath(QString::fromLatin1(path)))); }

// Writes an object's header, corners and extra properties but not its End, so the caller can close
// it at once or put child objects inside first. The size is fixed at 60 by 40: x=10, y=10 gives
// X2=70, Y2=50.
QByteArray Box(const char* kind, int x, int y, const QByteArray& extra = {}, const QByteArray& indent = {}) {
  QByteArray b = indent + "Object " + kind + "\r\n";
  b += indent + "X1=" + QByteArray::number(x) + "\r\n" + indent + "Y1=" + QByteArray::number(y) + "\r\n";
  b += indent + "X2=" + QByteArray::number(x + 60) + "\r\n" + indent + "Y2=" + QByteArray::number(y + 40) + "\r\n";
  // Splitting an empty extra still yields one empty piece; skipping it keeps a blank line out of
  // the script.
  for (const QByteArray& line : extra.split('\n'))
    if (!line.isEmpty()) b += indent + line + "\r\n";
  return b;
}

TEST(RoundTrip, EveryKindAndEveryPictureTypeComeBackByteForByte) {
  // Comes first because building the script already reads corpus files.
  MOLVEX_REQUIRE_CORPUS();
  QByteArray script = "Scale 800,600\r\nSetFont Arial,10,B\r\n";
  script += "StandardPicture Bmp,Bitmap,1," + CorpusHex("bmp/pal8.bmp") + "\r\n";
  script += "StandardPicture Ico,Icon,0," + CorpusHex("ico/imagers-bmp-24bpp-mask.ico") + "\r\n";
  script += "StandardPicture Emf,Metafile,0," + CorpusHex("emf/pillow-drawing.emf") + "\r\n";
  script += "StandardPicture Wmf,Metafile,1," + CorpusHex("wmf/libwmf-arrow01.wmf") + "\r\n";
  script += "StandardPicture Gif,GIF,0," + CorpusHex("gif/wuffs-animated-red-blue.gif") + "\r\n";
  script += "StandardPicture Jpg,JPEG,0," + CorpusHex("jpeg/ljt-testorig.jpg") + "\r\n";
  script += "StandardAniGif Run," + CorpusHex("gif/wuffs-animated-red-blue.gif") + "\r\n";
  script += "StandardAniGif Prev," + CorpusHex("gif/pillow-dispose_prev.gif") + "\r\n";
  script += "NewLayer Ground,1,0\r\nNewLayer Upper,1,1\r\n";
  script += "Object Line\r\nX1=1\r\nY1=2\r\nX2=300\r\nY2=200\r\nPenWidth=3\r\nRoom=Hall\r\nEnd\r\n";
  script += Box("Box", 10, 10, "GradientActive=1\nGradientEndColor=Red") + "End\r\n";
  script += Box("Ellipse", 80, 10) + "End\r\n";
  script += "Object Circle\r\nX=200\r\nY=40\r\nRadius=25\r\nEnd\r\n";
  script += "Object Polygon\r\nPointCount=3\r\nX1=10\r\nY1=100\r\nX2=60\r\nY2=100\r\nX3=30\r\nY3=150\r\nEnd\r\n";
  script += "Object PolyLine\r\nPointCount=3\r\nX1=70\r\nY1=100\r\nX2=120\r\nY2=130\r\nX3=90\r\nY3=160\r\nEnd\r\n";
  script += "Object TraceLine\r\nPointCount=2\r\nX1=130\r\nY1=100\r\nX2=190\r\nY2=150\r\nEnd\r\n";
  // The caption itself holds "=" and a comma, so only the first "=" of the line may separate key
  // from value.
  script += Box("Text", 200, 100, "Caption=Rooms = 4, a=b\nFontName=Arial\nFontSize=12\nStyle=BU\n"
                                  "Alignment=Left\nEscapement=30\nLayer=1") + "End\r\n";
  // These refer to the six standard pictures defined above, all but %Ico% in a different case from
  // the definition, such as %EMF% for Emf.
  const char* names[] = {"%bmp%", "%Ico%", "%EMF%", "%wmf%", "%gif%", "%JPG%"};
  for (int i = 0; i < 6; ++i)
    script += Box("Picture", 10 + 70 * i, 200, QByteArray("Graphic=") + names[i] + "\nTransparent=1") + "End\r\n";
  // These pictures carry their own data, so each file is paired with the Type written beside its
  // hex.
  const char* own[][2] = {{"bmp/pal4.bmp", "Bitmap"}, {"ico/imagers-bmp-32bpp-alpha.ico", "Icon"},
                          {"wmf/libwmf-formula1.wmf", "Metafile"}, {"gif/pillow-dispose_none.gif", "GIF"},
                          {"jpeg/ljt-testorig.jpg", "JPEG"}};
  for (int i = 0; i < 5; ++i)
    script += Box("Picture", 10 + 70 * i, 260, "Graphic=" + CorpusHex(own[i][0]) + "\nType=" + own[i][1]) + "End\r\n";
  script += Box("AniPicture", 400, 260, "Graphic=%BMP%\nImageCount=4\nInterval=150") + "End\r\n";
  script += Box("AniGif", 470, 260, "Graphic=%run%") + "End\r\n";
  script += Box("AniGif", 540, 260, "Graphic=" + CorpusHex("gif/pillow-dispose_bgnd.gif")) + "End\r\n";
  // Nested composites with pictures, texts and GIFs inside.
  script += Box("Composite", 10, 330, "Name=Outer");
  // Outer is still open here, so Inner and the objects after it become its children until the
  // matching End lines; the indent grows by two spaces per level.
  script += Box("Composite", 20, 340, "Name=Inner", "  ");
  script += Box("Picture", 30, 350, "Graphic=%ICO%", "    ") + "    End\r\n";
  script += Box("Text", 40, 360, "Caption=Inside", "    ") + "    End\r\n";
  script += "  End\r\n";
  script += Box("AniGif", 50, 370, "Graphic=%Prev%", "  ") + "  End\r\n";
  script += "End\r\n";
  // What cannot be resolved stays as it was.
  script += Box("Picture", 600, 400, "Graphic=%NOSUCH%\nTransparent=1") + "End\r\n";
  // Valid hex, but four bytes that do not start like a JPEG.
  script += Box("Picture", 600, 450, "Graphic=00FF00FF\nType=JPEG") + "End\r\n";
  script += Box("AniGif", 680, 450, "Graphic=%MISSING%") + "End\r\n";

  TMolvexPlan first;
  first.ParsePlanText(script);
  // The first output, not the handwritten script, is the reference, since the writer has its own
  // layout: it indents properties by two spaces, as the Type check below shows.
  const QByteArray once = JoinTextLines(first.PlanStrings());
  // Comparing the two outputs alone would not notice data lost in the first parse, so the
  // definitions are looked for here. The commas tell them from Type= lines.
  for (const char* type : {",Bitmap,1,", ",Icon,0,", ",Metafile,0,", ",Metafile,1,", ",GIF,0,", ",JPEG,0,"})
    EXPECT_TRUE(once.contains(type)) << type;
  EXPECT_TRUE(once.contains("Graphic=%NOSUCH%"));
  EXPECT_TRUE(once.contains("Graphic=00FF00FF\r\n  Type=JPEG"));
  EXPECT_TRUE(once.contains("Graphic=%MISSING%"));

  TMolvexPlan second;
  second.ParsePlanText(once);
  EXPECT_EQ(second.ObjectCount(), first.ObjectCount());
  const QByteArray twice = JoinTextLines(second.PlanStrings());
  EXPECT_EQ(twice.size(), once.size());
  // A plain truth check keeps a failure from printing both texts with all their hex; the size
  // check above gives the first hint.
  EXPECT_TRUE(twice == once);
}

}  // namespace
}  // namespace molvex::test
