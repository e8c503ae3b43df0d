// Export to files: every format of the table, the shared dialog and its remembered name,
// the zoomed size, cancel and failed writes.

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

#include "editor/export/ExportFixture.h"
#include "platform/images/Picture.h"

namespace molvex::test {
namespace {

// Triggers the export items of one known plan, 500 by 400, and reads the written files back to
// check size, colours and format. A table pairs each menu action with the suffix and dialog filter
// expected of it, and the tests loop over it or pick entries by index. Export queues a file name
// for the save dialog and then triggers the item, so the whole path from menu to file is run.
// WrittenSize turns any of the formats into a size that can be compared, with an empty size
// standing for contents that don't fit the suffix.
struct Format {
  QAction* EditorActions::*Item;
  const char* Suffix;
  const char* Filter;
};
// Tests pick 0, 2, 4 and 6 by index for bmp, jpg, png and pdf, so a new format belongs at the end.
const Format kFormats[] = {
    {&EditorActions::ExportBitmapItem, "bmp", "Bitmaps (*.bmp)"},
    {&EditorActions::ExportMetafileItem, "wmf", "Metafiles (*.wmf)"},
    {&EditorActions::ExportJpegItem, "jpg", "JPEG Images (*.jpg)"},
    {&EditorActions::ExportGIFItem, "gif", "GIF Images (*.gif)"},
    {&EditorActions::ExportPngItem, "png", "PNG Images (*.png)"},
    {&EditorActions::ExportSvgItem, "svg", "SVG Drawings (*.svg)"},
    {&EditorActions::ExportPdfItem, "pdf", "PDF Documents (*.pdf)"},
};

// The picture size a written file declares, read the way a viewer would; an empty size
// when the file is not of the format its suffix names.
QSize WrittenSize(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  QFile file(path);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (suffix == "wmf") {
    Picture picture;
    picture.loadFromFile(path);
    return picture.size();
  }
  // Only a viewBox that starts at 0 0 and has whole numbers is accepted; anything else counts as a
  // wrong file.
  if (suffix == "svg") {
    static const QRegularExpression box(R"re(viewBox="0 0 (\d+) (\d+)")re");
    const auto match = box.match(QString::fromUtf8(bytes));
    if (!bytes.startsWith("<?xml") || !match.hasMatch()) return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
  }
  if (suffix == "pdf") {
    // Points at 96 pixels an inch.
    static const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    const auto match = box.match(QString::fromLatin1(bytes));
    if (!bytes.startsWith("%PDF-") || !match.hasMatch()) return {};
    // A plan 500 by 400 pixels gives a page of 375 by 300 points, and 375 * 96 / 72 = 500.
    // Rounding takes up the small error of sizes written with decimals.
    return {qRound(match.captured(1).toDouble() * 96 / 72),
            qRound(match.captured(2).toDouble() * 96 / 72)};
  }
  QImageReader reader(path);
  // Without this the reader would go by the suffix first; the contents have to decide, so that a
  // PNG written under the name plan.bmp is reported as png and refused below.
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  // Qt calls the format "jpeg" where the suffix is "jpg"; the other suffixes equal Qt's names.
  if (format != (suffix == "jpg" ? "jpeg" : suffix.toLatin1())) return {};
  return reader.read().size();
}

class ExportFilesTest : public ExportFixture {
 protected:
  void Export(const Format& format, const QString& name) {
    Dialogs.SaveNames.push_back(name);
    (A().*format.Item)->trigger();
  }
};

TEST_F(ExportFilesTest, EveryFormatWritesThePlanAtTheControlSize) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.Suffix);
    const QString name = Path(QStringLiteral("plan.") + format.Suffix);
    Export(format, name);
    // Stops at the first failed export, before a file that may not exist is measured.
    ASSERT_EQ(Dialogs.Errors, QStringList());
    EXPECT_EQ(WrittenSize(name), QSize(500, 400));
    const FileDialogRequest& asked = Dialogs.SaveDialogs.last();
    EXPECT_EQ(asked.Title, "Enter the file name");
    EXPECT_EQ(asked.Filter, format.Filter);
    EXPECT_EQ(asked.DefaultSuffix, format.Suffix);
    // Exporting is not saving, but it must not mark the plan as changed either.
    EXPECT_TRUE(Form->Saved());
  }
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(ExportFilesTest, PicturesCarryThePlanColours) {
  // Bitmap and PNG keep every pixel exactly, which the comparison with pure white and black needs;
  // JPEG would shift the colours near the line.
  for (const Format& format : {kFormats[0], kFormats[4]}) {
    SCOPED_TRACE(format.Suffix);
    const QString name = Path(QStringLiteral("colours.") + format.Suffix);
    Export(format, name);
    const QImage image(name);
    ASSERT_EQ(image.size(), QSize(500, 400));
    ExpectBarColours(image);
  }
}

TEST_F(ExportFilesTest, ZoomedControlSizeNotThePlanScale) {
  struct Step {
    QAction* EditorActions::*Command;
    QSize Expected;
  };
  // The steps build on each other: 500 * 1.2 = 600, 600 * 1.2 = 720, back to 500, then 500 * 0.8 =
  // 400. The heights follow from 400 in the same way.
  const Step steps[] = {
      {&EditorActions::ScaleZoomItem, {600, 480}},
      {&EditorActions::ScaleZoomItem, {720, 576}},
      {&EditorActions::Scale100Item, {500, 400}},
      {&EditorActions::ScaleUnzoomItem, {400, 320}},
  };
  int n = 0;
  for (const Step& step : steps) {
    (A().*step.Command)->trigger();
    SCOPED_TRACE((A().*step.Command)->text().toStdString());
    const QString name = Path(QStringLiteral("zoom%1.png").arg(++n));
    Export(kFormats[4], name);
    const QImage image(name);
    EXPECT_EQ(image.size(), step.Expected);
    ExpectBarColours(image);
    EXPECT_EQ(WrittenSize(name), step.Expected);
  }
  // Zooming resizes the control only; the plan's own coordinates are the same after all four
  // steps.
  EXPECT_EQ(Form->Plan->ScaleX(), 500);
  EXPECT_EQ(Form->Plan->ScaleY(), 400);
}

TEST_F(ExportFilesTest, NextExportProposesTheNameChosenLast) {
  const QString first = Path("first.bmp");
  Export(kFormats[0], first);
  Dialogs.SaveNames.push_back(QString());  // cancelled: the name stays
  A().ExportGIFItem->trigger();
  const QString second = Path("second.pdf");
  Export(kFormats[6], second);
  Export(kFormats[2], Path("third.jpg"));

  // Four dialogs were asked, the cancelled one included. The first proposes nothing, the cancelled
  // GIF and the PDF after it both propose first.bmp, and the JPEG proposes second.pdf: the name is
  // taken over whole, with the suffix of the earlier format.
  ASSERT_EQ(Dialogs.SaveDialogs.size(), 4);
  EXPECT_EQ(Dialogs.SaveDialogs[0].StartPath, "");
  EXPECT_EQ(Dialogs.SaveDialogs[1].StartPath, first);
  EXPECT_EQ(Dialogs.SaveDialogs[2].StartPath, first);
  EXPECT_EQ(Dialogs.SaveDialogs[3].StartPath, second);
}

TEST_F(ExportFilesTest, CancelWritesNothing) {
  // The folder may already hold the fixture's plan file, so the listing is compared with itself
  // and not with an empty one.
  const QStringList before = QDir(Dir.path()).entryList(QDir::Files);
  for (const Format& format : kFormats) {
    Dialogs.SaveNames.push_back(QString());
    (A().*format.Item)->trigger();
  }
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), before);
  EXPECT_EQ(Dialogs.Errors, QStringList());
  EXPECT_TRUE(Form->Saved());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(ExportFilesTest, FailedWriteReachesTheErrorBoxAndLeavesNoFile) {
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.Suffix);
    Dialogs.Errors.clear();
    // The folder "missing" doesn't exist, which makes the write fail for each format; the export
    // must not create it to get round that.
    const QString name = Path(QStringLiteral("missing/plan.") + format.Suffix);
    Export(format, name);
    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].contains(name)) << Dialogs.Errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_FALSE(QFileInfo::exists(Path("missing")));
    EXPECT_TRUE(Form->Saved());
  }
}

}  // namespace
}  // namespace molvex::test
