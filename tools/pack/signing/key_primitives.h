#pragma once
// What a minisign secret key file needs beside Ed25519, from the crypto library: minisign's key
// checksum (BLAKE2b with 32 bytes of output), scrypt, random bytes, wiping and comparing
// secrets.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvant {

// The unkeyed BLAKE2b-256 of `bytes` (libsodium's crypto_generichash with 32 bytes out).
std::array<uint8_t, 32> Blake2b256Of(std::span<const uint8_t> bytes);

// scrypt of `password` and `salt` with N = `n`, r = 8 and p = `p`, filling `out`.
void Scrypt(std::string_view password, std::span<const uint8_t> salt, uint64_t n, uint32_t p,
            std::span<uint8_t> out);

// Random bytes from the system's generator; `secret` ones for key material.
void FillRandom(std::span<uint8_t> out, bool secret);

// Overwrites `bytes` with zeros in a way the compiler keeps.
void Wipe(std::span<uint8_t> bytes);

// Whether the two equally long spans hold the same bytes, in a time that does not tell where
// they differ.
bool SameSecret(std::span<const uint8_t> a, std::span<const uint8_t> b);

}  // namespace korvant
