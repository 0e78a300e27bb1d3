#pragma once
// An installer whose drives C: and D: are directories below a temporary directory, with
// prompts that record what was asked.

#include <filesystem>
#include <string>

#include "support/installer_pieces.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant::testing {

class SystemFixture {
 public:
  SystemFixture() : installer(MakeDrives(temp)) {
    installer.prompts = &prompts;
    installer.run.block_log.emplace();
  }

  // A file on drive C: or D: ("c/CONFIG.SYS"), read or written as bytes.
  std::string Read(const std::string& relative) const { return temp.Read(relative); }
  void Write(const std::string& relative, std::string_view content) const { temp.Write(relative, content); }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(temp.path() / relative); }

  void SwitchOff(uint8_t number) {
    installer.messages.catalog.loaded = true;
    installer.messages.catalog.entries.push_back({number, ""});
  }
  // "title / text" of the i-th box, in UTF-8.
  std::string Shown(std::size_t i) const {
    const FakePrompts::Box& box = prompts.boxes.at(i);
    return Cp852ToUtf8(box.title) + " / " + Cp852ToUtf8(box.text);
  }

  TempDir temp;
  InstallerPieces installer;
  FakePrompts prompts;

 private:
  static DriveMap MakeDrives(const TempDir& temp) {
    DriveMap drives;
    for (char drive : {'C', 'D'}) {
      std::filesystem::path root = temp.path() / std::string(1, static_cast<char>(drive + 32));
      std::filesystem::create_directories(root);
      drives.Map(drive, root);
    }
    return drives;
  }
};

}  // namespace korvant::testing
