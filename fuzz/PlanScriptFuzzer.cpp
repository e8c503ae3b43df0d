// libFuzzer: a plan script read, written, read again and painted.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  molvex::fuzz::StartQtOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  molvex::fuzz::ReadWriteAndPaintPlan(data, size);
  return 0;
}
