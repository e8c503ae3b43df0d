// What both standard image managers do alike, run for each: the list and its buttons,
// adding with a proposed name, renaming, deleting, replacing from a file and the
// clipboard.

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include "editor/images/ImageManagerFixture.h"

namespace molvex::test {
namespace {

// Runs one set of tests on both standard image managers, pictures and animated GIFs, with a
// ManagerKind as the test parameter. The fixture turns the kind into matching plan lines, image
// files and entries, so a test can speak of entries without naming their type. An image's variant
// number sets its width, which lets the preview, the plan's entry and an object using it be
// matched by size. A test usually opens a plan, then a manager on it, queues the answers in
// Dialogs and calls a button's handler directly; the answers must be queued before the call.
struct ManagerKind {
  bool Gif;
  const char* Caption;
  const char* KindName;
  const char* Prefix;
  const char* ObjectKind;
};
// GoogleTest finds this overload by its name and shows the caption in failure messages instead of
// the struct's raw bytes.
void PrintTo(const ManagerKind& kind, std::ostream* out) { *out << kind.Caption; }

class ManagerFormsTest : public ImageManagerTest, public ::testing::WithParamInterface<ManagerKind> {
 protected:
  const ManagerKind& K() const { return GetParam(); }
  QString KindName() const { return QLatin1String(K().KindName); }
  // The form the managers propose for a new entry: prefix and number, such as StdPict1 or
  // StdAniGif1.
  QByteArray Name(int n) const { return K().Prefix + QByteArray::number(n); }
  // Images told apart by their size.
  Picture Image(int variant) const {
    // Variant 2 gives 7 x 4 pixels, variant 0 gives 5 x 4. The GIF has two frames, so it is a real
    // animation.
    return K().Gif ? GifPicture({50, 60}, QSize(5 + variant, 4)) : BitmapPicture(QSize(5 + variant, 4));
  }
  QByteArray Line(const QByteArray& name, int variant = 0) const {
    return K().Gif ? StdAniGifLine(name, Image(variant)) : StdPictureLine(name, Image(variant));
  }
  QByteArray User(const QByteArray& object, const QByteArray& standard) const {
    return UserBlock(K().ObjectKind, object, standard);
  }
  // Writes the file on each call and returns its path, ready to be queued in Dialogs.OpenNames.
  QString ImageFile(int variant) const {
    return WritePicture(QStringLiteral("image%1.%2").arg(variant).arg(K().Gif ? "gif" : "bmp"),
                        Image(variant));
  }
  std::unique_ptr<TStandardImagesForm> Manager() {
    if (K().Gif) return Open<TStandardAniGifsForm>();
    return Open<TStandardPicturesForm>();
  }
  int Count() const { return K().Gif ? Plan().StandardAniGifCount() : Plan().StandardPictureCount(); }
  // Both branches of the conditional must have one type, so the GIF entry is cast to the base that
  // the two kinds share.
  TPlanStandardImage* Entry(int i) const {
    return K().Gif ? static_cast<TPlanStandardImage*>(Plan().StandardAniGifs(i)) : Plan().StandardPictures(i);
  }
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < Count(); ++i) names.append(QString::fromLatin1(Entry(i)->StandardName()));
    return names;
  }
  // The image size as the object itself holds it, which shows whether a change to the entry has
  // reached its users. An object of neither kind ends the test with std::bad_cast.
  QSize UserImageSize(const char* name) const {
    TPlanObject* object = Named(name);
    if (auto* gif = dynamic_cast<TPlanAniGif*>(object)) return gif->GetGif().size();
    return dynamic_cast<TPlanPicture&>(*object).GetPicture().size();
  }
  // The name of the standard image the object refers to, in the letter case the object keeps.
  QByteArray UserReference(const char* name) const {
    TPlanObject* object = Named(name);
    if (auto* gif = dynamic_cast<TPlanAniGif*>(object)) return gif->StandardAniGifName();
    return dynamic_cast<TPlanPicture&>(*object).StandardPictureName();
  }
};

TEST_P(ManagerFormsTest, PlanWithoutEntriesEnablesOnlyAddHelpAndClose) {
  OpenPlan("");
  auto manager = Manager();
  EXPECT_EQ(manager->windowTitle(), K().Caption);
  EXPECT_EQ(manager->SPListBox->count(), 0);
  // Rename, Select, Delete, Copy and Paste all work on the selected entry, and there is none.
  EXPECT_EQ(ItemButtonsEnabled(*manager), QList<bool>(5, false));
  for (QPushButton* b : {manager->AddButton, manager->HelpButton, manager->CloseButton})
    EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
  EXPECT_TRUE(Preview(*manager).isEmpty());
}

// The names are out of alphabetical order, so a list that sorted them would fail.
TEST_P(ManagerFormsTest, ShowsTheEntriesInPlanOrderWithTheFirstSelected) {
  OpenPlan(Line("Zeta", 0) + Line("Alpha", 1));
  auto manager = Manager();
  EXPECT_EQ(Items(manager->SPListBox), (QStringList{"Zeta", "Alpha"}));
  EXPECT_EQ(manager->SPListBox->currentRow(), 0);
  EXPECT_EQ(Preview(*manager).size(), Image(0).size());
  EXPECT_EQ(ItemButtonsEnabled(*manager), QList<bool>(5, true));
  manager->SPListBox->setCurrentRow(1);  // as a click does
  EXPECT_EQ(Preview(*manager).size(), Image(1).size());
}

// A manager that counts the entries it shows (not the empty views).
template <class Manager>
class TCountingManager : public Manager {
 public:
  using Manager::Manager;
  int Shown = 0;

 protected:
  // Counts first, then lets the real manager show the entry, so that the preview and buttons can
  // be checked as well.
  void ShowEntry(TPlanStandardImage* entry) override {
    if (entry) ++Shown;
    Manager::ShowEntry(entry);
  }
};

// A click on an entry picks it just as the arrow keys do: preview, type and buttons,
// the entry shown once (an animation starts once, an error is told once).
TEST_P(ManagerFormsTest, ClickingAnEntryShowsItAsTheKeysDo) {
  OpenPlan(Line("Zeta", 0) + Line("Alpha", 1) + Line("Mu", 2));
  std::unique_ptr<TStandardImagesForm> manager;
  // The base class pointer cannot reach Shown, so its address is kept from before the move. Moving
  // the unique_ptr hands over the same object, and the address stays good.
  int* shown = nullptr;
  if (K().Gif) {
    auto gifs = std::make_unique<TCountingManager<TStandardAniGifsForm>>(Dialogs, Form.get());
    shown = &gifs->Shown;
    manager = std::move(gifs);
  } else {
    auto pictures = std::make_unique<TCountingManager<TStandardPicturesForm>>(Dialogs, Form.get());
    shown = &pictures->Shown;
    manager = std::move(pictures);
  }
  manager->SetTargetPlan(&Plan());
  // Real mouse and key events need a visible window with its items laid out, so this test shows
  // the manager instead of using Open().
  manager->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(manager.get()));
  QListWidget* list = manager->SPListBox;
  list->setFocus();
  enum Gesture { Click, Up, Down };
  struct Step {
    Gesture How;
    int Row;  // clicked, or where the key ends
  };
  // Starting from row 0, the keys check the clicks: Up ends on row 1 only if the click before it
  // really made row 2 current. The fifth step clicks row 1 while it is already current.
  const Step steps[] = {{Click, 2}, {Up, 1}, {Click, 0}, {Down, 1}, {Click, 1}, {Click, 2}};
  int row = list->currentRow();
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "gesture " << step.How << " to row " << step.Row);
    *shown = 0;
    if (step.How == Click) {
      const QRect item = list->visualItemRect(list->item(step.Row));
      ASSERT_FALSE(item.isEmpty());
      // Item rectangles are in the viewport's coordinates, so the click goes to the viewport; keys
      // go to the list itself.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    } else {
      QTest::keyClick(list, step.How == Up ? Qt::Key_Up : Qt::Key_Down);
    }
    EXPECT_EQ(list->currentRow(), step.Row);
    EXPECT_TRUE(list->item(step.Row)->isSelected());
    EXPECT_EQ(Preview(*manager).size(), Image(step.Row).size());
    // A click on the current row must not show its entry again. Each other step shows one exactly
    // once; twice would mean that the click and the row change both did it.
    EXPECT_EQ(*shown, step.Row == row ? 0 : 1);
    row = step.Row;
    EXPECT_EQ(ItemButtonsEnabled(*manager), QList<bool>(5, true));
    if (auto* pictures = dynamic_cast<TStandardPicturesForm*>(manager.get()))
      EXPECT_EQ(pictures->PictureTypeLabel->text(), "Bitmap");
  }
}

TEST_P(ManagerFormsTest, AddProposesTheFirstFreeNumber) {
  struct Case {
    QList<int> Taken;
    int Proposed;
  };
  // The first gap counts, not the number of entries: with 1 and 3 taken the proposal is 2, and
  // with 2 alone it is 1.
  for (const Case& c : {Case{{}, 1}, Case{{1, 3}, 2}, Case{{1, 2}, 3}, Case{{2}, 1}}) {
    QByteArray lines;
    for (int n : c.Taken) lines += Line(Name(n));
    OpenPlan(lines);
    auto manager = Manager();
    Dialogs.OpenNames = {ImageFile(0)};
    // Cancelling at the name, with the file already chosen, must still add nothing.
    Dialogs.Inputs = {std::nullopt};
    manager->AddButtonClick();
    ASSERT_EQ(Dialogs.InputsAsked.size(), 1);
    EXPECT_EQ(Dialogs.InputsAsked[0].Shown, QString::fromLatin1(Name(c.Proposed)));
    EXPECT_EQ(Dialogs.InputsAsked[0].Title, "Add " + KindName());
    EXPECT_EQ(Dialogs.InputsAsked[0].Prompt, "Enter the " + KindName() + " name: ");
    EXPECT_EQ(Count(), c.Taken.size());
    EXPECT_FALSE(manager->Changed());
    // The requests pile up over the passes, and each pass expects exactly one.
    Dialogs.InputsAsked.clear();
  }
}

TEST_P(ManagerFormsTest, AddStoresTheNameWithoutCommasAndShowsIt) {
  OpenPlan(Line(Name(1)));
  auto manager = Manager();
  Dialogs.OpenNames = {ImageFile(2)};
  // A comma separates the name from the image data in a plan's line, so it cannot be part of a
  // name; "a,b" is stored as "ab".
  Dialogs.Inputs = {QStringLiteral("a,b")};
  manager->AddButtonClick();
  EXPECT_EQ(Names(), (QStringList{Name(1), "ab"}));
  EXPECT_EQ(Items(manager->SPListBox), Names());
  // The new entry goes to the end of the list and becomes the selected one.
  EXPECT_EQ(manager->SPListBox->currentRow(), 1);
  EXPECT_EQ(Preview(*manager).size(), Image(2).size());
  EXPECT_EQ(Entry(1)->Image().size(), Image(2).size());
  EXPECT_TRUE(manager->Changed());
  EXPECT_TRUE(Form->Saved());  // the manager leaves that to its command
  EXPECT_TRUE(Dialogs.Done());
}

TEST_P(ManagerFormsTest, AddAsksAgainWhileTheNameIsTaken) {
  OpenPlan(Line(Name(1)));
  auto manager = Manager();
  Dialogs.OpenNames = {ImageFile(0)};
  // The name in lower case still counts as taken, because names are compared without regard to
  // case. The message quotes it as it was typed.
  const QString taken = QString::fromLatin1(Name(1)).toLower();
  Dialogs.Inputs = {taken, QStringLiteral("Fresh")};
  Dialogs.Answers = {QMessageBox::Ok};
  manager->AddButtonClick();
  EXPECT_EQ(Dialogs.Questions, QStringList{KindName() + " named " + taken + " already exists"});
  ASSERT_EQ(Dialogs.InputsAsked.size(), 2);
  // The second request proposes the first free number again, not the name just refused.
  EXPECT_EQ(Dialogs.InputsAsked[1].Shown, QString::fromLatin1(Name(2)));
  EXPECT_EQ(Names(), (QStringList{Name(1), "Fresh"}));
}

TEST_P(ManagerFormsTest, AddWithoutAReadableFileAddsNothing) {
  OpenPlan("");
  auto manager = Manager();
  // The empty name is a cancelled file dialog and passes silently; the second file cannot be read
  // and gives the one error. Neither gets as far as asking for a name.
  Dialogs.OpenNames = {QString(), WriteFile("broken.bin", "not a picture at all")};
  manager->AddButtonClick();
  manager->AddButtonClick();
  EXPECT_TRUE(Dialogs.InputsAsked.isEmpty());
  EXPECT_EQ(Dialogs.Errors.size(), 1);  // the application's error box
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(manager->Changed());
}

TEST_P(ManagerFormsTest, RenameRemovesCommasAndTheUsersFollow) {
  OpenPlan(Line(Name(1)) + User("U", Name(1)));
  auto manager = Manager();
  Dialogs.Inputs = {QStringLiteral("x,y")};
  manager->RenameButtonClick();
  EXPECT_EQ(Dialogs.InputsAsked[0].Title, "Rename " + KindName());
  EXPECT_EQ(Dialogs.InputsAsked[0].Shown, QString::fromLatin1(Name(1)));
  EXPECT_EQ(Names(), QStringList{"xy"});
  EXPECT_EQ(Items(manager->SPListBox), QStringList{"xy"});
  // The object must refer to the new name, or it would lose its image.
  EXPECT_EQ(UserReference("U").toUpper(), "XY");  // letter case is the kind's own
  EXPECT_EQ(UserImageSize("U"), Image(0).size());
  EXPECT_TRUE(manager->Changed());
}

TEST_P(ManagerFormsTest, RenameToATakenNameIsRefused) {
  // The entry's own name is refused like any other, so a rename cannot change just the letter
  // case: "first" for "First" counts as taken.
  for (const char* answer : {"Other", "OTHER", "First", "first"}) {
    OpenPlan(Line("First") + Line("Other"));
    auto manager = Manager();
    Dialogs.Inputs = {QString::fromLatin1(answer)};
    Dialogs.Answers = {QMessageBox::Ok};
    Dialogs.Questions.clear();
    manager->RenameButtonClick();
    EXPECT_EQ(Dialogs.Questions, QStringList{KindName() + " named " + answer + " already exists"});
    EXPECT_EQ(Names(), (QStringList{"First", "Other"}));
    EXPECT_FALSE(manager->Changed());
  }
}

// A single user is enough to refuse; a user of another entry is none.
TEST_P(ManagerFormsTest, DeleteIsRefusedWhileObjectsUseTheEntry) {
  for (const int users : {1, 2}) {
    SCOPED_TRACE(users);
    QByteArray lines = Line("House") + Line("Shed", 1) + User("Other", "Shed");
    // With two users the second one refers to "HOUSE", so the count reaches 2 only if references
    // are matched without regard to case.
    for (int i = 0; i < users; ++i) lines += User("U" + QByteArray::number(i), i % 2 ? "HOUSE" : "House");
    OpenPlan(lines);
    auto manager = Manager();
    Dialogs.Questions.clear();
    Dialogs.Answers = {QMessageBox::Ok};
    manager->DeleteButtonClick();
    // The wording does not change with the number: a single user gives "has 1 references".
    EXPECT_EQ(Dialogs.Questions,
              QStringList{KindName() + QStringLiteral(" House has %1 references in the current plan. "
                                                      "Delete all these picture objects first.")
                                           .arg(users)});
    EXPECT_EQ(Names(), (QStringList{"House", "Shed"}));
    EXPECT_FALSE(manager->Changed());
  }
}

TEST_P(ManagerFormsTest, DeleteAsksAndSelectsANeighbour) {
  struct Case {
    int Row;
    QMessageBox::StandardButton Answer;
    QStringList Left;
    int Selected;
  };
  const QStringList all{"A", "B", "C"};
  // After a deletion the entry above is selected: row 2 gives 1 and row 1 gives 0. Row 0 has none
  // above and stays at 0, where "B" has moved up. Any answer but Yes leaves both the entries and
  // the selection alone.
  for (const Case& c : {Case{1, QMessageBox::No, all, 1}, Case{1, QMessageBox::Cancel, all, 1},
                        Case{1, QMessageBox::Yes, {"A", "C"}, 0},
                        Case{2, QMessageBox::Yes, {"A", "B"}, 1},
                        Case{0, QMessageBox::Yes, {"B", "C"}, 0}}) {
    OpenPlan(Line("A", 0) + Line("B", 1) + Line("C", 2));
    auto manager = Manager();
    manager->SPListBox->setCurrentRow(c.Row);
    Dialogs.Questions.clear();
    Dialogs.Answers = {c.Answer};
    manager->DeleteButtonClick();
    EXPECT_EQ(Dialogs.Questions, QStringList{"Do you really want to delete " + KindName() + " " + all[c.Row]});
    EXPECT_EQ(Names(), c.Left);
    EXPECT_EQ(Items(manager->SPListBox), c.Left);
    EXPECT_EQ(manager->SPListBox->currentRow(), c.Selected);
    // Deleting "A" leaves the row number at 0 though the entry there is now "B", 6 pixels wide
    // instead of 5. The preview has to follow the entry, not just a change of row.
    EXPECT_EQ(Preview(*manager).size(), Entry(c.Selected)->Image().size());
    EXPECT_EQ(manager->Changed(), c.Answer == QMessageBox::Yes);
  }
}

TEST_P(ManagerFormsTest, DeletingTheOnlyEntryEmptiesThePreview) {
  OpenPlan(Line("Only"));
  auto manager = Manager();
  ASSERT_FALSE(Preview(*manager).isEmpty());
  Dialogs.Answers = {QMessageBox::Yes};
  manager->DeleteButtonClick();
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(manager->SPListBox->count(), 0);
  EXPECT_TRUE(Preview(*manager).isEmpty());
  // The buttons go back to the state of a manager opened on an empty plan.
  EXPECT_EQ(ItemButtonsEnabled(*manager), QList<bool>(5, false));
  EXPECT_TRUE(manager->AddButton->isEnabled());
}

TEST_P(ManagerFormsTest, SelectReplacesTheImageAndTheUsersFollow) {
  OpenPlan(Line("House", 0) + User("U", "House"));
  auto manager = Manager();
  // The cancelled dialog comes first because the same manager is used for both tries: once
  // Changed() is true, this case could no longer be told.
  Dialogs.OpenNames = {QString()};
  manager->SelectPictureButtonClick();
  EXPECT_FALSE(manager->Changed());
  EXPECT_EQ(Dialogs.OpenDialogs.last().Title, K().Gif ? "Select animated GIF" : "Select picture");
  Dialogs.OpenNames = {ImageFile(3)};
  manager->SelectPictureButtonClick();
  EXPECT_EQ(Entry(0)->Image().size(), Image(3).size());
  EXPECT_EQ(UserImageSize("U"), Image(3).size());
  EXPECT_EQ(Preview(*manager).size(), Image(3).size());
  EXPECT_TRUE(manager->Changed());
}

TEST_P(ManagerFormsTest, CopyThenPasteGoesThroughTheClipboard) {
  OpenPlan(Line("From", 0) + Line("To", 1) + User("U", "To"));
  auto manager = Manager();
  manager->CopyButtonClick();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasImage());
  // A copied GIF is offered as its own format beside the plain image, which alone would not carry
  // the animation.
  EXPECT_EQ(data->hasFormat("image/gif"), K().Gif);

  manager->SPListBox->setCurrentRow(1);
  // No comes first, so the checks between the two pastes see the entry untouched and the manager
  // unchanged.
  Dialogs.Answers = {QMessageBox::No, QMessageBox::Yes};
  manager->PasteButtonClick();
  EXPECT_EQ(Entry(1)->Image().size(), Image(1).size());
  EXPECT_FALSE(manager->Changed());
  manager->PasteButtonClick();
  const QString word = K().Gif ? "animated GIF" : "picture";
  EXPECT_EQ(Dialogs.Questions.last(), "Do you want to replace existing " + word + " with clipboard data?");
  // The bytes are compared, not just the size: a GIF pasted as a single still frame would have the
  // right size and fail here.
  EXPECT_EQ(Entry(1)->Image().saveToBytes(), Entry(0)->Image().saveToBytes());
  EXPECT_EQ(UserImageSize("U"), Image(0).size());
  EXPECT_EQ(Preview(*manager).size(), Image(0).size());
  EXPECT_TRUE(manager->Changed());
}

TEST_P(ManagerFormsTest, PasteIgnoresClipboardsWithoutAnImageAndReportsBrokenOnes) {
  OpenPlan(Line("To", 1));
  auto manager = Manager();
  QGuiApplication::clipboard()->setText(QStringLiteral("just text"));
  manager->PasteButtonClick();  // asks nothing
  auto* broken = new QMimeData;
  // The format promises an image but the bytes are none. The question is asked all the same, and
  // the error follows the Yes.
  broken->setData(K().Gif ? "image/gif" : "image/bmp", "garbage");
  // The clipboard takes ownership of the data, so the test does not delete it.
  QGuiApplication::clipboard()->setMimeData(broken);
  Dialogs.Answers = {QMessageBox::Yes};
  manager->PasteButtonClick();
  // Counts over both pastes: the one from the text clipboard asked nothing.
  EXPECT_EQ(Dialogs.Questions.size(), 1);
  EXPECT_EQ(Dialogs.Errors.size(), 1);
  // A failed paste must leave the old image in place and not count as a change.
  EXPECT_EQ(Entry(0)->Image().size(), Image(1).size());
  EXPECT_FALSE(manager->Changed());
}

INSTANTIATE_TEST_SUITE_P(
    Managers, ManagerFormsTest,
    ::testing::Values(ManagerKind{false, "Standard pictures manager", "Standard Picture", "StdPict", "Picture"},
                      ManagerKind{true, "Standard animated GIFs manager", "Standard Animated GIF",
                                  "StdAniGif", "AniGif"}),
    [](const ::testing::TestParamInfo<ManagerKind>& info) {
      // The suffix of each test's name. GoogleTest allows letters, digits and underscores there
      // and wants each one unique, so the captions with their spaces would not do.
      return std::string(info.param.Gif ? "AniGifs" : "Pictures");
    });

}  // namespace
}  // namespace molvex::test
