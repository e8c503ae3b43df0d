// The editor's own widgets follow the desktop's palette, light or dark, also when it
// changes while the editor runs; the plan keeps its own colours.

#include <QApplication>
#include <cstdlib>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include "editor/EditorFixture.h"
#include "editor/panels/ColorBox.h"
#include "editor/panels/ColorGrid.h"
#include "editor/panels/CustomPropertyGrid.h"
#include "editor/panels/InspectorWidgets.h"
#include "editor/panels/ObjectInspector.h"
#include "editor/panels/StyleCombos.h"
#include "editor/panels/StyleStrip.h"
#include "editor/panels/ToolPalette.h"
#include "plan_objects/PlanObjects.h"
#include "plan_control/MolvexPlan.h"

namespace molvex::test {
namespace {

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x2B, 0x2B, 0x2E), base(0x1E, 0x1E, 0x20), text(0xE6, 0xE6, 0xE6);
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(group, QPalette::Window, window);
    dark.setColor(group, QPalette::WindowText, text);
    dark.setColor(group, QPalette::Base, base);
    dark.setColor(group, QPalette::AlternateBase, window);
    dark.setColor(group, QPalette::Text, text);
    dark.setColor(group, QPalette::Button, QColor(0x3A, 0x3A, 0x3E));
    dark.setColor(group, QPalette::ButtonText, text);
    dark.setColor(group, QPalette::Light, QColor(0x55, 0x55, 0x5A));
    dark.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x4A));
    dark.setColor(group, QPalette::Mid, QColor(0x30, 0x30, 0x33));
    dark.setColor(group, QPalette::Dark, QColor(0x18, 0x18, 0x1A));
    dark.setColor(group, QPalette::Shadow, Qt::black);
    dark.setColor(group, QPalette::Highlight, QColor(0x3D, 0x6F, 0xB0));
    dark.setColor(group, QPalette::HighlightedText, Qt::white);
    dark.setColor(group, QPalette::Link, QColor(0x7C, 0xB8, 0xFF));
    dark.setColor(group, QPalette::PlaceholderText, QColor(0x92, 0x92, 0x96));
    dark.setColor(group, QPalette::ToolTipBase, window);
    dark.setColor(group, QPalette::ToolTipText, text);
  }
  dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
  dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
  return dark;
}

// A text on a white page, so the plan's own colours are not the palette's.
const char kPlan[] =
    "Scale 500,400\r\nSetPenColor Black\r\nSetBrushColor White\r\nNewLayer Default,1,0\r\n"
    "Object Box\r\n  Name=B\r\n  X1=20\r\n  Y1=20\r\n  X2=200\r\n  Y2=120\r\n  BrushColor=$FFFFFF\r\nEnd\r\n"
    "Object Text\r\n  Name=T\r\n  X1=220\r\n  Y1=40\r\n  X2=400\r\n  Y2=90\r\n  Caption=Office\r\nEnd\r\n";

class ThemeTest : public EditorTest {
 protected:
  void SetUp() override {
    Light = QApplication::palette();
    EditorTest::SetUp();
    Form->resize(900, 650);
    Form->OpenPlanFile(WriteFile("theme.pln", kPlan));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // The text shown, so the inspector has its pages up.
    TPlanObject* text = Form->Plan->FindObjectByName(QByteArray("T"));
    ASSERT_TRUE(text);
    Form->Plan->SetActiveObject(text);
    Form->Document().ShowObject(text);
    QApplication::processEvents();
  }
  void TearDown() override {
    EditorTest::TearDown();
    QApplication::setPalette(Light);  // the other tests run on the palette they started with
  }
  static void Switch(const QPalette& palette) {
    QApplication::setPalette(palette);
    QApplication::processEvents();
  }
  QImage PlanPixels() const { return Form->Plan->grab().toImage(); }
  // The colour a label's text is drawn in.
  static QColor TextColor(const QWidget& widget) { return widget.palette().color(widget.foregroundRole()); }
  // The colour of the pixel where a style list item draws its line or outline.
  static QColor ItemPixel(const TStyleCombo& combo, int index, QPoint at) {
    QImage image(80, TStyleCombo::kItemHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    combo.PaintItem(painter, image.rect(), index);
    painter.end();
    return image.pixelColor(at);
  }
  // The colour of a tool glyph's most opaque pixel: its ink.
  static QColor GlyphInk(const QToolButton& button) {
    const QImage image = button.icon().pixmap(QSize(20, 20), 1.0).toImage();
    QColor ink(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() > ink.alpha()) ink = pixel;
    ink.setAlpha(255);
    return ink;
  }
  void Shot(const char* name) {
    const QString dir = qEnvironmentVariable("MOLVEX_SHOT_DIR");
    if (!dir.isEmpty()) Form->grab().save(QDir(dir).filePath(QLatin1String(name)));
  }

  QPalette Light;
};

TEST_F(ThemeTest, TheEditorsWidgetsTakeTheDesktopPaletteAndThePlanKeepsItsColours) {
  const QImage before = PlanPixels();
  const QPalette dark = DarkPalette();
  for (const bool isDark : {true, false}) {
    const QPalette& palette = isDark ? dark : Light;
    SCOPED_TRACE(isDark);
    Switch(palette);
    if (isDark) Shot("theme-dark.png");
    TObjectInspector& inspector = Form->Inspector();
    EXPECT_EQ(TextColor(*inspector.CurObjectPanel), palette.color(QPalette::Link));
    EXPECT_EQ(TextColor(*inspector.ObjectParentLabel), palette.color(QPalette::PlaceholderText));
    // The strip's pen and brush lists draw in the list's text colour on its background.
    const TStyleStrip& strip = Form->StyleStrip();
    EXPECT_EQ(ItemPixel(*strip.PenStyleCombo, 0, {40, 5}), palette.color(QPalette::Text));
    EXPECT_EQ(ItemPixel(*strip.PenStyleCombo, 0, {40, 10}), palette.color(QPalette::Base));
    EXPECT_EQ(ItemPixel(*strip.BrushStyleCombo, 2, {1, 7}), palette.color(QPalette::Text));
    // The property grid's key column keeps the button colours of the palette in use.
    const QTableWidgetItem* key = inspector.ObjectPropertiesGrid->item(0, 0);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->background().color(), palette.color(QPalette::Button));
    EXPECT_EQ(key->foreground().color(), palette.color(QPalette::ButtonText));
    // The drawing tools' glyphs are drawn in the buttons' text colour.
    QToolButton* lineTool = Form->ToolPalette().ToolButton(PlanClass<TPlanLine>());
    ASSERT_TRUE(lineTool);
    const QColor ink = GlyphInk(*lineTool), buttonText = palette.color(QPalette::ButtonText);
    // Antialiasing leaves a step of rounding in the colour of a pixel not fully covered.
    EXPECT_LE(std::abs(ink.red() - buttonText.red()) + std::abs(ink.green() - buttonText.green()) +
                  std::abs(ink.blue() - buttonText.blue()),
              6)
        << ink.name().toStdString() << " for " << buttonText.name().toStdString();
    // Every other widget shows the palette as it is, but the panels that show a plan's
    // colours and the plan itself.
    for (QWidget* widget : Form->findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget == Form->Plan || Form->Plan->isAncestorOf(widget) ||
          qobject_cast<TColorBox*>(widget) || qobject_cast<TColorGrid*>(widget))
        continue;
      for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                       QPalette::Button, QPalette::ButtonText})
        EXPECT_EQ(widget->palette().color(QPalette::Active, role), palette.color(QPalette::Active, role))
            << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " role "
            << int(role);
    }
    EXPECT_EQ(PlanPixels(), before);
  }
}

}  // namespace
}  // namespace molvex::test
