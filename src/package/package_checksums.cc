/*
 * Checks package files against a SHA-256 checksum file beside the package, which may carry a
 * minisign signature. LoadPackageChecksums reads the checksum file, checks its signature before
 * parsing it, and stores the list in reader.source.checksums. It then checks the package file that
 * is already open. CheckOpenedVolume and OpenPackageCompanion check later volumes and companion
 * files against the stored list, and a failure ends the run through EndForIntegrity. Without a
 * trusted key, a missing checksum file leaves the list empty, and every later check is then
 * skipped.
 */
#include "package/package_checksums.h"

#include <filesystem>
#include <vector>

#include "dos/fatal_error.h"
#include "dos/host_files.h"
#include "integrity/sha256.h"
#include "integrity/signature_check.h"
#include "package/volume_path.h"

namespace korvant {
namespace {

// Big pieces: a volume is hashed at the speed of the page cache.
constexpr int32_t kHashPiece = 1 << 20;

// The suffix is appended to the checksum file's full path, so GAME.SHA256 is signed by
// GAME.SHA256.minisig.
const char* const kSignatureSuffix = ".minisig";

IntegrityFailure Failure(IntegrityProblem problem, std::string_view path, std::string detail) {
  return {problem, std::string(path), std::move(detail)};
}

// The name of the open file as the host spells it: the name the checksum file lists.
std::string HostName(const DosFile& file) { return Utf8Of(HostPathFromUtf8(file.host_path()).filename()); }

// The last component of a DOS path.
std::string_view DosFileName(std::string_view path) {
  // Both a backslash and a drive colon end the directory part, so "A:FOO.PAK" gives "FOO.PAK".
  std::size_t cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded; every other byte must match exactly.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The line for `name`: spelled alike, or else alike but for the letter case, since DOS names
// have none (a diskette copied by a tool that lowers the names still installs).
const ChecksumEntry* FindListed(const ChecksumList& list, std::string_view name) {
  // An exact spelling wins over one that differs only in case.
  if (const ChecksumEntry* entry = FindChecksum(list, name)) return entry;
  for (const ChecksumEntry& entry : list.entries) {
    if (SameIgnoringAsciiCase(entry.name, name)) return &entry;
  }
  return nullptr;
}

// The whole of a small open file; nullopt, with the reason in `why`, when it is larger than
// `limit` or cannot be read.
std::optional<std::string> ReadWhole(DosFile& file, std::size_t limit, std::string& why) {
  int64_t size = file.Size();
  if (size < 0) {
    why = "cannot be read";
    return std::nullopt;
  }
  // A negative size counts as unreadable. Anything over the limit is refused before any bytes are
  // read.
  if (static_cast<uint64_t>(size) > limit) {
    why = "is larger than " + std::to_string(limit) + " bytes";
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // A short read counts as unreadable too.
  if (file.Read(bytes.data(), static_cast<int32_t>(size)) != size) {
    why = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

// The signature beside the checksum file at `checksum_path`, whose bytes are `checksums`:
// required and checked with the trusted key, read for its form only without one.
std::optional<IntegrityFailure> CheckSignature(PackageReader& reader, const std::string& checksum_path,
                                               const std::string& checksums) {
  const std::optional<MinisignPublicKey>& key = reader.source.trusted_key;
  std::string path = checksum_path + kSignatureSuffix;
  DosFile file = reader.dos.Open(path, OpenMode::kReadOnly);
  if (!file.is_open()) {
    // A missing signature is acceptable only when no trusted key is configured.
    if (!key) return std::nullopt;
    return Failure(IntegrityProblem::kMissing, path, "no signature, which the trusted key requires");
  }
  std::string why;
  std::optional<std::string> text = ReadWhole(file, kLargestMinisignFile, why);
  std::optional<MinisignSignature> signature;
  if (text) signature = ReadMinisignSignature(*text, why);
  // A signature file that is present but malformed is refused even without a trusted key.
  if (!signature) return Failure(IntegrityProblem::kSignatureRefused, path, "no minisign signature: " + why);
  // Without a key, only the signature's form has been checked, and its content is not verified.
  if (!key) return std::nullopt;
  SignatureVerdict verdict = CheckMinisignSignature(
      *key, *signature, {reinterpret_cast<const uint8_t*>(checksums.data()), checksums.size()});
  if (verdict == SignatureVerdict::kGood) return std::nullopt;
  return Failure(IntegrityProblem::kSignatureRefused, path,
                 "signature refused: " + DescribeVerdict(verdict, *key, *signature));
}

}  // namespace

int IntegrityErrorCode(IntegrityProblem problem) {
  return problem == IntegrityProblem::kMissing ? kRtFileNotFound : kRtDiskRead;
}

std::string ChecksumFilePath(const VolumeNaming& naming) {
  // Works on a copy passed through LeaveFirstVolume, so the caller's naming is untouched and the
  // name is built from that copy's base name. With base GAME and program_dir C:\SETUP, the path is
  // C:\SETUP\GAME.SHA256.
  VolumeNaming first = naming;
  LeaveFirstVolume(first);
  std::string name = first.package_base_name.str() + ".SHA256";
  if (naming.program_dir.empty()) return name;
  return naming.program_dir.str() + "\\" + name;
}

std::optional<IntegrityFailure> LoadPackageChecksums(PackageReader& reader) {
  PackageSource& source = reader.source;
  // Cleared first, so that any early return leaves no list and the later checks stay off.
  source.checksums.reset();
  std::string path = ChecksumFilePath(source.volume);
  DosFile file = reader.dos.Open(path, OpenMode::kReadOnly);
  if (!file.is_open()) {
    if (!source.trusted_key) return std::nullopt;
    return Failure(IntegrityProblem::kMissing, path, "no checksum file, which the trusted key requires");
  }
  std::string why;
  std::optional<std::string> text = ReadWhole(file, kLargestChecksumFile, why);
  if (!text) return Failure(IntegrityProblem::kChecksumFileUnusable, path, "checksum file " + why);
  // Whose the list is counts before what it says.
  if (std::optional<IntegrityFailure> refused = CheckSignature(reader, path, *text)) return refused;
  ChecksumList list = ParseChecksumFile(*text);
  // Any parse problem refuses the whole file; only the first problem is reported.
  if (!list.problems.empty()) {
    return Failure(IntegrityProblem::kChecksumFileUnusable, path,
                   "unusable checksum file (" + list.problems.front() + ")");
  }
  // The host's spelling of the checksum file's name is kept for later messages.
  source.checksums = PackageChecksums{HostName(file), std::move(list)};
  return CheckPackageFile(*source.checksums, source.package_file, VolumePath(source.volume));
}

std::optional<IntegrityFailure> CheckPackageFile(const PackageChecksums& checksums, DosFile& file,
                                                 std::string_view path) {
  // The lookup uses the open file's host name, not the DOS path given for messages.
  const ChecksumEntry* entry = FindListed(checksums.list, HostName(file));
  if (entry == nullptr) return Failure(IntegrityProblem::kNotListed, path, "not listed in " + checksums.file_name);
  Sha256Hasher hasher;
  std::vector<uint8_t> piece(kHashPiece);
  // Hashes from the start of the file. The seek back to 0 afterwards lets callers read the file
  // from its beginning.
  bool read_whole = file.Seek(0);
  while (read_whole) {
    int32_t count = file.Read(piece.data(), kHashPiece);
    // A negative count is a read error; 0 is the end of the file.
    if (count < 0) read_whole = false;
    if (count <= 0) break;
    hasher.Update({piece.data(), static_cast<std::size_t>(count)});
  }
  // A read or seek failure is thrown as disk error 100 directly, not returned as an
  // IntegrityFailure.
  if (!read_whole || !file.Seek(0)) ThrowFatal(kRtDiskRead, "disk read error", std::string(path));
  if (hasher.Finish() != entry->digest) {
    return Failure(IntegrityProblem::kDamaged, path, "checksum mismatch (" + checksums.file_name + ")");
  }
  return std::nullopt;
}

void EndForIntegrity(PackagePrompts& prompts, const IntegrityFailure& failure) {
  // The user is told through the prompts before the run-time error is thrown.
  prompts.ReportIntegrityProblem(failure.problem, failure.path);
  ThrowFatal(IntegrityErrorCode(failure.problem), failure.detail, failure.path);
}

void CheckOpenedVolume(PackageReader& reader) {
  PackageSource& source = reader.source;
  // With no list loaded, volumes are not checked.
  if (!source.checksums) return;
  std::optional<IntegrityFailure> failure =
      CheckPackageFile(*source.checksums, source.package_file, VolumePath(source.volume));
  if (failure) EndForIntegrity(reader.prompts, *failure);
}

DosFile OpenPackageCompanion(PackageReader& reader, std::string_view path) {
  // The file is returned whether or not it opened. A missing file that the list does not name is
  // left to the caller.
  DosFile file = reader.dos.Open(path, OpenMode::kReadOnly);
  const std::optional<PackageChecksums>& checksums = reader.source.checksums;
  if (!checksums) return file;
  std::optional<IntegrityFailure> failure;
  if (file.is_open()) {
    failure = CheckPackageFile(*checksums, file, path);
  } else if (FindListed(checksums->list, DosFileName(path)) != nullptr) {
    failure = Failure(IntegrityProblem::kMissing, path, "file not found (listed in " + checksums->file_name + ")");
  }
  if (failure) EndForIntegrity(reader.prompts, *failure);
  return file;
}

}  // namespace korvant
