// libFuzzer's entry for every fuzzer: each program is built from this file with the
// input's work named by MOLVEX_FUZZ_ENTRY (a function of FuzzEntries.h) or, for the
// picture decoders, by MOLVEX_FUZZ_KIND (a GraphicKind).
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  molvex::fuzz::StartQtOnce();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#ifdef MOLVEX_FUZZ_KIND
  molvex::fuzz::DecodeGraphic(molvex::GraphicKind::MOLVEX_FUZZ_KIND, data, size);
#else
  molvex::fuzz::MOLVEX_FUZZ_ENTRY(data, size);
#endif
  return 0;
}
