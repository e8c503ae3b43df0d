#pragma once
// A plan control whose plan units equal pixels (500 x 400 on a 500 x 400 control), and
// helpers to build it from script text.

#include <gtest/gtest.h>

#include <QByteArray>

#include "codecs/PlanUtils.h"
#include "plan_control/MolvexPlan.h"

namespace molvex::test {

inline StringList Lines(std::initializer_list<const char*> lines) {
  StringList list;
  for (const char* line : lines) list.append(QByteArray(line));
  return list;
}

class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan.resize(500, 400);
    plan.SetScaleX(500);
    plan.SetScaleY(400);
  }
  // A line in the current layer, given its properties, as the reader would make it.
  TPlanLine* AddLine(int x1, int y1, int x2, int y2, const QByteArray& name = {}) {
    auto* line = new TPlanLine(&plan);
    line->Properties().SetValue("X1", QByteArray::number(x1));
    line->Properties().SetValue("Y1", QByteArray::number(y1));
    line->Properties().SetValue("X2", QByteArray::number(x2));
    line->Properties().SetValue("Y2", QByteArray::number(y2));
    if (!name.isEmpty()) line->Properties().SetValue("Name", name);
    line->ApplyProperties();
    return line;
  }
  TMolvexPlan plan;
};

// The same plan with its timer list on a hand clock: Advance moves time a millisecond at a
// time, firing what falls due, as real time would.
class HandClockPlanTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plan.Timers().SetClock([this] { return now; });
  }
  void Advance(int ms) {
    for (int i = 0; i < ms; ++i) {
      ++now;
      plan.Timers().ProcessDue();
    }
  }
  qint64 now = 0;
};

}  // namespace molvex::test
