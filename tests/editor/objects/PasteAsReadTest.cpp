// A block pasted from the clipboard and the same block read from a plan file make the
// same object: both go through the plan reader's lines, commands and nesting.

#include <QString>

#include "editor/objects/ObjectsFixture.h"
#include "plan_document/PlanBlockReader.h"

namespace molvex::test {
namespace {

// The writer's own start, so both ways begin from the same pen, brush and layer.
constexpr char kStart[] =
    "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\nSetLineWidth 1\r\n"
    "NewLayer Default,1,0\r\n";

class PasteAsReadTest : public ObjectsTest {
 protected:
  // The block of the object, its own ID line left out (a paste counts it up); empty for
  // no object.
  static QByteArray BlockWithoutID(TPlanObject* object) {
    if (!object) return {};
    StringList lines;
    object->WriteBlock(0, lines);
    lines.removeIf([](const QByteArray& line) { return line.startsWith("  ID="); });
    return lines.join("\n");
  }
  // The first object a plan file of the text holds; none when the read fails.
  QByteArray ReadAsFile(const QByteArray& text) {
    try {
      Open(kStart + text);
    } catch (const std::exception&) {
      return {};
    }
    for (TPlanObject* object : Plan().Layers()[0]->ObjectList())
      if (!object->Parent()) return BlockWithoutID(object);
    return {};
  }
  // The object a paste of the text makes; none when it is refused (with a message).
  QByteArray Paste(const QByteArray& text, bool refused) {
    Open(kStart);
    Dialogs.Questions.clear();
    if (refused) Dialogs.Answers.push_back(QMessageBox::Ok);
    SetClipboard(QString::fromLatin1(text));
    Actions().ObjectPasteButton->trigger();
    EXPECT_EQ(Dialogs.Questions.size(), refused ? 1 : 0);
    return Plan().ObjectCount() == 0 ? QByteArray() : BlockWithoutID(LastShown());
  }
};

QByteArray Nested(int levels) {
  QByteArray text;
  for (int i = 0; i <= levels; ++i) text += "Object Composite\r\n  Name=N" + QByteArray::number(i) + "\r\n";
  for (int i = 0; i <= levels; ++i) text += "End\r\n";
  return text;
}

constexpr char kZeroInside[] = "Object Box\r\n  Name=B\r\n\0  X2=40\r\nEnd\r\n";

TEST_F(PasteAsReadTest, ClipboardAndFileReadABlockAlike) {
  enum class Outcome {
    Same,          // one object, the same block both ways
    BothRefuse,    // no object either way
    PasteRefuses,  // the file reads it, the paste says no (nesting past its limit)
    PasteKeeps,    // the same, but the paste keeps `Kept` whole where the reader cuts it
  };
  struct Case {
    const char* Name;
    QByteArray Text;
    Outcome Expected;
    const char* Kept = nullptr;
  };
  const Case cases[] = {
      {"blank and comment lines",
       "Object Box\r\n\r\n  Name=B\r\n   \r\n\t\r\n  ; a note\r\n  X2=40\r\n\r\nEnd\r\n", Outcome::Same},
      {"odd letter case", "oBJECT bOX\r\n  Name=B\r\n  X2=40\r\neNd\r\n", Outcome::Same},
      {"odd letter case, nested",
       "OBJECT composite\r\n  Name=C\r\n  object LINE\r\n    Name=L\r\n    X2=9\r\n  END\r\nend\r\n", Outcome::Same},
      {"comment after the kind word", "Object Box;copied\r\n  Name=B\r\nEnd\r\n", Outcome::Same},
      {"blank before the comment after the kind word", "Object Box ;copied\r\n  Name=B\r\nEnd\r\n",
       Outcome::BothRefuse},
      {"unknown kind", "Object Gizmo\r\n  Name=G\r\nEnd\r\n", Outcome::BothRefuse},
      {"unknown child kind", "Object Composite\r\n  Name=C\r\n  Object Gizmo\r\n  End\r\nEnd\r\n",
       Outcome::BothRefuse},
      {"nested children",
       "Object Composite\r\n  Name=A\r\n  X2=200\r\n  Y2=200\r\n"
       "  Object Composite\r\n    Name=B\r\n    Object Circle\r\n      Name=C\r\n      Radius=5\r\n    End\r\n"
       "  End\r\n  Object Line\r\n    Name=D\r\n  End\r\nEnd\r\n",
       Outcome::Same},
      {"lines after a nested End belong to the nested object",
       "Object Composite\r\n  Name=A\r\n  Object Line\r\n    Name=In\r\n  End\r\n  X2=77\r\nEnd\r\n", Outcome::Same},
      {"lines after the last End belong to the last object",
       "Object Composite\r\n  Name=A\r\n  Object Line\r\n  End\r\nEnd\r\n  Name=Tail\r\nObject Box\r\nEnd\r\n",
       Outcome::Same},
      {"a key starting with End closes the block",
       "Object Box\r\n  Name=B\r\n  Endpoint=3\r\n  X2=40\r\nEnd\r\n", Outcome::Same},
      {"missing End lines", "Object Composite\r\n  Name=A\r\n  Object Box\r\n    Name=B\r\n    X2=30\r\n",
       Outcome::Same},
      {"CR and LF line ends", "Object Composite\r  Name=A\n  Object Box\n\r    Name=B\r\n  End\rEnd\n",
       Outcome::Same},
      {"a zero byte ends the text", QByteArray(kZeroInside, sizeof kZeroInside - 1), Outcome::Same},
      {"the plan's own commands in blocks",
       "Object Composite\r\n  Name=A\r\n  Object Box\r\n    Name=B\r\n    SetLineWidth 7\r\n"
       "    NewLayer Other,1,0\r\n    SetFont Arial,30\r\n    Scale 10,10\r\n    X2=40\r\n  End\r\nEnd\r\n",
       Outcome::Same},
      {"nesting at the paste's limit", Nested(kMaxPastedDepth), Outcome::Same},
      {"nesting past the paste's limit", Nested(kMaxPastedDepth + 1), Outcome::PasteRefuses},
      {"a comment after a value of the block's own", "Object Box\r\n  Name=B ;the box\r\nEnd\r\n",
       Outcome::PasteKeeps, "Name=B ;the box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QByteArray read = ReadAsFile(c.Text);
    const bool refused = c.Expected == Outcome::BothRefuse || c.Expected == Outcome::PasteRefuses;
    const QByteArray pasted = Paste(c.Text, refused);
    EXPECT_EQ(read.isEmpty(), c.Expected == Outcome::BothRefuse);
    EXPECT_EQ(pasted.isEmpty(), refused);
    if (c.Expected == Outcome::Same) EXPECT_EQ(pasted.toStdString(), read.toStdString());
    if (c.Expected == Outcome::PasteKeeps) {
      EXPECT_TRUE(pasted.contains(c.Kept)) << pasted.toStdString();
      EXPECT_FALSE(read.contains(c.Kept)) << read.toStdString();
    }
  }
}

}  // namespace
}  // namespace molvex::test
