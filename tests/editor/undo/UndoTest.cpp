// The undo history: every kind of change goes back to the plan script it started from
// and forward to the one it made; the saved state follows the history.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QUndoStack>
#include <QUndoView>
#include <functional>

#include "editor/EditorFixture.h"
#include "editor/images/ImageManagerFixture.h"
#include "editor/panels/ObjectInspector.h"
#include "editor/panels/UndoHistoryPanel.h"
#include "editor/view/RubberBandTool.h"
#include "editor/undo/EditorUndo.h"
#include "editor/view/PlanGrid.h"

namespace molvex::test {
namespace {

// Two layers; a box with a custom property, a composite holding a box and a line, and a
// line on the first; a circle on the second. Drawn at 1:1 (500 x 400 units).
QByteArray UndoPlan() {
  return "Scale 500,400\r\nSetPenColor Black\r\nSetBrushColor White\r\n"
         "NewLayer Default,1,0\r\nNewLayer Second,1,0\r\n"
         "Object Box\r\n  Name=B1\r\n  Layer=0\r\n  ID=1\r\n  X1=100\r\n  Y1=100\r\n  X2=200\r\n"
         "  Y2=200\r\n  Owner=Ann\r\nEnd\r\n"
         "Object Composite\r\n  Name=C1\r\n  Layer=0\r\n  ID=2\r\n  X1=300\r\n  Y1=50\r\n  X2=450\r\n"
         "  Y2=150\r\n  Room=12\r\n"
         "  Object Box\r\n    Name=CB\r\n    Layer=0\r\n    ID=3\r\n    X1=310\r\n    Y1=60\r\n"
         "    X2=350\r\n    Y2=100\r\n  End\r\n"
         "  Object Line\r\n    Name=CL\r\n    Layer=0\r\n    ID=4\r\n    X1=360\r\n    Y1=60\r\n"
         "    X2=440\r\n    Y2=140\r\n  End\r\nEnd\r\n"
         "Object Line\r\n  Name=L1\r\n  Layer=0\r\n  ID=5\r\n  X1=20\r\n  Y1=300\r\n  X2=200\r\n"
         "  Y2=350\r\nEnd\r\n"
         "Object Circle\r\n  Name=K1\r\n  Layer=1\r\n  ID=6\r\n  X=400\r\n  Y=300\r\n  Radius=30\r\nEnd\r\n";
}

class UndoTest : public EditorTest {
 public:
  // The table of changes below reaches the window as a test does.
  using EditorTest::Dialogs;
  using EditorTest::Form;
  using EditorTest::WriteFile;

  void OpenPlan() {
    Form->OpenPlanFile(WriteFile("undo.pln", UndoPlan()));
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QApplication::processEvents();
  }
  // Makes an object active as a click would, so that the commands follow it.
  void Activate(const char* name) {
    Plan().SetActiveObject(Named(name));
    Form->UpdateCommands();
  }
  EditorUndo& History() { return Form->Document().Undo(); }
  TMolvexPlan& Plan() { return *Form->Plan; }
  TPlanObject* Named(const char* name) { return Plan().FindObjectByName(QByteArray(name)); }
  // As text, so that a failure shows the lines.
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mousePress(&Plan(), Qt::LeftButton, modifiers, from);
    QTest::mouseMove(&Plan(), from + (to - from) / 2);
    QTest::mouseMove(&Plan(), to);
    QTest::mouseRelease(&Plan(), Qt::LeftButton, modifiers, to);
  }
  // A picture of the window for a person to look at, when MOLVEX_SHOT_DIR names a folder.
  void Shot(const char* name) {
    const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR");
    if (!dir.isEmpty()) Form->grab().save(QDir(dir).filePath(QLatin1String(name)));
  }
  // What an undo must give back besides the script: the plan's values a script leaves
  // out, its images and what the user had current, active and selected.
  struct TState {
    std::string Script;
    std::string Selection;
    std::string Rest;
    bool operator==(const TState&) const = default;
  };
  TState State() { return {Script(), Selection(), Rest()}; }
  static void Add(std::string& text, const char* label, const QByteArray& value) {
    text += std::string(label) + ": " + value.toStdString() + "\n";
  }
  std::string Selection() {
    std::string text;
    TMolvexPlan& plan = Plan();
    // Objects by name and ID: a new object has neither.
    const auto named = [](const TPlanObject* object) {
      return object->Name() + "#" + QByteArray::number(object->ID());
    };
    Add(text, "active", plan.ActiveObject() ? named(plan.ActiveObject()) : QByteArray("none"));
    QByteArray selected;
    for (const TPlanObject* object : plan.SelectedObjects().ItemList()) selected += named(object) + " ";
    Add(text, "selected", selected);
    return text;
  }
  std::string Rest() {
    std::string text;
    TMolvexPlan& plan = Plan();
    const auto add = [&text](const char* label, const QByteArray& value) { Add(text, label, value); };
    add("layer", plan.CurrentLayer() ? plan.CurrentLayer()->Name() + " #" +
                                           QByteArray::number(plan.CurrentLayer()->Index())
                                     : QByteArray("none"));
    for (int l = 0; l < plan.Layers().Count(); ++l) {
      const TPlanLayer* layer = plan.Layers()[l];
      QByteArray order = layer->Name() + (layer->Visible() ? " shown" : " hidden") +
                         (layer->ReadOnly() ? " locked:" : ":");
      for (const TPlanObject* object : layer->ObjectList()) order += " " + object->Name();
      add("layer order", order);
    }
    const TPen& pen = plan.Pen();
    add("pen", QByteArray::number(pen.color) + " " + QByteArray::number(pen.style) + " " +
                   QByteArray::number(pen.width) + " " + QByteArray::number(pen.mode));
    const TBrush& brush = plan.Brush();
    add("brush", QByteArray::number(brush.color) + " " + QByteArray::number(brush.style) +
                     (brush.bitmap ? " pattern" : ""));
    const TFont& font = plan.Font();
    add("font", font.name + " " + QByteArray::number(font.size) + " " + QByteArray::number(font.color) +
                    " " + QByteArray::number(int(font.style)));
    add("colour", QByteArray::number(plan.Color()));
    add("options", QByteArray::number(plan.Options()));
    QByteArray images;
    for (int i = 0; i < plan.StandardPictureCount(); ++i) {
      const TPlanStandardPicture* entry = plan.StandardPictures(i);
      images += entry->StandardName() + " " + QByteArray::number(entry->Image().size().width()) + "x" +
                QByteArray::number(entry->Image().size().height()) + " ";
    }
    add("standard pictures", images);
    add("background", QByteArray::number(plan.BackgroundPicture().size().width()) + "x" +
                          QByteArray::number(plan.BackgroundPicture().size().height()));
    return text;
  }
  // The names of a layer's objects in their stacking order, children included.
  QByteArrayList LayerOrder(int layer) {
    QByteArrayList names;
    for (const TPlanObject* object : Plan().Layers()[layer]->ObjectList()) names.append(object->Name());
    return names;
  }
  void Click(QPoint at) { QTest::mouseClick(&Plan(), Qt::LeftButton, {}, at); }
  void Trigger(QAction* EditorActions::*item) { (Form->Actions().*item)->trigger(); }
  void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
    Plan().setFocus();
    QTest::keyClick(&Plan(), Qt::Key(key), modifiers);
  }
};

// Selecting brings an object to the front of its layer, which the script shows: the
// selection is made before the script is taken.
struct ChangeCase {
  const char* Name;
  std::function<void(UndoTest&)> Select;
  std::function<void(UndoTest&)> Change;
  // Steps that add or remove objects (and a drag, whose press may select more) leave
  // the selection as it is.
  bool KeepsSelection = true;
};

void Nothing(UndoTest&) {}

const ChangeCase kChanges[] = {
    {"pointer move", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) { t.Drag({150, 150}, {180, 170}); }},
    {"pointer resize by a corner", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) { t.Drag({200, 200}, {240, 260}); }},
    {"moving a composite moves its children", [](UndoTest& t) { t.Click({440, 60}); },
     [](UndoTest& t) { t.Drag({440, 60}, {420, 120}); },
     false},
    {"new line drawn", Nothing, [](UndoTest& t) {
       t.Form->Document().ArmTool(PlanClass<TPlanLine>());
       t.Click({50, 50});
       t.Click({90, 80});
     },
     false},
    {"edit of the shown object (a panel's handler)", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) {
       TPlanObject* box = t.Named("B1");
       box->SetPen(TPen{0x0000FF, 0, 0, 3});
       box->Properties().SetValue("Owner", "Bob");
       t.Form->Document().MarkChanged();
     }},
    {"inspector Save properties renames", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) {
       t.Form->Inspector().ObjectNameEdit->setText("Renamed");
       t.Trigger(&EditorActions::ObjectSavePropertiesItem);
     }},
    {"plan pen colour default", Nothing, [](UndoTest& t) {
       TPen pen = t.Plan().Pen();
       pen.color = 0x00FF00;
       t.Plan().SetPen(pen);
       t.Form->Document().MarkChanged();
     }},
    {"clone", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) { t.Trigger(&EditorActions::CloneObjectItem); },
     false},
    {"paste", Nothing, [](UndoTest& t) {
       QApplication::clipboard()->setText(
           "Object Box\r\n  Name=P1\r\n  Layer=0\r\n  ID=77\r\n  X1=10\r\n  Y1=10\r\n  X2=40\r\n  Y2=40\r\nEnd\r\n");
       t.Trigger(&EditorActions::ObjectPasteItem);
     },
     false},
    {"remove the composite with its children", [](UndoTest& t) { t.Activate("C1"); },
     [](UndoTest& t) {
       t.Dialogs.Answers.push_back(QMessageBox::Yes);
       t.Trigger(&EditorActions::ObjectDeleteItem);
     },
     false},
    {"delete a rubber-band selection", [](UndoTest& t) { t.Drag({10, 90}, {230, 380}); },  // B1, L1
     [](UndoTest& t) {
       t.Dialogs.Answers.push_back(QMessageBox::Yes);
       t.Trigger(&EditorActions::EditDeleteItem);
     },
     false},
    {"nudge with Shift", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) { t.Key(Qt::Key_Right, Qt::ShiftModifier); }},
    {"add layer", Nothing, [](UndoTest& t) {
       t.Dialogs.Inputs.push_back(QStringLiteral("Third"));
       t.Trigger(&EditorActions::LayerAddItem);
     }},
    {"remove layer with its objects", Nothing, [](UndoTest& t) {
       t.Dialogs.Answers.push_back(QMessageBox::Yes);
       t.Trigger(&EditorActions::LayerDeleteItem);
     }},
    {"rename layer", Nothing, [](UndoTest& t) {
       t.Dialogs.Inputs.push_back(QStringLiteral("Ground floor"));
       t.Trigger(&EditorActions::LayerRenameItem);
     }},
    {"hide a layer", Nothing, [](UndoTest& t) {
       t.Form->LayersPanel().LayersListBox->item(1)->setCheckState(Qt::Unchecked);
     }},
    {"lock a layer", Nothing, [](UndoTest& t) { t.Form->LayersPanel().LayerReadOnlyCheck->click(); }},
    {"remove the current layer when it is not the first",
     [](UndoTest& t) { t.Form->LayersPanel().LayersListBox->setCurrentRow(1); },
     [](UndoTest& t) {
       t.Dialogs.Answers.push_back(QMessageBox::Yes);
       t.Trigger(&EditorActions::LayerDeleteItem);
     }},
    {"plan font default", Nothing, [](UndoTest& t) {
       TFont font = t.Plan().Font();
       // The plan's font is no part of its file: opening leaves it as it was.
       font.name = font.name == "DejaVu Serif" ? "DejaVu Sans" : "DejaVu Serif";
       font.size += 3;
       font.style ^= 1;
       t.Plan().SetFont(font);
       t.Form->Document().MarkChanged();
     }},
    {"plan brush default", Nothing, [](UndoTest& t) {
       TBrush brush = t.Plan().Brush();
       brush.color = 0x123456;
       brush.style = 2;
       t.Plan().SetBrush(brush);
       t.Form->Document().MarkChanged();
     }},
    {"standard images (a plan-wide step)", [](UndoTest& t) { t.Click({150, 150}); },
     [](UndoTest& t) {
       EditorUndo& history = t.Form->Document().Undo();
       const QByteArray before = history.CapturePlan();
       t.Plan().AddStandardPicture("Sign", BitmapPicture(QSize(3, 2)));
       history.PlanChanged(before, QStringLiteral("Change standard images"));
     }},
    {"background picture", Nothing, [](UndoTest& t) {
       QImage image(8, 8, QImage::Format_RGB32);
       image.fill(Qt::red);
       const QString name = t.WriteFile("back.bmp", QByteArray());
       ASSERT_TRUE(image.save(name, "BMP"));
       t.Dialogs.OpenNames.push_back(name);
       t.Trigger(&EditorActions::BackgroundPictureSelectItem);
     }},
};

// Under the editor's options and under others: the steps must not lean on what the
// options save.
TEST_F(UndoTest, EveryChangeGoesBackAndForth) {
  const TPlanOptions unusual = poChildrenClipping | poSaveBackgroundPicture;
  for (const bool usual : {true, false}) {
    for (const ChangeCase& change : kChanges) {
      SCOPED_TRACE(std::string(change.Name) + (usual ? "" : ", unusual options"));
      OpenPlan();
      if (!usual) Plan().SetOptions(unusual);
      change.Select(*this);
      QApplication::processEvents();
      Form->Document().Save();  // showing an object marks the plan changed
      const TState before = State();
      change.Change(*this);
      const TState after = State();
      ASSERT_FALSE(after == before) << "the change changed nothing";
      ASSERT_TRUE(History().Stack().canUndo());
      EXPECT_FALSE(Form->Saved());
      const auto expect = [this, &change](const TState& state, const char* when) {
        const TState now = State();
        EXPECT_EQ(now.Script, state.Script) << when;
        EXPECT_EQ(now.Rest, state.Rest) << when;
        if (change.KeepsSelection) EXPECT_EQ(now.Selection, state.Selection) << when;
      };

      Trigger(&EditorActions::EditUndoItem);
      expect(before, "undone");
      EXPECT_TRUE(Form->Saved()) << "back at the save point";
      Trigger(&EditorActions::EditRedoItem);
      expect(after, "redone");
      EXPECT_FALSE(Form->Saved());
      // And once more, so that the objects a step made again can be undone again.
      History().Undo();
      expect(before, "undone again");
      History().Redo();
      expect(after, "redone again");
    }
  }
}

// Nudges merge only while they move the same objects.
TEST_F(UndoTest, NudgesOfOtherObjectsAreStepsOfTheirOwn) {
  OpenPlan();
  Click({150, 150});  // B1
  Key(Qt::Key_Right);
  Key(Qt::Key_Right);
  Click({110, 325});  // L1
  ASSERT_EQ(Plan().ActiveObject(), Named("L1"));
  Key(Qt::Key_Down);
  auto* box = static_cast<TPlanBox*>(Named("B1"));
  auto* line = static_cast<TPlanLine*>(Named("L1"));
  ASSERT_EQ(box->X1(), 102);
  ASSERT_EQ(line->Y1(), 301);
  EXPECT_EQ(History().Stack().count(), 2);
  History().Undo();
  EXPECT_EQ(line->Y1(), 300);
  EXPECT_EQ(box->X1(), 102);
  History().Undo();
  EXPECT_EQ(box->X1(), 100);
  EXPECT_EQ(line->Y1(), 300);
}

// The objects of a deletion go back between those that stayed, each at its own place.
TEST_F(UndoTest, UndoOfADeletionRestoresTheStackingOrder) {
  struct Case {
    const char* Name;
    std::function<void(UndoTest&)> Select;
  };
  const Case cases[] = {
      {"all of the layer", [](UndoTest& t) { t.Trigger(&EditorActions::EditSelectAllItem); }},
      {"a band of two", [](UndoTest& t) { t.Drag({10, 90}, {230, 380}); }},  // B1, L1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OpenPlan();
    // A stacking order that selecting (which brings objects to the front) cannot make.
    TPlanLayer* layer = Plan().Layers()[0];
    layer->MoveObjectTo(Named("L1"), 0);
    layer->MoveObjectTo(Named("B1"), layer->Count() - 1);
    c.Select(*this);
    QApplication::processEvents();
    const QByteArrayList order = LayerOrder(0);
    Dialogs.Answers.push_back(QMessageBox::Yes);
    Trigger(&EditorActions::EditDeleteItem);
    ASSERT_LT(Plan().Layers()[0]->Count(), order.size());
    History().Undo();
    EXPECT_EQ(LayerOrder(0), order);
    History().Redo();
    History().Undo();
    EXPECT_EQ(LayerOrder(0), order);
  }
}

// The standard images go back even when the plan's own script would leave them out.
TEST_F(UndoTest, StandardImagesGoBackWhenThePlanDoesNotSaveThem) {
  OpenPlan();
  Plan().SetOptions(TPlanOptions(Plan().Options() & ~poSaveStandardPictures));
  Plan().AddStandardPicture("Old", BitmapPicture(QSize(4, 4)));
  Form->Document().Save();
  const QByteArray before = History().CapturePlan();
  Plan().StandardPictures(0)->SetImage(BitmapPicture(QSize(9, 5)));
  Plan().AddStandardPicture("Sign", BitmapPicture(QSize(3, 2)));
  History().PlanChanged(before, QStringLiteral("Change standard images"));
  ASSERT_TRUE(History().Stack().canUndo());
  History().Undo();
  ASSERT_EQ(Plan().StandardPictureCount(), 1);
  EXPECT_EQ(Plan().StandardPictures(0)->StandardName(), "Old");
  EXPECT_EQ(Plan().StandardPictures(0)->Image().size(), QSize(4, 4));
  EXPECT_FALSE(Plan().HasOption(poSaveStandardPictures));
  History().Redo();
  ASSERT_EQ(Plan().StandardPictureCount(), 2);
  EXPECT_EQ(Plan().StandardPictures(0)->Image().size(), QSize(9, 5));
  EXPECT_EQ(Plan().StandardPictures(1)->StandardName(), "Sign");
}

TEST_F(UndoTest, UndoOfARemovedLayerMakesItCurrentAgain) {
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    OpenPlan();
    Form->LayersPanel().LayersListBox->setCurrentRow(row);
    const QByteArray name = Plan().Layers()[row]->Name();
    ASSERT_EQ(Plan().CurrentLayer()->Name(), name);
    Dialogs.Answers.push_back(QMessageBox::Yes);
    Trigger(&EditorActions::LayerDeleteItem);
    ASSERT_EQ(Plan().Layers().Count(), 1);
    ASSERT_NE(Plan().CurrentLayer()->Name(), name);
    History().Undo();
    ASSERT_NE(Plan().CurrentLayer(), nullptr);
    EXPECT_EQ(Plan().CurrentLayer()->Name(), name);
    EXPECT_EQ(Plan().CurrentLayer(), Plan().Layers()[row]);
    EXPECT_EQ(Form->LayersPanel().LayersListBox->currentRow(), row);
  }
}

// The object made again from its block is the one the user works on, as before.
TEST_F(UndoTest, AnEditedObjectIsActiveAgainAfterUndoAndRedo) {
  OpenPlan();
  Click({150, 150});
  QApplication::processEvents();
  Form->Inspector().ObjectNameEdit->setText("Renamed");
  Trigger(&EditorActions::ObjectSavePropertiesItem);
  ASSERT_NE(Named("Renamed"), nullptr);
  History().Undo();
  TPlanObject* box = Named("B1");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Plan().ActiveObject(), box);
  EXPECT_TRUE(box->Selected());
  EXPECT_EQ(Form->Inspector().ObjectNameEdit->text(), "B1");
  History().Redo();
  EXPECT_EQ(Plan().ActiveObject(), Named("Renamed"));
  EXPECT_TRUE(Named("Renamed")->Selected());
}

TEST_F(UndoTest, UndoOfThePlansFontPutsItBack) {
  OpenPlan();
  const TFont before = Plan().Font();
  TFont font = before;
  font.name = "DejaVu Serif";
  font.size = before.size + 5;
  Plan().SetFont(font);
  Form->Document().MarkChanged();
  History().Undo();
  EXPECT_EQ(Plan().Font(), before);
  History().Redo();
  EXPECT_EQ(Plan().Font(), font);
}

TEST_F(UndoTest, UndoOfALockMakesTheLayerWritableAgain) {
  OpenPlan();
  QCheckBox* lock = Form->LayersPanel().LayerReadOnlyCheck;
  lock->click();
  TPlanLayer* layer = Plan().CurrentLayer();
  ASSERT_TRUE(layer->ReadOnly());
  History().Undo();
  EXPECT_FALSE(layer->ReadOnly());
  EXPECT_FALSE(lock->isChecked());
  History().Redo();
  EXPECT_TRUE(layer->ReadOnly());
  EXPECT_TRUE(lock->isChecked());
  History().Undo();
  // Writable for real: a nudge moves the box again.
  Click({150, 150});
  Key(Qt::Key_Right);
  EXPECT_EQ(static_cast<TPlanBox*>(Named("B1"))->X1(), 101);
}

TEST_F(UndoTest, UndoOfARemovalBringsBackNameIdPlaceChildrenAndProperties) {
  OpenPlan();
  Activate("C1");
  const int place = int(Plan().Layers()[0]->ObjectList().indexOf(Named("C1")));
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Trigger(&EditorActions::ObjectDeleteItem);
  ASSERT_EQ(Named("C1"), nullptr);
  ASSERT_EQ(Named("CB"), nullptr);
  History().Undo();
  TPlanObject* composite = Named("C1");
  ASSERT_NE(composite, nullptr);
  EXPECT_EQ(composite->ID(), 2);
  EXPECT_EQ(composite->Properties().Value("Room"), "12");
  ASSERT_EQ(composite->ChildCount(), 2);
  EXPECT_EQ(composite->GetChild(0)->Name(), "CB");
  EXPECT_EQ(composite->GetChild(1)->Name(), "CL");
  EXPECT_EQ(Plan().Layers()[0]->ObjectList().indexOf(composite), place);
}

// Steps made before a removal still reach the objects the undo of the removal remade.
TEST_F(UndoTest, EarlierStepsFollowObjectsMadeAgain) {
  OpenPlan();
  Click({150, 150});
  const std::string start = Script();
  Drag({150, 150}, {170, 160});  // move B1
  Activate("B1");
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Trigger(&EditorActions::ObjectDeleteItem);
  History().Undo();  // B1 made again
  History().Undo();  // its move undone on the new object
  EXPECT_EQ(Script(), start);
  History().Redo();
  History().Redo();
  EXPECT_EQ(Named("B1"), nullptr);
}

// A blink step is no edit, but an edit of a blinking object is still never lost to the
// saved state.
TEST_F(UndoTest, BlinkingIsNoStep) {
  OpenPlan();
  Click({150, 150});
  TPlanObject* box = Named("B1");
  box->SetBlinkMode(1);
  box->BlinkPen() = TPen{0x00FFFF, 0, 0, 5};
  box->StartBlink(50);
  QTest::qWait(120);  // a few phases
  Form->Document().Save();
  box->BlinkStep();
  Form->Document().MarkChanged();
  QApplication::processEvents();
  EXPECT_FALSE(History().Stack().canUndo());
  Drag({150, 150}, {160, 160});
  History().Undo();
  EXPECT_FALSE(Form->Saved()) << "the mark the history could not see keeps the plan unsaved";
  box->StopBlink();
}

// A plan-wide step reads the whole plan again; the steps before it reach the new objects.
TEST_F(UndoTest, StepsBeforeAPlanWideStepReachItsObjects) {
  OpenPlan();
  Click({150, 150});
  const std::string start = Script();
  Drag({150, 150}, {170, 160});
  const QByteArray before = History().CapturePlan();
  Plan().AddStandardPicture("Sign", BitmapPicture(QSize(3, 2)));
  History().PlanChanged(before, QStringLiteral("Change standard images"));
  History().Undo();
  History().Undo();
  EXPECT_EQ(Script(), start);
  History().Redo();
  EXPECT_EQ(static_cast<TPlanBox*>(Named("B1"))->X1(), 120);
}

TEST_F(UndoTest, SavedStateFollowsTheSavePoint) {
  OpenPlan();
  Drag({150, 150}, {160, 160});
  Drag({160, 160}, {170, 170});
  EXPECT_FALSE(Form->Saved());
  Form->Document().Save();
  EXPECT_TRUE(Form->Saved());
  History().Undo();
  EXPECT_FALSE(Form->Saved());
  History().Redo();
  EXPECT_TRUE(Form->Saved());
  History().Undo();
  History().Undo();
  EXPECT_FALSE(Form->Saved());
  // A change the history cannot see makes the save point unreachable: undo never calls
  // an unsaved plan saved.
  History().Redo();
  Plan().Layers()[0]->SetName("Changed behind the history");
  Form->Document().MarkChanged();
  QApplication::processEvents();
  History().Redo();
  History().Undo();
  EXPECT_FALSE(Form->Saved());
}

TEST_F(UndoTest, EditMenuNamesTheStepAndTheHistoryIsBounded) {
  OpenPlan();
  EXPECT_FALSE(Form->Actions().EditUndoItem->isEnabled());
  Drag({150, 150}, {160, 160});
  EXPECT_TRUE(Form->Actions().EditUndoItem->isEnabled());
  EXPECT_EQ(Form->Actions().EditUndoItem->text(), "&Undo Move object");
  History().Undo();
  EXPECT_EQ(Form->Actions().EditRedoItem->text(), "&Redo Move object");

  History().SetLimit(3);
  for (int i = 0; i < 6; ++i) Drag({150 + i, 150}, {151 + i, 150});
  EXPECT_EQ(History().Stack().count(), 3);
}

TEST_F(UndoTest, EscapeDuringADragPutsTheObjectsBack) {
  OpenPlan();
  Click({150, 150});
  const std::string before = Script();
  QTest::mousePress(&Plan(), Qt::LeftButton, {}, QPoint(150, 150));
  QTest::mouseMove(&Plan(), QPoint(170, 170));
  QTest::mouseMove(&Plan(), QPoint(190, 180));
  ASSERT_NE(Script(), before);
  Key(Qt::Key_Escape);
  EXPECT_EQ(Script(), before);
  // The rest of the drag is ignored.
  QTest::mouseMove(&Plan(), QPoint(220, 220));
  QTest::mouseRelease(&Plan(), Qt::LeftButton, {}, QPoint(220, 220));
  EXPECT_EQ(Script(), before);
  EXPECT_FALSE(History().Stack().canUndo());
  // And the next drag works again.
  Drag({150, 150}, {160, 150});
  EXPECT_NE(Script(), before);
}

TEST_F(UndoTest, EscapeDisarmsADrawingTool) {
  OpenPlan();
  Form->Document().ArmTool(PlanClass<TPlanBox>());
  Key(Qt::Key_Escape);
  EXPECT_TRUE(Form->Document().SelectMode());
}

TEST_F(UndoTest, ArrowsNudgeByOneUnitAndShiftByTen) {
  struct Case {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QPoint Shift;
  };
  const Case cases[] = {
      {Qt::Key_Left, {}, {-1, 0}},
      {Qt::Key_Right, {}, {1, 0}},
      {Qt::Key_Up, {}, {0, -1}},
      {Qt::Key_Down, {}, {0, 1}},
      {Qt::Key_Left, Qt::ShiftModifier, {-10, 0}},
      {Qt::Key_Down, Qt::ShiftModifier, {0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    OpenPlan();
    Click({150, 150});
    auto* box = static_cast<TPlanBox*>(Named("B1"));
    Key(c.Key, c.Modifiers);
    EXPECT_EQ(QPoint(box->X1(), box->Y1()), QPoint(100, 100) + c.Shift);
    EXPECT_EQ(QPoint(box->X2(), box->Y2()), QPoint(200, 200) + c.Shift);
    EXPECT_FALSE(Form->Saved());
  }
  // Nudges in a row are one step.
  OpenPlan();
  Click({150, 150});
  for (int i = 0; i < 4; ++i) Key(Qt::Key_Right);
  EXPECT_EQ(static_cast<TPlanBox*>(Named("B1"))->X1(), 104);
  History().Undo();
  EXPECT_EQ(static_cast<TPlanBox*>(Named("B1"))->X1(), 100);
}

TEST_F(UndoTest, RubberBandSelectsEnclosedObjectsAndShiftAdds) {
  OpenPlan();
  Drag({90, 90}, {210, 210});
  EXPECT_EQ(Plan().SelectedObjects().Count(), 1);
  EXPECT_TRUE(Named("B1")->Selected());
  // Shift adds the line; without it the band replaces the selection.
  Drag({10, 290}, {210, 360}, Qt::ShiftModifier);
  EXPECT_TRUE(Named("B1")->Selected());
  EXPECT_TRUE(Named("L1")->Selected());
  Drag({10, 290}, {210, 360});
  EXPECT_FALSE(Named("B1")->Selected());
  EXPECT_TRUE(Named("L1")->Selected());
  // Only what lies wholly inside, and only the current layer.
  Drag({90, 90}, {190, 190});
  EXPECT_EQ(Plan().SelectedObjects().Count(), 0);
  // Selecting is no change of the plan.
  EXPECT_FALSE(History().Stack().canUndo());
}

TEST_F(UndoTest, HistoryPanelListsTheStepsAndGoesToOne) {
  OpenPlan();
  Click({150, 150});
  const std::string start = Script();
  Drag({150, 150}, {170, 160});
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Form->Actions().ViewUndoHistoryItem->trigger();
  EXPECT_FALSE(Form->UndoHistory().isHidden());
  QUndoView* view = Form->UndoHistory().View();
  ASSERT_EQ(view->model()->rowCount(), 3);  // the plan as opened and two steps
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), "Move object");
  EXPECT_EQ(view->model()->index(2, 0).data().toString(), "Nudge");
  // Clicking the first row goes back to the plan as opened.
  view->setCurrentIndex(view->model()->index(0, 0));
  EXPECT_EQ(Script(), start);
  EXPECT_TRUE(Form->Saved());
  view->setCurrentIndex(view->model()->index(2, 0));
  EXPECT_EQ(static_cast<TPlanBox*>(Named("B1"))->Y1(), 120);
  // A rubber band in progress, for the picture.
  QTest::mousePress(&Plan(), Qt::LeftButton, {}, QPoint(15, 280));
  QTest::mouseMove(&Plan(), QPoint(120, 330));
  QTest::mouseMove(&Plan(), QPoint(230, 380));
  EXPECT_TRUE(Form->RubberBand().BandShown());
  Shot("undo-history-and-band.png");
  QTest::mouseRelease(&Plan(), Qt::LeftButton, {}, QPoint(230, 380));
}

// The band sees the pointer before the grid rewrites it.
TEST_F(UndoTest, RubberBandWorksWhileSnapping) {
  OpenPlan();
  Form->Grid().SetSnaps(true);
  Drag({93, 93}, {207, 207});
  EXPECT_TRUE(Named("B1")->Selected());
  EXPECT_FALSE(Form->Actions().EditUndoItem->isEnabled());
}

TEST_F(UndoTest, SelectAllTakesTheCurrentLayerOnly) {
  OpenPlan();
  Trigger(&EditorActions::EditSelectAllItem);
  EXPECT_TRUE(Named("B1")->Selected());
  EXPECT_TRUE(Named("C1")->Selected());
  EXPECT_TRUE(Named("L1")->Selected());
  EXPECT_FALSE(Named("K1")->Selected());
  // One question for the whole selection.
  Dialogs.Answers.push_back(QMessageBox::Yes);
  Trigger(&EditorActions::EditDeleteItem);
  EXPECT_EQ(Dialogs.Questions.size(), 1);
  EXPECT_EQ(Plan().Layers()[0]->Count(), 0);
  EXPECT_NE(Named("K1"), nullptr);
  History().Undo();
  EXPECT_EQ(Plan().Layers()[0]->Count(), 5);
}

TEST_F(UndoTest, OpeningAnotherPlanStartsTheHistoryAgain) {
  OpenPlan();
  Drag({150, 150}, {160, 160});
  Form->Document().Save();
  OpenPlan();
  EXPECT_FALSE(History().Stack().canUndo());
}

}  // namespace
}  // namespace molvex::test
