#pragma once
// The files of minisign: public key, secret key and signature, read from and written to
// their text form. Each is an "untrusted comment: " line and a base64 line (a signature adds
// a "trusted comment: " line and a second base64 line):
//
//   public key  "Ed" | key id (8) | Ed25519 public key (32)
//   secret key  "Ed" | KDF "Sc" or 0 0 | "B2" | salt (32) | opslimit (8, LE) | memlimit (8, LE)
//               | key id (8) | Ed25519 secret key (64) | BLAKE2b-256 checksum (32)
//               (the last 104 bytes XORed with scrypt's output when the KDF is "Sc")
//   signature   "ED" (signs the BLAKE2b-512 of the file) or "Ed" (signs the file itself)
//               | key id (8) | Ed25519 signature (64); then the trusted comment and the
//               global signature (64), an Ed25519 signature of signature | trusted comment.
//
// Reading checks the form only; the keys and signatures are checked elsewhere.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

using MinisignKeyId = std::array<uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED": the signature is of the file's BLAKE2b-512
  MinisignKeyId key_id{};
  std::array<uint8_t, 64> signature{};
  std::string untrusted_comment;
  std::string trusted_comment;
  std::array<uint8_t, 64> global_signature{};
};

struct MinisignSecretKey {
  bool encrypted = false;  // KDF "Sc": `sealed` is XORed with scrypt's output
  std::array<uint8_t, 32> salt{};
  uint64_t opslimit = 0, memlimit = 0;
  // Key id (8), Ed25519 secret key (64: seed and public key), checksum (32); sealed when
  // encrypted.
  std::array<uint8_t, 104> sealed{};
  std::string untrusted_comment;
};

// The longest comments read or written, without their prefixes: within minisign's line
// buffers of 1024 and 8192 bytes.
inline constexpr std::size_t kLongestUntrustedComment = 1000;
inline constexpr std::size_t kLongestTrustedComment = 8000;

// The largest key or signature file read: room for the longest comments.
inline constexpr std::size_t kLargestMinisignFile = 1 << 16;

// Reads a public key file. Nullopt, with the reason in `error`, when it is none.
std::optional<MinisignPublicKey> ReadMinisignPublicKey(std::string_view text, std::string& error);
// The public key file, with the comment minisign writes ("minisign public key <ID>").
std::string WriteMinisignPublicKey(const MinisignPublicKey& key);

// Reads a signature file. Nullopt, with the reason in `error`, when it is none (a missing
// line, a truncated or overlong one, an unknown algorithm).
std::optional<MinisignSignature> ReadMinisignSignature(std::string_view text, std::string& error);
// The signature file. The comments must hold no line break.
std::string WriteMinisignSignature(const MinisignSignature& signature);

// Reads a secret key file. Nullopt, with the reason in `error`, when it is none.
std::optional<MinisignSecretKey> ReadMinisignSecretKey(std::string_view text, std::string& error);
// The secret key file.
std::string WriteMinisignSecretKey(const MinisignSecretKey& key);

// The key id as minisign prints it: 16 upper-case hex digits of the id read as a
// little-endian number.
std::string MinisignKeyIdText(const MinisignKeyId& key_id);

}  // namespace korvant
