#pragma once
// The user's choices as a scenario file (korvant --record-scenario=FILE): one section per
// installed block, named after the block, with the directory it went into (#D) and the files
// written there, one per line; nothing for a block left out. Replayed with
// `korvant --unattended /SCE:FILE`, it installs the same files into the same directories.

#include <string>
#include <vector>

#include "startup/install_events.h"

namespace korvant {

class ScenarioRecorder : public InstallEvents {
 public:
  void FileWritten(const std::string& path, WrittenFile kind) override;
  void BlockDone(const BlockOutcome& block) override;

  // The scenario file's bytes (code page 852, lines ending in CR LF).
  std::string Text() const;
  // Writes it to the host file; false (with the reason) when it cannot be written whole.
  bool WriteTo(const std::string& file, std::string& error) const;

 private:
  struct Section {
    std::string name;
    std::string dir;
    std::vector<std::string> files;  // below `dir`
  };
  std::vector<std::string> pending_files_;  // DOS paths of the block being installed
  std::vector<Section> sections_;
};

}  // namespace korvant
