// The standard pictures manager's own parts: the type label, the transparency check
// and pasting a plain image.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "editor/images/ImageManagerFixture.h"

namespace molvex::test {
namespace {

using PicturesManagerTest = ImageManagerTest;

// The rows are visited as 0, 2, 1, so the label is seen changing from "Bitmap" to "GIF" before the
// clear entry turns the check on.
TEST_F(PicturesManagerTest, ShowsTheTypeWordAndTheTransparency) {
  Picture gif = GifPicture({10});
  OpenPlan(StdPictureLine("Plain", BitmapPicture(QSize(3, 3))) +
           StdPictureLine("Clear", BitmapPicture(QSize(3, 3), Qt::blue, true)) +
           StdPictureLine("Moving", gif));
  auto manager = Open<TStandardPicturesForm>();
  EXPECT_EQ(manager->PictureTypeLabel->text(), "Bitmap");
  EXPECT_FALSE(manager->TransparentCheck->isChecked());
  EXPECT_FALSE(manager->SPImage->DrawsTransparent());
  // The first entry is opaque and the check starts off, so filling the dialog does not move the
  // check and nothing counts as a change yet.
  EXPECT_FALSE(manager->Changed());
  manager->SPListBox->setCurrentRow(2);
  EXPECT_EQ(manager->PictureTypeLabel->text(), "GIF");
  manager->SPListBox->setCurrentRow(1);
  EXPECT_TRUE(manager->TransparentCheck->isChecked());
  EXPECT_TRUE(manager->SPImage->DrawsTransparent());
}

// Setting the check to another entry's state counts as a click on it.
TEST_F(PicturesManagerTest, ViewingAnEntryOfOtherTransparencyMarksTheDialogChanged) {
  OpenPlan(StdPictureLine("Plain", BitmapPicture(QSize(3, 3))) +
           StdPictureLine("Plain2", BitmapPicture(QSize(4, 3))) +
           StdPictureLine("Clear", BitmapPicture(QSize(3, 3), Qt::blue, true)));
  auto manager = Open<TStandardPicturesForm>();
  // Row 1 is opaque like row 0, so the check keeps its state and no click is simulated.
  manager->SPListBox->setCurrentRow(1);
  EXPECT_FALSE(manager->Changed());
  manager->SPListBox->setCurrentRow(2);
  EXPECT_TRUE(manager->Changed());
  // The simulated click writes the state the entry already had, so its flag is still true although
  // the dialog now counts as changed.
  EXPECT_TRUE(Plan().StandardPictures(2)->Image().transparent());
}

TEST_F(PicturesManagerTest, TheCheckSetsTheEntrysTransparentFlag) {
  OpenPlan(StdPictureLine("Plain", BitmapPicture(QSize(3, 3))));
  auto manager = Open<TStandardPicturesForm>();
  manager->TransparentCheck->click();
  EXPECT_TRUE(Plan().StandardPictures(0)->Image().transparent());
  EXPECT_TRUE(manager->SPImage->DrawsTransparent());
  EXPECT_TRUE(manager->Changed());
  manager->TransparentCheck->click();
  EXPECT_FALSE(Plan().StandardPictures(0)->Image().transparent());
}

TEST_F(PicturesManagerTest, PastesAPlainImageAsABitmap) {
  OpenPlan(StdPictureLine("To", BitmapPicture(QSize(3, 3))));
  auto manager = Open<TStandardPicturesForm>();
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(Qt::green);
  QGuiApplication::clipboard()->setImage(image);
  // Queued before the call, because a question raised by the paste is answered while
  // PasteButtonClick runs.
  Dialogs.Answers = {QMessageBox::Yes};
  manager->PasteButtonClick();
  const Picture& pasted = Plan().StandardPictures(0)->Image();
  EXPECT_EQ(pasted.size(), QSize(7, 5));
  EXPECT_EQ(PictureTypeName(&pasted), "Bitmap");
  // Pixel (3, 3) lies inside the pasted 7 by 5 image but outside the old 3 by 3 one, whose indexes
  // end at 2.
  EXPECT_EQ(pasted.graphic()->toImage().pixelColor(3, 3), QColor(Qt::green));
  EXPECT_EQ(manager->PictureTypeLabel->text(), "Bitmap");
}

}  // namespace
}  // namespace molvex::test
