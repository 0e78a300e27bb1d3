/*
 * Reports the progress of a package build and its closing summary. BuildProgress counts the
 * package's files and bytes once from the model. Each FilePacked call then adds one file under the
 * mutex and redraws the terminal line when the throttle allows, and Finish blanks the line.
 * SummarizeBuild and FormatBuildSummary work after the build, from the model and the list of
 * written files.
 */
#include "pack/commands/build_progress.h"

#include <algorithm>
#include <variant>

namespace korvant {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

constexpr double kKilobyte = 1024.0, kMegabyte = 1024.0 * 1024.0;

// "3.1 of 7.4 MB", or in kB while the total is below a megabyte.
std::string OfTotal(int64_t done, int64_t total) {
  char text[64];
  // The total alone picks the unit, so done and total always share it: 524288 of 1048576 bytes
  // gives "0.5 of 1.0 MB".
  if (static_cast<double>(total) >= kMegabyte) {
    std::snprintf(text, sizeof text, "%.1f of %.1f MB", static_cast<double>(done) / kMegabyte,
                  static_cast<double>(total) / kMegabyte);
  } else {
    std::snprintf(text, sizeof text, "%.0f of %.0f kB", static_cast<double>(done) / kKilobyte,
                  static_cast<double>(total) / kKilobyte);
  }
  return text;
}

std::string Plural(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void CountPayload(const PackageModel& model, int& files, int64_t& bytes) {
  files = 0;
  bytes = 0;
  for (const BlockModel& block : model.blocks) {
    for (const StreamCommand& command : block.stream) {
      if (const auto* file = std::get_if<PackedFile>(&command)) {
        ++files;
        bytes += file->length();
      }
    }
  }
}

BuildProgress::BuildProgress(const PackageModel& model, std::FILE* terminal, Clock clock)
    : terminal_(terminal), clock_(std::move(clock)) {
  CountPayload(model, total_files_, total_bytes_);
}

void BuildProgress::FilePacked(int64_t bytes) {
  std::lock_guard lock(mutex_);
  packed_bytes_ += bytes;
  ++packed_files_;
  std::chrono::steady_clock::time_point now = clock_();
  // The first file, the last file, and any file at least 100 ms after the previous draw redraw the
  // line. All other files are only counted.
  if (!last_draw_ || packed_files_ == total_files_ || now - *last_draw_ >= kRedrawInterval) {
    last_draw_ = now;
    Draw();
  }
}

// Called with mutex_ held, since FilePacked is its only caller.
void BuildProgress::Draw() {
  if (terminal_ == nullptr) return;
  // The percentage is an integer rounded down: 3100000 of 7400000 bytes gives 41. An empty package
  // shows 100.
  int percent = total_bytes_ > 0 ? static_cast<int>(packed_bytes_ * 100 / total_bytes_) : 100;
  std::string line = "packing: " + std::to_string(percent) + "% " + OfTotal(packed_bytes_, total_bytes_) + ", " +
                     std::to_string(packed_files_) + " of " + Plural(total_files_, "file", "files");
  // Blanks over what is left of a longer line drawn before.
  std::size_t width = line.size();
  // A 50-column line followed by a 45-column one is padded to 50. drawn_width_ then becomes 45,
  // because the extra blanks already cover the rest.
  line.resize(std::max(width, drawn_width_), ' ');
  drawn_width_ = width;
  // The leading \r returns to the start of the same line, so each draw overwrites the one before.
  std::fprintf(terminal_, "\r%s", line.c_str());
  std::fflush(terminal_);
}

void BuildProgress::Finish() {
  std::lock_guard lock(mutex_);
  // There is nothing to clear when no line was ever drawn. Zeroing drawn_width_ below makes a
  // second call do nothing.
  if (terminal_ == nullptr || drawn_width_ == 0) return;
  std::fprintf(terminal_, "\r%s\r", std::string(drawn_width_, ' ').c_str());
  std::fflush(terminal_);
  drawn_width_ = 0;
}

BuildSummary SummarizeBuild(const PackageModel& model, const std::vector<std::filesystem::path>& written,
                            double seconds) {
  BuildSummary summary;
  CountPayload(model, summary.files, summary.payload_bytes);
  std::size_t others = (model.write_catalogue ? 1 : 0) + (WritesMessageCatalogue(model) ? 1 : 0) +
                       model.extra_files.size();
  // Five written paths with a catalogue and one extra file give 5 - 2 = 3 volumes. Fewer paths
  // than other files give 0 rather than wrapping the unsigned difference.
  summary.volumes = written.size() > others ? static_cast<int>(written.size() - others) : 0;
  for (int k = 0; k < summary.volumes; ++k) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(written[static_cast<std::size_t>(k)], error);
    // A file whose size cannot be read adds nothing.
    if (!error) summary.package_bytes += static_cast<int64_t>(size);
  }
  summary.seconds = seconds;
  return summary;
}

std::string FormatBuildSummary(const BuildSummary& summary) {
  char ratio[32] = "-";
  // With no payload the ratio stays "-" instead of dividing by zero. Packing 2000 bytes into 500
  // gives "25.0%".
  if (summary.payload_bytes > 0) {
    std::snprintf(ratio, sizeof ratio, "%.1f%%",
                  100.0 * static_cast<double>(summary.package_bytes) / static_cast<double>(summary.payload_bytes));
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", summary.seconds);
  return Plural(summary.volumes, "volume", "volumes") + ", " + Plural(summary.files, "file", "files") + ": " +
         Plural(summary.payload_bytes, "byte", "bytes") + " packed into " +
         Plural(summary.package_bytes, "byte", "bytes") + " (" + ratio + ") in " + seconds + " s";
}

}  // namespace korvant
