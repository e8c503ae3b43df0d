#pragma once
// The program ends right after its one command. What the command read is then left for
// the system to take back with the whole process, at once, where freeing a plan of
// 100,000 objects one by one costs tens of milliseconds. Commands run in-process (the
// tests) free everything as usual.

#include <memory>

namespace molvex {
class TPlanDocument;
}

namespace molvex::cli {

// Called by the program before its command runs.
void LeaveToProcessEnd();

// At a command's successful end: the plan is freed now, or, in the program, left to the
// process's end.
void DoneWith(std::unique_ptr<TPlanDocument>& plan);

// Ends the program with the status, output flushed, without the teardown it would leave
// to the system anyway.
[[noreturn]] void EndProcess(int status);

}  // namespace molvex::cli
