// The answers to the plan's "need" events while it reads: the file dialogs' titles,
// a chosen file, a cancelled dialog and a file that cannot be read.

#include <functional>

#include "editor/PictureDialogs.h"
#include "editor/images/ImageManagerFixture.h"

namespace molvex::test {
namespace {

using NeedHandlersTest = ImageManagerTest;

// Objects without images and references to standard images the plan lacks, then a
// line that shows the reading went on to the end.
QByteArray PlanAskingForImages(bool named) {
  auto block = [named](const char* kind, const char* name, const char* graphic) {
    QByteArray text = QByteArray("Object ") + kind + "\r\n";
    if (named) text += QByteArray("  Name=") + name + "\r\n";
    text += "  Layer=0\r\n  X1=10\r\n  Y1=10\r\n  X2=50\r\n  Y2=50\r\n";
    if (*graphic) text += QByteArray("  Graphic=") + graphic + "\r\n";
    return text + "End\r\n";
  };
  return block("Picture", "P", "") + block("AniGif", "G", "") + block("Picture", "R", "%HOUSE%") +
         block("AniGif", "H", "%CAT%") + block("Line", "Last", "");
}

TEST_F(NeedHandlersTest, TitlesNameWhatIsAskedFor) {
  struct Case {
    bool Named;
    QStringList Titles;
  };
  for (const Case& c :
       {Case{true,
             {"Select the picture for \"P\"", "Select the animated GIF \"G\"",
              "Select the standard picture \"HOUSE\"", "Select the standard animated GIF \"CAT\""}},
        // A reference always has a name; an object may have none.
        Case{false,
             {"Select picture", "Select animated GIF", "Select the standard picture \"HOUSE\"",
              "Select the standard animated GIF \"CAT\""}}}) {
    Dialogs.OpenDialogs.clear();
    const QString broken = WriteFile("broken.gif", "no picture");
    Dialogs.OpenNames = {broken, broken, broken, broken};
    OpenPlan(PlanAskingForImages(c.Named));
    QStringList titles;
    for (const FileDialogRequest& request : Dialogs.OpenDialogs) titles.append(request.Title);
    EXPECT_EQ(titles, c.Titles);
    EXPECT_EQ(Dialogs.OpenDialogs[0].Filter, SelectPictureDialog().Filter);
    EXPECT_EQ(Dialogs.OpenDialogs[1].Filter, SelectAniGifDialog().Filter);
    // Not read: nothing was added, and the reading went on.
    EXPECT_EQ(Plan().StandardPictureCount(), 0);
    EXPECT_EQ(Plan().StandardAniGifCount(), 0);
    EXPECT_EQ(Plan().ObjectCount(), 5);
  }
}

TEST_F(NeedHandlersTest, ChosenFilesGiveTheImages) {
  Dialogs.OpenNames = {WritePicture("p.bmp", BitmapPicture(QSize(6, 4))),
                       WritePicture("g.gif", GifPicture({10, 10}, QSize(7, 3))),
                       WritePicture("house.bmp", BitmapPicture(QSize(9, 2))),
                       WritePicture("cat.gif", GifPicture({10, 10, 10}, QSize(5, 5)))};
  OpenPlan(PlanAskingForImages(true));
  EXPECT_EQ(dynamic_cast<TPlanPicture&>(*Named("P")).GetPicture().size(), QSize(6, 4));
  EXPECT_EQ(dynamic_cast<TPlanAniGif&>(*Named("G")).FrameCount(), 2);
  ASSERT_EQ(Plan().StandardPictureCount(), 1);
  EXPECT_EQ(Plan().StandardPictures(0)->StandardName(), "HOUSE");
  auto& r = dynamic_cast<TPlanPicture&>(*Named("R"));
  EXPECT_EQ(r.StandardPictureName(), "HOUSE");
  EXPECT_EQ(r.GetPicture().size(), QSize(9, 2));
  ASSERT_EQ(Plan().StandardAniGifCount(), 1);
  auto& h = dynamic_cast<TPlanAniGif&>(*Named("H"));
  EXPECT_EQ(h.StandardAniGifName(), "CAT");
  EXPECT_EQ(h.FrameCount(), 3);
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

// Many objects without images, of both kinds, with references to missing standard
// images among them.
QByteArray ManyImagelessObjects(int count) {
  QByteArray plan;
  for (int i = 0; i < count; ++i) {
    const bool gif = i % 2 == 1;
    plan += QByteArray("Object ") + (gif ? "AniGif" : "Picture") + "\r\n  Name=O" + QByteArray::number(i) +
            "\r\n  Layer=0\r\n  X1=1\r\n  Y1=1\r\n  X2=9\r\n  Y2=9\r\n";
    if (i % 5 == 0) plan += "  Graphic=%MISSING" + QByteArray::number(i) + "%\r\n";
    plan += "End\r\n";
  }
  return plan;
}

// One cancelled dialog is the answer for the rest of the reading: a plan of thousands of
// objects without images asks no more. The next reading asks again.
TEST_F(NeedHandlersTest, CancellingSkipsTheRestOfTheReading) {
  constexpr int kObjects = 3000;
  const QString picture = WritePicture("p.bmp", BitmapPicture(QSize(6, 4)));
  const QString gif = WritePicture("g.gif", GifPicture({10, 10}, QSize(7, 3)));
  for (const int cancelAt : {1, 2, 3, 6}) {
    SCOPED_TRACE(cancelAt);
    Dialogs.OpenDialogs.clear();
    // Chosen files before the cancel; the objects alternate picture and GIF.
    Dialogs.OpenNames.clear();
    for (int i = 1; i < cancelAt; ++i) Dialogs.OpenNames.push_back(i % 2 == 1 ? picture : gif);
    Dialogs.OpenNames.push_back(QString());
    OpenPlan(ManyImagelessObjects(kObjects));
    EXPECT_EQ(Dialogs.OpenDialogs.size(), cancelAt);
    EXPECT_TRUE(Dialogs.OpenNames.empty());
    EXPECT_EQ(Plan().ObjectCount(), kObjects);
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
  }
  // A reading that is refused part way, then one that is read, each start asking afresh.
  Dialogs.OpenDialogs.clear();
  Dialogs.OpenNames = {QString(), QString()};
  EXPECT_THROW(Form->OpenPlanFile(WriteFile("broken.pln", ManyImagelessObjects(4) + "Object Unicorn\r\n")),
               std::exception);
  EXPECT_EQ(Dialogs.OpenDialogs.size(), 1);
  OpenPlan(ManyImagelessObjects(4));
  EXPECT_EQ(Dialogs.OpenDialogs.size(), 2);
}

// Outside a reading, a cancel holds for the rest of the command that asked. No cancel
// reaches past its reading or command, into a request or reading after it. Every file
// dialog below is cancelled.
TEST_F(NeedHandlersTest, CancellingOutsideAReadingSkipsTheRestOfTheCommand) {
  OpenPlan("");
  const auto askTwice = [this] {
    Plan().NeedStdPicture("A", nullptr);
    Plan().NeedStdAniGif("B", nullptr);
  };
  const auto askAlone = [this] { Plan().NeedStdPicture("C", nullptr); };
  struct Step {
    const char* What;
    std::function<void()> Do;
    qsizetype Asked;  // file dialogs so far
  };
  const Step steps[] = {
      {"a command asking twice", [&] { Form->Document().Run(askTwice); }, 1},
      {"a request after it", askAlone, 2},
      {"a command after that request", [&] { Form->Document().Run(askTwice); }, 3},
      {"a request", askAlone, 4},
      {"a reading after it", [&] { OpenPlan(ManyImagelessObjects(2)); }, 5},
      {"a request after the reading", askAlone, 6},
  };
  for (const Step& step : steps) {
    Dialogs.OpenNames = {QString(), QString()};
    step.Do();
    EXPECT_EQ(Dialogs.OpenDialogs.size(), step.Asked) << step.What;
  }
}

// The error is shown and the reading goes on, so the rest of the plan is not lost.
TEST_F(NeedHandlersTest, UnreadableFilesAreReportedAndTheReadingGoesOn) {
  const QString broken = WriteFile("broken.gif", "no picture");
  Dialogs.OpenNames = {broken, broken, broken, broken};
  OpenPlan(PlanAskingForImages(true));
  EXPECT_EQ(Dialogs.Errors.size(), 4);
  EXPECT_EQ(Plan().ObjectCount(), 5);
  EXPECT_NE(Named("Last"), nullptr);
  EXPECT_EQ(Plan().StandardPictureCount(), 0);
  EXPECT_EQ(Plan().StandardAniGifCount(), 0);
}

TEST_F(NeedHandlersTest, StandardImageHandlersAnswerWhetherTheyAdded) {
  struct Case {
    bool Gif;
    QString File;  // empty: cancelled
    bool Answer;
  };
  const QString bmp = WritePicture("a.bmp", BitmapPicture(QSize(3, 3)));
  const QString gif = WritePicture("a.gif", GifPicture({10}));
  for (const Case& c : {Case{false, bmp, true}, Case{false, QString(), false}, Case{false, gif + "x", false},
                        Case{true, gif, true}, Case{true, QString(), false}, Case{true, bmp, false}}) {
    OpenPlan("");
    Dialogs.OpenNames = {c.File};
    const bool answer = c.Gif ? Plan().NeedStdAniGif("Asked", nullptr) : Plan().NeedStdPicture("Asked", nullptr);
    EXPECT_EQ(answer, c.Answer) << c.File.toStdString();
    EXPECT_EQ(c.Gif ? Plan().IndexOfStandardAniGif("Asked") : Plan().IndexOfStandardPicture("Asked"),
              c.Answer ? 0 : -1);
  }
}

}  // namespace
}  // namespace molvex::test
