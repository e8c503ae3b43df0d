// Exports, copies, prints and previews show the plan, not the editing: a selection, the
// grid and the hover outline change the screen only.

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "editor/export/ExportFixture.h"
#include "editor/export/PdfContent.h"

namespace molvex::test {
namespace {

// Two boxes and the bar, all to be selected; the selection colour is found nowhere else.
QByteArray MarkedPlan() {
  return BarPlan() +
         "Object Box\r\n  Name=B1\r\n  Layer=0\r\n  ID=2\r\n  BrushStyle=0\r\n  BrushColor=Navy\r\n"
         "  X1=100\r\n  Y1=150\r\n  X2=200\r\n  Y2=250\r\nEnd\r\n"
         "Object Box\r\n  Name=B2\r\n  Layer=0\r\n  ID=3\r\n  BrushStyle=0\r\n  BrushColor=Maroon\r\n"
         "  X1=250\r\n  Y1=150\r\n  X2=350\r\n  Y2=250\r\nEnd\r\n";
}

constexpr ColorValue kMarks = 0x00FF00;  // lime handles

int MarkPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == qRgb(0, 255, 0) ? 1 : 0;
  return count;
}

class EditingMarksTest : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    Form->OpenPlanFile(WriteFile("marked.pln", MarkedPlan()));
    Form->Plan->SetSelectColor(kMarks);
  }
  // Everything the editor marks on the screen: all selected, the grid on, the pointer
  // over a box.
  void MarkEverything() {
    A().EditSelectAllItem->trigger();
    ASSERT_EQ(Form->Plan->SelectedObjects().Count(), 3);
    if (!A().ViewShowGridItem->isChecked()) A().ViewShowGridItem->trigger();
    QTest::mouseMove(Form->Plan, QPoint(150, 200));
  }
  QImage Screen() const { return Form->Plan->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // The same file name in a folder of each run's own: the web page names its file.
  QByteArray Export(const EditorActions::TExportItem& e, const QString& folder) {
    EXPECT_TRUE(QDir(Dir.path()).mkpath(folder));
    const QString file = Path(folder + "/plan." + e.Format.DefaultSuffix());
    Dialogs.SaveNames.push_back(file);
    e.Item->trigger();
    return ReadFile(file);
  }
  QImage Copy() {
    A().PlanCopyToClipboardItem->trigger();
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  }
  QByteArray PrintPage(const QString& name) {
    Dialogs.PrintFiles.push_back(Path(name));
    A().PrintItem->trigger();
    return PageContent(ReadFile(Path(name)));
  }
  QByteArray PreviewPage(const QString& name) {
    Dialogs.PreviewFiles.push_back(Path(name));
    A().PrintPreviewItem->trigger();
    return PageContent(ReadFile(Path(name)));
  }
};

// The screen shows the marks, so what the outputs leave out is there to leave out.
TEST_F(EditingMarksTest, TheScreenShowsTheMarks) {
  EXPECT_EQ(MarkPixels(Screen()), 0);
  MarkEverything();
  EXPECT_GT(MarkPixels(Screen()), 30);
}

TEST_F(EditingMarksTest, EveryExportFormatIsWrittenAsIfNothingWereSelected) {
  ASSERT_GE(A().ExportItems.size(), 8u);
  std::vector<QByteArray> plain;
  for (const EditorActions::TExportItem& e : A().ExportItems) plain.push_back(Export(e, "plain"));
  MarkEverything();
  ASSERT_GT(MarkPixels(Screen()), 30);
  for (size_t i = 0; i < A().ExportItems.size(); ++i) {
    const EditorActions::TExportItem& e = A().ExportItems[i];
    SCOPED_TRACE(e.Format.DefaultSuffix().toStdString());
    const QByteArray marked = Export(e, "marked");
    ASSERT_FALSE(marked.isEmpty());
    if (e.Format.DefaultSuffix() == QLatin1String("pdf")) {
      // A PDF carries the time it was made: its pages are compared.
      EXPECT_EQ(PageContent(marked), PageContent(plain[i]));
    } else {
      EXPECT_EQ(marked, plain[i]);
    }
    const QImage picture = QImage::fromData(marked);
    if (!picture.isNull()) EXPECT_EQ(MarkPixels(picture.convertToFormat(QImage::Format_RGB32)), 0);
  }
  EXPECT_EQ(Dialogs.Errors, QStringList());
}

TEST_F(EditingMarksTest, TheClipboardGetsTheUnmarkedPlan) {
  const QImage plain = Copy();
  ASSERT_FALSE(plain.isNull());
  MarkEverything();
  const QImage marked = Copy();
  EXPECT_EQ(MarkPixels(marked), 0);
  EXPECT_EQ(marked, plain);
}

TEST_F(EditingMarksTest, PrintsAndTheirPreviewAreTheUnmarkedPlan) {
  const QByteArray plain = PrintPage("plain.pdf");
  ASSERT_FALSE(plain.isEmpty());
  EXPECT_EQ(PreviewPage("plain-preview.pdf"), plain);
  MarkEverything();
  EXPECT_EQ(PrintPage("marked.pdf"), plain);
  EXPECT_EQ(PreviewPage("marked-preview.pdf"), plain);
  EXPECT_EQ(Dialogs.PreviewsShown, 2);
  EXPECT_TRUE(Dialogs.Done());
}

}  // namespace
}  // namespace molvex::test
