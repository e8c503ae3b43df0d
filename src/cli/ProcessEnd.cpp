/*
 * Chooses by one process-wide flag between freeing a finished plan and leaving it allocated, and
 * flushes the streams by hand because _Exit skips destructors and atexit handlers.
 */
#include "cli/ProcessEnd.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "plan_document/PlanDocument.h"

namespace molvex::cli {

namespace {
std::atomic<bool> leaveToProcessEnd{false};
}  // namespace

void LeaveToProcessEnd() { leaveToProcessEnd = true; }

void DoneWith(std::unique_ptr<TPlanDocument>& plan) {
  if (leaveToProcessEnd)
    (void)plan.release();
  else
    plan.reset();
}

void EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace molvex::cli
