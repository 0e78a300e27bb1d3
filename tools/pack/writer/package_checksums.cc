/*
 * Works out the names of the checksum and signature files that sit beside a package, and writes
 * the checksum file. HashHostFile hashes a host file by reading it in 1 MiB pieces.
 * WriteChecksumFile hashes each listed file in turn, pairs each digest with the file's bare name,
 * formats the list and writes it through WritePackageFile. The first file that cannot be read
 * stops the whole write, and that file's message is left in `error`.
 */
#include "pack/writer/package_checksums.h"

#include <fstream>

#include "integrity/checksum_file.h"
#include "pack/writer/package_writer.h"

namespace korvant {

std::string ChecksumFileName(const std::string& first_volume) {
  // When there is no dot, rfind gives npos and substr keeps the whole name. Only one trailing '1'
  // is dropped, so "DISK11.PAK" gives "DISK1.SHA256".
  std::string base = first_volume.substr(0, first_volume.rfind('.'));
  if (!base.empty() && base.back() == '1') base.pop_back();
  return base + ".SHA256";
}

std::string SignatureFileName(const std::string& checksum_file) { return checksum_file + ".minisig"; }

std::optional<Sha256Digest> HashHostFile(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  Sha256Hasher hasher;
  std::vector<char> buffer(1 << 20);
  // The last short read sets eof and fail together, and gcount still reports the bytes it got, so
  // those bytes are hashed before the loop ends.
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    hasher.Update({reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<std::size_t>(in.gcount())});
  }
  // Only a stream that stopped at end of file and not on a hard error counts as read. A file that
  // never opened has no eof set, so it reports the same error.
  if (!in.eof() || in.bad()) {
    error = path.string() + " cannot be read";
    return std::nullopt;
  }
  return hasher.Finish();
}

bool WriteChecksumFile(const std::filesystem::path& directory, const std::string& name,
                       const std::vector<std::filesystem::path>& files, std::string& error) {
  std::vector<ChecksumEntry> entries;
  for (const std::filesystem::path& file : files) {
    std::optional<Sha256Digest> digest = HashHostFile(file, error);
    if (!digest) return false;
    // Only the bare file name is recorded, so the lines name the files relative to the checksum
    // file's directory.
    entries.push_back({file.filename().string(), *digest});
  }
  return WritePackageFile(directory / name, FormatChecksumFile(entries), error);
}

}  // namespace korvant
