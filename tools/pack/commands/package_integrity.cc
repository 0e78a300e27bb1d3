/*
 * Checks the integrity files beside a package: the checksum file, each file it lists, the volumes
 * and catalogue it leaves out, and a minisign signature over the checksum file's exact text.
 * IntegrityCheck lists the package directory once when it is built, mapping upper-cased names to
 * their spelling on disk, so that lookups of the package's own file names ignore case. Run goes in
 * a fixed order: signature, parse problems, listed files, then unlisted files. Each failure is
 * printed to err and counted, and the summary goes to out only when none occurred. A missing
 * checksum file is a failure only when a trusted key is given.
 */
#include "pack/commands/package_integrity.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <string>

#include "integrity/checksum_file.h"
#include "integrity/minisign_format.h"
#include "integrity/signature_check.h"
#include "pack/manifest/host_file.h"
#include "pack/writer/package_checksums.h"
#include "pack/writer/package_writer.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching std::toupper as negative values,
  // which it does not accept.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

class IntegrityCheck {
 public:
  IntegrityCheck(const fs::path& package, std::ostream& out, std::ostream& err)
      : directory_(package.parent_path().empty() ? fs::path(".") : package.parent_path()),
        first_volume_(package.filename().string()),
        out_(out),
        err_(err) {
    // With the error_code form, an unreadable directory ends the loop at once and leaves on_disk_
    // empty, so the files then look absent.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory_, error)) {
      // When two names differ only in case, emplace keeps the first one the listing yields.
      on_disk_.emplace(Upper(entry.path().filename().string()), entry.path().filename().string());
    }
  }

  int Run(const std::optional<fs::path>& trusted_key) {
    std::optional<std::string> checksum_name = OnDisk(ChecksumFileName(first_volume_));
    if (!checksum_name) {
      if (trusted_key) Fail(ChecksumFileName(first_volume_), "missing; the trusted key needs it and its signature");
      return failures_;
    }
    std::string error;
    std::optional<std::string> text = ReadRegularFile(directory_ / *checksum_name, kLargestChecksumFile, error);
    if (!text) {
      Fail(*checksum_name, "cannot be used: " + error);
      return failures_;
    }
    // The signature is checked on the raw text before it is parsed, so signature failures are
    // reported even for malformed text.
    CheckSignature(*checksum_name, *text, trusted_key);
    ChecksumList list = ParseChecksumFile(*text);
    for (const std::string& problem : list.problems) Fail(*checksum_name, problem);
    int matching = 0;
    // Every entry is checked even after a failure, so all damaged or missing files are reported in
    // one run.
    for (const ChecksumEntry& entry : list.entries) matching += CheckListed(entry, *checksum_name) ? 1 : 0;
    ReportUnlisted(list, *checksum_name);
    if (failures_ == 0) out_ << "checksums: " << matching << " files match " << *checksum_name << "\n";
    return failures_;
  }

 private:
  // The name of the file in the package's directory called `name` in any case.
  std::optional<std::string> OnDisk(const std::string& name) const {
    auto found = on_disk_.find(Upper(name));
    if (found == on_disk_.end()) return std::nullopt;
    return found->second;
  }

  void Fail(const std::string& file, const std::string& why) {
    err_ << file << ": " << why << "\n";
    ++failures_;
  }

  bool CheckListed(const ChecksumEntry& entry, const std::string& checksum_name) {
    std::string error;
    // The listed name is joined to the directory as written, not looked up through on_disk_.
    fs::path path = directory_ / entry.name;
    // SIZE_MAX puts no bound on the size; this only tests that a regular file is there.
    if (!RegularFileSize(path, SIZE_MAX, error)) {
      Fail(entry.name, "missing (listed in " + checksum_name + ")");
      return false;
    }
    std::optional<Sha256Digest> digest = HashHostFile(path, error);
    if (!digest) {
      Fail(entry.name, error);
      return false;
    }
    if (*digest != entry.digest) {
      Fail(entry.name, "does not match its checksum in " + checksum_name + ": damaged or changed");
      return false;
    }
    return true;
  }

  // Volumes and the catalogue of the package that lie beside it but are not listed.
  void ReportUnlisted(const ChecksumList& list, const std::string& checksum_name) {
    // A first volume with no CP852 form gives no volume names to look for, so nothing is reported
    // here.
    std::optional<std::string> dos_name = Utf8ToCp852(first_volume_);
    if (!dos_name) return;
    // The catalogue is appended last, and only when there are volume names, so the last index
    // marks it: with 3 volumes plus the catalogue, k = 3 is the catalogue.
    std::vector<std::string> names = VolumeFileNames(*dos_name, 255);
    if (!names.empty()) names.push_back(CatalogueFileName(*dos_name));
    for (std::size_t k = 0; k < names.size(); ++k) {
      std::optional<std::string> found = OnDisk(names[k]);
      // The lookup uses the spelling found on disk.
      if (found && !FindChecksum(list, *found)) {
        Fail(*found, std::string(k + 1 < names.size() ? "a volume" : "the block catalogue") +
                         " of the package that " + checksum_name + " does not list");
      }
    }
  }

  void CheckSignature(const std::string& checksum_name, const std::string& checksum_text,
                      const std::optional<fs::path>& trusted_key) {
    std::optional<MinisignPublicKey> key;
    std::string error;
    if (trusted_key) {
      std::optional<std::string> key_text = ReadRegularFile(*trusted_key, kLargestMinisignFile, error);
      if (key_text) key = ReadMinisignPublicKey(*key_text, error);
      // A key file that cannot be read and one that does not parse both end here, with the
      // reader's message in error; the signature is then not looked at.
      if (!key) {
        Fail(trusted_key->string(), "no minisign public key: " + error);
        return;
      }
    }
    std::string signature_name = SignatureFileName(checksum_name);
    std::optional<std::string> on_disk = OnDisk(signature_name);
    if (!on_disk) {
      // A missing signature fails only when a key was given; otherwise the checksum file may be
      // unsigned.
      if (key) Fail(signature_name, "missing; the trusted key requires the checksum file to be signed");
      return;
    }
    std::optional<std::string> text = ReadRegularFile(directory_ / *on_disk, kLargestMinisignFile, error);
    std::optional<MinisignSignature> signature;
    if (text) signature = ReadMinisignSignature(*text, error);
    // A signature file that is present is read and parsed even without a key, so a malformed one
    // fails in either case.
    if (!signature) {
      Fail(*on_disk, "no minisign signature: " + error);
      return;
    }
    if (!key) {
      out_ << "signature: " << *on_disk << " not checked (no trusted key given)\n";
      return;
    }
    SignatureVerdict verdict = CheckMinisignSignature(
        *key, *signature, {reinterpret_cast<const uint8_t*>(checksum_text.data()), checksum_text.size()});
    if (verdict != SignatureVerdict::kGood) {
      Fail(*on_disk, DescribeVerdict(verdict, *key, *signature));
      return;
    }
    out_ << "signature: " << DescribeVerdict(verdict, *key, *signature) << "\n";
  }

  fs::path directory_;
  std::string first_volume_;
  std::ostream& out_;
  std::ostream& err_;
  std::map<std::string, std::string> on_disk_;  // upper-case name: name
  // Raised by every Fail; Run returns it as the result.
  int failures_ = 0;
};

}  // namespace

int CheckPackageIntegrity(const fs::path& package, const std::optional<fs::path>& trusted_key, std::ostream& out,
                          std::ostream& err) {
  return IntegrityCheck(package, out, err).Run(trusted_key);
}

}  // namespace korvant
