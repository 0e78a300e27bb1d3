#pragma once
// Reading the open package volume strictly forwards. Numbers and records are strict: a
// failed or short read is the fatal run-time error. Counted strings are lenient.

#include <cstdint>
#include <string>

#include "package/package_source.h"

namespace korvant {

// Reads exactly `count` bytes or ends the process with run-time error 100.
void ReadPackageBytes(PackageSource& source, void* buffer, int32_t count);
uint8_t ReadPackageByte(PackageSource& source);
uint16_t ReadPackageWord(PackageSource& source);
int32_t ReadPackageLong(PackageSource& source);

// A length byte and that many bytes, cut to `capacity`; empty when the package cannot
// supply them (reading goes on).
std::string ReadCountedString(PackageSource& source, std::size_t capacity);

// A length byte and that many bytes, cut to `capacity`, where the string must be there
// whole (strict).
std::string ReadWholeCountedString(PackageSource& source, std::size_t capacity);

// Moves the position by `delta` bytes (strict).
void SeekPackage(PackageSource& source, int64_t delta);

// Bytes left in the open volume after the current position (strict).
int64_t RemainingInVolume(PackageSource& source);

// The run-time error for a failed read of the package.
[[noreturn]] void PackageReadError(PackageSource& source);

}  // namespace korvant
