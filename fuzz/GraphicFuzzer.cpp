// libFuzzer: one picture decoder on raw file bytes; built once per decoder, the kind
// coming from MOLVEX_FUZZ_KIND.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  molvex::fuzz::StartQtOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  molvex::fuzz::DecodeGraphic(molvex::GraphicKind::MOLVEX_FUZZ_KIND, data, size);
  return 0;
}
