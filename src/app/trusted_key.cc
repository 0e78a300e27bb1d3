/*
 * Picks the key file from the option or else the environment, accepts only a regular file within
 * the minisign size limit, and parses it as a minisign public key; every failure comes back as a
 * message that names where the file was given.
 */
#include "app/trusted_key.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace korvant {

TrustedKeyChoice LoadTrustedKey(const std::string& option, const std::string& env) {
  TrustedKeyChoice choice;
  // A non-empty option wins even when the environment names another file.
  const std::string& file = option.empty() ? env : option;
  if (file.empty()) return choice;
  // The origin tells the user whether to correct the option or the environment variable.
  std::string origin = (option.empty() ? "KORVANT_TRUSTED_KEY " : "--trusted-key ") + file;
  std::error_code ec;
  // A FIFO or a device would hang or feed without end.
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kLargestMinisignFile) {
    choice.error = origin + ": no such key file (a minisign public key of at most " +
                   std::to_string(kLargestMinisignFile) + " bytes)";
    return choice;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why = "cannot be read";
  // A stream error keeps the message "cannot be read"; the key is cleared whenever an error is
  // set, so the two fields never both hold something.
  if (in.bad() || !(choice.key = ReadMinisignPublicKey(text, why))) {
    choice.key.reset();
    choice.error = origin + ": no minisign public key: " + why;
  }
  return choice;
}

}  // namespace korvant
