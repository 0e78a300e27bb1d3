#include "install_log/scenario_recorder.h"

#include <fstream>

#include "text/strings.h"

namespace korvant {
namespace {

// A block installed without a file of its own still needs a list, or the replay would skip
// it (and with it its generated file, configuration change and program): this one matches
// no file below the directory, since the block has none.
constexpr const char* kNoFiles = "*.*";

}  // namespace

void ScenarioRecorder::FileWritten(const std::string& path, WrittenFile kind) {
  // Additional and generated files come with the block whatever its list says.
  if (kind == WrittenFile::kPackage) pending_files_.push_back(path);
}

void ScenarioRecorder::BlockDone(const BlockOutcome& block) {
  std::vector<std::string> files = std::move(pending_files_);
  pending_files_.clear();
  if (!block.installed) return;
  Section section{block.name, block.target_dir, {}};
  const std::string prefix = UpperCase(block.target_dir + "\\");
  for (const std::string& path : files) {
    if (UpperCase(path).rfind(prefix, 0) == 0) section.files.push_back(path.substr(prefix.size()));
  }
  sections_.push_back(std::move(section));
}

std::string ScenarioRecorder::Text() const {
  std::string text;
  for (const Section& section : sections_) {
    text += "[" + section.name + "]\r\n";
    text += "#D " + section.dir + "\r\n";
    if (section.files.empty()) text += std::string(kNoFiles) + "\r\n";
    for (const std::string& file : section.files) text += file + "\r\n";
  }
  return text;
}

bool ScenarioRecorder::WriteTo(const std::string& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Text();
  out.close();
  if (!out) {
    error = "cannot write the scenario " + file;
    return false;
  }
  return true;
}

}  // namespace korvant
