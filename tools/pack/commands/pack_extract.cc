#include "pack/commands/pack_extract.h"

#include "engine/block_unpacker.h"
#include "pack/commands/display_text.h"
#include "pack/commands/package_walk.h"
#include "package/volumes.h"
#include "system/target_directories.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// The output directory is drive C: of the walk's DOS services, so that names are looked up
// and made as the installer makes them (letter case, attributes, no way above the root).
constexpr char kOutputDrive[] = "C:";

// The installer's message boxes become the report; every question is answered as if the
// user gave up, so that a missing volume is reported instead of waited for.
class ReportPrompts : public NoScreenPrompts {
 public:
  Command MessageBox(const std::string&, const std::string& text, uint16_t) override {
    last_text = OneLine(text);
    return cmCancel;
  }

  std::string last_text;

 private:
  // Line breaks become blanks, the centring marks go.
  static std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
      if (c == '\x03') continue;
      if (c == '\r') c = ' ';
      if (c == ' ' && (line.empty() || line.back() == ' ')) continue;
      line += c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return DisplayText(line);
  }
};

// Nothing is shown and nothing stops the extraction; the written files are counted.
class CountingDisplay : public UnpackDisplay {
 public:
  void ShowHistory(const std::string&) override {}
  void ShowFileLine(const std::string&) override {}
  void ShowBlockBar(const std::string&) override {}
  bool AbortRequested() override { return false; }
  void FileWritten(const std::string&) override { ++written; }

  int written = 0;
};

class Extractor : public PackageVisitor {
 public:
  Extractor(const fs::path& root, std::ostream& err, int jobs) : root_(root), err_(err), jobs_(jobs) {}

  void MapDrives(DriveMap& drives) override { drives.Map(kOutputDrive[0], root_); }
  bool UnpacksBlockData() const override { return true; }

  void Block(int number, const PackagePlace& place, const WalkedBlock& block) override {
    block_dir_ = block.header.block_name.str();
    block_label_ = "block " + std::to_string(number) + " (" + DisplayText(block_dir_) + ")";
    block_place_ = place;
  }

  // The installer's own steps write the block's files below DIR/<block name>, without the
  // additional files that lie beside the installer.
  bool UnpackBlockData(const UnpackParts& parts, std::string& problem) override {
    prompts_.last_text.clear();
    bool complete = Unpack(parts);
    if (!complete) problem = prompts_.last_text;
    return complete;
  }
  UserPrompts* Prompts() override { return &prompts_; }

  int written() const { return display_.written; }
  int refused() const { return refused_; }

 private:
  bool Unpack(const UnpackParts& parts) {
    if (LeavesTargetDir(block_dir_)) {
      ++refused_;
      err_ << block_place_.ToString() << ": " << block_label_
           << ": its name leads out of the output directory; none of its files is written\n";
      prompts_.last_text = "damaged command stream";
      return SkipBlockData(parts.reader, parts.block.block_total, parts.run.overall_done, parts.run.more_blocks);
    }
    std::string target_dir = std::string(kOutputDrive) + "\\" + block_dir_;
    EnsureDirectory(parts.change, target_dir, /*quiet=*/true, /*offer_retry=*/false);
    parts.block.target_dir = target_dir;
    parts.block.additional_files.reset();
    parts.reader.source.unpack_jobs = jobs_;
    BlockUnpacker unpacker(parts, &display_);
    return unpacker.RunToEnd() == cmBlockEnd;
  }

  fs::path root_;
  std::ostream& err_;
  int jobs_;
  CountingDisplay display_;
  ReportPrompts prompts_;
  std::string block_dir_;
  std::string block_label_;
  PackagePlace block_place_;
  int refused_ = 0;
};

}  // namespace

int ExtractPackage(const fs::path& package, const fs::path& directory, std::ostream& out, std::ostream& err,
                   int jobs) {
  std::error_code error;
  fs::create_directories(directory, error);
  fs::path root = fs::absolute(directory, error);
  if (!fs::is_directory(root, error)) {
    err << directory.string() << ": not a directory that can be made\n";
    return 1;
  }
  Extractor extractor(root, err, jobs);
  WalkSummary summary;
  std::optional<WalkProblem> problem = WalkPackage(package, ItemHandling::kSkip, extractor, summary);
  if (problem) err << problem->ToString() << "\n";
  out << extractor.written() << " files written into " << root.string() << "\n";
  return problem || extractor.refused() > 0 ? 1 : 0;
}

}  // namespace korvant
