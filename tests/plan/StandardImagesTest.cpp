// The plan's standard pictures and animated GIFs: names, usage through composites and
// animated pictures, renaming users, the change notification reaching every user in one
// update, deleting a used image, and what is written.

#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "PlanFixture.h"
#include "codecs/TextLines.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"

namespace molvex::test {
namespace {

Picture BitmapPicture(int w, int h, QRgb colour) {
  Picture picture;
  picture.loadFromBytes(GraphicKind::Bitmap, BmpBytes(Bands(w, h, {colour})));
  return picture;
}

Picture GifPicture(const std::vector<int>& delays) {
  Picture picture;
  picture.loadFromBytes(GraphicKind::Gif, GifWithDelays(delays));
  return picture;
}

class StandardImagesTest : public PlanTest {
 protected:
  // Pictures using TREE: one plain, one animated, one inside a composite inside a
  // composite, and one using another name; an animated GIF using TREE too.
  void ReadUsers() {
    plan.AddStandardPicture("Tree", BitmapPicture(4, 4, 0xFFFF0000u));
    plan.AddStandardPicture("Bush", BitmapPicture(2, 2, 0xFF00FF00u));
    plan.AddStandardAniGif("Tree", GifPicture({10, 10}));
    plan.ParsePlanText(
        "Scale 500,400\r\n"
        "Object Picture\r\nX2=10\r\nY2=10\r\nGraphic=%tree%\r\nEnd\r\n"
        "Object AniPicture\r\nX2=10\r\nY2=10\r\nGraphic=%TREE%\r\nEnd\r\n"
        "Object Composite\r\nX2=100\r\nY2=100\r\n"
        "  Object Composite\r\n  X2=50\r\n  Y2=50\r\n"
        "    Object Picture\r\n    X2=10\r\n    Y2=10\r\n    Graphic=%Tree%\r\n    End\r\n"
        "  End\r\n"
        "End\r\n"
        "Object Picture\r\nX2=10\r\nY2=10\r\nGraphic=%BUSH%\r\nEnd\r\n"
        "Object AniGif\r\nX2=10\r\nY2=10\r\nGraphic=%tree%\r\nEnd\r\n");
  }
  std::vector<TPlanPicture*> PicturesNamed(const QByteArray& name) {
    std::vector<TPlanPicture*> found;
    std::vector<TPlanObject*> pending(plan.Layers()[0]->ObjectList().begin(), plan.Layers()[0]->ObjectList().end());
    while (!pending.empty()) {
      TPlanObject* object = pending.back();
      pending.pop_back();
      if (auto* p = dynamic_cast<TPlanPicture*>(object); p && p->StandardPictureName() == name) found.push_back(p);
      for (TPlanObject* child : object->Children()) pending.push_back(child);
    }
    return found;
  }
};

TEST_F(StandardImagesTest, NamesAreUniqueIgnoringCaseWithinEachList) {
  plan.AddStandardPicture("Tree", BitmapPicture(2, 2, 0xFF000000u));
  try {
    plan.AddStandardPicture("TREE", BitmapPicture(2, 2, 0xFF000000u));
    FAIL() << "no error";
  } catch (const EMolvexPlanException& e) {
    EXPECT_STREQ(e.what(), "Standard Picture \"TREE\" already exists");
  }
  EXPECT_EQ(plan.IndexOfStandardPicture("tree"), 0);
  EXPECT_EQ(plan.StandardPictureCount(), 1);
  // The other list is separate.
  EXPECT_EQ(plan.AddStandardAniGif("tree", GifPicture({10})), 0);
  EXPECT_THROW(plan.AddStandardAniGif("Tree", GifPicture({10})), EMolvexPlanException);
  EXPECT_EQ(plan.StandardAniGifs(0)->StandardName(), "tree");
  EXPECT_EQ(plan.StandardPictures(1), nullptr);
}

TEST_F(StandardImagesTest, UsageCountsAnimatedPicturesAndChildrenOfComposites) {
  ReadUsers();
  EXPECT_EQ(plan.StandardPictureUsage("tree"), 3);
  EXPECT_EQ(plan.StandardPictureUsage("Bush"), 1);
  EXPECT_EQ(plan.StandardAniGifUsage("TREE"), 1);
  EXPECT_EQ(plan.StandardPictureUsage("Oak"), 0);
}

TEST_F(StandardImagesTest, ANewImageReachesEveryUserInOneUpdate) {
  ReadUsers();
  plan.StandardPictures(0)->SetImage(BitmapPicture(9, 7, 0xFF0000FFu));
  for (TPlanPicture* user : PicturesNamed("TREE")) EXPECT_EQ(user->GetPicture().size(), QSize(9, 7));
  EXPECT_EQ(PicturesNamed("BUSH").front()->GetPicture().size(), QSize(2, 2));
  EXPECT_EQ(plan.UpdateLock(), 0);

  auto* gif = dynamic_cast<TPlanAniGif*>(plan.Layers()[0]->ObjectList().last());
  ASSERT_NE(gif, nullptr);
  plan.StandardAniGifs(0)->SetImage(GifPicture({10, 20, 30}));
  EXPECT_EQ(gif->FrameCount(), 3);
}

TEST_F(StandardImagesTest, RenamingUsersMovesThemToTheNewName) {
  ReadUsers();
  plan.StandardPictures(1)->SetStandardName("Hedge");  // the editor renames the image first
  plan.RenameStandardPictureUsers("bush", "Hedge");
  EXPECT_EQ(plan.StandardPictureUsage("HEDGE"), 1);
  EXPECT_EQ(plan.StandardPictureUsage("Bush"), 0);
  EXPECT_TRUE(JoinTextLines(plan.PlanStrings()).contains("Graphic=%HEDGE%"));
  plan.StandardAniGifs(0)->SetStandardName("Pine");
  plan.RenameStandardAniGifUsers("Tree", "Pine");
  EXPECT_EQ(plan.StandardAniGifUsage("pine"), 1);
}

TEST_F(StandardImagesTest, DeletingAUsedImageKeepsTheUsersCopiesAndReadingBackAsksForIt) {
  ReadUsers();
  plan.DeleteStandardPicture(1);
  plan.DeleteStandardPicture(7);  // beyond the count: nothing
  EXPECT_EQ(plan.StandardPictureCount(), 1);
  EXPECT_EQ(PicturesNamed("BUSH").front()->GetPicture().size(), QSize(2, 2));
  const StringList written = plan.PlanStrings();

  TMolvexPlan second;
  QList<QByteArray> asked;
  second.OnNeedStdPicture = [&](TMolvexPlan*, const QByteArray& name) { return asked.append(name), false; };
  second.ParsePlan(written);
  EXPECT_EQ(asked, QList<QByteArray>{"BUSH"});
  // Without a handler the block reads as an empty picture, without an error.
  TMolvexPlan third;
  EXPECT_NO_THROW(third.ParsePlan(written));
}

TEST_F(StandardImagesTest, AnEmptyStandardPictureIsNotWritten) {
  plan.AddStandardPicture("Empty", Picture());
  plan.AddStandardPicture("Full", BitmapPicture(2, 2, 0xFF000000u));
  const QByteArray text = JoinTextLines(plan.PlanStrings());
  EXPECT_FALSE(text.contains("StandardPicture Empty"));
  EXPECT_TRUE(text.contains("StandardPicture Full,Bitmap,0,"));
}

TEST_F(StandardImagesTest, AHostAnsweringWithAnotherMissingNameCannotLoopForever) {
  // Every request is answered by pointing the asking object at another missing name,
  // which asks again from inside the handler: A, B, A, ...
  QList<QByteArray> asked;
  plan.OnNeedStdPicture = [&](TMolvexPlan*, const QByteArray& name) {
    asked.append(name);
    if (asked.size() > 100) return false;  // a guard for the test itself
    return true;
  };
  plan.OnNeedPicture = nullptr;
  plan.ParsePlanText("Scale 500,400\r\nObject Picture\r\nGraphic=%A%\r\nEnd\r\n");
  auto* picture = dynamic_cast<TPlanPicture*>(plan.Layers()[0]->Objects(0));
  asked.clear();
  plan.OnNeedStdPicture = [&](TMolvexPlan*, const QByteArray& name) {
    asked.append(name);
    if (asked.size() > 100) return false;
    picture->SetStandardPictureName(name == "A" ? "B" : "A");
    return true;
  };
  picture->SetStandardPictureName("A");
  EXPECT_EQ(asked, QList<QByteArray>{"A"});  // the nested request for B is refused
  EXPECT_TRUE(picture->StandardPictureName().isEmpty());
}

}  // namespace
}  // namespace molvex::test
