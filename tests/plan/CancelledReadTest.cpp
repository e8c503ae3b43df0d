// A file read the host cancels from its progress handler leaves the plan it had.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "PlanFixture.h"
#include "support/TestPaths.h"

namespace molvex::test {
namespace {

// Enough objects that the read reports many progress steps before it ends.
QByteArray ManyLinesScript(int count) {
  // The header differs from the fixture's plan (scale 900 instead of 500, a layer called Other),
  // so a test can tell which of the two plans it is looking at.
  QByteArray text = "Scale 900,700\r\nSetPenColor 255\r\nNewLayer Other,1,0\r\n";
  for (int i = 0; i < count; ++i) {
    // Names stay unique while positions repeat every 400 objects: i = 450 gives X1=50 and X2=60.
    // However large the count, X2 never passes 409, well inside the scale of 900.
    text += "Object Line\r\n  Name=L" + QByteArray::number(i) + "\r\n  X1=" + QByteArray::number(i % 400) +
            "\r\n  Y1=5\r\n  X2=" + QByteArray::number(i % 400 + 10) + "\r\n  Y2=50\r\nEnd\r\n";
  }
  return text;
}

class CancelledReadTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plan.ParsePlan(Lines({"Scale 500,400", "SetLineWidth 4", "NewLayer Ground,1,0", "NewLayer Roof,1,1",
                          "StandardPicture Tree,BMP,0,", "StandardAniGif Bird,",
                          "Object Box", "  Name=House", "  X1=100", "  Y1=100", "  X2=200", "  Y2=200", "End",
                          "Object Line", "  Name=Path", "  Layer=1", "  X1=0", "  Y1=0", "  X2=50", "  Y2=50",
                          "End"}));
    // The tests compare this pointer, not just the text, so a plan rebuilt from equal strings
    // would not pass for the one that was kept.
    house = plan.Layers().Layers(0)->Objects(0);
    house->Select();
    before = plan.PlanStrings();
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath("big.pln");
    WriteFileBytes(file, ManyLinesScript(3000));
  }
  TPlanObject* HitAt(int x, int y) {
    // ObjectAt takes no coordinates and works from the pointer position, so that has to be set
    // first.
    plan.SetPointerPos(QPoint(x, y));
    quint8 handle = 0;
    return plan.ObjectAt(handle);
  }
  TPlanObject* house = nullptr;
  StringList before;
  QTemporaryDir dir;
  QString file;
};

TEST_F(CancelledReadTest, CancelledReadLeavesThePlanItsObjectsAndTheirStateAsTheyWere) {
  int lastPercent = -1;
  plan.OnParseProgress = [&](TMolvexPlan* p, int percent) {
    // Stored before the cancel, so it also holds the step that asked for it; a value of 100 at the
    // end would mean the read ran through.
    lastPercent = percent;
    if (percent >= 50) p->CancelReading();
  };
  EXPECT_THROW(plan.LoadFromFile(file), EPlanReadCancelled);
  EXPECT_LT(lastPercent, 100) << "the read went on after the cancel";

  EXPECT_EQ(plan.PlanStrings(), before);
  EXPECT_EQ(plan.ActiveObject(), house);
  EXPECT_TRUE(plan.SelectedObjects().Contains(house));
  ASSERT_NE(plan.CurrentLayer(), nullptr);
  EXPECT_EQ(plan.CurrentLayer(), plan.Layers().Layers(0));
  // House spans 100 to 200 on both axes, so this point is its centre.
  EXPECT_EQ(HitAt(150, 150), house);
  // The names are found as before, and none of the cancelled read's.
  EXPECT_EQ(plan.Layers().Find("roof"), plan.Layers().Layers(1));
  // Other is declared in the third line of the big file, long before the 50 percent mark where the
  // read is cancelled.
  EXPECT_EQ(plan.Layers().Find("Other"), nullptr);
  EXPECT_EQ(plan.IndexOfStandardPicture("TREE"), 0);
  EXPECT_EQ(plan.IndexOfStandardAniGif("bird"), 0);
}

// A big file is scanned ahead on a second thread; a cancel must stop that too.
TEST_F(CancelledReadTest, ACancelWhileABigFileIsScannedAheadLeavesThePlanAsItWas) {
  const QByteArray big = ManyLinesScript(30000);
  // Guards the premise of the test: at roughly 70 bytes an object the text is about 2 MB, whereas
  // the 3000 objects from SetUp come to only about 200 KB.
  ASSERT_GT(big.size(), 1 << 20);
  WriteFileBytes(file, big);
  plan.OnParseProgress = [&](TMolvexPlan* p, int percent) {
    if (percent >= 50) p->CancelReading();
  };
  EXPECT_THROW(plan.LoadFromFile(file), EPlanReadCancelled);
  EXPECT_EQ(plan.PlanStrings(), before);
  EXPECT_EQ(plan.ActiveObject(), house);
  // Without this the second read would be cancelled at 50 percent as well.
  plan.OnParseProgress = nullptr;
  plan.LoadFromFile(file);
  EXPECT_EQ(plan.ObjectCount(), 30000);
}

TEST_F(CancelledReadTest, TheNextReadIsNotCancelledAndACancelOutsideAReadIsIgnored) {
  plan.OnParseProgress = [&](TMolvexPlan* p, int percent) {
    if (percent >= 10) p->CancelReading();
  };
  EXPECT_THROW(plan.LoadFromFile(file), EPlanReadCancelled);

  plan.OnParseProgress = nullptr;
  // No read is running here, so the request must not be kept and applied to the read that follows.
  plan.CancelReading();
  plan.LoadFromFile(file);
  EXPECT_EQ(plan.ObjectCount(), 3000);
  EXPECT_EQ(plan.ScaleX(), 900);
  EXPECT_EQ(plan.ActiveObject(), nullptr);
  EXPECT_EQ(plan.SelectedObjects().Count(), 0);
}

TEST_F(CancelledReadTest, AFailedReadStillReplacesThePlanWithWhatWasRead) {
  // The first object is complete and the second has an unknown kind, so exactly one object is
  // there when the read fails. Unlike a cancel, this drops the fixture's two objects and its
  // selection.
  WriteFileBytes(file, "Object Line\r\n  X1=1\r\nEnd\r\nObject NoSuchKind\r\nEnd\r\n");
  EXPECT_THROW(plan.LoadFromFile(file), EMolvexPlanException);
  EXPECT_EQ(plan.ObjectCount(), 1);
  EXPECT_EQ(plan.ActiveObject(), nullptr);
}

}  // namespace
}  // namespace molvex::test
