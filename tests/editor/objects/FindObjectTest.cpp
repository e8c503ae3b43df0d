// Find: the dialog's search rules, its messages, and what the command does with the
// object found.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "editor/dialogs/FindObjectForm.h"
#include "editor/images/ImageManagerFixture.h"
#include "editor/objects/ObjectsFixture.h"

namespace molvex::test {
namespace {

// Layer order: a text "Door" comes before the box and the line of that name. The
// pictures draw standard images, so that opening asks for no file.
QByteArray FindPlan() {
  // Three objects share the name Door, so a search by that name depends on type, ID or order to
  // pick one. The IDs differ throughout, which lets the tests name an object by its ID. Both
  // picture objects draw the image named S and the gif the one named G, so those lines must come
  // before them.
  return "Scale 500,400\r\nNewLayer Front,1,0\r\nNewLayer Back,1,0\r\n" +
         StdPictureLine("S", BitmapPicture(QSize(4, 4))) + StdAniGifLine("G", GifPicture({10, 10})) +
         "Object Text\r\n  Name=Door\r\n  ID=5\r\n  Layer=0\r\n  X2=10\r\n  Y2=10\r\nEnd\r\n"
         "Object Box\r\n  Name=Door\r\n  ID=6\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\nEnd\r\n"
         "Object Line\r\n  Name=Door\r\n  ID=7\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\nEnd\r\n"
         "Object PolyLine\r\n  Name=Path\r\n  ID=8\r\n  Layer=1\r\nEnd\r\n"
         "Object Picture\r\n  Name=Pic\r\n  ID=9\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\n  Graphic=%S%\r\nEnd\r\n"
         "Object AniPicture\r\n  Name=Anim\r\n  ID=10\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\n  Graphic=%S%\r\n"
         "End\r\n"
         "Object AniGif\r\n  Name=Gif\r\n  ID=11\r\n  Layer=1\r\n  X2=10\r\n  Y2=10\r\n  Graphic=%G%\r\nEnd\r\n"
         "Object Circle\r\n  Name=Ring\r\n  ID=12\r\n  Layer=0\r\n  X=5\r\n  Y=5\r\n  Radius=3\r\nEnd\r\n";
}

// The messages are compared word for word, so a change of text in the dialog must be made here
// too.
constexpr char kIDZero[] = "ID of object to find is zero (default value for all new plan objects)";
constexpr char kNameEmpty[] = "Name of object to find is empty";
constexpr char kNotFound[] = "Can't find object satisfying selected criteria";

// Opens the same plan for each test and offers a way to fill the dialog without showing it.
class FindObjectTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Open(FindPlan());
  }
  // The entries as a user leaves them.
  static void Fill(TFindObjectForm& form, int type, bool nameCheck, const QString& name,
                   bool idCheck, int id) {
    // setChecked doesn't send the clicked signal, so the click handlers are called by hand after
    // it. That keeps the fields in step with their boxes, as after a real click.
    form.TypeCombo->setCurrentIndex(type);
    form.NameCheck->setChecked(nameCheck);
    form.NameCheckClick();
    form.NameEdit->setText(name);
    form.IDCheck->setChecked(idCheck);
    form.IDCheckClick();
    form.IDEdit->setValue(id);
  }
  TPlanObject* ByID(int id) const { return Plan().FindObjectByID(nullptr, id); }
};

constexpr int kStillOpen = 99;  // a result no button gives

TEST_F(FindObjectTest, SearchRulesAndMessages) {
  // The values are the positions in the type list, as Fill passes them to setCurrentIndex; the
  // order must match the form's.
  enum Type { Any, Line, Rectangle, Circle, Text, Polygon };
  struct Case {
    const char* Name;
    int Type;
    bool NameCheck;
    const char* Text;
    bool IDCheck;
    int ID;
    int FoundID;          // 0: none
    int Result;           // the dialog's result
    const char* Message;  // nullptr: none
  };
  // The name is compared without regard to case or outer spaces. A zero ID beside a name is
  // ignored, so "door" with 0 finds 5, while a name with ID 8 finds nothing, as 8 is named Path. A
  // blank name falls back on the ID if that is checked. Entries that give nothing to search by
  // leave the dialog open, whereas a search without a match closes it as rejected.
  const Case cases[] = {
      {"a text is a rectangle, first in layer order", Rectangle, true, "door", true, 0, 5,
       QDialog::Accepted, nullptr},
      {"kind narrows the name", Line, true, " Door ", true, 0, 7, QDialog::Accepted, nullptr},
      {"name and ID", Any, true, "Door", true, 6, 6, QDialog::Accepted, nullptr},
      {"name with its ID unchecked", Any, true, "Door", false, 6, 5, QDialog::Accepted, nullptr},
      {"ID alone; polyline is a polygon", Polygon, false, "ignored", true, 8, 8, QDialog::Accepted,
       nullptr},
      {"empty name searches the ID", Any, true, "  ", true, 7, 7, QDialog::Accepted, nullptr},
      {"ID alone, zero", Any, false, "", true, 0, 0, kStillOpen, kIDZero},
      {"empty name, ID zero", Any, true, "", true, 0, 0, kStillOpen, kIDZero},
      {"empty name, no ID", Any, true, "", false, 5, 0, kStillOpen, kNameEmpty},
      {"nothing matches", Circle, true, "Door", true, 0, 0, QDialog::Rejected, kNotFound},
      {"name and wrong ID", Any, true, "Door", true, 8, 0, QDialog::Rejected, kNotFound},
      {"both boxes cleared", Any, false, "Door", false, 5, 0, kStillOpen, nullptr},
  };
  // One form serves all the cases, so Fill has to set each entry anew.
  TFindObjectForm form(Form->Document(), Form.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Questions.clear();
    // An answer is queued just for the cases that expect a message.
    if (c.Message) Dialogs.Answers.push_back(QMessageBox::Ok);
    Fill(form, c.Type, c.NameCheck, QString::fromLatin1(c.Text), c.IDCheck, c.ID);
    // Put back before each search, since the form is reused. If it is still there afterwards, the
    // dialog was not closed.
    form.setResult(kStillOpen);
    form.FindButtonClick();
    EXPECT_EQ(form.result(), c.Result);
    if (c.FoundID) EXPECT_EQ(form.FoundObject(), ByID(c.FoundID));
    // The whole list is compared, so a second or unexpected message fails as well.
    EXPECT_EQ(Dialogs.Questions, c.Message ? QStringList{c.Message} : QStringList());
  }
}

// Each type finds its own kind and the kinds derived from it, and no other.
TEST_F(FindObjectTest, EveryTypeFindsItsKind) {
  enum Type { Any, Line, Rectangle, Circle, Text, Polygon, Picture, AniPicture, AniGif };
  struct Case {
    int Type;
    int ID;
    bool Found;
  };
  // Picture finds 10, an AniPicture, but not the other way round, and it doesn't find the AniGif
  // 11. Rectangle finds both 9 and 11.
  const Case cases[] = {
      {Picture, 9, true},     {Picture, 10, true},     {Picture, 11, false},
      {AniPicture, 10, true}, {AniPicture, 9, false},  {AniGif, 11, true},
      {AniGif, 9, false},     {Rectangle, 9, true},    {Rectangle, 11, true},
      {Circle, 12, true},     {Circle, 6, false},      {Text, 5, true},
      {Text, 12, false},       {Line, 7, true},         {Line, 8, false},
      {Polygon, 8, true},     {Any, 12, true},
  };
  TFindObjectForm form(Form->Document(), Form.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(form.TypeCombo->itemText(c.Type).toStdString() + " " + std::to_string(c.ID));
    ASSERT_NE(ByID(c.ID), nullptr);
    // Each case runs by ID alone and by name alone. For 5 and 7, both named Door, the type is what
    // makes the search by name find the right one.
    for (const bool byName : {false, true}) {
      Dialogs.Questions.clear();
      if (!c.Found) Dialogs.Answers.push_back(QMessageBox::Ok);
      // The ID is filled in both times but left unchecked in the search by name, where it must
      // have no effect.
      Fill(form, c.Type, byName, byName ? QString::fromLatin1(ByID(c.ID)->Name()) : QString(), !byName,
           c.ID);
      form.setResult(kStillOpen);
      form.FindButtonClick();
      EXPECT_EQ(form.result(), c.Found ? QDialog::Accepted : QDialog::Rejected) << byName;
      if (c.Found) EXPECT_EQ(form.FoundObject(), ByID(c.ID)) << byName;
    }
  }
}

TEST_F(FindObjectTest, FormStartsWithAnyTypeAndBothBoxesChecked) {
  TFindObjectForm form(Form->Document(), Form.get());
  EXPECT_EQ(form.windowTitle(), "Find object");
  // "<Any type>" and the eight kinds that the tests above select by position.
  EXPECT_EQ(form.TypeCombo->count(), 9);
  EXPECT_EQ(form.TypeCombo->currentText(), "<Any type>");
  EXPECT_TRUE(form.NameCheck->isChecked());
  EXPECT_TRUE(form.IDCheck->isChecked());
  EXPECT_TRUE(form.FindButton->isDefault());
  EXPECT_EQ(form.FindButton->text(), "&Find");
  form.NameCheck->click();
  // The form is never shown here, so isVisible would be false either way; isHidden tells whether
  // the field itself was hidden.
  EXPECT_TRUE(form.NameEdit->isHidden());
  form.NameCheck->click();
  EXPECT_FALSE(form.NameEdit->isHidden());
}

// The object found in another layer makes that layer current, and is selected and shown;
// the dialog keeps its entries for the next use.
TEST_F(FindObjectTest, FoundObjectIsSelectedInItsLayerAndEntriesStay) {
  // The text is in the first layer and the line to be found in the second, so the search has to
  // change the current layer.
  TPlanObject* text = ByID(5);
  Activate(text);
  ASSERT_EQ(Plan().CurrentLayer(), Plan().Layers()[0]);
  WithDialog<TFindObjectForm>(Actions().FindObjectItem, [](TFindObjectForm& form) {
    // Type 1 is the line, and the zero ID is ignored beside a name. Of the three objects named
    // Door that leaves 7.
    Fill(form, 1, true, "door", true, 0);
    form.FindButton->click();
  });
  TPlanObject* line = ByID(7);
  EXPECT_EQ(Plan().CurrentLayer(), Plan().Layers()[1]);
  EXPECT_TRUE(line->Selected());
  EXPECT_FALSE(text->Selected());
  EXPECT_EQ(Plan().ActiveObject(), line);
  EXPECT_EQ(LastShown(), line);

  // Emptied so that the check after Cancel sees just what the second use showed.
  Shown.clear();
  // Opened through the other action, which must bring up the same form with the earlier entries.
  WithDialog<TFindObjectForm>(Actions().FindObjectButton, [](TFindObjectForm& form) {
    EXPECT_EQ(form.TypeCombo->currentIndex(), 1);
    EXPECT_EQ(form.NameEdit->text(), "door");
    form.CancelButton->click();
  });
  EXPECT_TRUE(Shown.empty());
  // One form after two uses: it is kept and reused, which is how the entries last.
  EXPECT_EQ(Form->findChildren<TFindObjectForm*>().size(), 1);
}

}  // namespace
}  // namespace molvex::test
