// libFuzzer: a picture line of a plan ("TYPE,HEX") decoded, encoded again and drawn.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  molvex::fuzz::StartQtOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  molvex::fuzz::ReadPictureText(data, size);
  return 0;
}
