// The parts of a job run side by side: each exactly once, and a part that fails makes the
// whole job fail with its own error, after every other part has finished.

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "plan_control/MolvexPlan.h"
#include "plan_document/ParallelParts.h"

namespace molvex::test {
namespace {

TEST(ParallelParts, EveryPartRunsOnce) {
  for (const int parts : {0, 1, 2, 3, 17, 200}) {
    SCOPED_TRACE(parts);
    std::vector<std::atomic<int>> runs(static_cast<size_t>(std::max(parts, 1)));
    RunInParts(parts, [&runs](int i) { ++runs[size_t(i)]; });
    for (int i = 0; i < parts; ++i) EXPECT_EQ(runs[size_t(i)].load(), 1) << i;
  }
}

TEST(ParallelParts, AFailingPartFailsTheJobWithItsMessage) {
  constexpr int kParts = 16;
  for (const int failing : {0, 1, kParts / 2, kParts - 1}) {
    SCOPED_TRACE(failing);
    std::atomic<int> finished{0};
    const auto run = [&](int i) {
      if (i == failing) throw EMolvexPlanException("part " + QByteArray::number(i) + " cannot go on");
      QThread::usleep(200);  // the others still run when the failure comes
      ++finished;
    };
    try {
      RunInParts(kParts, run);
      ADD_FAILURE() << "the job did not fail";
    } catch (const EMolvexPlanException& error) {
      EXPECT_EQ(std::string(error.what()), "part " + std::to_string(failing) + " cannot go on");
    } catch (...) {
      ADD_FAILURE() << "the part's error did not come through";
    }
    EXPECT_EQ(finished.load(), kParts - 1);
  }
}

// Of several failures, the one of the first part in order, whatever finished first.
TEST(ParallelParts, OfSeveralFailuresTheFirstPartsComes) {
  const auto run = [](int i) {
    if (i == 9) throw std::runtime_error("nine");
    if (i == 3) {
      QThread::msleep(5);
      throw std::runtime_error("three");
    }
  };
  try {
    RunInParts(12, run);
    ADD_FAILURE() << "the job did not fail";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "three");
  }
}

}  // namespace
}  // namespace molvex::test
