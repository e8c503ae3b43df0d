// Reading plan scripts: commands and their tolerance, blocks, progress, errors.

#include <gtest/gtest.h>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// Feeds short scripts to ParsePlan and checks what they leave in the plan: scale, pen, brush,
// font, layers, objects and raw property lines. Parse turns literals into a line list, and each
// test then reads the plan back through its accessors. The tests with case tables reset the state
// before each row, so a surviving value shows that the command was ignored. Other tests pin when
// pending properties reach their object, what remains after an exception, and which percentages
// the progress callback gets.
class ReaderTest : public PlanTest {
 protected:
  void Parse(std::initializer_list<const char*> lines) { plan.ParsePlan(Lines(lines)); }
};

struct ScaleCase {
  const char* line;
  int x, y;
};

TEST_F(ReaderTest, ScaleCommandTolerance) {
  // The first number is stored before the second is read, so "300,abc" changes only x, while
  // "abc,200" stops at once and changes neither. A number of zero or less becomes 500. Without a
  // comma, or without a space after the word, nothing changes.
  const ScaleCase cases[] = {
      {"scale 300,200", 300, 200},
      {"Scale 0,-4", 500, 500},
      {"Scale 300", 111, 222},
      {"Scale300,200", 111, 222},
      {"Scale 300,abc", 300, 222},
      {"Scale abc,200", 111, 222},
      {"Scale 0,abc", 500, 222},
      {"Scale 500,400 ;size", 500, 222},
      {"Scale $10,0x20", 16, 32},
      {"   Scale 7,8   ", 7, 8},
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.line);
    // 111 and 222 differ from the fallback 500, so a row can tell an untouched value from a
    // corrected one.
    plan.SetScaleX(111);
    plan.SetScaleY(222);
    Parse({c.line});
    EXPECT_EQ(plan.ScaleX(), c.x);
    EXPECT_EQ(plan.ScaleY(), c.y);
  }
}

struct ColorCase {
  const char* line;
  ColorValue pen;
};

TEST_F(ReaderTest, PenColorCommand) {
  // An unreadable colour sets white instead of keeping the old one, and a trailing comment makes
  // "Red" unreadable too. Red sits in the low byte: 255 is red and navy is 0x800000.
  const ColorCase cases[] = {
      {"SetPenColor Red", 0x0000FF},
      {"SetPenColor Red ;pen", 0xFFFFFF},
      {"SetPenColor 255", 0x0000FF},
      {"setpencolor navy", 0x800000},
      {"SetPenColor nonsense", 0xFFFFFF},
      {"SetPenColor -16777201", -16777201},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.line);
    TPen pen = plan.Pen();
    pen.color = 0x123456;
    plan.SetPen(pen);
    Parse({c.line});
    EXPECT_EQ(plan.Pen().color, c.pen);
  }
  Parse({"SetBrushColor Lime"});
  EXPECT_EQ(plan.Brush().color, 0x00FF00);
}

TEST_F(ReaderTest, LineWidthCommand) {
  const struct {
    const char* line;
    int before, after;
  } cases[] = {
      {"SetLineWidth 0", 5, 1}, {"SetLineWidth x", 5, 5}, {"SetLineWidth -3", 5, 5},
      {"SetLineWidth 7", 5, 7}, {"SetLineWidth x", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TPen pen = plan.Pen();
    pen.width = c.before;
    plan.SetPen(pen);
    Parse({c.line});
    EXPECT_EQ(plan.Pen().width, c.after);
  }
}

TEST_F(ReaderTest, FontCommand) {
  const struct {
    const char* line;
    const char* name;
    int size;
    FontStyles style;
  } cases[] = {
      {"SetFont Arial,12,BI", "Arial", 12, fsBold | fsItalic},
      {"SetFont Arial,12", "Arial", 12, 0},
      {"SetFont Arial,big,B", "Arial", 9, fsUnderline},
      {"SetFont Arial", "Old", 9, fsUnderline},
      {"SetFont  Times ,10,bi", " Times ", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TFont font;
    font.name = "Old";
    font.size = 9;
    font.style = fsUnderline;
    plan.SetFont(font);
    Parse({c.line});
    EXPECT_EQ(plan.Font().name, QByteArray(c.name));
    EXPECT_EQ(plan.Font().size, c.size);
    EXPECT_EQ(plan.Font().style, c.style);
  }
}

TEST_F(ReaderTest, NewLayerFlags) {
  // Only "0" or a missing second flag means off, so "false" and "no" both switch a flag on. The
  // line without a comma adds no layer, which leaves three.
  Parse({"NewLayer Top,0", "NewLayer Mid,1,1", "NewLayer Bad", "NewLayer Flags,false,no"});
  ASSERT_EQ(plan.Layers().Count(), 3);
  const TPlanLayers& layers = plan.Layers();
  EXPECT_EQ(layers[0]->Name(), "Top");
  EXPECT_FALSE(layers[0]->Visible());
  EXPECT_FALSE(layers[0]->ReadOnly());
  EXPECT_TRUE(layers[1]->Visible());
  EXPECT_TRUE(layers[1]->ReadOnly());
  EXPECT_EQ(layers[2]->Name(), "Flags");
  EXPECT_TRUE(layers[2]->Visible());
  EXPECT_TRUE(layers[2]->ReadOnly());
  // Adding layers does not move the current layer from the first one.
  EXPECT_EQ(plan.CurrentLayer(), layers[0]);
  for (int i = 0; i < layers.Count(); ++i) EXPECT_EQ(layers[i]->Index(), i);
}

TEST_F(ReaderTest, RepeatedLayerNameSetsFlagsAgain) {
  // Names match without regard to case: the second line updates the flags of the first layer,
  // which keeps its spelling.
  Parse({"NewLayer Top,1,0", "NewLayer top,0,0"});
  ASSERT_EQ(plan.Layers().Count(), 1);
  EXPECT_FALSE(plan.Layers()[0]->Visible());
  EXPECT_EQ(plan.Layers()[0]->Name(), "Top");
}

TEST_F(ReaderTest, ObjectBeforeAnyLayerGetsDefaultLayer) {
  // The default layer is made when the object needs it, so "Second" comes after it at index 1.
  Parse({"Object Line", "X1=5", "End", "NewLayer Second,1,0"});
  ASSERT_EQ(plan.Layers().Count(), 2);
  EXPECT_EQ(plan.Layers()[0]->Name(), "Default");
  ASSERT_EQ(plan.Layers()[0]->Count(), 1);
  EXPECT_EQ(plan.Layers()[1]->Count(), 0);
}

// Layer numbers count from zero, so 1 means B, which does not exist yet when the line is read.
TEST_F(ReaderTest, LayerNumberMayNameALaterLayer) {
  // Properties are applied at the next "Object" line or the end of the script.
  Parse({"NewLayer A,1,0", "Object Line", "Layer=1", "End", "NewLayer B,1,0"});
  EXPECT_EQ(plan.Layers()[0]->Count(), 0);
  EXPECT_EQ(plan.Layers()[1]->Count(), 1);
}

TEST_F(ReaderTest, KeywordsAndPropertyLines) {
  // "Objects" is not the keyword "Object", so that line is kept as a property line without a key.
  // A semicolon cuts the rest of a value.
  Parse({"NewLayer L,1,0", "Object LINE", "Objects Box", "X1 = 12", "Comment=a;b", "End"});
  ASSERT_EQ(plan.ObjectCount(), 1);
  auto* line = dynamic_cast<TPlanLine*>(plan.Layers()[0]->Objects(0));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->X1(), 12);
  EXPECT_EQ(line->Properties().IndexOfKey("Objects Box"), -1);
  EXPECT_EQ(line->Properties().Line(0), "Objects Box");
  EXPECT_EQ(line->Properties().Value("Comment"), "a");
}

TEST_F(ReaderTest, EndPrefixClosesBlocks) {
  // "Endpoint = 3" is an "End" line: it closes the inner block, so Y1 goes to the inner
  // object all the same (the pending object does not change at "End").
  Parse({"Object Line", "Object Line", "Endpoint = 3", "Y1=9", "End", "Object Line", "End"});
  const TPlanLayer* layer = plan.Layers()[0];
  ASSERT_EQ(layer->Count(), 3);
  TPlanObject* outer = layer->Objects(0);
  auto* inner = dynamic_cast<TPlanLine*>(layer->Objects(1));
  TPlanObject* third = layer->Objects(2);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(inner->Y1(), 9);
  EXPECT_EQ(inner->Properties().IndexOfKey("Endpoint"), -1);
  EXPECT_EQ(third->Parent(), nullptr);  // the outer block was closed by "End"
}

TEST_F(ReaderTest, NestedBlocksAndLinesAfterInnerEnd) {
  // The pending object stays Inner after its "End", so both X1=77 and the Spare line after the
  // last "End" go to it, not to Outer.
  Parse({"Object Line", "  Name=Outer", "  Object Line", "    Name=Inner", "  End", "  X1=77",
         "End", "Spare=1"});
  auto* outer = plan.FindObjectByName<TPlanLine>("outer");
  auto* inner = plan.FindObjectByName<TPlanLine>("INNER");
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(inner->Parent(), outer);
  ASSERT_EQ(outer->ChildCount(), 1);
  EXPECT_EQ(outer->GetChild(0), inner);
  EXPECT_EQ(inner->X1(), 77);
  EXPECT_EQ(outer->X1(), 0);
  EXPECT_EQ(inner->Properties().Value("Spare"), "1");
}

TEST_F(ReaderTest, ProgressReportsEveryLineAndFinalHundred) {
  std::vector<int> reported;
  plan.OnParseProgress = [&](TMolvexPlan*, int percent) { reported.push_back(percent); };
  Parse({"Scale 1,1", "", "; comment"});
  // Line i of n reports i * 100 / n cut to a whole number, and a closing 100 follows the last
  // line.
  EXPECT_EQ(reported, (std::vector<int>{33, 66, 100, 100}));

  reported.clear();
  StringList many(200, QByteArray("; x"));
  plan.ParsePlan(many);
  ASSERT_EQ(reported.size(), 201u);
  EXPECT_EQ(reported[0], 0);
  EXPECT_EQ(reported[1], 1);
  EXPECT_EQ(reported[2], 1);
  EXPECT_EQ(reported[198], 99);
  EXPECT_EQ(reported[199], 100);
  EXPECT_EQ(reported[200], 100);

  reported.clear();
  plan.ParsePlan({});
  // Without lines there is not even the closing 100.
  EXPECT_TRUE(reported.empty());
}

TEST_F(ReaderTest, EmptyScriptChangesNothing) {
  AddLine(1, 1, 2, 2);
  // A list without lines leaves the old objects, whereas a single comment line is enough to clear
  // them, as the next test shows.
  plan.ParsePlan({});
  EXPECT_EQ(plan.ObjectCount(), 1);
}

TEST_F(ReaderTest, ScriptReplacesLayersAndObjectsOnly) {
  AddLine(1, 1, 2, 2);
  Picture picture;
  plan.AddStandardPicture("Keep", picture);
  Parse({"; only a comment"});
  EXPECT_EQ(plan.ObjectCount(), 0);
  ASSERT_EQ(plan.Layers().Count(), 1);
  EXPECT_EQ(plan.Layers()[0]->Name(), "Default");
  EXPECT_EQ(plan.CurrentLayer(), plan.Layers()[0]);
  EXPECT_EQ(plan.StandardPictureCount(), 1);
  EXPECT_EQ(plan.ScaleX(), 500);
}

TEST_F(ReaderTest, UnknownKindStopsButKeepsWhatWasRead) {
  std::vector<int> reported;
  plan.OnParseProgress = [&](TMolvexPlan*, int percent) { reported.push_back(percent); };
  try {
    // The error name is "Box " with its space, because the comment is cut without trimming what
    // stands before it. Layer B is not reached.
    Parse({"NewLayer A,1,0", "Object Line", "X1=4", "End", "Object Box ;comment", "End",
           "NewLayer B,1,0"});
    FAIL() << "no exception";
  } catch (const EMolvexPlanException& e) {
    EXPECT_STREQ(e.what(), "Unknown plan object: Box ");
  }
  EXPECT_EQ(plan.Layers().Count(), 1);
  ASSERT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(static_cast<TPlanLine*>(plan.Layers()[0]->Objects(0))->X1(), 4);
  ASSERT_FALSE(reported.empty());
  // The closing 100 is reported even when parsing ends in an exception.
  EXPECT_EQ(reported.back(), 100);
}

TEST_F(ReaderTest, UnknownKindAppliesPendingObject) {
  // Y2 is still waiting when the unknown kind is met, so it must be applied before the exception
  // leaves the parser.
  EXPECT_THROW(Parse({"Object Line", "Y2=8", "Object Nothing"}), EMolvexPlanException);
  ASSERT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(static_cast<TPlanLine*>(plan.Layers()[0]->Objects(0))->Y2(), 8);
}

TEST_F(ReaderTest, StandardImageLinesWithTooFewFieldsAddNothing) {
  // A picture line with one or two fields and an animation line without a comma are skipped
  // without an exception.
  Parse({"StandardPicture OnlyName", "StandardPicture Name,Bitmap", "StandardAniGif NoComma"});
  EXPECT_EQ(plan.StandardPictureCount(), 0);
  EXPECT_EQ(plan.StandardAniGifCount(), 0);
  // Undecodable data still adds an empty entry; a repeated name keeps the first.
  Parse({"StandardPicture Tree,Bitmap,0,ZZ", "StandardPicture tree,Bitmap,1,00",
         "StandardAniGif Tree,47"});
  ASSERT_EQ(plan.StandardPictureCount(), 1);
  EXPECT_EQ(plan.StandardPictures(0)->StandardName(), "Tree");
  EXPECT_TRUE(plan.StandardPictures(0)->Image().isEmpty());
  EXPECT_EQ(plan.StandardAniGifCount(), 1);
}

TEST_F(ReaderTest, BadBackgroundKeepsPreviousPicture) {
  Parse({"BackgroundPicture Bitmap,1,0011", "BackgroundPicture NoComma"});
  EXPECT_TRUE(plan.BackgroundPicture().isEmpty());
}

}  // namespace
}  // namespace molvex::test
