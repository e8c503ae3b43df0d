// The custom property grid and the property commands: Save properties, Add custom
// property, Remove custom property.

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "editor/inspector/InspectorFixture.h"
#include "editor/panels/CustomPropertyGrid.h"

namespace molvex::test {
namespace {

// The name is in the case the user typed, "$color", although the object in the duplicate test
// holds "$Color".
constexpr char kDuplicate[] = "Current object already has the $color property. Please, try again";

// The tests compare two views of the same properties: Rows() is what the grid displays and
// Custom() is what the object holds. They may differ between an edit and the next save, and after
// a property is added with an empty value.
class InspectorPropertiesTest : public InspectorTest {
 protected:
  TCustomPropertyGrid& Grid() const { return *Inspector().ObjectPropertiesGrid; }
  // The grid's rows as "key=value".
  QStringList Rows() const {
    // Both cells of a row must have an item, since the pointers are used unchecked. A row with two
    // empty cells reads as "=".
    QStringList rows;
    for (int row = 0; row < Grid().rowCount(); ++row)
      rows.append(Grid().item(row, 0)->text() + "=" + Grid().item(row, 1)->text());
    return rows;
  }
  // Decodes as UTF-8, which replaces invalid bytes. A test about exact bytes has to compare
  // CustomProperties() itself.
  static QStringList Custom(const TPlanObject* object) {
    QStringList lines;
    for (const QByteArray& line : object->CustomProperties()) lines.append(QString::fromUtf8(line));
    return lines;
  }
  void SaveProperties() { Inspector().ObjectApplyPropertiesButton->click(); }
};

// Name and X1 are known keys and do not appear in the grid. Note is unknown, so it is kept as a
// custom property even without a "$".
TEST_F(InspectorPropertiesTest, GridShowsTheCustomPropertiesInOrder) {
  OpenObjects(Block("Box", {"$Owner=Ann", "Name=A", "X1=5", "Note=kept as read", "$Size=3"}) +
              Block("Box", {"Name=B"}));
  Show(Named("A"));
  EXPECT_EQ(Grid().horizontalHeaderItem(0)->text(), "Property");
  EXPECT_EQ(Grid().horizontalHeaderItem(1)->text(), "Value");
  EXPECT_EQ(Rows(), (QStringList{"$Owner=Ann", "Note=kept as read", "$Size=3"}));
  // Keys are the fixed column; values can be edited.
  EXPECT_FALSE(Grid().item(0, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(Grid().item(0, 1)->flags() & Qt::ItemIsEditable);
  // An object without custom properties shows one empty row.
  Show(Named("B"));
  EXPECT_EQ(Rows(), QStringList{"="});
}

TEST_F(InspectorPropertiesTest, NameIdAndValuesTakeEffectOnlyWithSaveProperties) {
  OpenObjects(Block("Box", {"Name=A", "ID=3", "$Owner=Ann", "$Size=3"}));
  TPlanObject* box = Named("A");
  Show(box);
  // The name and the value carry spaces at both ends to show that saving trims them: "  Shed "
  // becomes "Shed" and " Bob " becomes "Bob".
  Inspector().ObjectNameEdit->setText("  Shed ");
  Inspector().ObjectIDEdit->setValue(44);
  Grid().item(0, 1)->setText(" Bob ");
  EXPECT_EQ(box->Name(), "A");
  EXPECT_EQ(box->ID(), 3);
  EXPECT_EQ(Custom(box), (QStringList{"$Owner=Ann", "$Size=3"}));
  // Set after the edits and just before the save, so that the changed mark checked below comes
  // from saving the properties.
  Form->SetSaved(true);
  SaveProperties();
  EXPECT_EQ(box->Name(), "Shed");
  EXPECT_EQ(box->ID(), 44);
  EXPECT_EQ(Custom(box), (QStringList{"$Owner=Bob", "$Size=3"}));
  EXPECT_FALSE(Form->Saved());
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

TEST_F(InspectorPropertiesTest, IdAboveTheEditRangeIsSavedAsTheLimit) {
  OpenObjects(Block("Box", {"Name=A", "ID=2500000"}));
  TPlanObject* box = Named("A");
  Show(box);
  EXPECT_EQ(box->ID(), 2500000);
  // The ID edit stops at 2000000, so showing the object already displays the limit while the
  // object keeps 2500000. The save writes the edit's value back, even though the user did not
  // touch it.
  Form->Actions().ObjectSavePropertiesItem->trigger();
  EXPECT_EQ(box->ID(), 2000000);
}

TEST_F(InspectorPropertiesTest, ClearedValueRemovesThePropertyOnSave) {
  OpenObjects(Block("Box", {"Name=A", "$Owner=Ann", "$Size=3"}));
  TPlanObject* box = Named("A");
  Show(box);
  // Spaces alone trim to an empty value, and a property without a value is dropped on save.
  Grid().item(0, 1)->setText("   ");
  SaveProperties();
  EXPECT_EQ(Custom(box), QStringList{"$Size=3"});
}

TEST_F(InspectorPropertiesTest, TakenNameStopsSaveBeforeIdAndProperties) {
  OpenObjects(Block("Box", {"Name=Shed", "ID=1"}) + Block("Box", {"Name=A", "ID=2", "$Owner=Ann"}));
  TPlanObject* box = Named("A");
  Show(box);
  // Differs from the other box's name in case only, which is enough to count as taken.
  Inspector().ObjectNameEdit->setText("shed");
  Inspector().ObjectIDEdit->setValue(99);
  Grid().item(0, 1)->setText("Bob");
  SaveProperties();
  EXPECT_EQ(Dialogs.Errors, QStringList{"Object named \"shed\" already exists"});
  // The name is tried first and its failure ends the save, so the ID and the grid edits made above
  // do not reach the object either.
  EXPECT_EQ(box->Name(), "A");
  EXPECT_EQ(box->ID(), 2);
  EXPECT_EQ(Custom(box), QStringList{"$Owner=Ann"});
}

// Text that is not UTF-8 goes back byte for byte when its cell was not edited.
TEST_F(InspectorPropertiesTest, UneditedBytesAreSavedAsRead) {
  // The bytes E9 and FC are not valid UTF-8 where they stand here. The escape \xFC ends before the
  // "r", which is not a hex digit.
  OpenObjects(Block("Box", {"Name=Caf\xE9", "$Owner=J\xFCrgen", "$Size=3"}));
  // Found by position, because the name holds a byte that is not UTF-8. The block gives no layer,
  // so the box is in the first one.
  TPlanObject* box = Plan().Layers()[0]->Objects(0);
  Show(box);
  EXPECT_EQ(Grid().item(0, 1)->text(), QString::fromUtf8("J\u00FCrgen"));
  // Changes the $Size row alone. The name and $Owner must then come back from their original bytes
  // and not from the text displayed, which would encode the two letters differently.
  Grid().item(1, 1)->setText("4");
  SaveProperties();
  EXPECT_EQ(box->Name(), "Caf\xE9");
  EXPECT_EQ(box->CustomProperties(), (StringList{"$Owner=J\xFCrgen", "$Size=4"}));
}

TEST_F(InspectorPropertiesTest, AddedPropertyIsStoredAndShown) {
  OpenObjects(Block("Box", {"Name=A"}));
  TPlanObject* box = Named("A");
  Show(box);
  Form->SetSaved(true);
  // The first input is the name, which is trimmed and given a "$", so " owner " becomes "$owner".
  // The second is the value.
  Dialogs.Inputs = {QString(" owner "), QString("Ann")};
  Form->Actions().ObjectAddPropertyItem->trigger();
  // Fatal on failure, because the lines below index both entries.
  ASSERT_EQ(Dialogs.InputsAsked.size(), 2);
  EXPECT_EQ(Dialogs.InputsAsked[0].Title, "Add custom property");
  EXPECT_EQ(Dialogs.InputsAsked[0].Prompt, "Enter the new custom property name: ");
  EXPECT_EQ(Dialogs.InputsAsked[0].Shown, "");
  EXPECT_EQ(Dialogs.InputsAsked[1].Title, "Property value");
  EXPECT_EQ(Dialogs.InputsAsked[1].Prompt, "Enter the $owner property value: ");
  EXPECT_EQ(Custom(box), QStringList{"$owner=Ann"});
  // The one empty row takes the first property, the next gets a row of its own.
  EXPECT_EQ(Rows(), QStringList{"$owner=Ann"});
  // A name typed with its "$" is taken as it is and gets no second one.
  Dialogs.Inputs = {QString("$size"), QString("3")};
  Form->Actions().ObjectAddPropertyItem->trigger();
  EXPECT_EQ(Rows(), (QStringList{"$owner=Ann", "$size=3"}));
  EXPECT_FALSE(Form->Saved());
}

TEST_F(InspectorPropertiesTest, AddedPropertyWithEmptyValueShowsButIsNotStored) {
  OpenObjects(Block("Box", {"Name=A", "$Owner=Ann"}));
  TPlanObject* box = Named("A");
  Show(box);
  // Cancelling the value question does not cancel the command: the property is added to the grid
  // with an empty value.
  Dialogs.Inputs = {QString("note"), std::nullopt};  // the value question cancelled
  Form->Actions().ObjectAddPropertyItem->trigger();
  EXPECT_EQ(Rows(), (QStringList{"$Owner=Ann", "$note="}));
  EXPECT_EQ(Custom(box), QStringList{"$Owner=Ann"});
  // Showing the object again fills the grid from what it holds, so the row that was not stored
  // disappears.
  Show(box);
  EXPECT_EQ(Rows(), QStringList{"$Owner=Ann"});
}

// A name typed without "$" that the object has with "$": the message names the "$"
// form and the question comes back with it.
TEST_F(InspectorPropertiesTest, DuplicateNameAsksAgainWithTheDollarForm) {
  OpenObjects(Block("Box", {"Name=A", "$Color=red"}));
  TPlanObject* box = Named("A");
  Show(box);
  // "color" meets the existing $Color, since case is ignored, and the Ok answers that message. The
  // name question then returns and takes "size", and "3" is its value.
  Dialogs.Inputs = {QString("color"), QString("size"), QString("3")};
  Dialogs.Answers = {QMessageBox::Ok};
  Form->Actions().ObjectAddPropertyItem->trigger();
  EXPECT_EQ(Dialogs.Questions, QStringList{kDuplicate});
  ASSERT_EQ(Dialogs.InputsAsked.size(), 3);
  EXPECT_EQ(Dialogs.InputsAsked[1].Title, "Add custom property");
  EXPECT_EQ(Dialogs.InputsAsked[1].Shown, "$color");
  EXPECT_EQ(Custom(box), (QStringList{"$Color=red", "$size=3"}));
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(InspectorPropertiesTest, AddEndsOnCancelOrAnUnusableName) {
  struct Case {
    const char* Name;
    std::optional<QString> Typed;
    QStringList Errors;
  };
  const Case cases[] = {
      {"cancelled", std::nullopt, {}},
      {"blank", QString("   "), {"Custom property name can not be an empty string"}},
      {"holding a key", QString("a=b"), {"Custom property name can not contain \"=\""}},
  };
  OpenObjects(Block("Box", {"Name=A"}));
  TPlanObject* box = Named("A");
  Show(box);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Dialogs.Questions.clear();
    Dialogs.Inputs = {c.Typed};
    // One Ok for each expected message, so none for the cancelled case. A single input is enough
    // because, unlike a duplicate, an unusable name ends the command without asking again.
    Dialogs.Answers.assign(c.Errors.size(), QMessageBox::Ok);
    Form->Actions().ObjectAddPropertyItem->trigger();
    EXPECT_EQ(Dialogs.Questions, c.Errors);
    EXPECT_TRUE(Custom(box).isEmpty());
    EXPECT_TRUE(Dialogs.Done());
  }
}

TEST_F(InspectorPropertiesTest, RemoveKeepsTheOtherPropertiesInOrder) {
  OpenObjects(Block("Box", {"Name=A", "$a=1", "X1=4", "$b=2", "$c=3"}));
  TPlanObject* box = Named("A");
  Show(box);
  for (const auto answer : {QMessageBox::No, QMessageBox::Cancel}) {
    // Row 1 is $b, because X1 is a known key and has no row. The cell is set again in each round
    // so that both answers are given for the same property.
    Grid().setCurrentCell(1, 0);
    Dialogs.Answers = {answer};
    Form->Actions().ObjectDeletePropertyItem->trigger();
    EXPECT_EQ(Custom(box), (QStringList{"$a=1", "$b=2", "$c=3"}));
  }
  // value(0) gives an empty string when nothing was asked, so the check fails cleanly where an
  // index would be out of range.
  EXPECT_EQ(Dialogs.Questions.value(0), "Remove custom property $b ?");
  // The value column this time: the command goes by the current row, whichever of its cells is
  // current.
  Grid().setCurrentCell(1, 1);
  Form->SetSaved(true);
  Dialogs.Answers = {QMessageBox::Yes};
  Form->Actions().ObjectDeletePropertyItem->trigger();
  EXPECT_EQ(Custom(box), (QStringList{"$a=1", "$c=3"}));
  EXPECT_EQ(Rows(), (QStringList{"$a=1", "$c=3"}));
  EXPECT_FALSE(Form->Saved());
  // No current row, or an empty one: nothing is asked.
  Grid().setCurrentCell(-1, -1);
  Form->Actions().ObjectDeletePropertyItem->trigger();
  EXPECT_TRUE(Dialogs.Done());
}

}  // namespace
}  // namespace molvex::test
