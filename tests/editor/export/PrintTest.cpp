// Print setup, print and the white replacement colour, on a printer that writes PDF.

#include <QFileInfo>
#include <QPolygonF>
#include <QTransform>
#include <QRegularExpression>
#include <QSettings>

#include "editor/export/ExportFixture.h"
#include "editor/export/PdfContent.h"
#include "plan_objects/PlanObjects.h"

namespace molvex::test {
namespace {

int PageCount(const QByteArray& pdf) {
  static const QRegularExpression page(R"(/Type\s*/Page\b(?!s))");
  int count = 0;
  for (auto pages = page.globalMatch(QString::fromLatin1(pdf)); pages.hasNext(); pages.next())
    ++count;
  return count;
}

// The stroked paths of a page in page coordinates: a small reader of the operators Qt
// writes (q, Q, cm, m, l, re, S, n).
QList<QPolygonF> StrokedPaths(const QByteArray& content) {
  QList<QPolygonF> stroked;
  QList<QTransform> saved;
  QTransform ctm;
  QPolygonF path;
  QList<double> operands;
  for (const QByteArray& token : content.simplified().split(' ')) {
    bool number = false;
    const double value = token.toDouble(&number);
    if (number) {
      operands.append(value);
      continue;
    }
    const auto at = [&](int i) { return operands.value(operands.size() - i); };
    if (token == "q") {
      saved.append(ctm);
    } else if (token == "Q" && !saved.isEmpty()) {
      ctm = saved.takeLast();
    } else if (token == "cm" && operands.size() >= 6) {
      ctm = QTransform(at(6), at(5), at(4), at(3), at(2), at(1)) * ctm;
    } else if ((token == "m" || token == "l") && operands.size() >= 2) {
      path.append(ctm.map(QPointF(at(2), at(1))));
    } else if (token == "re" && operands.size() >= 4) {
      path += ctm.map(QPolygonF(QRectF(at(4), at(3), at(2), at(1))));
    } else if (token == "S") {
      stroked.append(path);
      path.clear();
    } else if (token == "n") {
      path.clear();
    }
    operands.clear();
  }
  return stroked;
}

class PrintTest : public ExportFixture {
 protected:
  // Prints through the print dialog into `name`; the file's bytes.
  QByteArray Print(const QString& name, QAction* command = nullptr) {
    Dialogs.PrintFiles.push_back(name);
    (command ? command : A().PrintItem)->trigger();
    return ReadFile(name);
  }
  // A stroke colour "r g b" as the PDF engine sets it (RG, or SCN in its colour space).
  static bool Strokes(const QByteArray& pdf, const QByteArray& rgb) {
    const QString colour = QRegularExpression::escape(QString::fromLatin1(rgb));
    const QRegularExpression stroke("(^|\\s)" + colour + " (RG|SCN)\\b");
    return stroke.match(QString::fromLatin1(PageContent(pdf))).hasMatch();
  }
};

TEST_F(PrintTest, PrintWritesOnePage) {
  for (QAction* EditorActions::*command :
       {&EditorActions::PrintItem, &EditorActions::PrintButton}) {
    QAction* action = A().*command;
    SCOPED_TRACE(action->objectName().toStdString());
    const QString name = Path(action->objectName() + ".pdf");
    const QByteArray pdf = Print(name, action);
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_EQ(Dialogs.PrintDialogsShown.last().Copies, 1);
    EXPECT_EQ(Dialogs.Errors, QStringList());
    EXPECT_TRUE(Form->Saved());
  }
  EXPECT_EQ(A().PrintItem->shortcut().toString(), "Ctrl+P");
  // One printer for the program's life.
  EXPECT_EQ(Dialogs.PrintDialogsShown[0].Printer, Dialogs.PrintDialogsShown[1].Printer);
  EXPECT_TRUE(Dialogs.Done());
}

// The line runs from (10, 100) to (400, 100) of a 500 x 400 plan: on paper it keeps
// those proportions inside the frame round the margins, whatever the zoom.
TEST_F(PrintTest, PageHoldsThePlanStretchedBetweenTheMargins) {
  for (QSize size : {QSize(500, 400), QSize(720, 576)}) {
    SCOPED_TRACE(size.width());
    Form->Plan->resize(size);
    const QList<QPolygonF> paths =
        StrokedPaths(PageContent(Print(Path(QString("plan%1.pdf").arg(size.width())))));
    ASSERT_EQ(paths.size(), 2);
    const QPolygonF& line = paths[0];
    const QRectF frame = paths[1].boundingRect();  // drawn last, over the plan
    ASSERT_EQ(line.size(), 2);
    ASSERT_FALSE(frame.isEmpty());
    EXPECT_NEAR((line[0].x() - frame.left()) / frame.width(), 10.0 / 500, 0.01);
    EXPECT_NEAR((line[1].x() - frame.left()) / frame.width(), 400.0 / 500, 0.01);
    // Page coordinates run upwards: the plan's top is the frame's bottom here.
    EXPECT_NEAR((frame.bottom() - line[0].y()) / frame.height(), 100.0 / 400, 0.01);
    EXPECT_DOUBLE_EQ(line[0].y(), line[1].y());
  }
}

// The frame round the plan: its proportions kept and centred between the margins, or
// stretched over them with the option, which the settings keep.
TEST_F(PrintTest, PrintKeepsTheProportionsUnlessStretched) {
  const auto frameOf = [](const QByteArray& content) {
    const QList<QPolygonF> paths = StrokedPaths(content);
    return paths.isEmpty() ? QRectF() : paths.last().boundingRect();
  };
  ASSERT_FALSE(A().PrintStretchItem->isChecked());
  const struct {
    bool stretched;
    const char* name;
  } cases[] = {{false, "kept"}, {true, "stretched"}, {false, "kept-again"}};
  QRectF kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (A().PrintStretchItem->isChecked() != c.stretched) A().PrintStretchItem->trigger();
    EXPECT_EQ(Form->Plan->PrintStretched(), c.stretched);
    const QByteArray page = PageContent(Print(Path(QString::fromLatin1(c.name) + ".pdf")));
    const QRectF frame = frameOf(page);
    ASSERT_FALSE(frame.isEmpty());
    // The preview shows the very page.
    Dialogs.PreviewFiles.push_back(Path(QString::fromLatin1(c.name) + "-preview.pdf"));
    A().PrintPreviewItem->trigger();
    EXPECT_EQ(frameOf(PageContent(ReadFile(Path(QString::fromLatin1(c.name) + "-preview.pdf")))), frame);
    const QPageLayout layout = Dialogs.PrintDialogsShown.last().Printer->pageLayout();
    const QRectF paper = layout.paintRect(QPageLayout::Point);
    if (c.stretched) {
      // A portrait page is taller than the plan's 5:4.
      EXPECT_LT(frame.width() / frame.height(), 1.0);
      EXPECT_NEAR(frame.width(), kept.width(), 1.0);
      EXPECT_GT(frame.height(), kept.height() * 1.2);
    } else {
      EXPECT_NEAR(frame.width() / frame.height(), 500.0 / 400.0, 0.01);
      // Centred: as much room above as below.
      EXPECT_NEAR(frame.top() - paper.top(), paper.bottom() - frame.bottom(), 2.0);
      if (!kept.isEmpty()) EXPECT_EQ(frame, kept);
      kept = frame;
    }
  }
  A().PrintStretchItem->trigger();
  Restart();
  EXPECT_TRUE(A().PrintStretchItem->isChecked());
  EXPECT_TRUE(Form->Plan->PrintStretched());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(PrintTest, CancelledPrintWritesNothing) {
  Dialogs.PrintFiles.push_back(std::nullopt);
  A().PrintItem->trigger();
  EXPECT_EQ(Dialogs.PrintDialogsShown.size(), 1);
  EXPECT_EQ(Dialogs.Errors, QStringList());
  EXPECT_EQ(QDir(Dir.path()).entryList({"*.pdf"}, QDir::Files), QStringList());
}

TEST_F(PrintTest, PrinterFailureReachesTheErrorBox) {
  const QString name = Path("missing/out.pdf");
  Print(name);
  ASSERT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(name));
  EXPECT_TRUE(Form->Saved());
  // The printer is still good for the next try.
  EXPECT_TRUE(Print(Path("out.pdf")).startsWith("%PDF-"));
  EXPECT_EQ(Dialogs.Errors.size(), 1);
}

TEST_F(PrintTest, SetupChoiceIsThePrintersSetting) {
  Dialogs.PrintSetups.push_back(QPageLayout::Landscape);
  A().PrintSetupButton->trigger();
  const QByteArray pdf = Print(Path("landscape.pdf"));
  ASSERT_EQ(Dialogs.PrintSetupsShown.size(), 1);
  EXPECT_EQ(Dialogs.PrintDialogsShown[0].Printer, Dialogs.PrintSetupsShown[0].Printer);
  EXPECT_EQ(Dialogs.PrintDialogsShown[0].Orientation, QPageLayout::Landscape);
  static const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
  const auto match = box.match(QString::fromLatin1(pdf));
  ASSERT_TRUE(match.hasMatch());
  EXPECT_GT(match.captured(1).toDouble(), match.captured(2).toDouble());

  // Set up again from the item: the dialog shows what was chosen before.
  Dialogs.PrintSetups.push_back(std::nullopt);
  A().PrintSetupItem->trigger();
  EXPECT_EQ(Dialogs.PrintSetupsShown[1].Orientation, QPageLayout::Landscape);
  EXPECT_TRUE(Form->Saved());
  EXPECT_TRUE(Dialogs.Done());
}

TEST_F(PrintTest, WhiteReplacementLastsUntilTheProgramEnds) {
  const QByteArray red = "1 0 0";
  // The plan's white line prints black to start with.
  EXPECT_FALSE(Strokes(Print(Path("before.pdf")), red));

  Dialogs.Colors.push_back(QColor(Qt::red));
  A().PrintWhiteReplacementColorItem->trigger();
  ASSERT_EQ(Dialogs.ColorsShown.size(), 1);
  EXPECT_EQ(Dialogs.ColorsShown[0], QColor(Qt::black));
  EXPECT_TRUE(Strokes(Print(Path("first.pdf")), red));
  EXPECT_TRUE(Strokes(Print(Path("second.pdf")), red));

  Dialogs.Colors.push_back(std::nullopt);  // cancelled: unchanged
  A().PrintWhiteReplacementColorItem->trigger();
  EXPECT_EQ(Dialogs.ColorsShown[1], QColor(Qt::red));
  EXPECT_TRUE(Strokes(Print(Path("third.pdf")), red));
  EXPECT_TRUE(Form->Saved());

  Restart();
  Form->OpenPlanFile(Path("bar.pln"));
  EXPECT_FALSE(Strokes(Print(Path("restarted.pdf")), red));
  Dialogs.Colors.push_back(std::nullopt);
  A().PrintWhiteReplacementColorItem->trigger();
  EXPECT_EQ(Dialogs.ColorsShown.last(), QColor(Qt::black));
  const QSettings stored(SettingsFile, QSettings::IniFormat);
  for (const QString& key : stored.allKeys())
    EXPECT_FALSE(key.contains("White", Qt::CaseInsensitive)) << key.toStdString();
  EXPECT_TRUE(Dialogs.Done());
}

}  // namespace
}  // namespace molvex::test
