// Find by text: a text whose caption holds what was typed, in any case, narrowed by the
// type and by a name or ID when they are given; Find again goes on to the next one.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "editor/dialogs/FindObjectForm.h"
#include "editor/objects/ObjectsFixture.h"

namespace molvex::test {
namespace {

// Two layers; texts in layer order: 1 "Meeting Room 1", 2 "Kitchen", 3 "meeting room 2"
// (second layer), and a box named like a caption.
QByteArray TextsPlan() {
  return "Scale 500,400\r\nNewLayer Front,1,0\r\nNewLayer Back,1,0\r\n"
         "Object Text\r\n  Name=R1\r\n  ID=1\r\n  Layer=0\r\n  X2=10\r\n  Y2=10\r\n  Caption=Meeting Room 1\r\nEnd\r\n"
         "Object Text\r\n  Name=K\r\n  ID=2\r\n  Layer=0\r\n  X2=10\r\n  Y2=10\r\n  Caption=Kitchen\r\nEnd\r\n"
         "Object Box\r\n  Name=Kitchen\r\n  ID=4\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\nEnd\r\n"
         "Object Text\r\n  Name=R2\r\n  ID=3\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\n  Caption=meeting room 2\r\nEnd\r\n";
}

constexpr int kStillOpen = 99;

class FindTextTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Open(TextsPlan());
  }
  TPlanObject* ByID(int id) const { return Plan().FindObjectByID(nullptr, id); }
};

TEST_F(FindTextTest, CaptionsThatHoldTheTextInAnyCase) {
  enum Type { Any, Line, Rectangle, Circle, Text };
  struct Case {
    const char* Name;
    int Type;
    const char* Part;
    const char* ObjectName;  // typed into the name field
    int ID;
    int FoundID;  // 0: none
  };
  const Case cases[] = {
      {"part of a caption, first in layer order", Any, "room", "", 0, 1},
      {"another case", Any, "KITCH", "", 0, 2},
      {"the name narrows", Any, "room", "r2", 0, 3},
      {"the ID narrows", Text, "meeting", "", 3, 3},
      {"a box's name is no caption", Rectangle, "Kitchen", "Kitchen", 0, 0},
      {"nothing holds it", Any, "lobby", "", 0, 0},
      {"a line has no caption", Line, "room", "", 0, 0},
  };
  TFindObjectForm form(Form->Document(), Form.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Questions.clear();
    if (!c.FoundID) Dialogs.Answers.push_back(QMessageBox::Ok);
    form.TypeCombo->setCurrentIndex(c.Type);
    form.TextCheck->setChecked(true);
    form.TextCheckClick();
    form.TextEdit->setText(QLatin1String(c.Part));
    form.NameEdit->setText(QLatin1String(c.ObjectName));
    form.IDEdit->setValue(c.ID);
    form.setResult(kStillOpen);
    form.FindButtonClick();
    EXPECT_EQ(form.result(), c.FoundID ? QDialog::Accepted : QDialog::Rejected);
    if (c.FoundID) EXPECT_EQ(form.FoundObject(), ByID(c.FoundID));
    EXPECT_EQ(Dialogs.Questions.size(), c.FoundID ? 0 : 1);
  }
  // An empty text asks for one and keeps the form open.
  Dialogs.Questions.clear();
  Dialogs.Answers.push_back(QMessageBox::Ok);
  form.TextEdit->setText(QStringLiteral("  "));
  form.setResult(kStillOpen);
  form.FindButtonClick();
  EXPECT_EQ(form.result(), kStillOpen);
  EXPECT_EQ(Dialogs.Questions, QStringList{QStringLiteral("Text to find is empty")});
}

// Found again from the active object on, wrapping round to the first.
TEST_F(FindTextTest, FindAgainGoesOnToTheNextText) {
  TFindObjectForm form(Form->Document(), Form.get());
  form.TextCheck->setChecked(true);
  form.TextCheckClick();
  form.TextEdit->setText(QStringLiteral("meeting"));
  form.NameEdit->clear();
  form.IDEdit->setValue(0);
  for (const int id : {1, 3, 1}) {
    SCOPED_TRACE(id);
    form.FindButtonClick();
    ASSERT_EQ(form.FoundObject(), ByID(id));
    Plan().SetActiveObject(form.FoundObject());
  }
}

}  // namespace
}  // namespace molvex::test
