// The standard animated GIFs manager's own parts: the playing preview and the
// "GIF Image" clipboard format.

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/images/ImageManagerFixture.h"

namespace molvex::test {
namespace {

using AniGifsManagerTest = ImageManagerTest;

// Processes events until the preview leaves `frame`; a safety limit, not a measurement.
bool WaitForFrameAfter(const TGifAnimator& animator, int frame) {
  const QDeadlineTimer limit(10000);
  while (animator.CurrentFrame() == frame && !limit.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return animator.CurrentFrame() != frame;
}

TEST_F(AniGifsManagerTest, ThePreviewPlaysWithTheFramesDelays) {
  OpenPlan(StdAniGifLine("Three", GifPicture({30, 50, 0})) + StdAniGifLine("Still", GifPicture({40})));
  auto manager = Open<TStandardAniGifsForm>();
  TGifAnimator& animator = *manager->GIFAnimator;
  EXPECT_EQ(animator.FrameCount(), 3);
  EXPECT_EQ(animator.CurrentFrame(), 0);
  EXPECT_TRUE(animator.FrameTimer().isActive());
  EXPECT_EQ(animator.FrameTimer().interval(), 30);
  ASSERT_TRUE(WaitForFrameAfter(animator, 0));
  EXPECT_EQ(animator.CurrentFrame(), 1);
  EXPECT_EQ(animator.FrameTimer().interval(), 50);
  ASSERT_TRUE(WaitForFrameAfter(animator, 1));
  // A delay of 0 is shown as browsers show it.
  EXPECT_EQ(animator.FrameTimer().interval(), TGifAnimator::kShortDelayShownMs);
  ASSERT_TRUE(WaitForFrameAfter(animator, 2));
  EXPECT_EQ(animator.CurrentFrame(), 0);  // and round again

  manager->SPListBox->setCurrentRow(1);  // one frame: nothing to play
  EXPECT_EQ(animator.CurrentFrame(), 0);
  EXPECT_FALSE(animator.FrameTimer().isActive());
  manager->SPListBox->setCurrentRow(0);
  EXPECT_EQ(animator.CurrentFrame(), 0);  // a new entry starts at its first frame
  Dialogs.Answers = {QMessageBox::Yes, QMessageBox::Yes};
  manager->DeleteButtonClick();
  manager->DeleteButtonClick();
  EXPECT_EQ(animator.FrameCount(), 0);
  EXPECT_FALSE(animator.FrameTimer().isActive());
}

TEST_F(AniGifsManagerTest, PastesFromTheGifImageFormat) {
  const Picture source = GifPicture({20, 20, 20}, QSize(9, 9));
  OpenPlan(StdAniGifLine("To", GifPicture({10})));
  auto manager = Open<TStandardAniGifsForm>();
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(image);
  manager->PasteButtonClick();  // an image that is no GIF is not offered
  auto* data = new QMimeData;
  data->setData(QStringLiteral("GIF Image"), source.saveToBytes());
  QGuiApplication::clipboard()->setMimeData(data);
  Dialogs.Answers = {QMessageBox::Yes};
  manager->PasteButtonClick();
  EXPECT_EQ(Dialogs.Questions.size(), 1);
  EXPECT_EQ(Plan().StandardAniGifs(0)->Image().saveToBytes(), source.saveToBytes());
  EXPECT_EQ(manager->GIFAnimator->FrameCount(), 3);
}

TEST_F(AniGifsManagerTest, AFileThatIsNoGifIsRefusedWhateverItsName) {
  OpenPlan("");
  auto manager = Open<TStandardAniGifsForm>();
  Dialogs.OpenNames = {WritePicture("bitmap.gif", BitmapPicture(QSize(3, 3)))};
  manager->AddButtonClick();
  EXPECT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_EQ(Plan().StandardAniGifCount(), 0);
  EXPECT_EQ(Dialogs.OpenDialogs.last().Filter, "GIF Images (*.gif)");
  EXPECT_EQ(Dialogs.OpenDialogs.last().DefaultSuffix, "gif");
}

}  // namespace
}  // namespace molvex::test
