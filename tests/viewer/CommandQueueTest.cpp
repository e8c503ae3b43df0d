/*
 * Checks a queue that takes lines at once and hands them to a callback later, one batch for each
 * turn of the event loop. Push answers whether the line was taken; lines beyond the count or byte
 * limit are refused, and the count of refused lines is reported per origin through a signal.
 * Closing the queue discards what still waits.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "viewer/CommandQueue.h"

using namespace molvex::viewer;

namespace {

// Runs one turn of the event loop: at most one batch.
void OneTurn() {
  QCoreApplication::processEvents();
}

}  // namespace

TEST(CommandQueue, AppliesInOrderOneBatchATurn) {
  QList<QByteArray> applied;
  TCommandQueue queue([&](const TQueuedLine& entry) { applied.append(entry.line); });
  // Two full batches and a rest of three, so three turns are needed.
  const int total = TCommandQueue::kBatch * 2 + 3;
  for (int i = 0; i < total; ++i)
    ASSERT_TRUE(queue.Push({1, QByteArray::number(i), 0}));
  EXPECT_TRUE(applied.isEmpty());
  OneTurn();
  EXPECT_EQ(applied.size(), TCommandQueue::kBatch);
  // The bound on turns makes a lost line fail the test instead of hanging it.
  for (int turn = 0; turn < 5 && applied.size() < total; ++turn)
    OneTurn();
  ASSERT_EQ(applied.size(), total);
  for (int i = 0; i < total; ++i)
    EXPECT_EQ(applied[i], QByteArray::number(i));
}

TEST(CommandQueue, AFullQueueDropsAndCountsPerPeer) {
  int applied = 0;
  TCommandQueue queue([&](const TQueuedLine&) { ++applied; });
  std::map<int, int> dropped;
  // Counts are added up, so the result holds whether the drops come in one signal or several.
  QObject::connect(&queue, &TCommandQueue::Dropped, [&](int origin, int count) { dropped[origin] += count; });
  int accepted = 0;
  // Push's bool adds 0 or 1, so the sum is the number of lines taken.
  for (int i = 0; i < TCommandQueue::kMaxLines + 7; ++i)
    accepted += queue.Push({2, "x", 0});
  accepted += queue.Push({3, "y", 0});
  EXPECT_EQ(accepted, TCommandQueue::kMaxLines);
  EXPECT_EQ(queue.Size(), TCommandQueue::kMaxLines);
  OneTurn();
  EXPECT_EQ(dropped, (std::map<int, int>{{2, 7}, {3, 1}}));
  EXPECT_EQ(applied, TCommandQueue::kBatch);
  // Room again: new lines are taken.
  EXPECT_TRUE(queue.Push({3, "z", 0}));
}

TEST(CommandQueue, BytesAreBoundedToo) {
  TCommandQueue queue([](const TQueuedLine&) {});
  const QByteArray big(64 * 1024, 'x');
  int accepted = 0;
  for (int i = 0; i < 100; ++i)
    accepted += queue.Push({1, big, 0});
  EXPECT_EQ(accepted, int(TCommandQueue::kMaxBytes / big.size()));
}

TEST(CommandQueue, CloseStopsEverything) {
  int applied = 0;
  TCommandQueue queue([&](const TQueuedLine&) { ++applied; });
  queue.Push({1, "a", 0});
  // "a" is still waiting here and must not be applied in the turn below.
  queue.Close();
  EXPECT_FALSE(queue.Push({1, "b", 0}));
  OneTurn();
  EXPECT_EQ(applied, 0);
}
