// The libFuzzer program of one target: KORVANT_FUZZ_BODY names its body (see CMakeLists.txt
// in this folder). Built only with KORVANT_FUZZ.

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return korvant::fuzz::KORVANT_FUZZ_BODY(data, size);
}
