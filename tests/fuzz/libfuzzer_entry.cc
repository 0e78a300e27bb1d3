// The libFuzzer program of one target: KORVANT_FUZZ_BODY names its body (see CMakeLists.txt
// in this folder). Built only with KORVANT_FUZZ.

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  return korvant::fuzz::KORVANT_FUZZ_BODY(data, size);
}

// AddressSanitizer holds freed memory back (256 MB unless told) to catch a late use of it.
// One input frees at most a few hundred kilobytes, so 32 MB still covers many inputs; the
// default let a program grow by 256 MB of memory that every new allocation touched afresh,
// which cost a tenth of the time of the targets that allocate most. ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
