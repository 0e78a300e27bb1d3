#pragma once
// Signing a package and making keys: what `korvant-pack build --sign` and `korvant-pack keygen`
// do with files.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pack/signing/signing_key.h"

namespace korvant {

// The key in the minisign secret key file `path`, unlocked with the password (see
// ReadSigningPassword) when it is encrypted. Nullopt, with a message, otherwise.
std::optional<SigningKey> LoadSigningKey(const std::filesystem::path& path, std::string& error);

// Signs `directory`/`checksum_name` into its .minisig file beside it; both comments name
// `package` and the date of `now`. The path written goes to `written`. False, with a
// message, when a file cannot be read or written.
bool SignChecksumFile(const SigningKey& key, const std::filesystem::path& directory, const std::string& checksum_name,
                      const std::string& package, std::time_t now, std::filesystem::path& written, std::string& error);

// Writes the checksum file of the files in `written` (all in `directory`, the package whose
// first volume is `package`) and, with a key, its signature dated `now`; adds both to
// `written`. False, with a message, when a file cannot be read or written.
bool WriteIntegrityFiles(const std::string& package, const std::filesystem::path& directory,
                         const std::optional<SigningKey>& key, std::time_t now,
                         std::vector<std::filesystem::path>& written, std::string& error);

// Removes the checksum file and its signature of an earlier build from `directory`: they
// would not match the package about to be written there.
void RemoveIntegrityFiles(const std::string& package, const std::filesystem::path& directory);

// Writes a new key pair: the secret key (mode 0600, encrypted with a password unless
// `password` is nullopt) and the public key. Existing files are kept unless `overwrite`.
// False, with a message, when a file exists or cannot be written.
bool WriteKeyPair(const std::filesystem::path& secret_key, const std::filesystem::path& public_key,
                  const std::optional<std::string>& password, bool overwrite, std::string& error,
                  const ScryptLimits& limits = kMinisignScryptLimits);

}  // namespace korvant
