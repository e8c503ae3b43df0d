// The picture, animated picture and animated GIF pages: the three picture choosers with
// real files and files that cannot be decoded, the standard image lists, the
// transparency check and the animated picture's frames.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "editor/inspector/InspectorFixture.h"
#include "plan_objects/PlanAniGif.h"
#include "plan_objects/PlanPicture.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// A picture file of the corpus as a Picture.
Picture CorpusPicture(const char* relative) {
  // The path is relative to the corpus folder, so a test calls MOLVEX_REQUIRE_CORPUS before it
  // comes here.
  Picture picture;
  picture.loadFromFile(CorpusPath(QLatin1String(relative)));
  return picture;
}

// Tests start with a picture P, a strip S of three frames and an animated GIF G, none of them with
// an image. SetUp itself uses no corpus file, so a test that does has to ask for the corpus
// itself.
class InspectorPicturesTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    // The three objects have no image: reading asks for each one's, and is cancelled.
    Dialogs.OpenNames = {QString(), QString(), QString()};
    OpenObjects(Block("Picture", {"Name=P", "X1=10", "Y1=10", "X2=60", "Y2=60"}) +
                Block("AniPicture", {"Name=S", "X1=10", "Y1=70", "X2=60", "Y2=120", "ImageCount=3"}) +
                Block("AniGif", {"Name=G", "X1=70", "Y1=10", "X2=120", "Y2=60"}));
    // Dialogs opened by the reading are dropped from the record, so a test sees only those its own
    // clicks open. Tests assign OpenNames instead of adding to it, so an answer left over from the
    // reading does not reach them.
    Dialogs.OpenDialogs.clear();
  }
};

TEST_F(InspectorPicturesTest, ChoosersLoadTheChosenFile) {
  MOLVEX_REQUIRE_CORPUS();
  struct Case {
    const char* Object;
    QToolButton* Button;
    QComboBox* Combo;
    const char* File;
    const char* Title;
    const char* Hint;
  };
  const Case cases[] = {
      {"P", Page<TPicturePage>().SelectPictureButton, Page<TPicturePage>().StdPictureCombo, "jpeg/libgdiplus-test.jpg",
       "Select picture", "Select picture"},
      {"S", Page<TAniPicturePage>().SelectAniPictureButton, Page<TAniPicturePage>().StdAniPictureCombo, "bmp/rgb24.bmp",
       "Select animated picture", "Select animated picture"},
      {"G", Page<TAniGifPage>().SelectAniGifButton, Page<TAniGifPage>().StdAniGifCombo, "gif/giflib-fire.gif",
       "Select animated GIF", "Select animated GIF"},
  };
  // A strip of three frames cut from another bitmap.
  auto* strip = Named<TPlanAniPicture>("S");
  // The animation is stopped so that it does not move the strip's frame while the test sets it up
  // and measures it.
  strip->StopBlink();
  strip->SetPicture(CorpusPicture("bmp/pal4.bmp"));
  strip->SetImageCount(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Object);
    TPlanObject* object = Named(c.Object);
    Show(object);
    // The saved flag and the combo are first set to something other than the expected result. The
    // click must turn saved to false and move the combo from -1 to 0, the "<Custom>" entry; a
    // combo already at 0 would prove nothing.
    Form->SetSaved(true);
    c.Combo->setCurrentIndex(-1);
    EXPECT_EQ(c.Button->toolTip(), c.Hint);
    Dialogs.OpenNames = {CorpusPath(QLatin1String(c.File))};
    c.Button->click();
    // The checks below call last(), which must not be used on an empty list, so the test stops
    // here if no dialog was opened.
    ASSERT_FALSE(Dialogs.OpenDialogs.isEmpty());
    EXPECT_EQ(Dialogs.OpenDialogs.last().Title, c.Title);
    EXPECT_TRUE(Dialogs.OpenDialogs.last().PicturePreview);
    EXPECT_EQ(c.Combo->currentIndex(), 0);
    EXPECT_FALSE(Form->Saved());
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("; ").toStdString();
  }
  const Picture jpeg = CorpusPicture("jpeg/libgdiplus-test.jpg");
  EXPECT_EQ(Named<TPlanPicture>("P")->GetPicture().size(), jpeg.size());
  // The new strip is cut into the object's three frames.
  EXPECT_EQ(strip->GetPicture().size(), CorpusPicture("bmp/rgb24.bmp").size());
  // This is whole-number division, so up to two columns at the right can belong to no frame: a
  // strip 100 wide gives frames of 33 and leaves one column.
  EXPECT_EQ(strip->FrameSize(), QSize(strip->GetPicture().width() / 3, strip->GetPicture().height()));
  auto* gif = Named<TPlanAniGif>("G");
  EXPECT_EQ(gif->FrameCount(), 33);
  EXPECT_EQ(Page<TAniGifPage>().AniGifFramesPanel->text(), "33");
  // Frames are numbered from 0, so 33 frames make 32 the highest number the edit accepts.
  EXPECT_EQ(Page<TAniGifPage>().AniGifFrameEdit->maximum(), 32);
}

// A file the chooser's picture type cannot read: that type's error in the error box;
// the object keeps its picture and the combo its choice.
TEST_F(InspectorPicturesTest, UnreadableFileKeepsThePictureAndShowsTheError) {
  MOLVEX_REQUIRE_CORPUS();
  auto* picture = Named<TPlanPicture>("P");
  // Each object gets a good picture first, because an object without one could not show that a
  // failed load had cleared it.
  picture->SetPicture(CorpusPicture("bmp/pal8.bmp"));
  auto* strip = Named<TPlanAniPicture>("S");
  strip->SetPicture(CorpusPicture("bmp/pal4.bmp"));
  auto* gif = Named<TPlanAniGif>("G");
  gif->SetGif(CorpusPicture("gif/wuffs-animated-red-blue.gif"));
  struct Case {
    TPlanObject* Object;
    QToolButton* Button;
    QComboBox* Combo;
    const char* File;
    const char* Error;  // the start of the message
  };
  // The three files for the picture object show that the message follows the file's format: the
  // same button gives a bitmap, a GIF or a JPEG error.
  const Case cases[] = {
      {picture, Page<TPicturePage>().SelectPictureButton, Page<TPicturePage>().StdPictureCombo,
       "bad/bmp-badheadersize.bmp", "Bitmap image is not valid"},
      {picture, Page<TPicturePage>().SelectPictureButton, Page<TPicturePage>().StdPictureCombo,
       "bad/gif-pygif-invalid-code.gif", "Invalid GIF image"},
      // A strip must be a bitmap, an animated GIF a GIF.
      {strip, Page<TAniPicturePage>().SelectAniPictureButton, Page<TAniPicturePage>().StdAniPictureCombo,
       "jpeg/libgdiplus-test.jpg", "Bitmap image is not valid"},
      {gif, Page<TAniGifPage>().SelectAniGifButton, Page<TAniGifPage>().StdAniGifCombo, "bmp/pal8.bmp",
       "Invalid GIF image"},
      {gif, Page<TAniGifPage>().SelectAniGifButton, Page<TAniGifPage>().StdAniGifCombo,
       "bad/gif-imagegif-issue-117-out-of-range.gif", "Invalid GIF image"},
      {picture, Page<TPicturePage>().SelectPictureButton, Page<TPicturePage>().StdPictureCombo,
       "bad/jpeg-wuffs-peacock.default.truncated.jpeg", "Invalid JPEG image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    Show(c.Object);
    // The GIF object keeps its image behind GetGif, the other two behind GetPicture. The
    // static_cast is not checked at run time, so a row for an object that is neither gif nor a
    // TPlanPicture would need a branch of its own, here and below.
    const QByteArray before = c.Object == gif ? gif->GetGif().saveToBytes()
                                              : static_cast<TPlanPicture*>(c.Object)->GetPicture().saveToBytes();
    // A successful load sets the combo to 0, so finding -1 afterwards shows that the failed one
    // did not touch it.
    c.Combo->setCurrentIndex(-1);
    // Cleared for each file, so that the single error expected below is this file's own.
    Dialogs.Errors.clear();
    Dialogs.OpenNames = {CorpusPath(QLatin1String(c.File))};
    c.Button->click();
    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].startsWith(c.Error)) << Dialogs.Errors[0].toStdString();
    const QByteArray after = c.Object == gif ? gif->GetGif().saveToBytes()
                                             : static_cast<TPlanPicture*>(c.Object)->GetPicture().saveToBytes();
    EXPECT_EQ(after, before);
    EXPECT_EQ(c.Combo->currentIndex(), -1);
  }
}

TEST_F(InspectorPicturesTest, ChooserOfAnotherKindOrCancelledChangesNothing) {
  auto* picture = Named<TPlanPicture>("P");
  Show(Named("G"));
  // Marked saved after Show, so only the click below can account for the flag being false.
  Form->SetSaved(true);
  // The picture page's button with an animated GIF active: no dialog, but changed.
  Page<TPicturePage>().SelectPictureButton->click();
  EXPECT_TRUE(Dialogs.OpenDialogs.isEmpty());
  EXPECT_FALSE(Form->Saved());
  Show(picture);
  Dialogs.OpenNames = {QString()};
  Page<TPicturePage>().SelectPictureButton->click();
  // P was read without an image, so a graphic here could only have come from the cancelled dialog.
  EXPECT_FALSE(picture->GetPicture().hasGraphic());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(InspectorPicturesTest, StandardImageCombosListCustomAndTheNames) {
  MOLVEX_REQUIRE_CORPUS();
  EXPECT_EQ(Items(Page<TPicturePage>().StdPictureCombo), QStringList{"<Custom>"});
  Plan().AddStandardPicture("House", CorpusPicture("bmp/pal8.bmp"));
  Plan().AddStandardPicture("Tree", CorpusPicture("bmp/rgb24.bmp"));
  Plan().AddStandardAniGif("Cat", CorpusPicture("gif/giflib-fire.gif"));
  // The images are in the plan, but the list is still the old one. Code that adds an image cannot
  // find it in the combo until events have been run.
  EXPECT_EQ(Items(Page<TPicturePage>().StdPictureCombo), QStringList{"<Custom>"});
  QApplication::processEvents();  // the lists follow the document once a turn
  EXPECT_EQ(Items(Page<TPicturePage>().StdPictureCombo), (QStringList{"<Custom>", "House", "Tree"}));
  // Pictures and strips draw on the same standard pictures, so House and Tree are in both lists,
  // while Cat is only in the GIF list.
  EXPECT_EQ(Items(Page<TAniPicturePage>().StdAniPictureCombo), (QStringList{"<Custom>", "House", "Tree"}));
  EXPECT_EQ(Items(Page<TAniGifPage>().StdAniGifCombo), (QStringList{"<Custom>", "Cat"}));

  auto* picture = Named<TPlanPicture>("P");
  Show(picture);
  // An object with no standard image shows "<Custom>" at 0, unlike one whose image is gone from
  // the list, which gives -1 at the end of this test.
  EXPECT_EQ(Page<TPicturePage>().StdPictureCombo->currentIndex(), 0);
  Form->SetSaved(true);
  // Index 2 is Tree, since "<Custom>" takes 0 and House 1. The object gives the name back in
  // capitals, though the list shows it as it was added.
  Choose(Page<TPicturePage>().StdPictureCombo, 2);
  EXPECT_EQ(picture->StandardPictureName(), "TREE");
  EXPECT_EQ(picture->GetPicture().size(), CorpusPicture("bmp/rgb24.bmp").size());
  EXPECT_FALSE(Form->Saved());
  Choose(Page<TPicturePage>().StdPictureCombo, 0);  // "<Custom>" does nothing
  EXPECT_EQ(picture->StandardPictureName(), "TREE");

  auto* gif = Named<TPlanAniGif>("G");
  Show(gif);
  Choose(Page<TAniGifPage>().StdAniGifCombo, 1);
  EXPECT_EQ(gif->FrameCount(), 33);
  EXPECT_EQ(Page<TAniGifPage>().AniGifFramesPanel->text(), "33");

  // Showing selects the object's standard name; a name the list lacks selects nothing.
  Show(Named("S"));
  // The last choice made in this combo was "<Custom>", so finding Tree shows that it was set again
  // from the object's name, with TREE matching Tree regardless of case.
  Show(picture);
  EXPECT_EQ(Page<TPicturePage>().StdPictureCombo->currentText(), "Tree");
  // The plan counts its pictures from 0 without a "<Custom>" entry, so Tree is 1 here but 2 in the
  // combo.
  Plan().DeleteStandardPicture(1);
  QApplication::processEvents();  // the lists follow the document once a turn
  EXPECT_EQ(Items(Page<TPicturePage>().StdPictureCombo), (QStringList{"<Custom>", "House"}));
  Show(picture);
  EXPECT_EQ(Page<TPicturePage>().StdPictureCombo->currentIndex(), -1);
}

TEST_F(InspectorPicturesTest, TransparentCheckShowsOnlyWithAGraphic) {
  MOLVEX_REQUIRE_CORPUS();
  auto* picture = Named<TPlanPicture>("P");
  Show(picture);
  // isHidden reports the widget's own hidden state. isVisible would also be false whenever the
  // page or window around it is not on screen.
  EXPECT_TRUE(Page<TPicturePage>().PictureTransparentCheck->isHidden());
  picture->SetPicture(CorpusPicture("bmp/pal8.bmp"));
  // The picture was set on the object and not through the page, so the object is shown again to
  // bring the page up to date.
  Show(picture);
  EXPECT_FALSE(Page<TPicturePage>().PictureTransparentCheck->isHidden());
  EXPECT_FALSE(Page<TPicturePage>().PictureTransparentCheck->isChecked());
  Page<TPicturePage>().PictureTransparentCheck->click();
  EXPECT_TRUE(picture->GetTransparent());
}

TEST_F(InspectorPicturesTest, AnimatedPictureFrames) {
  MOLVEX_REQUIRE_CORPUS();
  auto* strip = Named<TPlanAniPicture>("S");
  strip->StopBlink();  // plans start their animations as they are read
  strip->SetPicture(CorpusPicture("bmp/rgb24.bmp"));
  strip->SetImageCount(4);
  strip->SetFrameIndex(2);
  Show(strip);
  EXPECT_EQ(Page<TAniPicturePage>().AniPictureFramesEdit->value(), 4);
  // The highest frame number is one less than the count: 3 for four frames, and 7 once the count
  // is raised to 8 below.
  EXPECT_EQ(Page<TAniPicturePage>().AniPictureFrameEdit->maximum(), 3);
  EXPECT_EQ(Page<TAniPicturePage>().AniPictureFrameEdit->value(), 2);
  EXPECT_TRUE(Page<TAniPicturePage>().AniPictureFrameEdit->isEnabled());
  // QSpinBox emits valueChanged from setValue too, so this reaches the strip as the user's input
  // would. The number has to differ from the 2 on show, as setting the same value emits nothing.
  Page<TAniPicturePage>().AniPictureFrameEdit->setValue(1);
  EXPECT_EQ(strip->FrameIndex(), 1);
  // The frame edit's range must follow the new count at once, with no new Show in between.
  Page<TAniPicturePage>().AniPictureFramesEdit->setValue(8);
  EXPECT_EQ(strip->ImageCount(), 8);
  EXPECT_EQ(Page<TAniPicturePage>().AniPictureFrameEdit->maximum(), 7);

  // While it plays the frame edit is off, and a change does nothing.
  strip->StartBlink(1000);
  Show(strip);
  EXPECT_FALSE(Page<TAniPicturePage>().AniPictureFrameEdit->isEnabled());
  const int frame = strip->FrameIndex();
  // With the frame at 1 this asks for 5, which is within the maximum of 7, so it is the playing
  // and not the range that holds the change back.
  Page<TAniPicturePage>().AniPictureFrameEdit->setValue(frame + 4);
  EXPECT_EQ(strip->FrameIndex(), frame);
  strip->StopBlink();
}

}  // namespace
}  // namespace molvex::test
