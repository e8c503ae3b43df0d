// Texts: the keys they read and write, clones, the font that scales with the control,
// turned captions, the dashed frame of an empty caption, opaque cells, printing, the
// font and caption blink modes, hostile values, and that drawing stays inside the reach
// the layer index grants and gives the canvas's own text pixels.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QRandomGenerator>
#include <climits>
#include <map>

#include "PlanFixture.h"
#include "codecs/TextCase.h"
#include "plan_objects/PlanText.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

// Follows caption objects from script lines to pixels. Tests build a text from property lines,
// ApplyProperties turns those lines into fields, and Paint renders the plan into an image. Count
// and Ink then measure the image, or it is compared with what Canvas itself draws, so no glyph
// shapes are written into the expectations. Blink tests move time forward with Advance. Tests that
// reuse a plan for several texts delete each one after its row, since it would otherwise be
// painted along with the next.
constexpr QRgb kBlack = 0xFF000000u;  // the plan's background
constexpr QRgb kGrey = 0xFF808080u;   // paper while printing
constexpr QRgb kWhite = 0xFFFFFFFFu;
// Plan colours keep red in the low byte and QRgb keeps it in the third, so 0x0000FF is red to the
// plan but blue as a QRgb.
constexpr QRgb kRed = 0xFFFF0000u;    // plan colour 0x0000FF
constexpr QRgb kLime = 0xFF00FF00u;   // plan colour 0x00FF00
constexpr QRgb kBlue = 0xFF0000FFu;   // plan colour 0xFF0000

// The bar after each line makes line breaks part of the comparison, so joined text cannot match
// when lines are split differently.
QByteArray Joined(const StringList& lines) {
  QByteArray all;
  for (const QByteArray& line : lines) all += line + "|";
  return all;
}

int Count(const QImage& image, QRgb colour, const QRect& area) {
  int n = 0;
  // Clipping keeps pixel() within the image. An area outside it gives an empty rectangle, whose
  // right edge lies before its left, so the loops do not run and the count is 0.
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) n += image.pixel(x, y) == colour ? 1 : 0;
  return n;
}

// The smallest rectangle holding every pixel that is not the background.
QRect Ink(const QImage& image, QRgb background = kBlack) {
  // Uniting a null rectangle with another gives the other, so the first inked pixel starts the
  // result. A blank image returns a null rectangle.
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) ink |= QRect(x, y, 1, 1);
  return ink;
}

// At 500 x 400 one plan unit is one pixel, which is why the tests use plan coordinates directly as
// pixel positions.
class PlanTextTest : public HandClockPlanTest {
 protected:
  // A text read from block lines, as the reader makes it.
  TPlanText* AddText(std::initializer_list<const char*> lines) {
    // No AddObject call follows, yet Paint shows the text, so constructing it with the plan is
    // enough to list it. The appended lines have no effect on the fields until ApplyProperties
    // runs.
    auto* text = new TPlanText(&plan);
    for (const char* line : lines) text->Properties().Append(line);
    text->ApplyProperties();
    return text;
  }
  // The plan painted on a canvas of W x H; paper shows only while printing.
  QImage Paint(int W = 500, int H = 400) {
    QImage image(W, H, QImage::Format_RGB32);
    // Grey is not the plan's background, so a spot the plan failed to paint on screen would count
    // as ink instead of passing for empty.
    image.fill(kGrey);
    Canvas canvas(&image);
    plan.PaintTo(canvas, W, H);
    return image;
  }
};

// ---- kind, keys, clones ----

TEST_F(PlanTextTest, RegisteredAfterTheEllipseAndNewTextsAreCentredWithoutOutline) {
  const TPlanObjectInfoList& kinds = PlanObjectKinds();
  // Starting both at -1 makes the order check fail when neither kind is found, since -1 is not -1
  // + 1.
  int ellipse = -1, text = -1;
  for (int i = 0; i < kinds.Count(); ++i) {
    if (kinds.Entries(i).TypeWord == "ELLIPSE") ellipse = i;
    if (kinds.Entries(i).TypeWord == "TEXT") text = i;
  }
  EXPECT_EQ(text, ellipse + 1);
  ASSERT_EQ(kinds.FindKind("text"), PlanClass<TPlanText>());

  TPlanObject* made = PlanClass<TPlanText>()->Create(&plan);
  auto* fresh = dynamic_cast<TPlanText*>(made);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->GetObjectType(), "Text");
  EXPECT_FALSE(fresh->IsContainer());
  EXPECT_TRUE(fresh->Caption().isEmpty());
  EXPECT_EQ(fresh->Font(), plan.Font());
  EXPECT_EQ(fresh->Font().color, 0xFFFFFF);
  EXPECT_EQ(fresh->Alignment(), taCenter);
  EXPECT_EQ(fresh->Escapement(), 0);
  // This mode draws nothing, so a new text has no outline although it takes over the colour of the
  // plan's pen.
  EXPECT_EQ(fresh->Pen().mode, pmNop);
  EXPECT_EQ(fresh->Pen().color, plan.Pen().color);
  // This trait is a promise about where the text draws; DrawingStaysInsideTheReachTheIndexGrants
  // checks it with pixels.
  EXPECT_TRUE(kinds.TraitsOf(fresh).DrawsInsideReach);
  EXPECT_TRUE(fresh->IsStandardProperty("escapement"));
  EXPECT_TRUE(fresh->IsStandardProperty("FontColor"));
  EXPECT_TRUE(fresh->IsStandardProperty("x2"));
  EXPECT_FALSE(fresh->IsStandardProperty("Font"));
  made->Delete();
}

// Each case reads one line into a text that had italic, left alignment, 45 degrees,
// size 10, face Serif, lime and a caption.
TEST_F(PlanTextTest, ReadsStyleLettersAlignmentWordsAngleAndFont) {
  constexpr FontStyles kAll = fsBold | fsItalic | fsUnderline | fsStrikeOut;
  struct Case {
    const char* line;
    FontStyles style;
    TTextAlign alignment;
    qint32 escapement;
    int size;
    const char* name;
    ColorValue color;
  };
  // Unknown and lower-case style letters are dropped, and an alignment word must match in case or
  // the old one stays. An unreadable angle becomes 0, whereas an unreadable size keeps 10 and an
  // empty face name keeps Serif. A leading $ marks hexadecimal, so $10 is 16. Angles from a script
  // are kept as written, even beyond 360.
  const Case cases[] = {
      {"Style=BUx", fsBold | fsUnderline, taLeftJustify, 45, 10, "Serif", 0x00FF00},
      {"Style=bi", 0, taLeftJustify, 45, 10, "Serif", 0x00FF00},
      {"Style=xSUBI", kAll, taLeftJustify, 45, 10, "Serif", 0x00FF00},
      {"Room=Hall", 0, taLeftJustify, 45, 10, "Serif", 0x00FF00},  // no Style: none
      {"Alignment=center", 0, taLeftJustify, 45, 10, "Serif", 0x00FF00},
      {"Alignment=Right", 0, taRightJustify, 45, 10, "Serif", 0x00FF00},
      {"Alignment=Center", 0, taCenter, 45, 10, "Serif", 0x00FF00},
      {"Escapement=370", 0, taLeftJustify, 370, 10, "Serif", 0x00FF00},
      {"Escapement=-5", 0, taLeftJustify, -5, 10, "Serif", 0x00FF00},
      {"Escapement=2147483647", 0, taLeftJustify, INT_MAX, 10, "Serif", 0x00FF00},
      {"Escapement=ten", 0, taLeftJustify, 0, 10, "Serif", 0x00FF00},
      {"Escapement=$10", 0, taLeftJustify, 16, 10, "Serif", 0x00FF00},
      {"FontSize=big", 0, taLeftJustify, 45, 10, "Serif", 0x00FF00},
      {"FontSize=-2147483648", 0, taLeftJustify, 45, INT_MIN, "Serif", 0x00FF00},
      {"FontName=", 0, taLeftJustify, 45, 10, "Serif", 0x00FF00},
      {"FontName=DejaVu Sans Mono", 0, taLeftJustify, 45, 10, "DejaVu Sans Mono", 0x00FF00},
      {"FontColor=Red", 0, taLeftJustify, 45, 10, "Serif", 0x0000FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TPlanText* text = AddText({"Caption=Hall", "Style=I", "Alignment=Left", "Escapement=45",
                               "FontSize=10", "FontName=Serif", "FontColor=Lime"});
    ASSERT_EQ(text->Font().style, fsItalic);
    // SetLines drops all earlier lines, so each row also tests missing keys: style and caption are
    // cleared, while alignment, angle, size, face and colour keep their values.
    text->Properties().SetLines({QByteArray(c.line)});
    text->ApplyProperties();
    EXPECT_EQ(text->Font().style, c.style);
    EXPECT_EQ(text->Alignment(), c.alignment);
    EXPECT_EQ(text->Escapement(), c.escapement);
    EXPECT_EQ(text->Font().size, c.size);
    EXPECT_EQ(text->Font().name, c.name);
    EXPECT_EQ(text->Font().color, c.color);
    EXPECT_TRUE(text->Caption().isEmpty());  // no Caption line: none
    text->Delete();
  }
}

TEST_F(PlanTextTest, SettersStoreAnglesModulo360AndIgnoreNegativesAndUnknownAlignments) {
  TPlanText* text = AddText({"X1=10", "Y1=10", "X2=100", "Y2=50"});
  // The setter reduces the angle where a script line does not: 370 gives 10, 720 gives 0, and
  // 2147483647 less 5965232 full turns gives 127.
  text->SetEscapement(370);
  EXPECT_EQ(text->Escapement(), 10);
  // A negative angle is ignored rather than wrapped, so 10 stays and not 355.
  text->SetEscapement(-5);
  EXPECT_EQ(text->Escapement(), 10);
  text->SetEscapement(INT_MAX);
  EXPECT_EQ(text->Escapement(), 127);
  text->SetEscapement(720);
  EXPECT_EQ(text->Escapement(), 0);
  // 3 lies outside the three alignments and is ignored, so the text stays centred.
  text->SetAlignment(TTextAlign(3));
  EXPECT_EQ(text->Alignment(), taCenter);
  text->SetAlignment(taRightJustify);
  EXPECT_EQ(text->Alignment(), taRightJustify);
  text->SetCaption("Hall");
  EXPECT_EQ(text->Caption(), "Hall");
  TFont font = text->Font();
  font.size = 30;
  text->SetFont(font);
  EXPECT_EQ(text->Font().size, 30);
}

TEST_F(PlanTextTest, WritesTheSevenKeysInTheirOrder) {
  const char* const common =
      "Object Text|  ID=0|  Layer=0|  PenColor=White|  PenStyle=0|  PenMode=2|  PenWidth=1|"
      "  BrushColor=Black|  BrushStyle=0|  Cursor=0|  ReadOnly=0|  GradientStartColor=Black|"
      "  GradientEndColor=Black|  GradientDirection=0|  GradientColors=255|  GradientActive=0|"
      "  Visible=1|  X1=10|  Y1=20|  X2=30|  Y2=40|";
  struct Case {
    const char* what;
    const char* caption;
    FontStyles style;
    TTextAlign alignment;
    int escapement;
    const char* own;
  };
  const Case cases[] = {
      {"new", "", 0, taCenter, 0,
       "  FontName=MS Sans Serif|  FontSize=8|  FontColor=White|  Alignment=Center|  Escapement=0|"},
      {"all seven", "Hall = 2", fsBold | fsItalic, taRightJustify, 30,
       "  Caption=Hall = 2|  FontName=MS Sans Serif|  FontSize=12|  FontColor=Red|  Style=IB|"
       "  Alignment=Right|  Escapement=30|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlanObject* made = PlanObjectKinds().FindKind("Text")->Create(&plan);
    // An object made through its kind is added to a layer here by hand, unlike the texts of
    // AddText.
    plan.CurrentLayer()->AddObject(made);
    auto* text = static_cast<TPlanText*>(made);
    text->SetX1(10), text->SetY1(20), text->SetX2(30), text->SetY2(40);
    text->SetCaption(c.caption);
    // The style also decides whether the row changes the font at all, so the first row tests the
    // font a new text starts with.
    if (c.style) {
      TFont font = text->Font();
      font.style = c.style;
      font.size = 12;
      font.color = 0x0000FF;
      text->SetFont(font);
    }
    text->SetAlignment(c.alignment);
    text->SetEscapement(c.escapement);
    StringList lines;
    text->WriteBlock(0, lines);
    EXPECT_EQ(Joined(lines).toStdString(), (QByteArray(common) + c.own + "End|").toStdString());
    // An existing line keeps its place; an emptied caption loses its line.
    text->SetCaption({});
    lines.clear();
    text->WriteBlock(0, lines);
    EXPECT_FALSE(Joined(lines).contains("Caption"));
    made->Delete();
  }
}

TEST_F(PlanTextTest, ScriptRoundTripIsByteIdentical) {
  plan.ParsePlan(Lines({"Scale 500,400", "Object Text", "  X1=10", "  Y1=20", "  X2=200",
                        "  Y2=60", "  caption=Door = Exit=Way", "  Room=Hall", "  Style=BUx",
                        "  Escapement=370", "  Alignment=center", "  FontName=DejaVu Sans",
                        "  FontSize=-12", "End", "Object Text", "  Caption=A & B",
                        "  FontColor=$00123456", "End"}));
  ASSERT_EQ(plan.CurrentLayer()->Count(), 2);
  auto* door = dynamic_cast<TPlanText*>(plan.CurrentLayer()->Objects(0));
  ASSERT_TRUE(door);
  EXPECT_EQ(door->Caption(), "Door=Exit=Way");  // " = " reads as "="
  EXPECT_EQ(door->Escapement(), 370);
  EXPECT_EQ(door->Font().style, fsBold | fsUnderline);
  EXPECT_EQ(door->CustomProperties(), StringList{"Room=Hall"});

  StringList first;
  plan.WritePlan(first);
  // The first writing cleans values but keeps the place and spelling of each key: BUx becomes BU,
  // the unknown word "center" becomes the default Center, and 370 stays 370. Reading that output
  // and writing it again must then change nothing.
  const QByteArray written = Joined(first);
  EXPECT_TRUE(written.contains(
      "Object Text|  X1=10|  Y1=20|  X2=200|  Y2=60|  caption=Door=Exit=Way|  Room=Hall|  Style=BU|"
      "  Escapement=370|  Alignment=Center|  FontName=DejaVu Sans|  FontSize=-12|"))
      << written.toStdString();
  TMolvexPlan again;
  // The second plan gets the same control size, so only the script can make the two outputs
  // differ.
  again.resize(500, 400);
  again.ParsePlan(first);
  StringList second;
  again.WritePlan(second);
  EXPECT_EQ(Joined(second).toStdString(), written.toStdString());
}

TEST_F(PlanTextTest, CloneIsMovedByFourUnitsWithoutNameAndWithIdZero) {
  TPlanText* source = AddText({"Name=Label", "ID=7", "X1=10", "Y1=20", "X2=110", "Y2=60",
                               "Caption=Hall", "FontSize=14", "Style=S", "Escapement=30",
                               "Alignment=Left", "Room=Kitchen"});
  auto* copy = dynamic_cast<TPlanText*>(source->Clone(nullptr));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, source);
  // Comparing both corners at once shows that the clone is shifted by 4 and not resized: 10,20 to
  // 110,60 becomes 14,24 to 114,64.
  EXPECT_EQ(QRect(QPoint(copy->X1(), copy->Y1()), QPoint(copy->X2(), copy->Y2())),
            QRect(QPoint(14, 24), QPoint(114, 64)));
  EXPECT_TRUE(copy->Name().isEmpty());
  EXPECT_EQ(copy->ID(), 0);
  // The kept property lines must follow the fields. The ID line is rewritten to 0 and the Name
  // line removed, or the next ApplyProperties would bring the old identity back.
  EXPECT_EQ(copy->Properties().Value("ID"), "0");
  EXPECT_EQ(copy->Properties().IndexOfKey("Name"), -1);
  EXPECT_EQ(copy->Caption(), "Hall");
  EXPECT_EQ(copy->Font(), source->Font());
  EXPECT_EQ(copy->Escapement(), 30);
  EXPECT_EQ(copy->Alignment(), taLeftJustify);
  EXPECT_EQ(copy->CustomProperties(), StringList{"Room=Kitchen"});
  EXPECT_EQ(copy->ListedIn(), plan.CurrentLayer());
  EXPECT_EQ(source->Name(), "Label");
}

// ---- drawing ----

TEST_F(PlanTextTest, EmptyCaptionShowsADashedFrameInThePlanPenWhateverItsOwnPen) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> lines;
    // 200 means a solid line along the whole top edge, 0 no line, and -1 selects the looser dashed
    // check.
    int framePixels;  // of the 200 on the top edge: -1 some but not all (dashed)
    QRgb frame;
  };
  const Case cases[] = {
      {"caption, new pen", {"Caption=Hall"}, 0, kLime},
      {"no caption, pen of no mode", {"PenColor=Red", "PenWidth=5", "PenMode=2"}, -1, kLime},
      {"no caption, wide red pen", {"PenColor=Red", "PenWidth=3", "PenMode=4"}, -1, kLime},
      {"caption, red pen", {"Caption=Hall", "PenColor=Red", "PenMode=4"}, 200, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlanText* text = AddText({"X1=100", "Y1=100", "X2=300", "Y2=200", "BrushStyle=1"});
    text->Properties().SetLines(StringList(c.lines.begin(), c.lines.end()) +
                                text->Properties().Lines());
    text->ApplyProperties();
    TPen pen = plan.Pen();
    // The plan's pen turns lime only after the text has its own, so a lime frame can come only
    // from the plan's pen and a red one only from the text's.
    pen.color = 0x00FF00;
    plan.SetPen(pen);
    const QImage image = Paint();
    const QRect top(100, 100, 200, 1);
    const int framed = Count(image, c.frame, top);
    if (c.framePixels < 0) {
      // More than half but not all of the 200 pixels must be set, which proves gaps without fixing
      // the dash pattern.
      EXPECT_GT(framed, 100);
      EXPECT_LT(framed, 200);
      EXPECT_GT(Count(image, c.frame, QRect(100, 100, 1, 100)), 50);  // the left edge
    } else {
      EXPECT_EQ(framed, c.framePixels);
    }
    // One pixel wide, and never the text's own red when it has no caption.
    EXPECT_EQ(Count(image, c.frame, QRect(101, 101, 198, 1)), 0);
    if (c.frame == kLime) {
      EXPECT_EQ(Count(image, kRed, image.rect()), 0);
    }
    text->Delete();
  }
}

TEST_F(PlanTextTest, TextCellsAreOpaqueOnASolidBrushOnly) {
  struct Case {
    const char* brushStyle;
    const char* escapement;
    bool cells;
  };
  // Brush style 0 is solid and 1 is clear. Upright and turned captions are drawn in different
  // ways, by rectangle and from a starting point, so each is tried with both brushes.
  const Case cases[] = {{"0", "0", true}, {"1", "0", false}, {"0", "90", true}, {"1", "90", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "brush " << c.brushStyle << ", turned " << c.escapement);
    TPlanText* text = AddText({"X1=100", "Y1=100", "X2=400", "Y2=300", "Caption=Hall",
                               "FontName=DejaVu Sans", "FontSize=20", "FontColor=Red",
                               "BrushColor=Lime"});
    text->Properties().SetValue("BrushStyle", c.brushStyle);
    text->Properties().SetValue("Escapement", c.escapement);
    text->ApplyProperties();
    const QImage image = Paint();
    // Lime is used by the brush alone and red by the letters alone, so the two counts separate
    // cells from glyphs.
    const int cells = Count(image, kLime, image.rect());
    EXPECT_EQ(cells > 0, c.cells);
    EXPECT_GT(Count(image, kRed, image.rect()), 0);
    // The box itself is not filled: a new text draws no rectangle.
    EXPECT_EQ(image.pixel(390, 290), kBlack);
    EXPECT_EQ(image.pixel(390, 110), kBlack);
    text->Delete();
  }
}

TEST_F(PlanTextTest, FontScalesWithTheControlWidthNotWithTheCanvas) {
  TPlanText* text = AddText({"X1=10", "Y1=10", "X2=490", "Y2=390", "Caption=H", "Alignment=Left",
                             "FontName=DejaVu Sans", "FontSize=20"});
  EXPECT_EQ(text->DrawnFontSize(), 20);  // ScaleX is the control's width
  const int own = Ink(Paint(500, 400)).height();
  // Without this check a blank image would have height 0, and the equal heights expected below
  // would prove nothing.
  ASSERT_GT(own, 10);
  EXPECT_EQ(Ink(Paint(1000, 800)).height(), own);  // a bigger canvas, the same font
  plan.resize(1000, 800);
  EXPECT_EQ(text->DrawnFontSize(), 40);
  // Glyph outlines are rounded to whole pixels at each size, so twice the size need not give
  // exactly twice the height.
  EXPECT_NEAR(Ink(Paint(1000, 800)).height(), 2 * own, 2);
  EXPECT_NEAR(Ink(Paint(500, 400)).height(), 2 * own, 2);  // and a smaller canvas too
  plan.resize(333, 400);
  EXPECT_EQ(text->DrawnFontSize(), 13);  // 20 x 333 / 500, cut toward zero
}

TEST_F(PlanTextTest, TurnedCaptionsStartWhereTheirQuadrantSays) {
  struct Case {
    qint32 degrees;
    QPoint origin;
  };
  // L, T, R, B = 100, 50, 300, 150.
  const Case cases[] = {
      {1, {100, 51}},   {45, {100, 120}},  {90, {100, 150}},  {91, {103, 150}},
      {135, {241, 150}}, {180, {300, 150}}, {181, {300, 149}}, {225, {300, 80}},
      {270, {300, 50}},  {271, {297, 50}},  {315, {159, 50}},  {359, {101, 50}},
      {360, {100, 50}},  {370, {100, 50}},  {-5, {100, 50}},   {INT_MAX, {100, 50}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPlanText::TurnedCaptionOrigin(c.degrees, 100, 50, 300, 150), c.origin) << c.degrees;

  // Drawing starts there, and leaves the canvas's clip and turn as they were.
  TPlanText* text = AddText({"X1=98", "Y1=48", "X2=302", "Y2=152", "Caption=Hall", "Escapement=370"});
  QImage image(500, 400, QImage::Format_RGB32);
  Canvas canvas(&image);
  const QRegion clip(0, 0, 250, 400);
  // A turned caption needs a clip and a font angle of its own. If either stayed on the canvas,
  // objects drawn later would be cut or turned.
  canvas.SetClipRegion(clip);
  const Case drawn[] = {{370, {100, 50}}, {90, {100, 150}}, {200, {300, 116}}, {0, {100, 50}}};
  for (const Case& c : drawn) {
    if (c.degrees != 370) text->SetEscapement(c.degrees);  // 370 only a script can give
    text->Draw(canvas, 500, 400);
    EXPECT_EQ(text->LastCaptionOrigin(), c.origin) << c.degrees;
    EXPECT_EQ(canvas.ClipRegion(), clip);
    EXPECT_EQ(canvas.FontEscapement, 0);
  }
  canvas.ClearClipRegion();
  text->SetEscapement(30);
  text->Draw(canvas, 500, 400);
  // With no clip set beforehand there must be none afterwards; an empty region left in its place
  // would hide everything that follows.
  EXPECT_FALSE(canvas.HasClipRegion());
}

TEST_F(PlanTextTest, LongCaptionsAreCutAtTheBoundsTurnedAndAtTheTextRectangleOtherwise) {
  TPlanText* text = AddText({"X1=100", "Y1=100", "X2=200", "Y2=160", "FontName=DejaVu Sans",
                             "FontSize=20", "Caption=WWWWWWWWWWWWWWWWWWWWWWWWWWWW WWWWWWWWWWWWWWWWWWWW "
                             "WWWWWWWWWWWWWW WWWWWWWWWWWWWWWWWWWWW WWWWWWWWWWWW"});
  struct Case {
    qint32 escapement;
    QRect limit;
  };
  // Upright text is held two pixels inside the box, turned text within the bounds two pixels
  // outside it. 370 takes the turned way although it equals 10 degrees, so it gets the wider
  // limit.
  const Case cases[] = {{0, GdiRect(102, 102, 198, 158)}, {10, GdiRect(98, 98, 202, 162)},
                        {100, GdiRect(98, 98, 202, 162)}, {370, GdiRect(98, 98, 202, 162)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.escapement);
    text->Properties().SetValue("Escapement", QByteArray::number(c.escapement));
    text->ApplyProperties();
    const QImage image = Paint();
    const QRect ink = Ink(image);
    // Shows that something was drawn, so that the limit check below is not met by a nearly blank
    // image.
    EXPECT_GT(Count(image, kWhite, image.rect()), 50);
    EXPECT_TRUE(c.limit.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
}

// Turned captions draw the canvas's glyphs, from the kept layout too; only an opaque
// cell is filled by whole pixels.
TEST_F(PlanTextTest, TurnedCaptionsDrawTheCanvasGlyphs) {
  // One literal is split before "de" because d and e are hexadecimal digits, which the compiler
  // would otherwise read as part of the escape.
  const char* const captions[] = {
      "Turned hall & more",
      "  spaces around  ",
      "\xC3\x9Cnic\xC3\xB6" "de \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E and DejaVu",
      "mixed \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A text",
      "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA first",
      "tab\tand\nbreak",
  };
  TPlanText* text = AddText({"X1=100", "Y1=100", "X2=300", "Y2=260", "FontName=DejaVu Sans", "FontSize=14"});
  for (const char* caption : captions)
    for (const char* style : {"", "BU", "IS"})
      for (const qint32 degrees : {15, 90, 135, 200, 270, 333, 370}) {
        SCOPED_TRACE(testing::Message() << caption << " / " << style << " / " << degrees);
        text->Properties().SetValue("Caption", caption);
        text->Properties().SetValue("Style", style);
        text->Properties().SetValue("Escapement", QByteArray::number(degrees));
        text->ApplyProperties();
        QImage painted = Paint();
        // The first round compares a paint made right after the change, the second one repeated
        // from the kept layout, so a fault in either shows up with its round number.
        for (int again = 0; again < 2; ++again) {
          QImage image(500, 400, QImage::Format_RGB32);
          image.fill(kBlack);
          Canvas canvas(&image);
          canvas.Font = text->Font();
          canvas.Font.size = text->DrawnFontSize();
          // The text's own brush is black like the background, so its cells leave no trace and the
          // reference can be drawn without any.
          canvas.Brush.style = bsClear;
          canvas.SetClipRegion(text->BoundsAt(500, 400));
          // The canvas counts in tenths of a degree: 370 becomes 10 and then 100.
          canvas.FontEscapement = (degrees % 360) * 10;
          // LastCaptionOrigin is set by drawing, so the plan must have been painted before the
          // reference is made.
          canvas.TextOut(text->LastCaptionOrigin().x(), text->LastCaptionOrigin().y(), DecodePlanText(caption));
          ASSERT_EQ(painted, image) << again;
          ASSERT_GT(Count(painted, kWhite, painted.rect()), 10);
          painted = Paint();  // from the kept layout
        }
      }
}

// Guards the replacement colour, which is program-wide.
struct ReplacementColor {
  explicit ReplacementColor(ColorValue color) { SetWhiteReplacementColor(color); }
  // Sets black again rather than the colour found on entry, so two of these must not overlap. As a
  // destructor it also runs when a failed assertion leaves the test early.
  ~ReplacementColor() { SetWhiteReplacementColor(0x000000); }
};

TEST_F(PlanTextTest, WhiteTextPrintsInTheReplacementColour) {
  const ReplacementColor replacement(0xFF0000);
  struct Case {
    const char* fontColor;
    const char* selectColor;  // none when empty
    bool printing;
    QRgb shown;
    QRgb absent;
  };
  // A select colour takes the place of the font colour first, and white is replaced after that. So
  // a red text selected in white prints blue, while plain red prints unchanged.
  const Case cases[] = {
      {"White", "", true, kBlue, kWhite},   {"White", "", false, kWhite, kBlue},
      {"Red", "White", true, kBlue, kRed},  {"Red", "White", false, kWhite, kRed},
      {"Red", "Lime", false, kLime, kRed},  {"Red", "", true, kRed, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fontColor << " / " << c.selectColor << (c.printing ? ", printing" : ""));
    TPlanText* text = AddText({"X1=100", "Y1=100", "X2=400", "Y2=200", "Caption=HH",
                               "FontName=DejaVu Sans", "FontSize=30", "BrushStyle=1"});
    text->Properties().SetValue("FontColor", c.fontColor);
    text->ApplyProperties();
    if (*c.selectColor) text->SetSelectColor(ColorFromText(c.selectColor));
    // Printing is on only for this one paint. The plan then leaves the grey paper visible, which
    // keeps stray white letters countable; on white paper they would be lost.
    plan.SetPrinting(c.printing);
    const QImage image = Paint();
    plan.SetPrinting(false);
    EXPECT_GT(Count(image, c.shown, image.rect()), 20);
    EXPECT_EQ(Count(image, c.absent, image.rect()), 0);
    text->Delete();
  }
}

// ---- blinking ----

class PlanTextBlinkTest : public PlanTextTest {
 protected:
  void SetUp() override {
    // The base class goes first, as the plan is set up there before the blink handler is attached.
    PlanTextTest::SetUp();
    plan.OnObjectBlink = [this](TMolvexPlan*, TPlanObject* object) { ++blinks[object]; };
  }
  std::map<TPlanObject*, int> blinks;
};

TEST_F(PlanTextBlinkTest, FontAndCaptionModesAlternateAndStopRestores) {
  struct Case {
    quint8 mode;
    bool font;
    bool caption;
  };
  // Mode 3 changes neither font nor caption, yet its steps still run and are counted.
  const Case cases[] = {{TPlanText::kBlinkFont, true, false}, {TPlanText::kBlinkCaption, false, true},
                        {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    // Counts are kept by address, and a new text may get the address of one already deleted, so
    // old counts have to go.
    blinks.clear();
    TPlanText* text = AddText({"X1=10", "Y1=10", "X2=200", "Y2=60", "Caption=Open", "FontSize=10"});
    const TFont own = text->Font();
    TFont blinkFont = own;
    blinkFont.size = 20;
    blinkFont.color = 0x0000FF;
    text->BlinkFont() = blinkFont;
    text->BlinkCaption() = "Closed";
    text->SetBlinkMode(c.mode);
    // Starting saves the current font and caption, so the texts for the blink phase and the mode
    // are set before it while the own values are still in place.
    text->StartBlink(100);
    EXPECT_EQ(text->SavedFont(), own);
    EXPECT_EQ(text->SavedCaption(), "Open");
    // Odd steps show the blink values and even steps the own ones. Ending on step 3 leaves the
    // blink values showing, so StopBlink really has something to restore.
    for (int step = 1; step <= 3; ++step) {
      Advance(100);
      const bool blinkPhase = step % 2 == 1;
      EXPECT_EQ(text->Font(), c.font && blinkPhase ? blinkFont : own) << step;
      EXPECT_EQ(text->Caption(), c.caption && blinkPhase ? "Closed" : "Open") << step;
      EXPECT_EQ(blinks[text], step);
    }
    text->StopBlink();  // after an odd number of steps
    EXPECT_EQ(text->Font(), own);
    EXPECT_EQ(text->Caption(), "Open");
    EXPECT_EQ(text->BlinkMode(), 0);
    EXPECT_FALSE(text->IsBlinking());
    text->Delete();
  }
}

TEST_F(PlanTextBlinkTest, EmptyBlinkCaptionAlternatesWithTheDashedFrame) {
  TPlanText* text = AddText({"X1=100", "Y1=100", "X2=300", "Y2=200", "Caption=Open", "BrushStyle=1"});
  // BlinkCaption is left unset, so the caption turns empty on odd steps and the dashed frame
  // appears in the plan's white pen.
  text->SetBlinkMode(TPlanText::kBlinkCaption);
  text->StartBlink(100);
  const QRect top(100, 100, 200, 1);
  EXPECT_EQ(Count(Paint(), kWhite, top), 0);
  Advance(100);
  EXPECT_TRUE(text->Caption().isEmpty());
  EXPECT_GT(Count(Paint(), kWhite, top), 100);
  Advance(100);
  EXPECT_EQ(Count(Paint(), kWhite, top), 0);
  text->Delete();  // a blinking text leaves no event behind
  EXPECT_EQ(plan.Timers().Count(), 0);
}

TEST_F(PlanTextBlinkTest, StepDrawsAtOnceOnlyOnASolidBrushOfTheCurrentLayer) {
  plan.show();
  // Lets the first paint of the newly shown window happen before paints are counted.
  QCoreApplication::processEvents();
  int paints = 0;
  plan.OnAfterPaint = [&](QObject*) { ++paints; };
  const int other = plan.Layers().Add("Other");
  struct Case {
    const char* what;
    quint8 mode;
    const char* brushStyle;
    bool otherLayer;
    bool atOnce;
  };
  const Case cases[] = {
      {"caption, solid brush", TPlanText::kBlinkCaption, "0", false, true},
      {"font, solid brush", TPlanText::kBlinkFont, "0", false, true},
      {"caption, clear brush", TPlanText::kBlinkCaption, "1", false, false},
      {"pen", 1, "0", false, false},
      {"caption on another layer", TPlanText::kBlinkCaption, "0", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPlanText* text = AddText({"X1=10", "Y1=10", "X2=200", "Y2=60", "Caption=Open"});
    text->Properties().SetValue("BrushStyle", c.brushStyle);
    text->ApplyProperties();
    if (c.otherLayer) text->SetLayer(plan.Layers()[other]);
    text->BlinkCaption() = "Closed";
    text->SetBlinkMode(c.mode);
    text->StartBlink(100);
    // Handles repaints still waiting from creating the text, so that they are not counted as part
    // of the step.
    QCoreApplication::processEvents();
    paints = 0;
    // The event loop is not run after this, so a repaint that is only requested stays uncounted;
    // the count rises only when the step paints by itself.
    Advance(100);
    EXPECT_EQ(paints > 0, c.atOnce);
    text->Delete();
  }
}

// ---- hostile values ----

TEST_F(PlanTextTest, HostileSizesAnglesAndCaptionsFallBackAndStillDraw) {
  // 20000 words of five bytes offer many places to break, and 100000 letters without a space offer
  // none, 200000 bytes in all.
  QByteArray huge;
  for (int i = 0; i < 20000; ++i) huge += "Wall ";
  huge += QByteArray(100000, 'M');
  struct Case {
    const char* size;
    const char* escapement;
    int drawnSize;
    qint32 escapementRead;
  };
  // The size is limited only when drawn, to the same bound on either side of zero, and 0 stays 0.
  // The smallest integer has no positive counterpart, so it must be limited without simply
  // changing its sign.
  const Case cases[] = {
      {"2147483647", "2147483647", TPlanText::kMaxDrawnFontSize, INT_MAX},
      {"-2147483648", "-5", -TPlanText::kMaxDrawnFontSize, -5},
      {"$7FFFFFFF", "370", TPlanText::kMaxDrawnFontSize, 370},
      {"-2147483648", "0", -TPlanText::kMaxDrawnFontSize, 0},
      {"0", "45", 0, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " / " << c.escapement);
    TPlanText* text = AddText({"X1=-50", "Y1=-50", "X2=550", "Y2=450", "BrushStyle=0"});
    text->Properties().SetValue("Caption", huge);
    text->Properties().SetValue("FontSize", c.size);
    text->Properties().SetValue("Escapement", c.escapement);
    text->ApplyProperties();
    EXPECT_EQ(text->DrawnFontSize(), c.drawnSize);
    EXPECT_EQ(text->Escapement(), c.escapementRead);
    Paint();
    if (c.escapementRead < 0 || c.escapementRead >= 360) {
      // Angles outside 0 to 359 start in the top left corner, two pixels inside the box: -50 + 2
      // is -48.
      EXPECT_EQ(text->LastCaptionOrigin(), QPoint(-48, -48));
    }
    text->Delete();
  }
  // A new plan's scale of 0 draws no font at all.
  TMolvexPlan blank;
  blank.resize(100, 100);
  auto* text = new TPlanText(&blank);
  // The drawn size divides by the plan's scale, so a scale of 0 has to be caught before the
  // division.
  EXPECT_EQ(text->DrawnFontSize(), 0);
  text->Delete();
}

// ---- what the layer index and the canvas rely on ----

// Pen, dashed frame, gradient, selection marks and captions, turned or not, of every
// text stay within its bounds grown by its pen width and the index's reach margin.
TEST_F(PlanTextTest, DrawingStaysInsideTheReachTheIndexGrants) {
  // If a text drew beyond this margin, a partial repaint next to it could leave it out and lose
  // those pixels.
  constexpr int kReachMargin = 10;  // the layer index's margin beyond pen width
  // The fixed seed gives the same texts in every run, so a failing number in the trace can be
  // reproduced.
  QRandomGenerator random(5);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    const int x = 60 + random.bounded(300), y = 60 + random.bounded(250);
    TPlanText* text = AddText({"FontName=DejaVu Sans", "BrushColor=Lime"});
    TPropertyList& p = text->Properties();
    p.SetValue("X1", QByteArray::number(x));
    p.SetValue("Y1", QByteArray::number(y));
    // The offset runs from -20 to 99, so the second corner may lie left of the first or on it.
    p.SetValue("X2", QByteArray::number(x + random.bounded(120) - 20));  // corners in any order
    p.SetValue("Y2", QByteArray::number(y + random.bounded(80) - 15));
    p.SetValue("FontSize", QByteArray::number(6 + random.bounded(40)));
    // Every third text is upright; the others get angles up to 399, which includes some past a
    // full turn.
    p.SetValue("Escapement", QByteArray::number(i % 3 == 0 ? 0 : random.bounded(400)));
    p.SetValue("Caption", i % 7 == 0 ? QByteArray() : "Wide hall and more WWWW\nsecond line of it");
    p.SetValue("BrushStyle", QByteArray::number(i % 2));
    p.SetValue("PenMode", i % 4 == 0 ? "2" : "4");
    p.SetValue("PenWidth", QByteArray::number(random.bounded(9)));
    p.SetValue("PenColor", "Red");
    p.SetValue("Style", i % 5 == 0 ? "BUS" : "");
    p.SetValue("GradientActive", i % 6 == 0 ? "1" : "0");
    p.SetValue("GradientEndColor", "Blue");
    text->ApplyProperties();
    if (i % 5 == 1) text->Select();
    // A pen of width 8, the widest here, allows 18 pixels beyond the bounds.
    const int grow = text->Pen().width + kReachMargin;
    const QRect reach = text->GetBoundsRect().adjusted(-grow, -grow, grow, grow);
    const QRect ink = Ink(Paint());
    // A text that draws nothing is accepted, since the rule limits only where ink may appear.
    EXPECT_TRUE(ink.isNull() || reach.contains(ink));
    text->Delete();
  }
}

// The layout kept between paints must give exactly the canvas's pixels for wrapped
// text, and follow every change of caption, font, rectangle and scale.
TEST_F(PlanTextTest, KeptLayoutDrawsTheCanvasTextPixelsAndFollowsChanges) {
  const char* const captions[] = {
      "Hall",
      "Kitchen and dining room with a view over the garden",
      "Line one\nLine two\r\nthree\tand a tab",
      "A & B &&",
      "   leading and trailing   ",
      "\xC3\x9Cnic\xC3\xB6" "de \xC3\x84\xC3\x96\xC3\x9C \xC3\x9F",
      "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88",
      "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
      "mixed \xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A text",
      "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA  ",
      "Caf\xE9 au lait",  // not UTF-8: Windows-1252
  };
  const char* const alignments[] = {"Left", "Right", "Center"};
  const char* const styles[] = {"", "BU", "IS"};
  TPlanText* text = AddText({"X1=50", "Y1=50", "X2=251", "Y2=131", "FontName=DejaVu Sans",
                             "FontSize=11", "FontColor=White", "BrushColor=Lime"});
  // What the canvas draws on 500 x 400 for the caption of the text as it stands.
  const auto expected = [&] {
    QImage image(500, 400, QImage::Format_RGB32);
    image.fill(kBlack);
    Canvas canvas(&image);
    canvas.Font = text->Font();
    canvas.Font.size = text->DrawnFontSize();
    canvas.Brush = text->Brush();
    const QPoint p1 = text->PlanToPixel(text->X1(), text->Y1(), 500, 400);
    const QPoint p2 = text->PlanToPixel(text->X2(), text->Y2(), 500, 400);
    // The negative handle size shrinks the rectangle on each side, matching the inset the text
    // itself uses.
    canvas.TextRect(SpannedRect(p1, p2, -HandleSize), DecodePlanText(text->Caption()), text->Alignment(), true);
    return image;
  };
  int compared = 0;
  for (const char* caption : captions)
    for (const char* alignment : alignments)
      for (const char* style : styles)
        for (const char* brushStyle : {"0", "1"}) {
          text->Properties().SetValue("Caption", caption);
          text->Properties().SetValue("Alignment", alignment);
          text->Properties().SetValue("Style", style);
          text->Properties().SetValue("BrushStyle", brushStyle);
          text->ApplyProperties();
          const QImage painted = Paint();
          ASSERT_EQ(painted, expected()) << caption << " / " << alignment << " / " << style << " / " << brushStyle;
          ASSERT_EQ(Paint(), painted);  // drawn again from the kept layout
          ++compared;
        }
  // 11 captions, 3 alignments, 3 styles and 2 brushes make 198 comparisons.
  EXPECT_EQ(compared, 11 * 3 * 3 * 2);

  // Every change the layout depends on.
  text->SetCaption("Kitchen and dining room with a view");
  EXPECT_EQ(Paint(), expected()) << "caption";
  TFont font = text->Font();
  font.size = 15;
  text->SetFont(font);
  EXPECT_EQ(Paint(), expected()) << "size";
  font.name = "DejaVu Serif";
  text->SetFont(font);
  EXPECT_EQ(Paint(), expected()) << "face";
  font.style = fsBold;
  text->SetFont(font);
  EXPECT_EQ(Paint(), expected()) << "style";
  text->SetX2(190);
  EXPECT_EQ(Paint(), expected()) << "narrower";
  text->SetY2(75);
  EXPECT_EQ(Paint(), expected()) << "lower";
  // Only the control grows while the canvas stays 500 x 400: the rectangle keeps its place, but
  // the font becomes 15 * 600 / 500 = 18 and must be laid out again.
  plan.resize(600, 400);
  EXPECT_EQ(text->DrawnFontSize(), 18);
  EXPECT_EQ(Paint(), expected()) << "control width";
}

// A window repaint of part of a big plan of texts gives the pixels of a full paint.
TEST_F(PlanTextTest, PartialRepaintsOfManyTextsMatchAFullPaint) {
  QByteArray script = "Scale 500,400\r\n";
  QRandomGenerator random(9);
  auto num = [](int v) { return QByteArray::number(v); };
  // The count goes past the smallest number of objects for which a layer index is used; with fewer
  // the partial paints would not test it.
  for (int i = 0; i < TLayerIndex::kMinObjects + 100; ++i) {
    // Positions start at -20 and go up to 519 and 419, so some texts lie partly or wholly outside
    // the plan.
    const int x = random.bounded(540) - 20, y = random.bounded(440) - 20;
    // Every fourth text is turned, every third has a pen that draws, every second a clear brush,
    // and every ninth no caption, so dashed frames take part too.
    script += "Object Text\r\nX1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + 10 + random.bounded(60)) +
              "\r\nY2=" + num(y + 8 + random.bounded(40)) + "\r\nFontName=DejaVu Sans\r\nFontSize=" +
              num(6 + random.bounded(20)) + "\r\nFontColor=" + num(random.bounded(0xFFFFFF)) +
              "\r\nBrushStyle=" + num(i % 2) + "\r\nBrushColor=" + num(random.bounded(0xFFFFFF)) +
              "\r\nPenMode=" + (i % 3 ? "2" : "4") + "\r\nPenWidth=" + num(random.bounded(6)) +
              "\r\nEscapement=" + num(i % 4 ? 0 : random.bounded(360)) +
              (i % 9 ? "\r\nCaption=Storeroom WWWWWWW and more\r\n" : "\r\n") + "End\r\n";
  }
  plan.ParsePlanText(script);
  TPlanLayer* layer = plan.CurrentLayer();
  for (int i = 5; i < layer->Count(); i += 50) layer->Objects(i)->Select();
  // Drawn as the window draws itself, selection marks included.
  const QImage full = [this] {
    // The plan paints as on screen while this object lives; the lambda ends its life right after
    // the full image is made.
    const TPlanContext::TScreenPaint screen(&plan.Document());
    return plan.RenderImage();
  }();
  int wrong = 0;
  for (int pass = 0; pass < 2; ++pass)  // the second through the built index
    for (int y = 0; y < 400; y += 80)
      for (int x = 0; x < 500; x += 100) {
        // Five by five tiles of 100 x 80 cover the 500 x 400 window without gaps or overlap.
        const QRect tile(x, y, 100, 80);
        QImage part(plan.size(), QImage::Format_RGB32);
        // A filler colour lets pixels that a partial paint leaves out show up as differences.
        part.fill(0xFF123456u);
        // The offset equals the tile's corner, so each pixel lands where the full image has it and
        // both can be read at the same coordinates.
        plan.render(&part, tile.topLeft(), QRegion(tile));
        for (int py = tile.top(); py <= tile.bottom(); ++py)
          for (int px = tile.left(); px <= tile.right(); ++px) wrong += part.pixel(px, py) != full.pixel(px, py);
      }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace molvex::test
