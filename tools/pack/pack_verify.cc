/*
 * Walks a whole package with decoding on and checks every subdirectory and file name the installer
 * would create for leading out of the target directory. The Verifier visitor keeps a label for the
 * latest block it is told of, so each report names that block, and it counts refusals instead of
 * stopping at the first. VerifyPackage fails on the walk's own problem or on any refused name, and
 * prints the summary only when there is neither.
 */
#include "pack/pack_verify.h"

#include "pack/display_text.h"
#include "pack/package_walk.h"
#include "startup/installer.h"

namespace korvant {
namespace {

// Decodes everything (the readers unpack the header blobs themselves) and looks at the names
// the installer would create.
class Verifier : public PackageVisitor {
 public:
  explicit Verifier(std::ostream& err) : err_(err) {}

  void Block(int number, const PackagePlace&, const Installer& installer) override {
    block_label_ = "block " + std::to_string(number) + " (" + DisplayText(installer.block.block_name.str()) + ")";
  }

  void EnterSubdir(const std::string&, const std::string& subdir, const PackagePlace& place) override {
    if (LeavesTargetDir(subdir)) Refuse(place, "subdirectory", subdir);
  }

  ItemSink* FileStart(const WalkedFile& file) override {
    if (LeavesTargetDir(file.relative_name)) Refuse(file.place, "file", file.relative_name);
    // No sink: the verifier judges names only and takes none of the file's bytes.
    return nullptr;
  }

  int refused() const { return refused_; }

 private:
  void Refuse(const PackagePlace& place, const char* what, const std::string& name) {
    ++refused_;
    err_ << place.ToString() << ": " << block_label_ << ": " << what << " \"" << DisplayText(name)
         << "\" leads out of the target directory\n";
  }

  std::ostream& err_;
  std::string block_label_;
  int refused_ = 0;
};

}  // namespace

int VerifyPackage(const std::filesystem::path& package, std::ostream& out, std::ostream& err) {
  Verifier verifier(err);
  WalkSummary summary;
  if (std::optional<WalkProblem> problem = WalkPackage(package, ItemHandling::kDecode, verifier, summary)) {
    err << problem->ToString() << "\n";
    return 1;
  }
  // Each refusal was already written to `err` as it was found, so only the exit code is left to
  // give; the summary is not printed.
  if (verifier.refused() > 0) return 1;
  out << "sound: " << summary.blocks << " blocks, " << summary.files << " files, " << summary.unpacked_bytes
      << " bytes, to the end at " << summary.end.ToString() << "\n";
  return 0;
}

}  // namespace korvant
