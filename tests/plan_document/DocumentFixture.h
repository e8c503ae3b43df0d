#pragma once
// A document whose plan units equal pixels (500 x 400), read from script text, and the
// script of a few boxes.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "plan_document/PlanDocument.h"

namespace molvex::test {

// A box of the given colour (BGR text such as $0000FF) from (x1, y1) to (x2, y2).
inline QByteArray BoxScript(const char* name, const char* color, int x1, int y1, int x2, int y2) {
  return QByteArray("Object Box\r\n  Name=") + name + "\r\n  BrushStyle=0\r\n  BrushColor=" + color +
         "\r\n  PenColor=" + color + "\r\n  X1=" + QByteArray::number(x1) + "\r\n  Y1=" +
         QByteArray::number(y1) + "\r\n  X2=" + QByteArray::number(x2) + "\r\n  Y2=" +
         QByteArray::number(y2) + "\r\nEnd\r\n";
}

inline const QByteArray kThreeBoxes = "Scale 500,400\r\n" + BoxScript("Red", "$0000FF", 10, 10, 110, 110) +
                                      BoxScript("Green", "$00FF00", 200, 50, 300, 150) +
                                      BoxScript("Blue", "$FF0000", 50, 250, 450, 350);

class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.SetPixelSize(QSize(500, 400));
    doc.ParsePlanText(kThreeBoxes);
  }
  TPlanObject* Box(const char* name) {
    TPlanObject* box = doc.FindObjectByName(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
  }
  TPlanDocument doc;
};

}  // namespace molvex::test
