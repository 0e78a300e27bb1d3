#pragma once
// korvant-pack build's progress line on a terminal and its closing summary.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"
#include "pack/writer/pack_observer.h"

namespace korvant {

// Keeps one line on `terminal` up to date with the bytes and files packed of the package's
// total ("packing: 42% 3.1 of 7.4 MB, 12 of 30 files"), redrawn at most ten times a second
// and once more when the last file is done; Finish() clears it. Safe to call from several
// threads.
class BuildProgress : public PackObserver {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  BuildProgress(const PackageModel& model, std::FILE* terminal, Clock clock = std::chrono::steady_clock::now);
  void FilePacked(int64_t bytes) override;
  void Finish();

 private:
  void Draw();

  std::FILE* terminal_;
  Clock clock_;
  std::mutex mutex_;
  int64_t total_bytes_ = 0, packed_bytes_ = 0;
  int total_files_ = 0, packed_files_ = 0;
  std::optional<std::chrono::steady_clock::time_point> last_draw_;
  std::size_t drawn_width_ = 0;
};

struct BuildSummary {
  int volumes = 0;
  int files = 0;
  int64_t payload_bytes = 0;  // the files' unpacked bytes
  int64_t package_bytes = 0;  // all volumes together
  double seconds = 0;
};

// "3 volumes, 30 files: 7421532 bytes packed into 2804117 bytes (37.8%) in 2.4 s"
std::string FormatBuildSummary(const BuildSummary& summary);

// The files of the model's blocks and their unpacked bytes.
void CountPayload(const PackageModel& model, int& files, int64_t& bytes);

// The summary of a package written from `model` as WritePackage listed its files in
// `written` (the volumes first), `seconds` after the build began.
BuildSummary SummarizeBuild(const PackageModel& model, const std::vector<std::filesystem::path>& written,
                            double seconds);

}  // namespace korvant
