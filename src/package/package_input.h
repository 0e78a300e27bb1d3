#pragma once
// Reading the open package volume strictly forwards. Numbers and records are strict: a
// failed or short read is the fatal run-time error. Counted strings are lenient.

#include <cstdint>
#include <string>

#include "startup/startup_state.h"

namespace korvant {

// Reads exactly `count` bytes or ends the process with run-time error 100.
void ReadPackageBytes(StartupState& state, void* buffer, int32_t count);
uint8_t ReadPackageByte(StartupState& state);
uint16_t ReadPackageWord(StartupState& state);
int32_t ReadPackageLong(StartupState& state);

// A length byte and that many bytes, cut to `capacity`; empty when the package cannot
// supply them (reading goes on).
std::string ReadCountedString(StartupState& state, std::size_t capacity);

// Moves the position by `delta` bytes (strict).
void SeekPackage(StartupState& state, int64_t delta);

// Bytes left in the open volume after the current position (strict).
int64_t RemainingInVolume(StartupState& state);

// The run-time error for a failed read of the package.
[[noreturn]] void PackageReadError(StartupState& state);

}  // namespace korvant
