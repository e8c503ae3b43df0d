// TimerList: handles, due times on a hand clock, changes and removals from inside ticks,
// and the real Qt timer behind it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <vector>

#include "platform/system/TimerList.h"

namespace molvex {
namespace {

class TimerListTest : public ::testing::Test {
 protected:
  void SetUp() override { list.SetClock([this] { return now; }); }
  // Moves the hand clock forward in steps of 1 ms, running due events on the way.
  void Advance(int ms) {
    for (int i = 0; i < ms; ++i) {
      ++now;
      list.ProcessDue();
    }
  }
  // An event counting its firings in fired[its position].
  int AddCounter(int interval) {
    fired.push_back(0);
    return list.Add(interval, true, [this, n = fired.size() - 1] { ++fired[n]; });
  }

  qint64 now = 1000;
  TimerList list;
  std::vector<int> fired;
};

TEST_F(TimerListTest, HandlesCountUpAndAreNeverReused) {
  EXPECT_FALSE(list.Active());
  const int a = AddCounter(100);
  const int b = AddCounter(100);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(list.Active());
  list.Remove(b);
  list.Remove(b);   // unknown now: ignored
  list.Remove(77);  // never existed
  EXPECT_EQ(AddCounter(100), 3);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.EventByHandle(b), nullptr);
  ASSERT_NE(list.EventByHandle(a), nullptr);
  EXPECT_TRUE(list.EventByHandle(a)->Enabled());
  EXPECT_TRUE(list.EventByHandle(a)->Repeating());
}

TEST_F(TimerListTest, EventsFireAtTheirOwnPeriods) {
  AddCounter(300);
  AddCounter(700);
  Advance(299);
  EXPECT_EQ(fired, (std::vector<int>{0, 0}));
  Advance(1);
  EXPECT_EQ(fired, (std::vector<int>{1, 0}));
  Advance(2100 - 300);
  EXPECT_EQ(fired, (std::vector<int>{7, 3}));
}

TEST_F(TimerListTest, LateTickKeepsTheRhythmAndLongStallDoesNotBurst) {
  AddCounter(100);
  now += 130;  // a little late
  list.ProcessDue();
  EXPECT_EQ(fired[0], 1);
  now += 70;  // 200 after the start: the next one is due on the beat
  list.ProcessDue();
  EXPECT_EQ(fired[0], 2);
  now += 5000;  // stalled: one firing, not fifty
  list.ProcessDue();
  list.ProcessDue();
  EXPECT_EQ(fired[0], 3);
  Advance(99);
  EXPECT_EQ(fired[0], 3);
  Advance(1);
  EXPECT_EQ(fired[0], 4);
}

TEST_F(TimerListTest, IntervalChangeTakesEffectFromTheLastFiring) {
  const int h = AddCounter(100);
  Advance(100);
  list.EventByHandle(h)->SetInterval(400);
  Advance(399);
  EXPECT_EQ(fired[0], 1);
  Advance(1);
  EXPECT_EQ(fired[0], 2);
}

TEST_F(TimerListTest, ReenablingStartsAFreshInterval) {
  const int h = AddCounter(100);
  Advance(50);
  list.EventByHandle(h)->SetEnabled(false);
  Advance(500);
  EXPECT_EQ(fired[0], 0);
  list.EventByHandle(h)->SetEnabled(true);
  Advance(99);
  EXPECT_EQ(fired[0], 0);
  Advance(1);
  EXPECT_EQ(fired[0], 1);
}

TEST_F(TimerListTest, ZeroIntervalNeitherSpinsNorStarvesOthers) {
  AddCounter(0);
  AddCounter(50);
  now += 5;
  for (int i = 0; i < 1000; ++i) list.ProcessDue();  // many passes at one instant
  EXPECT_EQ(fired[0], 0);
  Advance(1000 - 5);
  EXPECT_EQ(fired[0], 1000 / TimerList::kMinimumInterval);
  EXPECT_EQ(fired[1], 20);
}

TEST_F(TimerListTest, HandlerMayRemoveItselfAnotherEventOrChangeItsInterval) {
  int selfCount = 0, otherCount = 0;
  int self = 0;
  self = list.Add(100, true, [&] {
    ++selfCount;
    list.Remove(self);
  });
  const int victim = list.Add(100, true, [&] { ++otherCount; });
  const int killer = list.Add(100, true, [&] { list.Remove(victim); });
  // The killer comes after the victim in this pass; a killer added earlier would win.
  Advance(100);
  EXPECT_EQ(selfCount, 1);
  EXPECT_EQ(otherCount, 1);
  EXPECT_EQ(list.EventByHandle(self), nullptr);
  EXPECT_EQ(list.EventByHandle(victim), nullptr);
  Advance(1000);
  EXPECT_EQ(selfCount, 1);
  EXPECT_EQ(otherCount, 1);

  int stretched = 0;
  int h = 0;
  h = list.Add(100, true, [&] {
    ++stretched;
    list.EventByHandle(h)->SetInterval(300);
  });
  Advance(100);
  Advance(299);
  EXPECT_EQ(stretched, 1);
  Advance(1);
  EXPECT_EQ(stretched, 2);
  list.Remove(killer);
}

TEST_F(TimerListTest, EventRemovedByAnEarlierHandlerInTheSamePassDoesNotFire) {
  int laterCount = 0;
  int later = 0;
  list.Add(100, true, [&] { list.Remove(later); });
  later = list.Add(100, true, [&] { ++laterCount; });
  Advance(100);
  EXPECT_EQ(laterCount, 0);
}

TEST_F(TimerListTest, NonRepeatingEventFiresOnceAndInactiveListFiresNothing) {
  fired.push_back(0);
  const int once = list.Add(100, false, [this] { ++fired[0]; });
  Advance(500);
  EXPECT_EQ(fired[0], 1);
  EXPECT_FALSE(list.EventByHandle(once)->Enabled());

  AddCounter(100);
  list.SetActive(false);
  Advance(500);
  EXPECT_EQ(fired[1], 0);
  EXPECT_EQ(list.NextDueIn(), -1);
  list.SetActive(true);
  Advance(1);
  EXPECT_EQ(fired[1], 1);  // overdue events fire as soon as the list is active again
}

TEST(TimerListRealClock, TicksArriveThroughTheEventLoop) {
  TimerList list;
  int ticks = 0;
  const int h = list.Add(0, true, [&] { ++ticks; });
  list.Add(15, true, [&] { ++ticks; });
  QDeadlineTimer deadline(5000);
  while (ticks < 6 && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GE(ticks, 6);
  list.Remove(h);
}

}  // namespace
}  // namespace molvex
