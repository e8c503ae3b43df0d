// One object made from an object block: which lines its objects get, in what form, and
// what is no block or too much of one.

#include <gtest/gtest.h>

#include "PlanFixture.h"
#include "plan_document/PlanBlockReader.h"

namespace molvex::test {
namespace {

class PlanBlockReaderTest : public PlanTest {
 protected:
  // The object's lines as ApplyProperties left them (it takes leading blanks away).
  static std::string LinesOf(const TPlanObject* object) {
    QByteArray all;
    for (int i = 0; i < object->Properties().Count(); ++i) all.append(object->Properties().Line(i)).append("|");
    return all.toStdString();
  }
  // Composites nested `levels` deep below the first.
  static QByteArray Nested(int levels) {
    QByteArray text;
    for (int i = 0; i <= levels; ++i) text += "Object Composite\r\n  Name=N\r\n";
    return text;
  }
};

// A composite with a child; each has a line of every sort the reader tells apart.
constexpr char kOddLines[] =
    "Object Composite\r\n"
    "  Name=C ;kept\r\n"
    "\r\n"
    "  ; a note\r\n"
    "  SetLineWidth 7\r\n"
    "  Object Line\r\n"
    "    Name=L ;cut\r\n"
    "    \r\n"
    "    NewLayer Other,1,0\r\n"
    "    X2=5\r\n"
    "  End\r\n"
    "End\r\n";

TEST_F(PlanBlockReaderTest, LineFormsGiveTheirLines) {
  struct Case {
    const char* Name;
    TBlockLineForm Form;
    const char* Own;
    const char* Child;
  };
  const Case cases[] = {
      {"as read", TBlockLineForm::AsRead, "Name=C ;kept|", "Name=L |X2=5|"},
      {"unchanged", TBlockLineForm::Unchanged, "Name=C ;kept||; a note|SetLineWidth 7|",
       "Name=L ;cut||NewLayer Other,1,0|X2=5|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlanObject* made = nullptr;
    ASSERT_EQ(ReadObjectBlock(plan.Document(), nullptr, kOddLines, made, c.Form), TBlockResult::Made);
    ASSERT_EQ(made->ChildCount(), 1);
    EXPECT_EQ(LinesOf(made), c.Own);
    EXPECT_EQ(LinesOf(made->GetChild(0)), c.Child);
    // The plan's own commands inside a block are not run.
    EXPECT_EQ(plan.Pen().width, 1);
    EXPECT_EQ(plan.Layers().Count(), 1);
    made->Delete();
  }
}

// What is no block, or cannot be made, makes nothing and leaves the plan alone.
TEST_F(PlanBlockReaderTest, TextThatMakesNoObjectLeavesThePlanAlone) {
  struct Case {
    const char* Name;
    QByteArray Text;
    TBlockResult Expected;
  };
  const Case cases[] = {
      {"empty", "", TBlockResult::NotABlock},
      {"one line", "Object Box\r\n", TBlockResult::NotABlock},
      {"blank first line", "\r\nObject Box\r\nEnd\r\n", TBlockResult::NotABlock},
      {"comment first", ";Object Box\r\nEnd\r\n", TBlockResult::NotABlock},
      {"no blank after the keyword", "ObjectBox\r\nEnd\r\n", TBlockResult::NotABlock},
      {"unknown kind", "Object Gizmo\r\nEnd\r\n", TBlockResult::UnknownKind},
      {"unknown kind after many children",
       "Object Composite\r\n" + QByteArray("  Object Box\r\n  End\r\n").repeated(50) + "  Object Gizmo\r\nEnd\r\n",
       TBlockResult::UnknownKind},
      {"one level past the limit", Nested(kMaxPastedDepth + 1), TBlockResult::TooDeep},
  };
  TPlanObject* const there = AddLine(0, 0, 10, 10, "There");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlanObject* made = there;
    EXPECT_EQ(ReadObjectBlock(plan.Document(), nullptr, c.Text, made), c.Expected);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(plan.ObjectCount(), 1);
  }
}

TEST_F(PlanBlockReaderTest, NestingUpToTheLimitIsMade) {
  TPlanObject* made = nullptr;
  ASSERT_EQ(ReadObjectBlock(plan.Document(), nullptr, Nested(kMaxPastedDepth), made), TBlockResult::Made);
  int levels = 0;
  for (const TPlanObject* object = made; object->ChildCount() == 1; object = object->GetChild(0)) ++levels;
  EXPECT_EQ(levels, kMaxPastedDepth);
  made->Delete();
}

// A second block ends the text; lines up to it go to the last object, as in a file.
TEST_F(PlanBlockReaderTest, OneObjectIsMadeWithTheLinesUpToTheNextBlock) {
  TPlanObject* container = AddLine(0, 0, 10, 10, "Outer");
  TPlanObject* made = nullptr;
  ASSERT_EQ(ReadObjectBlock(plan.Document(), container,
                            "Object Box\r\n  Name=B\r\nEnd\r\nEnd\r\n  X2=40\r\nObject Gizmo\r\nEnd\r\n", made),
            TBlockResult::Made);
  EXPECT_EQ(made->Parent(), container);
  EXPECT_EQ(made->Name(), "B");
  EXPECT_EQ(LinesOf(made), "Name=B|X2=40|");
  EXPECT_EQ(plan.ObjectCount(), 2);
}

}  // namespace
}  // namespace molvex::test
