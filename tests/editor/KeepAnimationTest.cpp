// Animation kept with the plan: the View option stores blinking objects' set-ups at Save
// and starts them again at Open; the inspector's grid hides the kept keys.

#include <QAction>
#include <QSettings>

#include "editor/EditorFixture.h"
#include "editor/panels/CustomPropertyGrid.h"
#include "editor/panels/ObjectInspector.h"

namespace molvex::test {
namespace {

class KeepAnimationTest : public EditorTest {
 protected:
  // One box "B" with a custom property, blinking its brush every 300 ms.
  QString OpenBlinkingBox() {
    // The custom property $Room is there to show that the kept animation keys are written, removed
    // and hidden without touching the plan's own properties.
    const QString name = WriteFile("box.pln",
                                   "Scale 500,400\r\nNewLayer Default,1,0\r\nObject Box\r\n"
                                   "  Name=B\r\n  X1=10\r\n  Y1=10\r\n  X2=90\r\n  Y2=90\r\n"
                                   "  $Room=Hall\r\nEnd\r\n");
    // The blinking is set on the object after the open and is not in the file, so a blink key
    // found in the file later was put there by Save.
    Form->OpenPlanFile(name);
    TPlanObject* box = Box();
    box->SetBlinkMode(2);
    box->BlinkBrush() = TBrush{0x0000FF, bsSolid, {}};
    box->StartBlink(300);
    return name;
  }
  // Found by name at each call, since the tests open the file again and must look at the object of
  // the plan now shown.
  TPlanObject* Box() { return Form->Plan->FindObjectByName("B"); }
  QStringList GridKeys() {
    QStringList keys;
    TCustomPropertyGrid* grid = Form->Inspector().ObjectPropertiesGrid;
    for (int row = 0; row < grid->rowCount(); ++row) keys.append(QString::fromUtf8(grid->KeyAt(row)));
    return keys;
  }
};

TEST_F(KeepAnimationTest, OffByDefaultSaveKeepsNoBlinking) {
  EXPECT_FALSE(Form->Actions().ViewKeepAnimationItem->isChecked());
  const QString name = OpenBlinkingBox();
  Form->Actions().PlanSaveItem->setEnabled(true);
  Form->Document().Save();
  // Looks for the common start of the key names and so covers more than $BlinkMode.
  EXPECT_FALSE(ReadFile(name).contains("$Blink"));
  Form->OpenPlanFile(name);
  EXPECT_FALSE(Box()->IsBlinking());
}

TEST_F(KeepAnimationTest, SaveKeepsItAndOpenStartsItAgain) {
  // The option is off in a new window, so one trigger turns it on. It has to be on before the save
  // for the set-up to reach the file.
  Form->Actions().ViewKeepAnimationItem->trigger();
  const QString name = OpenBlinkingBox();
  Form->Document().Save();
  EXPECT_TRUE(ReadFile(name).contains("$BlinkMode=2"));
  // A new plan comes between save and open, so the blinking found afterwards can only have come
  // from the file.
  Form->Actions().PlanNewItem->trigger();
  Form->OpenPlanFile(name);
  ASSERT_TRUE(Box()->IsBlinking());
  EXPECT_EQ(Box()->BlinkMode(), 2);
  EXPECT_EQ(Box()->BlinkBrush().color, 0x0000FFu);
  // Starting the animation at open must not count as a change, or a plan just opened would ask to
  // be saved.
  EXPECT_TRUE(Form->Saved());

  // The grid shows the plan's own custom properties only.
  Form->Plan->SetActiveObject(Box());
  Form->Document().ShowObject(Box());
  EXPECT_EQ(GridKeys(), QStringList{"$Room"});

  // Without auto-animate nothing starts.
  Form->Actions().ViewAutoAnimateItem->trigger();
  // The file still has its keys and the keep option is still on; only auto-animate was switched
  // off. Both options are needed for the blinking to start.
  Form->OpenPlanFile(name);
  EXPECT_FALSE(Box()->IsBlinking());
}

TEST_F(KeepAnimationTest, StoppedObjectsLoseTheKeptSetUpAndTheOptionIsRemembered) {
  Form->Actions().ViewKeepAnimationItem->trigger();
  const QString name = OpenBlinkingBox();
  Form->Document().Save();
  Box()->StopBlink();
  // The first save wrote the keys, so this one has to take them out again and not merely skip
  // writing them. $Room=Hall must survive that.
  Form->Document().Save();
  EXPECT_FALSE(ReadFile(name).contains("$Blink"));
  EXPECT_TRUE(ReadFile(name).contains("$Room=Hall"));

  // Builds a new window on the same settings file, so the checked state below is read from the
  // stored option and not left over from the old window.
  Restart();
  EXPECT_TRUE(Form->Actions().ViewKeepAnimationItem->isChecked());
  EXPECT_TRUE(Form->Document().KeepAnimation());
  // The option is stored as the text "1", not "true"; a change of that form would show here.
  EXPECT_EQ(QSettings(SettingsFile, QSettings::IniFormat).value("Options/KeepAnimation").toString(), "1");
}

TEST_F(KeepAnimationTest, WithTheOptionOffTheGridShowsKeptKeys) {
  // The keys are written by hand, because with the option off Save would not produce them. They
  // are then treated as ordinary custom properties: nothing blinks and the grid lists both.
  const QString name = WriteFile("kept.pln",
                                 "Scale 500,400\r\nObject Box\r\n  Name=B\r\n  X1=10\r\n  Y1=10\r\n"
                                 "  X2=90\r\n  Y2=90\r\n  $BlinkMode=1\r\n  $Room=Hall\r\nEnd\r\n");
  Form->OpenPlanFile(name);
  EXPECT_FALSE(Box()->IsBlinking());
  Form->Plan->SetActiveObject(Box());
  Form->Document().ShowObject(Box());
  EXPECT_EQ(GridKeys(), (QStringList{"$BlinkMode", "$Room"}));
}

}  // namespace
}  // namespace molvex::test
