#pragma once
// Names as the install log holds them: JSON strings are UTF-8, DOS names are code page 852
// (every byte has its character, so they always convert), and host paths are whatever bytes
// the host file system holds.

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace korvant {

// A DOS name or text (code page 852) as a JSON string.
nlohmann::json DosText(std::string_view cp852);

// Adds the host path to `record`: "host" when its bytes are UTF-8, otherwise "host_hex" with
// every byte as two hexadecimal digits, so that no name is ever changed on its way.
void AddHostPath(nlohmann::json& record, const std::filesystem::path& host, const char* key = "host");

// The host path a record holds under `key` (or `key` + "_hex"); nullopt when neither is
// there or the digits are not hexadecimal.
std::optional<std::filesystem::path> HostPathOf(const nlohmann::json& record, const char* key = "host");

// Whether `bytes` are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

}  // namespace korvant
