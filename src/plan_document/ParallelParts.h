#pragma once
// Running the independent parts of one job side by side: the bands of a paint, the
// objects of a plan being written.

#include <functional>

namespace molvex {

// Calls run(0) .. run(parts - 1), each once, on this thread and on helpers from the
// global thread pool, and returns when all are done; then rethrows what the first
// failing part raised.
void RunInParts(int parts, const std::function<void(int)>& run);

}  // namespace molvex
