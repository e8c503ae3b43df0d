// The spatial index behind big layers must answer every hit test exactly as the plain
// topmost-first scan of the layer list does, whatever changed the objects since.

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTest>

#include "PlanFixture.h"

namespace molvex::test {
namespace {

// The definition: the layer's objects from the last to the first.
TPlanObject* ScanAt(const TPlanLayer& layer, QPoint p, quint8& handle) {
  handle = 0;
  for (qsizetype i = layer.Count() - 1; i >= 0; --i) {
    TPlanObject* object = layer.Objects(int(i));
    const bool candidate = object->Visible() || !object->ReadOnly();
    quint8 h = 0;
    if (object->HitHandle(p.x(), p.y(), h) && candidate) {
      handle = h;
      return object;
    }
    if (object->HitTest(p.x(), p.y()) && candidate) {
      quint8 ch = 0;
      if (TPlanObject* child = object->ChildAt(p.x(), p.y(), ch)) {
        handle = ch;
        return child;
      }
      return object;
    }
  }
  return nullptr;
}

class LayerIndexTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plan.show();
    QRandomGenerator random(3);
    QByteArray text = "Scale 500,400\r\n";
    auto num = [](int v) { return QByteArray::number(v); };
    for (int i = 0; i < 3 * TLayerIndex::kMinObjects; ++i) {
      const int x = random.bounded(520) - 10, y = random.bounded(420) - 10, s = 3 + random.bounded(30);
      switch (i % 4) {
        case 0:
          text += "Object Box\r\nX1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" + num(x + s) + "\r\nY2=" + num(y + s);
          break;
        case 1:
          text += "Object Line\r\nPenWidth=" + num(i % 7) + "\r\nX1=" + num(x) + "\r\nY1=" + num(y) +
                  "\r\nX2=" + num(x + s) + "\r\nY2=" + num(y - s);
          break;
        case 2:
          text += "Object Circle\r\nX=" + num(x) + "\r\nY=" + num(y) + "\r\nRadius=" + num(s / 2);
          break;
        default:
          text += "Object PolyLine\r\nPointCount=3\r\nX1=" + num(x) + "\r\nY1=" + num(y) + "\r\nX2=" +
                  num(x + s) + "\r\nY2=" + num(y) + "\r\nX3=" + num(x) + "\r\nY3=" + num(y + s);
      }
      text += "\r\nEnd\r\n";
    }
    text += "Object Box\r\nX1=-100000\r\nY1=-100000\r\nX2=-99990\r\nY2=300000\r\nEnd\r\n";  // far and tall
    plan.ParsePlanText(text);
    ASSERT_GE(plan.CurrentLayer()->Count(), TLayerIndex::kMinObjects);
  }
  // Every 3rd pixel of the control and a margin around it.
  void ExpectSameEverywhere(const char* after) {
    SCOPED_TRACE(after);
    int mismatches = 0;
    for (int y = -12; y < 412 && mismatches < 5; y += 3)
      for (int x = -12; x < 512 && mismatches < 5; x += 3) {
        plan.SetPointerPos(QPoint(x, y));
        quint8 indexed = 0, scanned = 0;
        TPlanObject* a = plan.ObjectAt(indexed);
        TPlanObject* b = ScanAt(*plan.CurrentLayer(), QPoint(x, y), scanned);
        if (a != b || indexed != scanned) {
          ++mismatches;
          ADD_FAILURE() << "at " << x << "," << y;
        }
      }
  }
  TPlanObject* At(int i) { return plan.CurrentLayer()->Objects(i); }
};

TEST_F(LayerIndexTest, AnswersAsTheScanDoesAfterEveryKindOfChange) {
  ExpectSameEverywhere("reading");

  // Pointer drags and resizes (known changes).
  QTest::mousePress(&plan, Qt::LeftButton, {}, At(100)->GetBoundsRect().center());
  QTest::mouseMove(&plan, At(100)->GetBoundsRect().center() + QPoint(40, 30));
  QTest::mouseRelease(&plan, Qt::LeftButton, {}, At(100)->GetBoundsRect().center());
  ExpectSameEverywhere("a pointer drag");

  // Setters, moves and pens from outside the pointer (logged invalidations).
  auto* box = dynamic_cast<TPlanBox*>(At(0));
  ASSERT_TRUE(box);
  box->SetX2(box->X2() + 150);
  At(5)->MoveBy(60, -40);
  TPen wide = At(9)->Pen();
  wide.width = 25;
  At(9)->SetPen(wide);
  ExpectSameEverywhere("setters");

  // Order and membership.
  At(7)->Select();
  At(3)->Delete();
  plan.CurrentLayer()->DeleteObject(200);
  auto* fresh = new TPlanCircle(&plan);
  fresh->Properties().SetValue("X", "250");
  fresh->Properties().SetValue("Y", "200");
  fresh->Properties().SetValue("Radius", "80");
  fresh->ApplyProperties();
  ExpectSameEverywhere("selection, deletion and a new object");

  // Blinking with a wider pen, then a new size and scale.
  At(11)->SetBlinkMode(1);
  At(11)->BlinkPen().width = 30;
  At(11)->StartBlink(100);
  At(11)->BlinkStep();
  ExpectSameEverywhere("a blink step");
  At(11)->StopBlink();
  plan.resize(700, 300);
  plan.SetScaleX(400);
  ExpectSameEverywhere("resizing");
}

}  // namespace
}  // namespace molvex::test
