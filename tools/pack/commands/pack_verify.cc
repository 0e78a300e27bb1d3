/*
 * Verifies a package in three passes and folds their failures into one exit code. First
 * CheckPackageIntegrity checks the checksum and signature files. Then WalkPackage drives a
 * Verifier through every block and file with items decoded; the Verifier refuses names that leave
 * the target directory, records each block's header fields and sums a progress size per file.
 * Last, the block catalogue beside the package is checked against the recorded blocks. A walk
 * problem ends the run at once with 1; otherwise any counted damage gives 1, and the "sound" line
 * is printed only when there is none.
 */
#include "pack/commands/pack_verify.h"

#include "pack/commands/catalogue_check.h"
#include "pack/commands/display_text.h"
#include "pack/commands/package_integrity.h"
#include "pack/commands/package_walk.h"
#include "pack/manifest/host_file.h"
#include "pack/writer/package_image.h"
#include "pack/writer/package_writer.h"
#include "dos/dos_services.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Where OverallTotal stands in the package header: after the four bytes of the version.
constexpr int64_t kOverallTotalOffset = 4;
// Far more than 255 entries of the largest size.
constexpr std::size_t kLargestCatalogue = 1 << 20;

// Decodes everything (the readers unpack the header blobs themselves), looks at the names
// the installer would create, and keeps what the block catalogue must agree with.
class Verifier : public PackageVisitor {
 public:
  explicit Verifier(std::ostream& err) : err_(err) {}

  // Only OverallTotal is kept from the header; the startup state and the last argument play no
  // part in verifying.
  void Head(const PackageHeader& header, const StartupState&, uint8_t) override { overall_total_ = header.overall_total; }

  void Block(int number, const PackagePlace& place, const WalkedBlock& block) override {
    const BlockHeader& header = block.header;
    // The label is set before the block's files arrive, so every refusal for those files names
    // this block; it stays until the next Block call.
    block_label_ = "block " + std::to_string(number) + " (" + DisplayText(header.block_name.str()) + ")";
    // One entry per block, in walk order, which is the order CheckCatalogue later receives them
    // in.
    blocks_.push_back({place, header.block_title.str(), header.block_name.str(), header.target_dir_spec.str(),
                       header.block_condition.str(), header.block_flags, header.block_flags2});
  }

  void EnterSubdir(const std::string&, const std::string& subdir, const PackagePlace& place) override {
    // The refusal is counted but the walk goes on, so every such name in the package is reported,
    // not just the first.
    if (LeavesTargetDir(subdir)) Refuse(place, "subdirectory", subdir);
  }

  ItemSink* FileStart(const WalkedFile& file) override {
    if (LeavesTargetDir(file.relative_name)) Refuse(file.place, "file", file.relative_name);
    // No sink: the item is still decoded, and so checked, but its bytes are dropped.
    return nullptr;
  }

  void FileEnd(const WalkedFile& file, const PatchRecord*) override {
    // ProgressSize is applied to each file on its own, so rounding happens per file and not on the
    // sum; the sum is compared with OverallTotal after the walk.
    progress_total_ += ProgressSize(file.record.length);
  }

  int refused() const { return refused_; }
  const std::vector<CheckedBlock>& blocks() const { return blocks_; }
  int32_t overall_total() const { return overall_total_; }
  int64_t progress_total() const { return progress_total_; }

 private:
  void Refuse(const PackagePlace& place, const char* what, const std::string& name) {
    ++refused_;
    err_ << place.ToString() << ": " << block_label_ << ": " << what << " \"" << DisplayText(name)
         << "\" leads out of the target directory\n";
  }

  std::ostream& err_;
  std::string block_label_;
  int refused_ = 0;
  std::vector<CheckedBlock> blocks_;
  int32_t overall_total_ = 0;
  // Kept in 64 bits so that a long sum of file sizes is compared in full against the 32-bit header
  // total.
  int64_t progress_total_ = 0;
};

// Checks the block catalogue beside the package, as the installer finds it; returns what the
// sound line says of it, and counts the damage.
std::string CheckCatalogueBeside(const fs::path& package, const Verifier& verifier, const PackagePlace& end,
                                 std::ostream& err, int& damage) {
  // WalkPackage has already accepted this name as a DOS name before this runs, so its CP852 form
  // is present.
  std::string name = CatalogueFileName(*Utf8ToCp852(package.filename().string()));
  std::error_code error_code;
  DriveMap drives;
  // The package's directory becomes drive A, so the catalogue name is resolved through the same
  // DOS services the walk and the installer use.
  drives.Map('A', fs::absolute(package, error_code).parent_path());
  DosServices dos(drives);
  std::optional<fs::path> host = dos.HostPath("A:\\" + *Utf8ToCp852(name));
  // A missing catalogue is not damage; the phrase only ends up in the sound line.
  if (!host || !fs::exists(*host)) return "no block catalogue";
  // From here on, messages use the host's own spelling of the name.
  name = host->filename().string();
  std::string error;
  std::optional<std::string> bytes = ReadRegularFile(*host, kLargestCatalogue, error);
  if (!bytes) {
    err << error << "\n";
    ++damage;
    // An empty result is never shown: damage is now above zero, so the sound line that would carry
    // it is not printed.
    return "";
  }
  int warnings = 0;
  for (const CatalogueFinding& finding : CheckCatalogue(*bytes, name, verifier.blocks(), end)) {
    // Damage lines print bare and raise the caller's count; other findings print with a warning
    // prefix and count only toward the wording of the sound line.
    err << (finding.damage ? "" : "warning: ") << finding.text << "\n";
    (finding.damage ? damage : warnings) += 1;
  }
  // For example, 1 warning gives "agrees but for 1 warning", and 3 give "agrees but for 3
  // warnings".
  return "block catalogue " + name + (warnings == 0 ? " agrees" : " agrees but for " + std::to_string(warnings) +
                                                                     (warnings == 1 ? " warning" : " warnings"));
}

}  // namespace

int VerifyPackage(const fs::path& package, std::ostream& out, std::ostream& err,
                  const std::optional<fs::path>& trusted_key) {
  // The files are checked against their checksums first: a changed byte inside a compressed
  // item may well decode without a complaint.
  int failures = CheckPackageIntegrity(package, trusted_key, out, err);
  Verifier verifier(err);
  WalkSummary summary;
  // A walk problem returns 1 before the catalogue and total checks, which would only see part of
  // the blocks.
  if (std::optional<WalkProblem> problem = WalkPackage(package, ItemHandling::kDecode, verifier, summary)) {
    err << problem->ToString() << "\n";
    return 1;
  }
  // Refusals and integrity failures are summed here; catalogue damage is added through the
  // reference on the next line.
  int damage = verifier.refused() + failures;
  std::string catalogue = CheckCatalogueBeside(package, verifier, summary.end, err, damage);
  // Only a header total above the files' sum warns; a smaller one is silent, and the warning is
  // not counted as damage.
  if (verifier.overall_total() > verifier.progress_total()) {
    PackagePlace total_place = summary.end;
    // The total lives in the first volume at a fixed offset, so only the remaining fields of the
    // end place are kept.
    total_place.volume = 1;
    total_place.volume_file = package.filename().string();
    total_place.offset = kOverallTotalOffset;
    err << "warning: " << total_place.ToString() << ": package header: the total is " << verifier.overall_total()
        << ", the files add up to " << verifier.progress_total()
        << " (each in whole steps of 4096 bytes); the package may be cut short\n";
  }
  if (damage > 0) return 1;
  out << "sound: " << summary.blocks << " blocks, " << summary.files << " files, " << summary.unpacked_bytes
      << " bytes, to the end at " << summary.end.ToString() << "; " << catalogue << "\n";
  return 0;
}

}  // namespace korvant
