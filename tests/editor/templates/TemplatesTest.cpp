// New from template and Save as template, and the page colour a plan keeps through
// Save and Open.

#include <QMenu>
#include <QStandardPaths>
#include <QTest>

#include "editor/EditorFixture.h"
#include "editor/templates/PlanTemplates.h"
#include "plan_document/PlanDocument.h"

namespace molvex::test {
namespace {

// Runs the template commands through their menu actions, with choosers, names and questions
// answered from queues in Dialogs, and compares Script(), the plan as text, to tell whether a plan
// changed. User templates are real files, so the fixture moves the user's data folder into a
// temporary one before the window exists and restores the variable afterwards. The tests follow a
// plan from template to file and back, and check that refused, cancelled or failed commands leave
// plan and templates alone.
constexpr char kWhiteA4[] = "White A4 landscape with title block";
constexpr char kBlack[] = "Black page";
constexpr char kGrid[] = "Floor plan grid";

class TemplatesTest : public EditorTest {
 protected:
  void SetUp() override {
    // The user's data folder is the test's own.
    ASSERT_TRUE(Data.isValid());
    // An unset variable reads as empty and is put back as empty, which QStandardPaths treats like
    // unset.
    FormerData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Data.path().toUtf8());
    // The window is made here, so the variable must be set before this call.
    EditorTest::SetUp();
    // Stops the test before it can write a template into the real data folder, should the variable
    // not decide the place.
    ASSERT_TRUE(UserTemplatesFolder().startsWith(Data.path()));
  }
  void TearDown() override {
    // The window goes first, while the variable still names the test's folder.
    EditorTest::TearDown();
    qputenv("XDG_DATA_HOME", FormerData);
  }
  EditorActions& A() { return Form->Actions(); }
  TMolvexPlan& Plan() { return *Form->Plan; }
  // The title is queued first because the chooser runs inside trigger(). If the plan has unsaved
  // changes, an answer must be queued as well.
  void FromTemplate(const QString& title) {
    Dialogs.TemplateChoices.push_back(title);
    A().PlanNewFromTemplateItem->trigger();
  }
  // A title already in use also needs a queued answer, since replacing a template is asked about.
  void SaveAsTemplate(const QString& title) {
    Dialogs.Inputs.push_back(title);
    A().PlanSaveAsTemplateItem->trigger();
  }
  QByteArray Script() { return Plan().Document().PlanScriptText(); }

  QTemporaryDir Data;
  QByteArray FormerData;
};

TEST_F(TemplatesTest, EachBuiltInTemplateGivesItsPlanUntitledAndSaved) {
  const struct {
    const char* title;
    ColorValue page;
    QSize scale;
    // A lower bound, so a template may gain objects; the count of read-only layers is exact.
    int minObjects;
    int readOnlyLayers;
  } cases[] = {
      {kWhiteA4, 0xFFFFFF, {1123, 794}, 8, 0},
      {kBlack, 0x000000, {500, 400}, 0, 0},
      {kGrid, 0xFFFFFF, {1000, 700}, 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    FromTemplate(QString::fromLatin1(c.title));
    EXPECT_EQ(Plan().Color(), c.page);
    EXPECT_EQ(QSize(Plan().ScaleX(), Plan().ScaleY()), c.scale);
    EXPECT_EQ(Plan().size(), c.scale);
    EXPECT_GE(Plan().ObjectCount(), c.minObjects);
    int readOnly = 0;
    for (int i = 0; i < Plan().Layers().Count(); ++i) readOnly += Plan().Layers()[i]->ReadOnly() ? 1 : 0;
    EXPECT_EQ(readOnly, c.readOnlyLayers);
    // The grid's one read-only layer must not be the current one.
    EXPECT_FALSE(Plan().CurrentLayer()->ReadOnly());
    // Only the white pages write this line; a black page is the default and leaves it out.
    EXPECT_EQ(Script().contains("SetPlanColor White"), c.page == 0xFFFFFF);
    // Without a file name, a later Save has to ask for one and cannot write over the template.
    EXPECT_TRUE(Form->Document().FileName().isEmpty());
    EXPECT_TRUE(Form->Saved());
  }
  ASSERT_EQ(Dialogs.TemplatesShown.size(), 3);
  EXPECT_EQ(Dialogs.TemplatesShown[0], QStringList({kWhiteA4, kBlack, kGrid}));
  EXPECT_TRUE(Dialogs.Done());
}

// New keeps its five lines, whatever page the plan before it had.
TEST_F(TemplatesTest, NewAfterAWhiteTemplateIsTheBlackFiveLinePlan) {
  FromTemplate(kWhiteA4);
  A().PlanNewItem->trigger();
  EXPECT_EQ(Plan().Color(), kDefaultPlanColor);
  // Scale, pen colour, brush colour, line width and one layer make five; a page colour left over
  // from the template would add a sixth.
  EXPECT_EQ(Script().count("\r\n"), 5);
  EXPECT_FALSE(Script().contains("SetPlanColor"));
  EXPECT_EQ(Plan().ObjectCount(), 0);
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(TemplatesTest, SaveAfterATemplateAsksForANameAndLeavesTheTemplate) {
  // The user's own template, made from a white page.
  FromTemplate(kWhiteA4);
  SaveAsTemplate(QStringLiteral("Office"));
  const QString kept = UserTemplateFile(QStringLiteral("Office"));
  const QByteArray templateBytes = ReadFile(kept);
  ASSERT_EQ(templateBytes, Script());
  EXPECT_TRUE(Form->Saved());  // a copy: the plan's own state stays

  FromTemplate(QStringLiteral("Office"));
  // The user's own titles follow the built-in ones.
  EXPECT_EQ(Dialogs.TemplatesShown.last(), QStringList({kWhiteA4, kBlack, kGrid, "Office"}));
  EXPECT_EQ(Plan().Color(), 0xFFFFFF);
  // A new page colour makes the plan unsaved and different from the template, so a Save into the
  // wrong file would show in the bytes.
  Dialogs.Colors.push_back(QColor(Qt::yellow));
  A().BackgroundColorItem->trigger();
  ASSERT_FALSE(Form->Saved());
  Dialogs.SaveNames.push_back(Path("mine.pln"));
  A().PlanSaveItem->trigger();
  // The name was taken from the queue, so Save did ask for one.
  EXPECT_TRUE(Dialogs.SaveNames.empty());
  EXPECT_EQ(ReadFile(Path("mine.pln")), Script());
  EXPECT_EQ(ReadFile(kept), templateBytes);
  EXPECT_EQ(Dialogs.Errors, QStringList());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(TemplatesTest, TemplateNamesThatCannotBeFilesAreRefusedAndAnOldOneIsReplacedOnlyOnYes) {
  // No name at all, only blanks, a slash, a backslash after two dots, and a leading dot: each must
  // give exactly one error.
  for (const char* bad : {"", "  ", "a/b", "..\\up", ".hidden"}) {
    SCOPED_TRACE(bad);
    Dialogs.Errors.clear();
    SaveAsTemplate(QString::fromLatin1(bad));
    EXPECT_EQ(Dialogs.Errors.size(), 1);
  }
  // The folder may not have been made yet, so a missing one counts as empty.
  EXPECT_FALSE(QDir(UserTemplatesFolder()).exists() &&
               !QDir(UserTemplatesFolder()).entryList(QDir::Files).isEmpty());
  Dialogs.Errors.clear();

  SaveAsTemplate(QStringLiteral("Mine"));
  const QByteArray black = ReadFile(UserTemplateFile(QStringLiteral("Mine")));
  ASSERT_FALSE(black.isEmpty());
  // The plan must differ from the black one stored as Mine, or keeping and replacing the file
  // would look the same.
  FromTemplate(kGrid);
  Dialogs.Answers.push_back(QMessageBox::No);
  SaveAsTemplate(QStringLiteral("Mine"));
  EXPECT_EQ(ReadFile(UserTemplateFile(QStringLiteral("Mine"))), black);
  Dialogs.Answers.push_back(QMessageBox::Yes);
  SaveAsTemplate(QStringLiteral("Mine"));
  EXPECT_EQ(ReadFile(UserTemplateFile(QStringLiteral("Mine"))), Script());
  EXPECT_EQ(Dialogs.Errors, QStringList());
  EXPECT_TRUE(Dialogs.Done());
}

// A cancelled chooser, a cancelled question and a broken template all leave the plan.
TEST_F(TemplatesTest, WhatIsNotCreatedLeavesThePlanAsItWas) {
  Form->OpenPlanFile(WriteFile("lines.pln", LinePlan(2)));
  A().EditSelectAllItem->trigger();
  Dialogs.Answers.push_back(QMessageBox::Yes);
  A().EditDeleteItem->trigger();  // now unsaved
  const QByteArray before = Script();

  // The empty optional stands for a cancelled chooser; FromTemplate can only queue a title.
  Dialogs.TemplateChoices.push_back(std::nullopt);
  A().PlanNewFromTemplateItem->trigger();
  EXPECT_EQ(Script(), before);

  Dialogs.Answers.push_back(QMessageBox::Cancel);
  FromTemplate(kGrid);
  EXPECT_EQ(Script(), before);

  ASSERT_TRUE(QDir().mkpath(UserTemplatesFolder()));
  QFile broken(UserTemplateFile(QStringLiteral("Broken")));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The Scale line is valid and the unknown kind comes after it, so a reading straight into the
  // shown plan would leave it at 300 by 300.
  broken.write("Scale 300,300\r\nObject NoSuchKind\r\nEnd\r\n");
  broken.close();
  FromTemplate(QStringLiteral("Broken"));
  EXPECT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_EQ(Script(), before);
  // The plan also keeps its file name and its unsaved state, not just its text.
  EXPECT_EQ(Form->Document().FileName(), Path("lines.pln"));
  EXPECT_FALSE(Form->Saved());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(TemplatesTest, TheCommandsHaveTheirKeysAndSitInThePlanMenu) {
  // toString() gives the portable form by default, so the texts do not depend on the system's
  // language.
  EXPECT_EQ(A().PlanNewFromTemplateItem->shortcut().toString(), "Ctrl+Shift+N");
  EXPECT_EQ(A().PrintPreviewItem->shortcut().toString(), "Ctrl+Shift+P");
  const QList<QAction*> items = A().PlanMenu->actions();
  for (QAction* item : {A().PlanNewFromTemplateItem, A().PlanSaveAsTemplateItem, A().PrintPreviewItem,
                        A().PrintStretchItem}) {
    EXPECT_TRUE(items.contains(item)) << item->objectName().toStdString();
    EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
  }
  EXPECT_EQ(items.indexOf(A().PlanNewFromTemplateItem), items.indexOf(A().PlanNewItem) + 1);
  EXPECT_EQ(items.indexOf(A().PlanSaveAsTemplateItem), items.indexOf(A().PlanSaveAsItem) + 1);
  // Queued before the key press, which opens the chooser before it returns.
  Dialogs.TemplateChoices.push_back(QString::fromLatin1(kGrid));
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  QTest::keyClick(Form.get(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  // The floor plan grid is 1000 units wide, so this width shows that the shortcut reached the
  // command.
  EXPECT_EQ(Plan().ScaleX(), 1000);
  EXPECT_TRUE(Dialogs.Done());
}

// The page colour through the editor's own Save and Open; a plan without the line
// opens black even after a white one.
TEST_F(TemplatesTest, AWhitePageComesBackAfterSaveAndOpen) {
  Dialogs.Colors.push_back(QColor(Qt::white));
  A().BackgroundColorItem->trigger();
  ASSERT_EQ(Plan().Color(), 0xFFFFFF);
  Dialogs.SaveNames.push_back(Path("white.pln"));
  A().PlanSaveItem->trigger();
  const QByteArray saved = ReadFile(Path("white.pln"));
  // The page colour has a fixed place, after the line width and before the first layer.
  EXPECT_TRUE(saved.contains("\r\nSetLineWidth 1\r\nSetPlanColor White\r\nNewLayer "));

  A().PlanNewItem->trigger();
  // New turns the page black, so the white seen after Open can only come from the file.
  ASSERT_EQ(Plan().Color(), 0x000000);
  Dialogs.OpenNames.push_back(Path("white.pln"));
  A().PlanOpenItem->trigger();
  EXPECT_EQ(Plan().Color(), 0xFFFFFF);
  EXPECT_EQ(Script(), saved);

  const QString old = WriteFile("old.pln", LinePlan(1));
  Form->OpenPlanFile(old);
  EXPECT_EQ(Plan().Color(), 0x000000);
  EXPECT_FALSE(Script().contains("SetPlanColor"));
  // A file that cannot be opened keeps the page of the plan shown.
  Form->OpenPlanFile(Path("white.pln"));
  Dialogs.Errors.clear();
  // OpenPlanFile throws when a reading fails; run through RunCommand, the failure becomes one
  // entry in Dialogs.Errors.
  Form->RunCommand([this] { Form->OpenPlanFile(Path("gone.pln")); });
  EXPECT_EQ(Plan().Color(), 0xFFFFFF);
  EXPECT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_TRUE(Dialogs.Done());
}

}  // namespace
}  // namespace molvex::test
