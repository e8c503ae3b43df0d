// What the command-line tool does with a document: read, draw and export with no widget
// made at all.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "plan_document/DocumentFixture.h"
#include "plan_document/ExportFormats.h"
#include "platform/drawing/Canvas.h"

namespace molvex::test {
namespace {

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

TEST_F(DocumentTest, ReadsDrawsAndExportsEveryFormatWithoutAWidget) {
  ASSERT_TRUE(QApplication::allWidgets().isEmpty());
  const QImage image = doc.RenderImage();
  ASSERT_EQ(image.size(), QSize(500, 400));
  EXPECT_EQ(At(image, 60, 60), qRgb(255, 0, 0));
  EXPECT_EQ(At(image, 250, 100), qRgb(0, 255, 0));
  EXPECT_EQ(At(image, 250, 300), qRgb(0, 0, 255));
  EXPECT_EQ(At(image, 150, 200), qRgb(0, 0, 0));  // the plan's colour between them

  QImage painted(500, 400, QImage::Format_RGB32);
  {
    Canvas canvas(&painted);
    doc.PaintTo(canvas, 500, 400);
  }
  EXPECT_EQ(painted, image);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const TExportFormat& format : ExportFormats()) {
    const QString file = dir.filePath("plan." + format.DefaultSuffix());
    format.Save(doc, file);
    EXPECT_GT(QFile(file).size(), 0) << file.toStdString();
  }
  doc.SaveToFile(dir.filePath("plan.pln"));
  TPlanDocument again;
  again.SetPixelSize(doc.PixelSize());
  again.LoadFromFile(dir.filePath("plan.pln"));
  EXPECT_EQ(again.PlanScriptText(), doc.PlanScriptText());
  EXPECT_EQ(again.RenderImage(), image);
  EXPECT_TRUE(QApplication::allWidgets().isEmpty()) << "a document made a widget";
}

TEST_F(DocumentTest, ObjectsLayThemselvesOutAtThePixelSize) {
  TPlanObject* blue = Box("Blue");
  // The bounds take in the pen and handles, a pixel or two beyond the box.
  const auto expectNear = [](QPoint p, int x, int y) {
    EXPECT_NEAR(p.x(), x, 2);
    EXPECT_NEAR(p.y(), y, 2);
  };
  expectNear(blue->GetBoundsRect().topLeft(), 50, 250);
  expectNear(blue->GetBoundsRect().bottomRight(), 450, 350);
  doc.SetPixelSize(QSize(250, 200));  // half the pixels for the same 500 x 400 units
  expectNear(blue->GetBoundsRect().topLeft(), 25, 125);
  expectNear(blue->GetBoundsRect().bottomRight(), 225, 175);
  EXPECT_EQ(doc.RenderImage().size(), QSize(250, 200));
}

}  // namespace
}  // namespace molvex::test
