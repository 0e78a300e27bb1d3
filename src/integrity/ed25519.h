#pragma once
// Ed25519 signatures (RFC 8032, pure), by libcrypto.

#include <array>
#include <cstdint>
#include <span>

namespace korvant {

using Ed25519PublicKey = std::array<uint8_t, 32>;
using Ed25519Seed = std::array<uint8_t, 32>;
using Ed25519Signature = std::array<uint8_t, 64>;

// Whether `signature` is `key`'s signature of `message`.
bool Ed25519Verify(const Ed25519PublicKey& key, std::span<const uint8_t> message, const Ed25519Signature& signature);

// The signature of `message` by the key made from `seed`.
Ed25519Signature Ed25519Sign(const Ed25519Seed& seed, std::span<const uint8_t> message);

// The public key that belongs to `seed`.
Ed25519PublicKey Ed25519PublicKeyOf(const Ed25519Seed& seed);

}  // namespace korvant
