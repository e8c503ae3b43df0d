// The window around the plan: closing, recent files, settings, view options, commands
// in menus and speed bar, status text, clipboard watch and the home-page command.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

#include "editor/EditorFixture.h"
#include "editor/RecentFiles.h"

namespace molvex::test {
namespace {

// Both texts are compared whole with what the window asks, so a change of wording there has to be
// made here as well.
constexpr char kUnsaved[] = "Current Plan is not saved. Do you want to save it now?";
constexpr char kExit[] = "Exit the Molvex Plan Editor?";

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ShellTest : public EditorTest {};

// Closing asks up to two questions in a fixed order: whether to save, if the plan is unsaved, and
// then whether to exit. Cancel at the first ends the attempt before the second is asked, while No
// goes on to it without writing the file.
TEST_F(ShellTest, CloseQueryAsksAboutChangesThenToExit) {
  using B = QMessageBox::StandardButton;
  struct Case {
    const char* Name;
    bool Saved;
    QList<B> Answers;
    QStringList Asked;
    bool Closes;
  };
  // The order in this list is part of the check, since Questions keeps the order of asking.
  const QStringList both{kUnsaved, kExit};
  const Case cases[] = {
      {"saved, yes", true, {B::Yes}, {kExit}, true},
      {"saved, no", true, {B::No}, {kExit}, false},
      {"saved, cancel", true, {B::Cancel}, {kExit}, false},
      {"unsaved, cancel keeps the window", false, {B::Cancel}, {kUnsaved}, false},
      {"unsaved, no then yes", false, {B::No, B::Yes}, both, true},
      {"unsaved, yes saves then asks", false, {B::Yes, B::Yes}, both, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts with empty queues and lists, so questions and unused replies of the case
    // before cannot leak into it.
    Dialogs = ScriptedDialogs();
    Form = std::make_unique<TMainForm>(Dialogs, SettingsFile);
    const QString name = WriteFile("plan.pln", LinePlan(1));
    Form->OpenPlanFile(name);
    // The extra layer makes the plan in memory differ from the file in every case. The flag set
    // next is then what decides whether the window asks, and a write that should not happen would
    // show in the file.
    Form->Plan->Layers().Add("Added");
    Form->SetSaved(c.Saved);
    Dialogs.Answers.assign(c.Answers.begin(), c.Answers.end());
    Form->show();
    EXPECT_EQ(Form->close(), c.Closes);
    EXPECT_EQ(Dialogs.Questions, c.Asked);
    // A first answer of Yes saves just when the save question was the one asked. In "saved, yes"
    // the same Yes answers the exit question, and the file must stay without the added layer.
    EXPECT_EQ(ReadFile(name).contains("Added"), c.Answers.first() == B::Yes && !c.Saved);
    EXPECT_TRUE(Dialogs.Done());
  }
  Form.reset();
}

// The menu item and the speed bar button are tried on the same window, so a close has to hide it
// and leave it usable for the second round. The new plan has no changes, so one Yes per round is
// enough.
TEST_F(ShellTest, ExitCommandsCloseTheWindow) {
  for (QAction* exit : {Form->Actions().ExitItem, Form->Actions().ExitButton}) {
    Form->show();
    Dialogs.Answers.push_back(QMessageBox::Yes);
    exit->trigger();
    EXPECT_FALSE(Form->isVisible());
  }
}

TEST_F(ShellTest, RecentListKeepsTenMostRecentFirst) {
  QStringList names;
  // The files are p0 to p10, one more than the list holds. They are opened in that order, so the
  // highest number is the most recent.
  for (int i = 0; i < 11; ++i) names.append(WriteFile(QString("p%1.pln").arg(i), LinePlan(1)));
  for (const QString& name : names) Form->OpenPlanFile(name);

  // A reference to the live list, so the checks after the click below see the changed order.
  const QStringList& items = Form->PlanMRUManager().Items();
  ASSERT_EQ(items.size(), 10);
  EXPECT_EQ(items.first(), names[10]);
  EXPECT_EQ(items.last(), names[1]);
  EXPECT_FALSE(items.contains(names[0]));  // the oldest fell off
  EXPECT_EQ(Form->Actions().FileReopenMenu->actions().size(), 10);
  EXPECT_TRUE(Form->Actions().FileReopenMenu->menuAction()->isEnabled());

  // A click on an entry reopens it and moves it to the top without a duplicate.
  QAction* fifth = Form->Actions().FileReopenMenu->actions().at(4);
  // Entry 4 counts back from the newest, 10 - 4 = 6, and its caption carries the position counted
  // from one.
  EXPECT_EQ(fifth->text(), "&5 " + names[6]);
  fifth->trigger();
  // Lets work that the click has queued run before the results are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(Form->FileName(), names[6]);
  EXPECT_EQ(items.size(), 10);
  EXPECT_EQ(items.first(), names[6]);
  EXPECT_EQ(items.count(names[6]), 1);
  // After the move the order is 6, 10, 9, 8, 7, 5, 4, 3, 2, 1, so the tenth entry is still
  // names[1]. Its number is written with the mnemonic on the 0, as the digit 1 already belongs to
  // the first entry.
  EXPECT_EQ(Form->Actions().FileReopenMenu->actions().at(9)->text(), "1&0 " + names[1]);
}

// An empty list leaves the menu in its place and greys it out, which keeps the Plan menu's layout
// the same.
TEST_F(ShellTest, ReopenMenuIsDisabledWhileTheListIsEmpty) {
  EXPECT_TRUE(Form->Actions().FileReopenMenu->menuAction()->isVisible());
  EXPECT_FALSE(Form->Actions().FileReopenMenu->menuAction()->isEnabled());
}

// Follows two options and the recent files through the settings file and back: first as the new
// window shows them, then as text in the file itself.
TEST_F(ShellTest, SettingsComeBackAfterARestart) {
  const QString a = WriteFile("a.pln", LinePlan(1));
  const QString b = WriteFile("b.pln", LinePlan(1));
  Form->OpenPlanFile(a);
  Form->OpenPlanFile(b);
  Form->Actions().ViewChildrenClippingItem->trigger();  // on
  Form->Actions().SavePicturesItem->trigger();          // off
  Restart();

  // b was opened last and comes first; the restart must not reverse the list.
  EXPECT_EQ(Form->PlanMRUManager().Items(), (QStringList{b, a}));
  EXPECT_TRUE(Form->Actions().ViewChildrenClippingItem->isChecked());
  EXPECT_FALSE(Form->Actions().SavePicturesItem->isChecked());
  // The menu items and the plan hold the options separately, so both are checked: a tick restored
  // without its plan option would have no effect on the plan.
  EXPECT_TRUE(Form->Plan->HasOption(poChildrenClipping));
  EXPECT_FALSE(Form->Plan->HasOption(poSavePictures));
  // This option was not touched and keeps its default, on.
  EXPECT_TRUE(Form->Plan->HasOption(poAutoAnimate));

  // A separate reader on the same file fixes the key names and the 1 and 0 form, on which files
  // written earlier depend.
  QSettings stored(SettingsFile, QSettings::IniFormat);
  EXPECT_EQ(stored.value("Options/ChildrenClipping").toString(), "1");
  EXPECT_EQ(stored.value("Options/SavePictures").toString(), "0");
  EXPECT_EQ(stored.value("MRUFiles/Item_0").toString(), b);
  // The width depends on the window and the screen, so only its presence is checked.
  EXPECT_TRUE(stored.contains("Main window/Width"));
}

// Stored option values: integers, non-zero meaning on; other text counts as missing.
TEST_F(ShellTest, StoredOptionValuesAreReadAsIntegers) {
  struct Case {
    const char* Stored;
    bool ChildrenClipping;  // default off
    bool AutoAnimate;       // default on
  };
  // Both options get the same text, and their defaults differ, which tells a value that was read
  // from one that was ignored. A number sets both alike, as "0" turns both off; text that is no
  // integer gives false and true, as "yes" and "1x" do. The form with a leading dollar sign counts
  // as a number.
  const Case cases[] = {
      {"7", true, true}, {"0", false, false}, {"-1", true, true},
      {"$10", true, true}, {"yes", false, true}, {"", false, true}, {"1x", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    // Destroyed first, so that no live window shares the settings file while it is rewritten.
    Form.reset();
    {
      // The inner scope ends before Start, and the destructor of QSettings writes pending values
      // to the file.
      QSettings stored(SettingsFile, QSettings::IniFormat);
      // Without this, keys left by the case before would stay in the file.
      stored.clear();
      stored.setValue("Options/ChildrenClipping", QString(c.Stored));
      stored.setValue("Options/AutoAnimate", QString(c.Stored));
    }
    Start();
    EXPECT_EQ(Form->Actions().ViewChildrenClippingItem->isChecked(), c.ChildrenClipping);
    EXPECT_EQ(Form->Plan->HasOption(poChildrenClipping), c.ChildrenClipping);
    EXPECT_EQ(Form->Actions().ViewAutoAnimateItem->isChecked(), c.AutoAnimate);
    EXPECT_EQ(Form->Plan->HasOption(poAutoAnimate), c.AutoAnimate);
  }
}

TEST_F(ShellTest, RecentSectionIsRewrittenWhole) {
  {
    QSettings stored(SettingsFile, QSettings::IniFormat);
    // The section has a repeated name, a gap at Item_2 and a key that is no list entry. Loading
    // must drop the repeat, read on past the gap and ignore the stray key. None of these files is
    // created here, so an entry is kept without its file being there.
    stored.setValue("MRUFiles/Item_0", "/x/one.pln");
    stored.setValue("MRUFiles/Item_1", "/x/one.pln");  // repeated
    stored.setValue("MRUFiles/Item_3", "/x/three.pln");
    stored.setValue("MRUFiles/Stale", "junk");
  }
  Form.reset();
  Start();
  EXPECT_EQ(Form->PlanMRUManager().Items(), (QStringList{"/x/one.pln", "/x/three.pln"}));
  Restart();
  QSettings stored(SettingsFile, QSettings::IniFormat);
  stored.beginGroup("MRUFiles");
  // Storing renumbers the entries without gaps: the name read from Item_3 is now in Item_1, and
  // both Item_3 and the stray key are gone.
  EXPECT_EQ(stored.childKeys(), (QStringList{"Item_0", "Item_1"}));
  EXPECT_EQ(stored.value("Item_1").toString(), "/x/three.pln");
}

TEST_F(ShellTest, ViewTogglesSetPlanOptionsWithoutMarkingChanges) {
  struct Case {
    // A pointer to member lets the table name an action without a window; it is resolved against
    // the current form in the loop.
    QAction* EditorActions::*Item;
    TPlanOption Option;
  };
  const Case cases[] = {
      {&EditorActions::ViewAutoAnimateItem, poAutoAnimate},
      {&EditorActions::ViewChildrenClippingItem, poChildrenClipping},
      {&EditorActions::SavePicturesItem, poSavePictures},
      {&EditorActions::SaveBackgroundPictureItem, poSaveBackgroundPicture},
      {&EditorActions::SaveStandardPicturesItem, poSaveStandardPictures},
  };
  for (const Case& c : cases) {
    QAction* item = Form->Actions().*c.Item;
    SCOPED_TRACE(item->text().toStdString());
    // Read from the plan instead of written in the table, because the options do not share one
    // default.
    const bool before = Form->Plan->HasOption(c.Option);
    EXPECT_EQ(item->isChecked(), before);
    item->trigger();
    EXPECT_EQ(Form->Plan->HasOption(c.Option), !before);
    EXPECT_EQ(item->isChecked(), !before);
    // These options belong to the view and the settings, so toggling one must not lead to a save
    // question on closing.
    EXPECT_TRUE(Form->Saved());
  }
  // Double buffering is not among the plan options, so it has its own check. It starts switched
  // on.
  EXPECT_TRUE(Form->Plan->DoubleBuffered());
  Form->Actions().ViewDoubleBufferedItem->trigger();
  EXPECT_FALSE(Form->Plan->DoubleBuffered());
}

// The visible commands, as the user reads them: caption, shortcut and hint.
TEST_F(ShellTest, VisibleCommandsCarryTheirCaptionsAndShortcuts) {
  struct Item {
    QAction* EditorActions::*Action;
    const char* Caption;
    const char* Shortcut;
  };
  // An empty shortcut is checked too: such a command must have none.
  const Item items[] = {
      {&EditorActions::PlanNewItem, "&New", "Ctrl+N"},
      {&EditorActions::PlanOpenItem, "&Open...", "Ctrl+O"},
      {&EditorActions::PlanSaveItem, "&Save", "Ctrl+S"},
      {&EditorActions::PlanSaveAsItem, "Save &as...", ""},
      {&EditorActions::PlanCopyToClipboardItem, "Copy to clipboard", ""},
      {&EditorActions::PlanPaintToDesktopItem, "Paint to desktop", ""},
      {&EditorActions::ExportBitmapItem, "&Bitmap...", ""},
      {&EditorActions::ExportMetafileItem, "&Metafile...", ""},
      {&EditorActions::ExportJpegItem, "&Jpeg...", ""},
      {&EditorActions::ExportGIFItem, "&GIF...", ""},
      {&EditorActions::ExportPngItem, "&PNG...", ""},
      {&EditorActions::ExportSvgItem, "&SVG...", ""},
      {&EditorActions::ExportPdfItem, "P&DF...", ""},
      {&EditorActions::PrintSetupItem, "Print setup...", ""},
      {&EditorActions::PrintItem, "Print...", "Ctrl+P"},
      {&EditorActions::PrintWhiteReplacementColorItem, "clWhite replacement color...", ""},
      {&EditorActions::ExitItem, "Exit", ""},
      {&EditorActions::ViewDoubleBufferedItem, "DoubleBuffered", ""},
      {&EditorActions::ViewAutoAnimateItem, "Au&to animate", ""},
      {&EditorActions::ViewChildrenClippingItem, "&Children clipping", ""},
      {&EditorActions::SavePicturesItem, "Save pictures", ""},
      {&EditorActions::SaveBackgroundPictureItem, "Save background picture", ""},
      {&EditorActions::SaveStandardPicturesItem, "Save \"standard\" pictures", ""},
      {&EditorActions::WWWItem, "Go to the Molvex Plan Library homepage", ""},
      {&EditorActions::FindObjectItem, "&Find...", "Ctrl+F"},
      {&EditorActions::ObjectMoveItem, "Move...", ""},
      {&EditorActions::ObjectResizeItem, "Resize...", ""},
      {&EditorActions::ObjectSelectByColorItem, "Select by c&olor...", ""},
      {&EditorActions::ObjectUnselectColorItem, "Re&move color selection", ""},
      {&EditorActions::CloneObjectItem, "C&lone", "Ctrl+L"},
      {&EditorActions::ObjectCopyItem, "&Copy", "Ctrl+C"},
      {&EditorActions::ObjectPasteItem, "&Paste", "Ctrl+V"},
      {&EditorActions::ObjectDeleteItem, "&Remove", "Ctrl+Del"},
      {&EditorActions::ObjectAddPropertyItem, "A&dd custom property", ""},
      {&EditorActions::ObjectDeletePropertyItem, "R&emove custom property", ""},
      {&EditorActions::ObjectSavePropertiesItem, "Sa&ve properties", ""},
      {&EditorActions::ObjectStartBlinkItem, "&Animate", "F5"},
      {&EditorActions::ObjectStopBlinkItem, "&Stop animating", "F8"},
      {&EditorActions::LayerAddItem, "&Add", ""},
      {&EditorActions::LayerDeleteItem, "&Remove", ""},
      {&EditorActions::LayerRenameItem, "Re&name", ""},
      {&EditorActions::FormatFontItem, "&Font...", ""},
      {&EditorActions::BackgroundPictrureRemoveItem, "&Clear", ""},
      {&EditorActions::BackgroundColorItem, "&Fill color...", ""},
      {&EditorActions::BackgroundPictureSelectItem, "&Select picture...", ""},
      {&EditorActions::ScaleZoomItem, "Zoom &in", "Ctrl+I"},
      {&EditorActions::ScaleUnzoomItem, "Zoom &out", "Ctrl+U"},
      {&EditorActions::Scale100Item, "&Actual size", "Ctrl+Q"},
      {&EditorActions::EditUndoItem, "&Undo", "Ctrl+Z"},
      {&EditorActions::EditRedoItem, "&Redo", "Ctrl+Shift+Z"},
      {&EditorActions::EditSelectAllItem, "Select &all in the layer", "Ctrl+A"},
      {&EditorActions::EditDeleteItem, "&Delete selection", "Del"},
      {&EditorActions::ViewUndoHistoryItem, "Undo &history", ""},
      {&EditorActions::ViewFitToWindowItem, "&Fit to window", "Ctrl+0"},
      {&EditorActions::ViewShowGridItem, "Show &grid", ""},
      {&EditorActions::ViewSnapToGridItem, "&Snap to grid", ""},
      {&EditorActions::ViewGridSpacingItem, "Grid s&pacing...", ""},
  };
  for (const Item& item : items) {
    const QAction* action = Form->Actions().*item.Action;
    EXPECT_EQ(action->text(), item.Caption);
    // toString gives the portable form by default, so "Ctrl" is expected on every platform.
    EXPECT_EQ(action->shortcut().toString(), item.Shortcut) << item.Caption;
    EXPECT_TRUE(action->isVisible()) << item.Caption;
  }
  EXPECT_EQ(Form->Actions().FileReopenMenu->title(), "&Reopen");

  // The menus are compared as a list, which fixes their order from left to right as well as their
  // captions.
  QStringList menus;
  for (QAction* menu : Form->menuBar()->actions())
    if (menu->isVisible()) menus.append(menu->text());
  EXPECT_EQ(menus, (QStringList{"&Plan", "&Edit", "&Object", "&Layer", "&Format", "&View", "Help"}));

  // Qt makes up a tooltip from the action's text when none is set, so the last condition drops
  // just those actions that have neither. The order of the hints is the order of the buttons.
  QStringList hints;
  for (QAction* button : Form->Actions().SpeedBar->actions())
    if (button->isVisible() && !button->isSeparator() && !button->toolTip().isEmpty())
      hints.append(button->toolTip());
  EXPECT_EQ(hints, (QStringList{"New", "Load from file", "Save to file", "Copy to clipboard",
                                "Print setup", "Print", "Find object", "Animate", "Clone object",
                                "Copy object to clipboard", "Paste object from clipboard",
                                "Remove object", "Add layer", "Rename layer", "Remove layer",
                                "Zoom In", "Zoom Out", "Actual size",
                                "Go to the Molvex Plan Library homepage", "Exit"}));
}

// Every item a user can see in any menu or submenu runs a command; the recent files are
// the list's own items.
TEST_F(ShellTest, EveryVisibleMenuItemHasAHandler) {
  // Walks the menus with a stack of those still to visit and returns the captions of items without
  // a command. Captions instead of a count let a failed check print which items are at fault.
  const auto withoutHandler = [this] {
    QStringList missing;
    std::vector<const QMenu*> pending;
    for (QAction* top : Form->menuBar()->actions())
      if (top->isVisible() && top->menu()) pending.push_back(top->menu());
    while (!pending.empty()) {
      const QMenu* menu = pending.back();
      pending.pop_back();
      if (menu == Form->Actions().FileReopenMenu) continue;
      for (QAction* item : menu->actions()) {
        // A hidden submenu is left out here together with its contents.
        if (!item->isVisible() || item->isSeparator()) continue;
        // An item that opens a submenu needs no command of its own; the items inside it are
        // checked instead.
        if (item->menu())
          pending.push_back(item->menu());
        else if (!Form->HasCommand(item))
          missing.append(item->text());
      }
    }
    return missing;
  };
  EXPECT_EQ(withoutHandler(), QStringList());
  // The check itself: an item shown before its command exists is reported.
  Form->Actions().ObjectMenu->addAction(QStringLiteral("Stray"));
  EXPECT_EQ(withoutHandler(), QStringList{QStringLiteral("Stray")});
}

// A command that arrives later shows its menu and the separators around its group (the
// export and print commands stand in for it, hidden first).
TEST_F(ShellTest, LaterCommandsAppearInTheirPlaces) {
  EditorActions& a = Form->Actions();
  const QList<QAction*> exports = a.ExportMenu->actions();
  for (QAction* item : exports) item->setVisible(false);
  // Hiding the last visible item must hide the submenu too, and showing a single item must bring
  // it back.
  EXPECT_FALSE(a.ExportMenu->menuAction()->isVisible());
  a.ExportGIFItem->setVisible(true);
  EXPECT_TRUE(a.ExportMenu->menuAction()->isVisible());

  // Describes the speed bar as the user sees it: object names for buttons and a bar for each
  // visible separator.
  auto shown = [&] {
    QStringList order;
    for (QAction* action : a.SpeedBar->actions())
      if (action->isVisible() && (action->isSeparator() || !action->toolTip().isEmpty()))
        order.append(action->isSeparator() ? "|" : action->objectName());
    return order;
  };
  // The whole group is hidden so that its own separator disappears as well; with one button left,
  // the later comparison could not show it coming back.
  for (QAction* button : {a.PlanCopyToClipboardButton, a.PrintSetupButton, a.PrintButton})
    button->setVisible(false);
  const QStringList before = shown();
  EXPECT_EQ(before.indexOf("PrintButton"), -1);
  a.PrintButton->setVisible(true);
  // The printing group comes right after the file group, between separators.
  const qsizetype fileEnd = before.indexOf("|");
  ASSERT_GT(fileEnd, 0);
  QStringList after = before;
  // Both inserts use the same index, so the one made second ends up in front. From A, B, |, C with
  // the bar at 2, the first gives A, B, |, |, C and the second A, B, |, PrintButton, |, C.
  after.insert(fileEnd + 1, "|");
  after.insert(fileEnd + 1, "PrintButton");
  EXPECT_EQ(shown(), after);
}

TEST_F(ShellTest, UpdateCommandsCountsObjectsAndLayers) {
  // A hidden action always reports itself disabled; show them as their commands will.
  for (QAction* item : {Form->Actions().LayerDeleteItem, Form->Actions().LayerDeleteButton, Form->Actions().ObjectDeleteItem,
                        Form->Actions().BackgroundPictrureRemoveItem})
    item->setVisible(true);
  Form->OpenPlanFile(WriteFile("p.pln", LinePlan(5)));
  // Right after opening there is no second layer and no active object, so neither kind of removal
  // is offered.
  EXPECT_FALSE(Form->Actions().LayerDeleteItem->isEnabled());
  EXPECT_FALSE(Form->Actions().ObjectDeleteItem->isEnabled());
  Form->Plan->Layers().Add("Second");
  Form->Plan->SetActiveObject(Form->Plan->Layers()[0]->Objects(0));
  // The layer and the active object were set straight on the plan, so the commands are brought up
  // to date by hand before the checks.
  Form->UpdateCommands();
  EXPECT_TRUE(Form->Actions().LayerDeleteItem->isEnabled());
  EXPECT_TRUE(Form->Actions().LayerDeleteButton->isEnabled());
  EXPECT_TRUE(Form->Actions().ObjectDeleteItem->isEnabled());
  // Shown above like the others but still disabled, as the plan has no background picture to
  // remove.
  EXPECT_FALSE(Form->Actions().BackgroundPictrureRemoveItem->isEnabled());
  // The added layer is empty and leaves the total at the five lines from the file.
  EXPECT_EQ(Form->PlanInfoPanel->text(), "Total objects: 5");
}

TEST_F(ShellTest, StatusTextNamesTheObjectUnderThePointer) {
  Form->OpenPlanFile(WriteFile("p.pln", LinePlan(1)));
  TPlanObject* line = Form->Plan->Layers()[0]->Objects(0);
  // Calls the plan's handler directly, so no real pointer position is needed; a null object means
  // that the pointer is over none, and the text must then be cleared.
  Form->Plan->DoObjectMouseMove(line);
  EXPECT_EQ(Form->StatusPanel->text(), "L1 :Line");
  Form->Plan->DoObjectMouseMove(nullptr);
  EXPECT_EQ(Form->StatusPanel->text(), "");
}

TEST_F(ShellTest, PasteFollowsTheClipboard) {
  Form->Actions().ObjectPasteItem->setVisible(true);
  QClipboard* clipboard = QGuiApplication::clipboard();
  // There is no call to UpdateCommands in this test: the window has to notice the clipboard change
  // by itself.
  clipboard->setText("Object Line");
  EXPECT_TRUE(Form->Actions().ObjectPasteItem->isEnabled());
  clipboard->clear();
  EXPECT_FALSE(Form->Actions().ObjectPasteItem->isEnabled());
}

TEST_F(ShellTest, HomePageIsASettingWithTheReadmeAsDefault) {
  // With no address stored, the command falls back to a local file.
  Form->Actions().WWWButton->trigger();
  ASSERT_EQ(Dialogs.Addresses.size(), 1);
  EXPECT_TRUE(Dialogs.Addresses[0].isLocalFile());
  EXPECT_TRUE(Dialogs.Addresses[0].toLocalFile().endsWith("README.md"));
  {
    QSettings stored(SettingsFile, QSettings::IniFormat);
    stored.setValue("Options/HomePage", "https://example.org/manual");
  }
  // The window has stayed open since the first click, so the address has to be read when the
  // command runs and not once at the start.
  Form->Actions().WWWItem->trigger();
  // value returns an empty address if the second call never came, where an index would run past
  // the end of the list.
  EXPECT_EQ(Dialogs.Addresses.value(1), QUrl("https://example.org/manual"));
}

TEST_F(ShellTest, ErrorsOfACommandReachTheErrorBoxAndTheWindowGoesOn) {
  // The exception must stop inside RunCommand; if it got through, it would end the test here.
  Form->RunCommand([] { throw EMolvexPlanException("Broken command"); });
  EXPECT_EQ(Dialogs.Errors, QStringList{"Broken command"});
  Form->Actions().PlanNewItem->trigger();
  // Still the one error from before, so the next command ran without a new one.
  EXPECT_EQ(Dialogs.Errors.size(), 1);
}

}  // namespace
}  // namespace molvex::test
