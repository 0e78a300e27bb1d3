/*
 * Converts names between their DOS, host and JSON forms: DosText turns code page 852 into a UTF-8
 * JSON string, AddHostPath stores a host path under `key`, or as hex digits under `key_hex` when
 * its bytes are not UTF-8, and HostPathOf turns either form back into the same path.
 */
#include "install_log/json_names.h"

#include "dos/host_files.h"
#include "text/cp852.h"

namespace korvant {

nlohmann::json DosText(std::string_view cp852) { return Cp852ToUtf8(cp852); }

bool IsUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    // The loop relies on DecodeUtf8 moving `pos` past each sequence; an empty string counts as
    // UTF-8.
    if (!DecodeUtf8(bytes, pos)) return false;
  }
  return true;
}

void AddHostPath(nlohmann::json& record, const std::filesystem::path& host, const char* key) {
  const std::string bytes = Utf8Of(host);
  if (IsUtf8(bytes)) {
    record[key] = bytes;
    return;
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Each byte becomes two lower-case digits, high nibble first: 0xE9 gives "e9".
  for (unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  record[std::string(key) + "_hex"] = hex;
}

std::optional<std::filesystem::path> HostPathOf(const nlohmann::json& record, const char* key) {
  auto plain = record.find(key);
  // The plain key wins when a record holds both forms.
  if (plain != record.end() && plain->is_string()) return HostPathFromUtf8(plain->get<std::string>());
  auto hex = record.find(std::string(key) + "_hex");
  if (hex == record.end() || !hex->is_string()) return std::nullopt;
  const std::string& digits = hex->get_ref<const std::string&>();
  // An odd count of digits, or any upper-case or other character, makes the record unreadable
  // rather than guessed at.
  if (digits.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    auto value = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      return -1;
    };
    int high = value(digits[i]);
    int low = value(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "e9" gives 14*16+9 = 233.
    bytes += static_cast<char>(high * 16 + low);
  }
  return HostPathFromUtf8(bytes);
}

}  // namespace korvant
