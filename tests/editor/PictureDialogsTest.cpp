// Pictures of the image plugins' formats (PNG, TIFF, WebP) through every dialog that
// asks for a picture file: the drawing tools, the inspector's choosers, the background,
// the standard pictures manager and the reading's request for a missing picture. A
// file they refuse leaves everything as it was, with a message; a plan keeps such a
// picture as a bitmap, and reopens with the same pixels.

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "codecs/PlanUtils.h"
#include "editor/EditorActions.h"
#include "editor/PictureDialogs.h"
#include "editor/dialogs/StandardPicturesForm.h"
#include "editor/inspector/InspectorFixture.h"
#include "editor/panels/AniPicturePage.h"
#include "editor/panels/PicturePage.h"
#include "editor/panels/ToolPalette.h"
#include "editor/undo/EditorUndo.h"
#include "plan_objects/PlanPicture.h"
#include "platform/images/Bitmap.h"
#include "support/PictureFiles.h"

namespace molvex::test {
namespace {

const Bitmap* BitmapOf(const Picture& picture) {
  return picture.graphic() && picture.graphic()->kind() == GraphicKind::Bitmap
             ? static_cast<const Bitmap*>(picture.graphic())
             : nullptr;
}

// The picture shows the file's pixels, its clear ones in a key colour it is drawn without.
void ExpectPictureOf(const Picture& picture, const QImage& source) {
  const Bitmap* bitmap = BitmapOf(picture);
  ASSERT_TRUE(bitmap) << "kept as a bitmap";
  ASSERT_EQ(bitmap->size(), source.size());
  EXPECT_TRUE(bitmap->transparent());
  const QRgb key = bitmap->transparentColor();
  const QImage plain = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      ASSERT_EQ(bitmap->image().pixel(x, y), ExpectedPixel(plain.pixel(x, y), key)) << x << "," << y;
}

class PictureDialogsTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    Form->resize(817, 658);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // The picture's image is asked for on reading: cancelled, then given here.
    Dialogs.OpenNames = {QString()};
    OpenObjects(Block("Picture", {"Name=P", "X1=10", "Y1=10", "X2=60", "Y2=60"}) +
                Block("AniPicture", {"Name=S", "X1=10", "Y1=70", "X2=60", "Y2=120"}));
    Named<TPlanPicture>("P")->SetPicture(Solid(QSize(5, 4)));
    Named<TPlanAniPicture>("S")->SetPicture(Solid(QSize(6, 4)));
    Named<TPlanAniPicture>("S")->SetImageCount(1);  // cut into its frame, as reading does
    ASSERT_TRUE(Dialogs.Done());
    Dialogs.OpenDialogs.clear();
    Form->SetSaved(true);
  }

  static Picture Solid(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    Picture picture;
    picture.setGraphic(Bitmap::fromImage(image));
    return picture;
  }

  void Draw(const TPlanObjectClass* kind) {
    QTest::mouseClick(Form->ToolPalette().ToolButton(kind), Qt::LeftButton);
    const QPoint from(200, 150), to(300, 230);
    QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, from);
    QTest::mouseMove(Form->Plan, (from + to) / 2);
    QTest::mouseMove(Form->Plan, to);
    QTest::mouseClick(Form->Plan, Qt::LeftButton, {}, to);
  }
  int ObjectCount() const { return Plan().CurrentLayer()->Count(); }
  const TPlanObject* Newest() const {
    const TPlanLayer* layer = Plan().CurrentLayer();
    return layer->Count() ? layer->ObjectList().constLast() : nullptr;
  }

  std::unique_ptr<TStandardPicturesForm> Manager() {
    auto manager = std::make_unique<TStandardPicturesForm>(Dialogs, Form.get());
    manager->SetTargetPlan(&Plan());
    manager->FormShow();
    return manager;
  }

  // One way to a picture file: runs it with the dialog answered by `file` and gives
  // the picture it changed (or would have changed).
  struct Way {
    const char* Name;
    const char* Title;
    std::function<Picture(const QString& file)> Choose;
    // Drawing or showing an object counts as a change of its own, whatever the file.
    bool Shows = false;
    // The pixels of a picture of that size whose colour the plan makes see-through
    // once it is read back.
    std::function<std::vector<QPoint>(QSize)> Keys = BottomLeft;
    // Puts the picture where the plan is drawn, when choosing it does not.
    std::function<void()> Shown = [] {};
  };
  static std::vector<QPoint> TopLeft(QSize) { return {QPoint(0, 0)}; }
  static std::vector<QPoint> BottomLeft(QSize size) { return {QPoint(0, size.height() - 1)}; }
  static std::vector<QPoint> TwoFrames(QSize size) {
    return {QPoint(0, size.height() - 1), QPoint(size.width() / 2, size.height() - 1)};
  }
  // The picture object P shows the standard picture, see-through.
  std::function<void()> ShownByP(const char* name) {
    return [this, name] {
      auto* picture = Named<TPlanPicture>("P");
      picture->SetStandardPictureName({});
      picture->SetStandardPictureName(name);
      picture->SetTransparent(true);
    };
  }
  std::vector<Way> Ways() {
    const auto drawn = [this](const TPlanObjectClass* kind) {
      return [this, kind](const QString& file) {
        const TPlanObject* before = Newest();
        Dialogs.OpenNames.push_back(file);
        Draw(kind);
        if (Newest() == before) return Picture();
        return static_cast<const TPlanPicture*>(Newest())->GetPicture();
      };
    };
    const auto page = [this](const char* object, auto button) {
      return [this, object, button](const QString& file) {
        auto* picture = Named<TPlanPicture>(object);
        Show(picture);
        Dialogs.OpenNames.push_back(file);
        button()->click();
        return picture->GetPicture();
      };
    };
    return {
        {"picture tool", "Select picture", drawn(PlanClass<TPlanPicture>()), true, TopLeft},
        {"strip tool", "Select animated picture", drawn(PlanClass<TPlanAniPicture>()), true, TwoFrames},
        {"picture page", "Select picture", page("P", [this] { return Page<TPicturePage>().SelectPictureButton; }), true, TopLeft},
        {"strip page", "Select animated picture",
         page("S", [this] { return Page<TAniPicturePage>().SelectAniPictureButton; }), true, BottomLeft},
        {"background", "Select picture",
         [this](const QString& file) {
           Dialogs.OpenNames.push_back(file);
           Form->Actions().BackgroundPictureSelectItem->trigger();
           return Plan().BackgroundPicture();
         }},
        {"standard picture added", "Select picture",
         [this](const QString& file) {
           if (const int old = Plan().IndexOfStandardPicture("LOGO"); old >= 0) Plan().DeleteStandardPicture(old);
           const int count = Plan().StandardPictureCount();
           auto manager = Manager();
           Dialogs.OpenNames.push_back(file);
           Dialogs.Inputs.push_back(QStringLiteral("Logo"));
           manager->AddButtonClick();
           if (Plan().StandardPictureCount() == count) Dialogs.Inputs.clear();  // no file: no name asked
           const int index = Plan().IndexOfStandardPicture("LOGO");
           return index < 0 ? Picture() : Plan().StandardPictures(index)->Image();
         },
         false, BottomLeft, ShownByP("LOGO")},
        {"standard picture replaced", "Select picture",
         [this](const QString& file) {
           if (Plan().IndexOfStandardPicture("KEPT") < 0) Plan().AddStandardPicture("KEPT", Solid(QSize(3, 3)));
           auto manager = Manager();
           manager->SPListBox->setCurrentRow(Plan().IndexOfStandardPicture("KEPT"));
           Dialogs.OpenNames.push_back(file);
           manager->SelectPictureButtonClick();
           return Plan().StandardPictures(Plan().IndexOfStandardPicture("KEPT"))->Image();
         },
         false, BottomLeft, ShownByP("KEPT")},
    };
  }
};

struct PictureFile {
  const char* Name;
  const char* Format;
  const char* Suffix;
  QImage Source;
};

std::vector<PictureFile> Files() {
  return {{"PNG with alpha", "png", "png", AlphaSample(true)},
          {"paletted PNG", "png", "png", PalettedSample()},
          {"TIFF", "tiff", "tiff", AlphaSample(false)},
          {"WebP", "webp", "webp", AlphaSample(false)}};
}

TEST_F(PictureDialogsTest, PluginPicturesLoadThroughEveryDialog) {
  for (const PictureFile& f : Files()) {
    if (!PluginReads(f.Format)) {
      ADD_FAILURE() << "no Qt image plugin reads " << f.Format << " (scripts/setup.sh installs qt6-image-formats-plugins)";
      continue;
    }
    const QString file = WriteFile(QStringLiteral("picture.") + QLatin1String(f.Suffix), Encoded(f.Source, f.Format));
    for (const Way& path : Ways()) {
      SCOPED_TRACE(std::string(f.Name) + " through the " + path.Name);
      Dialogs.OpenDialogs.clear();
      const Picture loaded = path.Choose(file);
      ASSERT_EQ(Dialogs.OpenDialogs.size(), 1);
      EXPECT_EQ(Dialogs.OpenDialogs[0].Title, path.Title);
      EXPECT_TRUE(Dialogs.OpenDialogs[0].Filter.contains(QStringLiteral("*.") + QLatin1String(f.Suffix)))
          << Dialogs.OpenDialogs[0].Filter.toStdString();
      EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("; ").toStdString();
      ExpectPictureOf(loaded, QImage(file));
      EXPECT_TRUE(Dialogs.Done());
    }
  }
}

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

// A plan keeps no key colour: reading it takes the colour of fixed pixels. A picture
// whose pixels there are clear keeps its transparency; one whose pixels there are
// opaque is flattened over white, with one message. Either way it draws the same after
// the plan is saved and opened again.
TEST_F(PictureDialogsTest, PluginPicturesDrawTheSameAfterSaveAndOpen) {
  MOLVEX_REQUIRE_IMAGE_PLUGIN("png");
  struct Sample {
    const char* Name;
    QImage Source;
  };
  const Sample samples[] = {
      {"clear corners", CornerSample(true, true, true)},
      {"opaque corners", CornerSample(false, false, false)},
      {"clear top-left only", CornerSample(true, false, false)},
      {"clear bottom-left, opaque second frame", CornerSample(false, true, false)},
  };
  int saves = 0;
  for (const Sample& sample : samples) {
    const QString file = WriteFile(QStringLiteral("corners%1.png").arg(saves), Encoded(sample.Source, "png"));
    for (const Way& path : Ways()) {
      SCOPED_TRACE(std::string(sample.Name) + " through the " + path.Name);
      const bool kept = AllClear(sample.Source, path.Keys(sample.Source.size()));
      Dialogs.Questions.clear();
      if (!kept) Dialogs.Answers.push_back(QMessageBox::Ok);
      const Picture loaded = path.Choose(file);
      ASSERT_TRUE(Dialogs.Done());
      ASSERT_EQ(Dialogs.Questions.size(), kept ? 0 : 1);
      EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join("; ").toStdString();
      if (kept) {
        ExpectPictureOf(loaded, sample.Source);
      } else {
        EXPECT_TRUE(Dialogs.Questions[0].contains(QStringLiteral("transparency cannot be kept")))
            << Dialogs.Questions[0].toStdString();
        const Bitmap* bitmap = BitmapOf(loaded);
        ASSERT_TRUE(bitmap);
        EXPECT_FALSE(bitmap->transparent());
        const QImage plain = sample.Source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < plain.height(); ++y)
          for (int x = 0; x < plain.width(); ++x)
            ASSERT_EQ(bitmap->image().pixel(x, y), ExpectedPixel(plain.pixel(x, y), 0xFFFFFFFFu)) << x << "," << y;
      }
      path.Shown();
      const QImage drawn = Plan().RenderImage();
      const QString saved = Path(QStringLiteral("round%1.pln").arg(++saves));
      Dialogs.SaveNames.push_back(saved);
      ASSERT_TRUE(Form->Document().SaveAs());
      Form->OpenPlanFile(saved);
      ASSERT_TRUE(Dialogs.Done());
      EXPECT_EQ(DifferentPixels(drawn, Plan().RenderImage()), 0);
    }
  }
}

// The new object a refused file was meant for goes again, with no step left to redo.
TEST_F(PictureDialogsTest, RefusedFilesLeaveEverythingAsItWasWithAMessage) {
  const QByteArray png = Encoded(AlphaSample(false), "png");
  const QString files[] = {WriteFile("cut.png", png.left(png.size() / 2)),
                           WriteFile("noise.png", png.left(8) + QByteArray(40, 'x'))};
  for (const QString& file : files) {
    for (const Way& path : Ways()) {
      SCOPED_TRACE(file.toStdString() + " through the " + path.Name);
      // The picture the path shows before, by choosing nothing.
      const Picture before = path.Choose(QString());
      const int count = ObjectCount();
      const int steps = Form->Document().Undo().Stack().count();
      Form->SetSaved(true);
      Dialogs.Errors.clear();
      const Picture after = path.Choose(file);
      ASSERT_EQ(Dialogs.Errors.size(), 1);
      EXPECT_TRUE(Dialogs.Errors[0].contains(QFileInfo(file).fileName())) << Dialogs.Errors[0].toStdString();
      EXPECT_EQ(after.saveToBytes(), before.saveToBytes());
      EXPECT_EQ(ObjectCount(), count);
      EXPECT_EQ(Form->Document().Undo().Stack().count(), steps);
      EXPECT_FALSE(Form->Document().Undo().Stack().canRedo());
      if (!path.Shows) EXPECT_TRUE(Form->Saved());
      EXPECT_TRUE(Form->ToolPalette().SelectButton->isChecked());
      EXPECT_TRUE(Dialogs.Done());
    }
  }
}

// A cancelled dialog after drawing still leaves the drawn object, as always.
TEST_F(PictureDialogsTest, CancelledDialogKeepsTheDrawnPlaceholder) {
  const int count = ObjectCount();
  Dialogs.OpenNames.push_back(QString());
  Draw(PlanClass<TPlanPicture>());
  EXPECT_EQ(ObjectCount(), count + 1);
  EXPECT_TRUE(static_cast<const TPlanPicture*>(Newest())->GetPicture().isEmpty());
}

// Saved as a bitmap: a reader of plans that knows no PNG shows it; reopened, the same
// pixels and the same see-through colour.
TEST_F(PictureDialogsTest, PlanKeepsPluginPicturesAsBitmaps) {
  const QImage source = AlphaSample(true);
  Dialogs.OpenNames.push_back(WriteFile("logo.png", Encoded(source, "png")));
  Draw(PlanClass<TPlanPicture>());
  auto* drawn = const_cast<TPlanObject*>(Newest());
  drawn->SetName("Logo");
  const Picture loaded = static_cast<TPlanPicture*>(drawn)->GetPicture();
  ExpectPictureOf(loaded, source);

  const QString saved = Path("saved.pln");
  Dialogs.SaveNames.push_back(saved);
  ASSERT_TRUE(Form->Document().SaveAs());
  const QByteArray script = ReadFile(saved);
  const qsizetype name = script.indexOf("Name=Logo");
  ASSERT_GE(name, 0);
  const qsizetype block = script.lastIndexOf("Object Picture", name);
  ASSERT_GE(block, 0);
  const QByteArray rest = script.mid(block, script.indexOf("\nEnd", name) - block);
  EXPECT_TRUE(rest.contains("Type=Bitmap")) << rest.left(200).toStdString();
  EXPECT_TRUE(rest.contains("Graphic=424D")) << "a BMP file";
  EXPECT_TRUE(rest.contains("Transparent=1"));

  Form->OpenPlanFile(saved);
  auto* reopened = Named<TPlanPicture>("Logo");
  ASSERT_TRUE(reopened);
  ASSERT_TRUE(BitmapOf(reopened->GetPicture()));
  EXPECT_EQ(BitmapOf(reopened->GetPicture())->image(), BitmapOf(loaded)->image());
  EXPECT_TRUE(reopened->GetPicture().transparent());
  EXPECT_EQ(BitmapOf(reopened->GetPicture())->transparentColor(), BitmapOf(loaded)->transparentColor());
}

}  // namespace
}  // namespace molvex::test
