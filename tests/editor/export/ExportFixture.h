#pragma once
// A window holding a plan whose colours are known, for the export, clipboard and print
// tests: a black background and one white horizontal line.

#include <QAction>
#include <QColor>
#include <QImage>

#include "editor/EditorFixture.h"

namespace molvex::test {

// Scale 500 x 400; the line runs from (10, 100) to (400, 100) in plan units.
inline QByteArray BarPlan() {
  return "Scale 500,400\r\nSetPenColor White\r\nSetBrushColor Black\r\n"
         "NewLayer Default,1,0\r\n"
         "Object Line\r\n  Name=Bar\r\n  Layer=0\r\n  ID=1\r\n"
         "  X1=10\r\n  Y1=100\r\n  X2=400\r\n  Y2=100\r\nEnd\r\n";
}

class ExportFixture : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Form->OpenPlanFile(WriteFile("bar.pln", BarPlan()));
    ASSERT_EQ(Form->Plan->size(), QSize(500, 400));
  }
  EditorActions& A() { return Form->Actions(); }

  // The line's row and the background below it, at the control's size.
  static void ExpectBarColours(const QImage& image) {
    const int row = 100 * image.height() / 400;
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, row)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(image.width() / 2, 2 * row)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::black));
  }
};

}  // namespace molvex::test
