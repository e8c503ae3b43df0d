// The layers panel and the layer commands: the list, visibility, the current layer, the
// read-only check, Add, Remove and Rename with their questions.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "codecs/TextCase.h"
#include "editor/EditorFixture.h"

namespace molvex::test {
namespace {

constexpr auto kYes = QMessageBox::Yes;
constexpr auto kNo = QMessageBox::No;

// Layers "Default" (2 objects), "Walls" (3 objects), "Doors" (0 objects).
QByteArray ThreeLayerPlan() {
  QByteArray text = "Scale 500,400\r\nNewLayer Default,1,0\r\nNewLayer Walls,1,0\r\n"
                    "NewLayer Doors,1,0\r\n";
  int id = 0;
  // The list gives the layer of each box in turn. The number is raised before use, so the boxes
  // are B1 to B5 with IDs 1 to 5, and Doors gets none.
  for (int layer : {0, 0, 1, 1, 1}) {
    const QByteArray n = QByteArray::number(++id);
    text += "Object Box\r\n  Name=B" + n + "\r\n  Layer=" + QByteArray::number(layer) +
            "\r\n  ID=" + n + "\r\n  X1=10\r\n  Y1=10\r\n  X2=50\r\n  Y2=50\r\nEnd\r\n";
  }
  return text;
}

// The tests run layer commands through the window's actions or by clicks in the panel, with the
// answers scripted beforehand, then compare the panel's list with the plan's own layers.
class LayersTest : public EditorTest {
 protected:
  TLayersPanel& Panel() { return Form->LayersPanel(); }
  // The names as the panel shows them; compared with PlanLayerNames, they tell whether the list
  // has kept up with the plan.
  QStringList ListedNames() {
    QStringList names;
    for (int i = 0; i < Panel().LayersListBox->count(); ++i)
      names.append(Panel().LayersListBox->item(i)->text());
    return names;
  }
  // Read from the plan, not the panel, and decoded, since the plan keeps names as bytes.
  QStringList PlanLayerNames() {
    QStringList names;
    for (int i = 0; i < Form->Plan->Layers().Count(); ++i)
      names.append(DecodePlanText(Form->Plan->Layers()[i]->Name()));
    return names;
  }
  void OpenThreeLayers() { Form->OpenPlanFile(WriteFile("three.pln", ThreeLayerPlan())); }
  // Sets the layer on the plan without a click, so it works in tests that never show the window.
  void MakeCurrent(int index) {
    Form->Plan->SetCurrentLayer(Form->Plan->Layers()[index]);
  }
  // The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to
  // the list widget.
  void ClickCheckBox(int row) {
    QTest::mouseClick(Panel().LayersListBox->viewport(), Qt::LeftButton, {},
                      Panel().LayersListBox->CheckRect(row).center());
  }
  // Aims four pixels inside the row's right edge, to choose the row without hitting its check box.
  void ClickItemText(int row) {
    const QRect item = Panel().LayersListBox->visualItemRect(Panel().LayersListBox->item(row));
    QTest::mouseClick(Panel().LayersListBox->viewport(), Qt::LeftButton, {},
                      QPoint(item.right() - 4, item.center().y()));
  }
};

TEST_F(LayersTest, ListMirrorsThePlanAfterAnOpen) {
  // Walls becomes hidden and read-only, so it differs from the current layer in both flags, and
  // the checks below can tell whose flags are shown.
  QByteArray text = ThreeLayerPlan().replace("NewLayer Walls,1,0", "NewLayer Walls,0,1");
  Form->OpenPlanFile(WriteFile("p.pln", text));
  Form->show();
  EXPECT_EQ(ListedNames(), (QStringList{"Default", "Walls", "Doors"}));
  EXPECT_EQ(Panel().LayersListBox->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(Panel().LayersListBox->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(Panel().LayersListBox->currentRow(), 0);
  EXPECT_FALSE(Panel().LayerReadOnlyCheck->isChecked());
  EXPECT_EQ(Panel().LayerObjectCountLabel->text(), "Objects: 2");

  // Choosing a layer makes it current and shows its flag and count, without a change.
  ClickItemText(1);
  EXPECT_EQ(Form->Plan->CurrentLayer(), Form->Plan->Layers()[1]);
  EXPECT_TRUE(Panel().LayerReadOnlyCheck->isChecked());
  EXPECT_EQ(Panel().LayerObjectCountLabel->text(), "Objects: 3");
  // The current layer is no edit: choosing another must not make the plan unsaved.
  EXPECT_TRUE(Form->Saved());
}

TEST_F(LayersTest, CheckBoxSwitchesVisibilityOnly) {
  OpenThreeLayers();
  Form->show();
  // Row 2 is clicked while row 0 is current, to show that a click on the box is not also a choice
  // of the row.
  ClickCheckBox(2);
  EXPECT_FALSE(Form->Plan->Layers()[2]->Visible());
  EXPECT_EQ(Form->Plan->CurrentLayer(), Form->Plan->Layers()[0]);  // not made current
  EXPECT_EQ(Panel().LayersListBox->currentRow(), 0);
  // The file keeps the flag, and the switch is a step of the undo history.
  EXPECT_FALSE(Form->Saved());
  ClickCheckBox(2);
  EXPECT_TRUE(Form->Plan->Layers()[2]->Visible());
}

TEST_F(LayersTest, ReadOnlyCheckDeselectsTheActiveObjectOfTheLayer) {
  OpenThreeLayers();
  TPlanObject* box = Form->Plan->Layers()[0]->Objects(0);
  // The box is both selected and the plan's active object, as after a click on it. Its layer is
  // the current one, which the read-only check acts on.
  box->Select();
  Form->Plan->SetActiveObject(box);
  Panel().LayerReadOnlyCheck->click();
  EXPECT_TRUE(Form->Plan->Layers()[0]->ReadOnly());
  EXPECT_FALSE(box->Selected());
  EXPECT_FALSE(Form->Saved());  // the file keeps the flag
}

TEST_F(LayersTest, AddProposesTheFirstFreeNumberInAnyLetterCase) {
  struct Case {
    const char* Name;
    QList<QByteArray> Layers;  // the plan's layers, in order
    QString Proposal;
  };
  // The expected numbers start at the count of layers and go up past taken names. With "Default",
  // "Walls" and "layer 3" the count is 3, "Layer 3" is taken in another case, so 4 is proposed. In
  // the third case "Layer 1" is free but lies below the start, so it is not proposed.
  const Case cases[] = {
      {"new plan", {"Default"}, "Layer 1"},
      {"taken in another case", {"LAYER 1"}, "Layer 2"},
      {"taken twice", {"layer 2", "LAYER 2", "Layer 3"}, "Layer 4"},
      {"counted from the last position", {"Default", "Walls", "layer 3"}, "Layer 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Form->Actions().PlanNewItem->trigger();
    // A new plan already has one layer, so the first name renames it and only the others are
    // added.
    Form->Plan->Layers()[0]->SetName(c.Layers[0]);
    for (const QByteArray& name : c.Layers.mid(1)) Form->Plan->Layers().Add(name);
    // Cleared for each case, because exactly one name question is expected per round.
    Dialogs.InputsAsked.clear();
    Dialogs.Inputs.push_back(std::nullopt);  // cancelled: nothing added
    const int before = Form->Plan->Layers().Count();
    Form->Actions().LayerAddItem->trigger();
    ASSERT_EQ(Dialogs.InputsAsked.size(), 1);
    EXPECT_EQ(Dialogs.InputsAsked[0].Title, "Add new layer");
    EXPECT_EQ(Dialogs.InputsAsked[0].Prompt, "Enter new layer name: ");
    EXPECT_EQ(Dialogs.InputsAsked[0].Shown, c.Proposal);
    EXPECT_EQ(Form->Plan->Layers().Count(), before);
  }
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(LayersTest, AddedLayerIsCurrentLastAndMarksTheChange) {
  OpenThreeLayers();
  // The blanks around the name must be gone from the layer that is added.
  Dialogs.Inputs.push_back(QString("  Furniture  "));
  Form->Actions().LayerAddButton->trigger();
  EXPECT_EQ(PlanLayerNames(), (QStringList{"Default", "Walls", "Doors", "Furniture"}));
  // The plan was just checked against the literal names, so this compares the panel with a known
  // list.
  EXPECT_EQ(ListedNames(), PlanLayerNames());
  TPlanLayer* added = Form->Plan->Layers()[3];
  EXPECT_EQ(Form->Plan->CurrentLayer(), added);
  EXPECT_EQ(Panel().LayersListBox->currentRow(), 3);
  EXPECT_TRUE(added->Visible());
  EXPECT_FALSE(added->ReadOnly());
  EXPECT_EQ(Panel().LayerObjectCountLabel->text(), "Objects: 0");
  EXPECT_FALSE(Form->Saved());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(LayersTest, AddAsksAgainForATakenOrEmptyName) {
  // The question quotes the name as typed, without its blanks, not the existing layer's spelling:
  // "walls", though the layer is "Walls".
  const QString taken = "Layer named walls already exists. Enter the new name?";
  const QString empty = "Layer name can not be an empty string. Enter the new name?";
  struct Case {
    const char* Name;
    QList<std::optional<QString>> Inputs;
    QList<QMessageBox::StandardButton> Answers;
    QStringList Questions;
    QStringList Shown;  // what each name question showed
    QString Added;      // empty: nothing added
  };
  // Traced for "  walls ": it is trimmed, found taken, the question is answered Yes, the name box
  // opens again showing "walls", and "Halls" is added. With No or Cancel the command ends there. A
  // comma separates the fields of a NewLayer line, so "a,b" is stored as "ab" without a question.
  const Case cases[] = {
      {"other case, then no", {"walls"}, {kNo}, {taken}, {"Layer 3"}, ""},
      {"blanks around, then a new name", {"  walls ", "Halls"}, {kYes}, {taken},
       {"Layer 3", "walls"}, "Halls"},
      {"empty, then cancel", {"   "}, {QMessageBox::Cancel}, {empty}, {"Layer 3"}, ""},
      {"empty, yes, cancelled question", {"", std::nullopt}, {kYes}, {empty}, {"Layer 3", ""}, ""},
      {"a comma would cut the name", {"a,b"}, {}, {}, {"Layer 3"}, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // This way of opening does not ask about unsaved changes, so a layer added by the last case
    // uses up none of the scripted answers.
    OpenThreeLayers();
    // Replaced whole, so that no input, answer or recorded question of the last case is left over.
    Dialogs = ScriptedDialogs();
    Dialogs.Inputs.assign(c.Inputs.begin(), c.Inputs.end());
    Dialogs.Answers.assign(c.Answers.begin(), c.Answers.end());
    Form->Actions().LayerAddItem->trigger();
    EXPECT_EQ(Dialogs.Questions, c.Questions);
    QStringList shown;
    for (const auto& asked : Dialogs.InputsAsked) shown.append(asked.Shown);
    EXPECT_EQ(shown, c.Shown);
    EXPECT_EQ(Form->Plan->Layers().Count(), c.Added.isEmpty() ? 3 : 4);
    if (!c.Added.isEmpty()) EXPECT_EQ(PlanLayerNames().value(3), c.Added);
    // A command that was given up must leave the plan saved, even after several questions.
    EXPECT_EQ(Form->Saved(), c.Added.isEmpty());
    EXPECT_TRUE(Dialogs.Done());
  }
}

TEST_F(LayersTest, RemoveAsksAndMakesTheNeighbourCurrent) {
  const QString longQuestion =
      "Layer Walls has 3 child object(s). When the layer will be removed, all these objects "
      "will be removed too. Do you want to remove layer Walls?";
  struct Case {
    const char* Name;
    int Current;
    QMessageBox::StandardButton Answer;
    QString Question;
    QStringList Left;
    QString NewCurrent;
    int Objects;
  };
  // The layer before the removed one becomes current, or the new first one if the first was
  // removed. Objects are counted from 5: without Default's 2 there are 3, without Walls' 3 there
  // are 2. The blank that opens the short question is part of its text.
  const Case cases[] = {
      {"first layer: the second becomes current", 0, kYes,
       "Layer Default has 2 child object(s). When the layer will be removed, all these objects "
       "will be removed too. Do you want to remove layer Default?",
       {"Walls", "Doors"}, "Walls", 3},
      {"objects go with their layer", 1, kYes, longQuestion, {"Default", "Doors"}, "Default", 2},
      {"an empty layer gets the short question", 2, kYes, " Remove the layer Doors ?",
       {"Default", "Walls"}, "Walls", 5},
      {"no keeps it", 1, kNo, longQuestion, {"Default", "Walls", "Doors"}, "Walls", 5},
      {"cancel keeps it", 1, QMessageBox::Cancel, longQuestion, {"Default", "Walls", "Doors"},
       "Walls", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenThreeLayers();
    // Comes after the open, which makes the first layer current again.
    MakeCurrent(c.Current);
    Dialogs = ScriptedDialogs();
    Dialogs.Answers.push_back(c.Answer);
    Form->Actions().LayerDeleteItem->trigger();
    // Compares the whole list, so a second question would fail too.
    EXPECT_EQ(Dialogs.Questions, QStringList{c.Question});
    EXPECT_EQ(PlanLayerNames(), c.Left);
    EXPECT_EQ(ListedNames(), c.Left);
    EXPECT_EQ(DecodePlanText(Form->Plan->CurrentLayer()->Name()), c.NewCurrent);
    EXPECT_EQ(Form->Plan->ObjectCount(), c.Objects);
    EXPECT_EQ(Form->PlanInfoPanel->text(), QString("Total objects: %1").arg(c.Objects));
    // Only Yes changes the plan; No and Cancel leave it saved.
    EXPECT_EQ(Form->Saved(), c.Answer != kYes);
  }
}

TEST_F(LayersTest, RemoveTakesTheCurrentOfTwoLayersOfOneName) {
  OpenThreeLayers();
  // Doors has no objects, so the two layers named "Walls" can be told apart by their counts, 3 and
  // 0.
  Form->Plan->Layers()[2]->SetName("Walls");
  MakeCurrent(2);
  Dialogs.Answers.push_back(kYes);
  Form->Actions().LayerDeleteButton->trigger();
  ASSERT_EQ(Form->Plan->Layers().Count(), 2);
  // Had the layer been looked up by name, the first one would have gone and this count would be 0.
  EXPECT_EQ(Form->Plan->Layers()[1]->Count(), 3);  // the first "Walls", with its objects
  EXPECT_EQ(Form->Plan->CurrentLayer(), Form->Plan->Layers()[1]);
}

TEST_F(LayersTest, TheLastLayerCannotBeRemoved) {
  // The window starts with a plan of one layer, so nothing needs to be opened first.
  EXPECT_FALSE(Form->Actions().LayerDeleteItem->isEnabled());
  EXPECT_FALSE(Form->Actions().LayerDeleteButton->isEnabled());
  // A Yes lies ready, so if the command did ask, the layer would be removed and the count would
  // show it.
  Dialogs.Answers.push_back(kYes);
  Form->Actions().LayerDeleteItem->trigger();  // even when run, it asks nothing
  EXPECT_EQ(Form->Plan->Layers().Count(), 1);
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
  // That answer was meant to stay unused and is dropped before going on.
  Dialogs.Answers.clear();
  OpenThreeLayers();
  EXPECT_TRUE(Form->Actions().LayerDeleteItem->isEnabled());
}

TEST_F(LayersTest, RenameChangesTheCurrentLayersNameOnly) {
  OpenThreeLayers();
  MakeCurrent(1);
  struct Case {
    const char* Name;
    QList<std::optional<QString>> Inputs;
    QList<QMessageBox::StandardButton> Answers;
    QString Result;  // the current layer's name afterwards
    bool Saved;
  };
  // The cases run in order on one plan that is not opened again, so a result is the next case's
  // starting name: "Outer walls" becomes "OUTER WALLS", which the refused "doors" then leaves in
  // place. A layer's own name does not count as taken, whatever its letter case.
  const Case cases[] = {
      {"cancelled", {std::nullopt}, {}, "Walls", true},
      {"blanks only keep the name but count as a change", {"   "}, {}, "Walls", false},
      {"trimmed", {"  Outer walls "}, {}, "Outer walls", false},
      {"its own name in another case", {"OUTER WALLS"}, {}, "OUTER WALLS", false},
      {"another layer's name is refused", {"doors"}, {kNo}, "OUTER WALLS", true},
      {"and may be replaced", {"doors", "Gates"}, {kYes}, "Gates", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The plan stays open between cases, so the flag is set back here; otherwise one rename would
    // make the later cases look changed.
    Form->SetSaved(true);
    Dialogs = ScriptedDialogs();
    Dialogs.Inputs.assign(c.Inputs.begin(), c.Inputs.end());
    Dialogs.Answers.assign(c.Answers.begin(), c.Answers.end());
    Form->Actions().LayerRenameButton->trigger();
    // Stops the test before the first entry is read from an empty list.
    ASSERT_FALSE(Dialogs.InputsAsked.isEmpty());
    EXPECT_EQ(Dialogs.InputsAsked[0].Title, "Rename layer");
    EXPECT_EQ(Dialogs.InputsAsked[0].Prompt, "Enter the new layer name: ");
    EXPECT_EQ(DecodePlanText(Form->Plan->Layers()[1]->Name()), c.Result);
    EXPECT_EQ(Panel().LayersListBox->item(1)->text(), c.Result);
    EXPECT_EQ(Form->Saved(), c.Saved);
    EXPECT_TRUE(Dialogs.Done());
  }
  // "doors" was typed twice for the other layer, and the layer that has that name must be
  // untouched.
  EXPECT_EQ(DecodePlanText(Form->Plan->Layers()[2]->Name()), "Doors");
}

// Layer names written and read back: what the commands store survives a save.
TEST_F(LayersTest, LayersMadeByTheCommandsSurviveASave) {
  OpenThreeLayers();
  // Inputs are used in order: Add takes "North, east", Rename takes "Doors", and after the Yes
  // Rename asks again and takes "South", so the file holds that last name.
  Dialogs.Inputs = {QString("North, east"), QString("Doors")};  // rename the added one
  Dialogs.Answers.push_back(kYes);  // "Doors" is taken: enter another name
  Dialogs.Inputs.push_back(QString("South"));
  Form->Actions().LayerAddItem->trigger();
  Form->Actions().LayerRenameItem->trigger();
  const QString name = Path("saved.pln");
  Dialogs.SaveNames.push_back(name);
  Form->Actions().PlanSaveAsItem->trigger();
  // The new plan replaces the one in memory, so the names checked below can come only from the
  // file.
  Form->Actions().PlanNewItem->trigger();
  Form->OpenPlanFile(name);
  EXPECT_EQ(PlanLayerNames(), (QStringList{"Default", "Walls", "Doors", "South"}));
  EXPECT_EQ(Form->Plan->ObjectCount(), 5);
  EXPECT_TRUE(Dialogs.Done());
}

}  // namespace
}  // namespace molvex::test
