#pragma once
// The fuzz targets: one body per reader of outside input, given the bytes libFuzzer made up
// (or a seed, or a kept input that once failed). A body returns 0 for any input; a promise
// of the reader that does not hold ends the process through FuzzCheck, and memory faults
// and undefined behaviour end it through the sanitizers. The libFuzzer programs wrap one
// body each (libfuzzer_entry.cc); the test suite replays every seed and kept input through
// the same bodies.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvant::fuzz {

using FuzzBody = int (*)(const uint8_t* data, std::size_t size);

struct FuzzTarget {
  std::string_view name;  // the folder name under tests/fuzz/corpus and tests/fuzz/kept
  FuzzBody body;
};

// Every target, in the order scripts/fuzz.sh runs them.
std::span<const FuzzTarget> FuzzTargets();

// Prints `what` and aborts unless `holds`: the fuzzer keeps the input, a replay fails.
void FuzzCheck(bool holds, const char* what);

int FuzzLzhufDecoder(const uint8_t* data, std::size_t size);
int FuzzKeyParser(const uint8_t* data, std::size_t size);
int FuzzScreenScript(const uint8_t* data, std::size_t size);
int FuzzCondition(const uint8_t* data, std::size_t size);
int FuzzConfigScan(const uint8_t* data, std::size_t size);
int FuzzConfigRewrite(const uint8_t* data, std::size_t size);
int FuzzMessageCatalog(const uint8_t* data, std::size_t size);
int FuzzScenario(const uint8_t* data, std::size_t size);
int FuzzBlockCatalogue(const uint8_t* data, std::size_t size);
int FuzzFileTemplate(const uint8_t* data, std::size_t size);
int FuzzPackManifest(const uint8_t* data, std::size_t size);
int FuzzChecksumFile(const uint8_t* data, std::size_t size);
int FuzzMinisign(const uint8_t* data, std::size_t size);
int FuzzPackageHeader(const uint8_t* data, std::size_t size);
int FuzzBlockHeader(const uint8_t* data, std::size_t size);
int FuzzCommandStream(const uint8_t* data, std::size_t size);
int FuzzInstallation(const uint8_t* data, std::size_t size);

}  // namespace korvant::fuzz
