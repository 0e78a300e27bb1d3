#pragma once
// Base64 in the standard alphabet with '=' padding, as minisign writes its keys and
// signatures.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvant {

// The base64 text of `bytes`.
std::string EncodeBase64(std::span<const uint8_t> bytes);

// The bytes of `text`, or nullopt when it is no strict base64: a length that is not a
// multiple of 4, a character outside the alphabet, or padding anywhere but at the end.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace korvant
