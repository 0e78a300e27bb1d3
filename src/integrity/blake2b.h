#pragma once
// BLAKE2b-512, the hash that minisign signs in place of the file.

#include <array>
#include <cstdint>
#include <span>

namespace korvant {

using Blake2b512Digest = std::array<uint8_t, 64>;

// The BLAKE2b-512 (unkeyed, 64 bytes out) of `bytes`.
Blake2b512Digest Blake2b512Of(std::span<const uint8_t> bytes);

}  // namespace korvant
