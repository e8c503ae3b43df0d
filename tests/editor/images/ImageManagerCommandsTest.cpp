// The Plan menu's manager commands: the modal managers, and what their changes mean to
// the inspector and the saved state.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTimer>

#include "editor/EditorActions.h"
#include "editor/images/ImageManagerFixture.h"
#include "editor/panels/KindNotebook.h"
#include "editor/panels/PicturePage.h"
#include "editor/panels/ObjectInspector.h"

namespace molvex::test {
namespace {

// Runs the manager commands through their real actions and modal dialogs, then checks what they
// leave in the main window: the inspector's picture combo and the saved state. SetUp gives the
// plan an entry, "Later", that the combo has not heard of, so ComboItems tells whether a command
// refreshed the inspector. RunManager works the dialog from inside its own modal loop and returns
// once it is closed.
class ImageManagerCommandsTest : public ImageManagerTest {
 protected:
  void SetUp() override {
    ImageManagerTest::SetUp();
    OpenPlan(StdPictureLine("Plain", BitmapPicture(QSize(3, 3))) +
             StdPictureLine("Clear", BitmapPicture(QSize(3, 3), Qt::blue, true)) +
             UserBlock("Picture", "P", "Plain"));
    // Known to the plan only (its signal held back): the inspector lists it after a
    // refresh.
    const QSignalBlocker quiet(&Plan().Document());
    // The saved state also stays as OpenPlan left it, so a test that finds the plan unsaved at its
    // end knows the command did it.
    Plan().AddStandardPicture("Later", BitmapPicture(QSize(2, 2)));
  }
  QStringList ComboItems() const {
    QStringList items;
    const QComboBox* combo = Form->Inspector().PropertiesNotebook->Page<TPicturePage>().StdPictureCombo;
    for (int i = 0; i < combo->count(); ++i) items.append(combo->itemText(i));
    return items;
  }
  // Triggers the action and runs `inside` on the modal manager, then closes it.
  template <class Manager>
  void RunManager(QAction* action, const std::function<void(Manager&)>& inside) {
    bool ran = false;
    // Queued before the trigger, because trigger() does not return while the dialog is open. The
    // dialog's own event loop runs the callback, which may therefore use the locals here by
    // reference.
    QTimer::singleShot(0, [&] {
      auto* manager = dynamic_cast<Manager*>(QApplication::activeModalWidget());
      ASSERT_NE(manager, nullptr);
      ran = true;
      inside(*manager);
      manager->CloseButton->click();
    });
    action->trigger();
    // A failed ASSERT in the callback leaves just the callback, so this check is also what reports
    // a manager of the wrong type.
    EXPECT_TRUE(ran);
  }
};

TEST_F(ImageManagerCommandsTest, CommandsAreBoundToF2AndF3) {
  EditorActions& a = Form->Actions();
  EXPECT_TRUE(Form->Document().HasCommand(a.StandardPicturesItem));
  EXPECT_TRUE(Form->Document().HasCommand(a.StandardAniGifsItem));
  EXPECT_EQ(a.StandardPicturesItem->shortcut(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(a.StandardAniGifsItem->shortcut(), QKeySequence(Qt::Key_F3));
}

TEST_F(ImageManagerCommandsTest, AManagerThatChangedNothingLeavesThePlanAlone) {
  RunManager<TStandardPicturesForm>(Form->Actions().StandardPicturesItem, [](TStandardPicturesForm& m) {
    EXPECT_EQ(Items(m.SPListBox), (QStringList{"Plain", "Clear", "Later"}));
  });
  RunManager<TStandardAniGifsForm>(Form->Actions().StandardAniGifsItem,
                                   [](TStandardAniGifsForm& m) { EXPECT_EQ(m.SPListBox->count(), 0); });
  // The manager listed "Later" because it reads the plan, but the combo still lacks it: closing
  // without a change refreshed nothing.
  EXPECT_EQ(ComboItems(), (QStringList{"<Custom>", "Plain", "Clear"}));
  EXPECT_TRUE(Form->Saved());
}

// Viewing the transparent entry changes the dialog (its check follows the entry).
TEST_F(ImageManagerCommandsTest, ChangesRefreshTheInspectorAndMarkThePlanChanged) {
  RunManager<TStandardPicturesForm>(Form->Actions().StandardPicturesItem,
                                    [](TStandardPicturesForm& m) { m.SPListBox->setCurrentRow(1); });
  // No entry was added here, so "Later" turning up in the combo shows the refresh.
  EXPECT_EQ(ComboItems(), (QStringList{"<Custom>", "Plain", "Clear", "Later"}));
  EXPECT_FALSE(Form->Saved());
}

TEST_F(ImageManagerCommandsTest, ChangesShowTheActiveObjectAgain) {
  auto* picture = dynamic_cast<TPlanPicture*>(Named("P"));
  picture->Select();
  Form->Document().ShowObject(picture);
  // Set after the selection, so that the unsaved state at the end comes from the rename alone.
  Form->SetSaved(true);
  ASSERT_EQ(Plan().ActiveObject(), picture);
  QComboBox* combo = Form->Inspector().PropertiesNotebook->Page<TPicturePage>().StdPictureCombo;
  // Row 0, "Plain", is selected when the manager opens and is the entry that P uses, so renaming
  // it must change the combo's current text too.
  RunManager<TStandardPicturesForm>(Form->Actions().StandardPicturesItem, [&](TStandardPicturesForm& m) {
    Dialogs.Inputs = {QStringLiteral("Renamed")};
    m.RenameButtonClick();
  });
  EXPECT_EQ(ComboItems(), (QStringList{"<Custom>", "Renamed", "Clear", "Later"}));
  EXPECT_EQ(combo->currentText(), "Renamed");
  EXPECT_FALSE(Form->Saved());
}

TEST_F(ImageManagerCommandsTest, AManagerWithoutAPlanClosesAtOnce) {
  // SetTargetPlan is left out on purpose. Nothing here would close the dialog, so exec() has to
  // return by itself.
  TStandardPicturesForm manager(Dialogs, Form.get());
  EXPECT_EQ(manager.exec(), QDialog::Rejected);
  EXPECT_FALSE(manager.Changed());
}

}  // namespace
}  // namespace molvex::test
