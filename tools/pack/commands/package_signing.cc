/*
 * Writes the files that let a package be checked later, and makes signing keys.
 * WriteIntegrityFiles writes the checksum file over the paths already in written, then signs it
 * through SignChecksumFile when a key is given, appending each new path. RemoveIntegrityFiles
 * clears that pair from an earlier build. LoadSigningKey reads a minisign secret key and asks for
 * a password only when the key is encrypted. WriteKeyPair checks both target paths before writing
 * anything, then writes the secret key before the public key and wipes the buffers that held
 * secret material.
 */
#include "pack/commands/package_signing.h"


#include <algorithm>
#include <cstring>

#include "dos/host_clock.h"
#include "dos/host_files.h"
#include "integrity/checksum_file.h"
#include "integrity/minisign_format.h"
#include "pack/commands/password_prompt.h"
#include "pack/manifest/host_file.h"
#include "pack/signing/minisign_signer.h"
#include "pack/writer/package_checksums.h"
#include "pack/writer/package_writer.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Writes `text` to a new file `path` with `mode` (replacing an existing one only when
// `overwrite`), never through a symbolic link.
bool WriteNewFile(const fs::path& path, const std::string& text, uint32_t permissions, bool overwrite,
                  std::string& error) {
  int dos_error = 0;
  // Without overwrite, creation fails when the file already exists.
  HostHandle file = CreateHostFile(path, overwrite ? HostCreation::kTruncate : HostCreation::kNewOnly, dos_error);
  auto size = static_cast<int32_t>(text.size());
  // The short-circuit order sets the permissions before any byte is written, so the key's text is
  // never held under wider default permissions; the write must return exactly the full size.
  bool ok = file != kNoHostHandle && (dos_error = SetHostFilePermissions(file, permissions)) == 0 &&
            WriteHostFile(file, text.data(), size, dos_error) == size;
  // The handle is closed whenever it was opened, even after a failed step, and a failing close
  // fails the whole write.
  if (file != kNoHostHandle && !CloseHostFile(file, dos_error)) ok = false;
  if (!ok) error = "cannot write " + Utf8Of(path) + " (DOS error " + std::to_string(dos_error) + ")";
  return ok;
}

// The date is taken in UTC as YYYY-MM-DD, so it does not depend on the local time zone; the
// 16-byte buffer holds its 10 characters and the terminator.
std::string Date(std::time_t now) {
  std::tm utc{};
  UtcTimeAt(now, utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
  return text;
}

}  // namespace

std::optional<SigningKey> LoadSigningKey(const fs::path& path, std::string& error) {
  std::optional<std::string> text = ReadRegularFile(path, kLargestMinisignFile, error);
  if (!text) return std::nullopt;
  std::optional<MinisignSecretKey> secret = ReadMinisignSecretKey(*text, error);
  if (!secret) {
    error = path.string() + " is no minisign secret key: " + error;
    return std::nullopt;
  }
  std::string password;
  // An unencrypted key is unlocked with the empty password.
  if (secret->encrypted) {
    std::optional<std::string> typed = ReadSigningPassword("Password for the secret key: ", false, error);
    if (!typed) return std::nullopt;
    password = std::move(*typed);
  }
  std::optional<SigningKey> key = UnlockSigningKey(*secret, password, error);
  // The typed password is wiped whether or not unlocking succeeded.
  std::fill(password.begin(), password.end(), '\0');
  if (!key) error = path.string() + ": " + error;
  return key;
}

bool SignChecksumFile(const SigningKey& key, const fs::path& directory, const std::string& checksum_name,
                      const std::string& package, std::time_t now, fs::path& written, std::string& error) {
  std::optional<std::string> text = ReadRegularFile(directory / checksum_name, kLargestChecksumFile, error);
  if (!text) return false;
  std::string date = Date(now);
  // The second comment carries tab-separated key:value fields: the time in seconds, the checksum
  // file, the package and the date.
  MinisignSignature signature = SignWithMinisign(
      key, {reinterpret_cast<const uint8_t*>(text->data()), text->size()},
      "signature of package " + package + " from korvant-pack, " + date,
      "timestamp:" + std::to_string(now) + "\tfile:" + checksum_name + "\thashed\tpackage:" + package + "\tdate:" + date);
  written = directory / SignatureFileName(checksum_name);
  return WritePackageFile(written, WriteMinisignSignature(signature), error);
}

bool WriteIntegrityFiles(const std::string& package, const fs::path& directory, const std::optional<SigningKey>& key,
                         std::time_t now, std::vector<fs::path>& written, std::string& error) {
  std::string checksum_name = ChecksumFileName(package);
  // The checksum file covers only the paths written so far; its own path is added afterwards, so
  // it does not list itself.
  if (!WriteChecksumFile(directory, checksum_name, written, error)) return false;
  written.push_back(directory / checksum_name);
  if (!key) return true;
  fs::path signature;
  if (!SignChecksumFile(*key, directory, checksum_name, package, now, signature, error)) return false;
  written.push_back(signature);
  return true;
}

void RemoveIntegrityFiles(const std::string& package, const fs::path& directory) {
  std::string checksum_name = ChecksumFileName(package);
  std::error_code ignored;
  // Errors are ignored because on a first build neither file exists.
  fs::remove(directory / SignatureFileName(checksum_name), ignored);
  fs::remove(directory / checksum_name, ignored);
}

bool WriteKeyPair(const fs::path& secret_key, const fs::path& public_key, const std::optional<std::string>& password,
                  bool overwrite, std::string& error, const ScryptLimits& limits) {
  for (const fs::path& path : {secret_key, public_key}) {
    std::error_code ignored;
    // symlink_status makes even a dangling symbolic link count as existing; both paths are checked
    // before either is written, so a refusal leaves nothing behind.
    if (!overwrite && fs::symlink_status(path, ignored).type() != fs::file_type::not_found) {
      error = path.string() + " exists already (--force replaces it)";
      return false;
    }
  }
  SigningKey key = GenerateSigningKey();
  std::string secret_text = WriteMinisignSecretKey(LockSigningKey(key, password, limits));
  // The secret key goes first; if it fails, the public key is not written, but a secret key
  // already written stays when the public key fails.
  bool ok = WriteNewFile(secret_key, secret_text, 0600, overwrite, error) &&
            WriteNewFile(public_key, WriteMinisignPublicKey(PublicKeyOf(key)), 0644, overwrite, error);
  std::fill(secret_text.begin(), secret_text.end(), '\0');
  return ok;
}

}  // namespace korvant
