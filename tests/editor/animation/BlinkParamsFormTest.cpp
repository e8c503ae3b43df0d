// The blink parameters dialog on its own: pages, previews that repaint after every
// change, the colour, font and picture choosers, and the style lists' look.

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "editor/ScriptedDialogs.h"
#include "editor/dialogs/BlinkParamsForm.h"
#include "editor/panels/StyleCombos.h"

namespace molvex::test {

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
 public:
  int Count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    // Returning false lets the event go on to the widget, so a counted widget still paints itself.
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
};

class BlinkParamsFormTest : public ::testing::Test {
 protected:
  // The list is filled here with texts that match the object names of the notebook's pages, "Pen"
  // first, since an empty combo box makes its first added item the current one. One counter
  // watches both paint boxes, so a count doesn't tell which of them painted.
  void SetUp() override {
    Form.BlinkTypeCombo->addItems({"Pen", "Brush", "Font", "Text", "Picture"});
    Form.PenPaintBox->installEventFilter(&Counter);
    Form.BrushPaintBox->installEventFilter(&Counter);
    Form.show();
    // A window that isn't exposed gets no paint events, and every repaint check would then fail.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  }
  // Whether a preview had a repaint pending (grab() paints too: only what the event
  // loop paints counts).
  bool Repainted() {
    // The count starts at zero for each call, so the call also uses up whatever was pending: a
    // second call straight after it tells only of newer changes.
    Counter.Count = 0;
    QCoreApplication::processEvents();
    return Counter.Count > 0;
  }
  void ShowPage(const QString& type) {
    // The type must be one of the five added in SetUp: findText gives -1 for another, which would
    // clear the selection.
    Form.BlinkTypeCombo->setCurrentIndex(Form.BlinkTypeCombo->findText(type));
    QCoreApplication::processEvents();
  }
  static QColor Pixel(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }
  QColor Background() const { return Form.palette().color(QPalette::Window); }

  // Form takes a reference to Dialogs, so Dialogs must stand before it: members are built in this
  // order and destroyed in reverse.
  ScriptedDialogs Dialogs;
  TBlinkParamsForm Form{Dialogs, nullptr};
  PaintCounter Counter;
};

}  // namespace

TEST_F(BlinkParamsFormTest, ShowsTheFirstTypeAndThePageOfTheChosenOne) {
  EXPECT_EQ(Form.windowTitle(), "Blink parameters");
  EXPECT_EQ(Form.size(), QSize(392, 231));
  EXPECT_EQ(Form.OkButton->text(), "Ok");
  EXPECT_EQ(Form.CancelButton->text(), "Cancel");
  EXPECT_EQ(Form.BlinkTypeCombo->currentIndex(), 0);
  // "Pen" is current at the start, so it comes last here and each step is a real change of page.
  for (const char* type : {"Brush", "Picture", "Text", "Font", "Pen"}) {
    ShowPage(type);
    EXPECT_EQ(Form.BlinkNotebook->currentWidget()->objectName(), type);
  }
  EXPECT_EQ(Form.PenColorPanel->text(), "Click to select");
  EXPECT_EQ(Form.BrushColorPanel->text(), "Click to select");
  EXPECT_EQ(Form.FontPanel->text(), "Click to select");
  EXPECT_EQ(Form.PenWidthEdit->minimum(), 1);
  EXPECT_EQ(Form.PenWidthEdit->maximum(), 100);
}

TEST_F(BlinkParamsFormTest, PenPreviewFollowsEveryChange) {
  ShowPage("Pen");
  QWidget* box = Form.PenPaintBox;
  const int middle = box->height() / 2;
  const int centre = box->width() / 2;
  // Uses up the paints that showing the page caused, so that the next check sees only the colour
  // change.
  Repainted();

  // The answer is queued before the click, because the handler asks for it while it runs.
  Dialogs.Colors.push_back(QColor(Qt::red));
  Form.PenColorPanelClick();
  EXPECT_EQ(Dialogs.ColorsShown.value(0), QColor(Qt::black));
  EXPECT_TRUE(Repainted());
  EXPECT_EQ(Pixel(box, centre, middle), QColor(Qt::red));
  // The line starts somewhere between x = 2 and x = 7, and before it is widened it doesn't reach
  // three rows above the middle.
  EXPECT_EQ(Pixel(box, 7, middle), QColor(Qt::red));
  EXPECT_EQ(Pixel(box, 2, middle), Background());
  EXPECT_EQ(Pixel(box, centre, middle - 3), Background());

  Form.PenWidthEdit->setValue(9);
  EXPECT_TRUE(Repainted());
  EXPECT_EQ(Pixel(box, centre, middle - 3), QColor(Qt::red));

  // A cancelled colour dialog keeps the colour, and the preview is painted again.
  Dialogs.Colors.push_back(std::nullopt);
  Form.PenColorPanelClick();
  EXPECT_EQ(Dialogs.ColorsShown.value(1), QColor(Qt::red));
  EXPECT_TRUE(Repainted());
  // Plan colours keep red in the lowest byte, so Qt's red reads back as 0x0000FF and not 0xFF0000.
  EXPECT_EQ(Form.PenColor(), 0x0000FF);

  Form.PenStyleCombo->setCurrentIndex(psClear);
  EXPECT_TRUE(Repainted());
  EXPECT_EQ(Pixel(box, centre, middle), Background());
}

TEST_F(BlinkParamsFormTest, BrushPreviewFollowsEveryChange) {
  ShowPage("Brush");
  QWidget* box = Form.BrushPaintBox;
  Repainted();
  Dialogs.Colors.push_back(QColor(Qt::blue));
  Form.BrushColorPanelClick();
  EXPECT_TRUE(Repainted());
  // From the left edge inwards: x = 0 lies outside the shape, x = 1 is its outline and x = 10 its
  // filled inside.
  EXPECT_EQ(Pixel(box, 10, 10), QColor(Qt::blue));
  EXPECT_EQ(Pixel(box, 1, 10), QColor(Qt::black));  // the outline
  EXPECT_EQ(Pixel(box, 0, 10), Background());

  Form.BrushStyleCombo->setCurrentIndex(bsClear);
  EXPECT_TRUE(Repainted());
  EXPECT_EQ(Pixel(box, 10, 10), Background());
  EXPECT_EQ(Form.BrushStyle(), bsClear);
}

// A style beyond the list is kept as it came, unless another is chosen.
TEST_F(BlinkParamsFormTest, UnknownStylesAreKept) {
  // Neither 9 nor 12 has an entry in the lists, so the form can't get them back from the combo
  // boxes' indexes alone.
  Form.SetPen(TPen{0, 9, 2});
  Form.SetBrush(TBrush{0, 12, nullptr});
  EXPECT_EQ(Form.PenStyle(), 9);
  EXPECT_EQ(Form.BrushStyle(), 12);
  Form.PenStyleCombo->setCurrentIndex(psDash);
  EXPECT_EQ(Form.PenStyle(), psDash);
}

TEST_F(BlinkParamsFormTest, FontPanelShowsTheChosenFont) {
  ShowPage("Font");
  TFont font;
  font.name = "Serif";
  // Points become pixels at 96 to the inch: 21 * 96 / 72 = 28.
  font.size = 21;  // 28 pixels
  font.color = 0x0000FF;
  font.style = fsItalic;
  Dialogs.Fonts.push_back(font);
  Form.FontPanelClick();
  ASSERT_EQ(Dialogs.FontsShown.size(), 1);
  // With no font set before, the chooser opens on a default TFont; the second time it opens on the
  // font chosen here.
  EXPECT_EQ(Dialogs.FontsShown[0], TFont());
  EXPECT_EQ(Form.BlinkFont(), font);
  EXPECT_EQ(Form.FontPanel->font().pixelSize(), 28);
  EXPECT_TRUE(Form.FontPanel->font().italic());
  EXPECT_EQ(Form.FontPanel->palette().color(QPalette::WindowText), QColor(Qt::red));

  Dialogs.Fonts.push_back(std::nullopt);
  Form.FontPanelClick();
  EXPECT_EQ(Dialogs.FontsShown.value(1), font);
  EXPECT_EQ(Form.BlinkFont(), font);
}

// A file that is no picture shows its error and leaves the previous picture.
TEST_F(BlinkParamsFormTest, PictureFromFile) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.bmp");
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(good));
  const QString bad = dir.filePath("bad.bmp");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The file has the suffix and the leading "BM" of a bitmap, so only reading further shows that
  // it is none.
  file.write("BM this is not a bitmap");
  file.close();

  ShowPage("Picture");
  Dialogs.OpenNames.push_back(good);
  Form.SelectPictureButtonClick();
  ASSERT_EQ(Dialogs.OpenDialogs.size(), 1);
  EXPECT_EQ(Dialogs.OpenDialogs[0].Title, "Select picture");
  EXPECT_EQ(Dialogs.OpenDialogs[0].DefaultSuffix, "bmp");
  EXPECT_EQ(Form.GetPicture().size(), QSize(20, 10));
  QWidget* view = Form.BlinkImage;
  EXPECT_EQ(Pixel(view, view->width() / 2, view->height() / 2), QColor(Qt::green));

  // The empty name stands for a cancelled dialog. It keeps the picture like the two failures do,
  // but adds no error, hence two errors from three tries.
  for (const QString& name : {bad, dir.filePath("missing.bmp"), QString()}) {
    Dialogs.OpenNames.push_back(name);
    Form.SelectPictureButtonClick();
    EXPECT_EQ(Form.GetPicture().size(), QSize(20, 10)) << name.toStdString();
  }
  EXPECT_EQ(Dialogs.Errors.size(), 2);
  EXPECT_EQ(Pixel(view, view->width() / 2, view->height() / 2), QColor(Qt::green));
}

// The dialog's lists draw the pen line at top + 7 and every brush item, "Solid" too, on
// the window background; the strip's lists keep their own way.
TEST(BlinkStyleListsTest, ItemsLook) {
  const struct {
    TStyleListLook Look;
    int PenLine;
    bool SolidInColor;
  } cases[] = {
      {TStyleListLook::Strip, 5, true},
      {TStyleListLook::BlinkDialog, 7, false},
  };
  for (const auto& c : cases) {
    // The combo boxes get no parent, so the unique_ptrs are their only owners.
    std::unique_ptr<TStyleCombo> pens(NewPenStyleCombo(nullptr, c.Look));
    std::unique_ptr<TStyleCombo> brushes(NewBrushStyleCombo(nullptr, c.Look));
    brushes->SetSolidColor(0x0000FF);
    // A new QImage has undefined pixels, so the background colours expected below must come from
    // PaintItem itself.
    QImage item(100, TStyleCombo::kItemHeight, QImage::Format_RGB32);
    QPainter painter(&item);
    pens->PaintItem(painter, item.rect(), psSolid);
    EXPECT_EQ(item.pixelColor(50, c.PenLine), QColor(Qt::black));
    // 12 minus the line's row gives the row of the other look: 7 for the strip and 5 for the
    // dialog. Each look is thus checked not to draw where the other does.
    EXPECT_EQ(item.pixelColor(50, 12 - c.PenLine), pens->palette().color(QPalette::Base));
    // This paints over the pen item on the same image, so the brush item has to cover the old line
    // with its own background.
    brushes->PaintItem(painter, item.rect(), bsSolid);
    EXPECT_EQ(item.pixelColor(90, 7),
              c.SolidInColor ? QColor(Qt::red) : brushes->palette().color(QPalette::Base));
    painter.end();
  }
}

}  // namespace molvex::test
