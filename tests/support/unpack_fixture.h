#pragma once
// An installer over a temporary directory with a package packed from a model: drive A: is
// the program's directory with the package, drive C: the directory below it named "c". The
// package is opened and read up to the first block's stream, as the installation run leaves
// it before the block's data, with the block's target directory made:
//
//   UnpackFixture fixture;
//   fixture.Open(model);
//   BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
//   unpacker.RunToEnd();
//   EXPECT_EQ(fixture.Installed("PROG/README.TXT"), "Hello");

#include <string>
#include <vector>

#include "startup/unpack_display.h"
#include "pack/manifest/package_model.h"
#include "support/installer_pieces.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"

namespace korvant::testing {

class UnpackFixture {
 public:
  UnpackFixture();
  // Packs `model` into A:, opens its first volume, reads the package header and the first
  // block's header.
  void Open(const PackageModel& model);
  // The same for a package already in A:.
  void OpenWritten();
  // Reads the next block's header and makes its target directory.
  void ReadBlock();

  // A file below C: by its host path relative to the directory of C:.
  std::filesystem::path HostPath(const std::string& relative) const { return temp.path() / "c" / relative; }
  std::string Installed(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

  TempDir temp;
  InstallerPieces installer;
  FakePrompts prompts;
};

// A display that keeps every text it was given and asks to stop the installation when told.
class RecordingDisplay : public UnpackDisplay {
 public:
  // Counted; answers `begin_answer`.
  bool Begin() override {
    ++begins;
    texts_before_begin += histories.size() + file_lines.size() + block_bars.size();
    return begin_answer;
  }
  void ShowHistory(const std::string& text) override { histories.push_back(text); }
  void ShowFileLine(const std::string& text) override { file_lines.push_back(text); }
  void ShowBlockBar(const std::string& text) override { block_bars.push_back(text); }
  // True for the check numbered `abort_at_check` (from 1).
  bool AbortRequested() override {
    ++checks;
    if (checks == abort_at_check) return true;
    return false;
  }
  void FileWritten(const std::string& relative_name) override { written.push_back(relative_name); }

  std::vector<std::string> histories, file_lines, block_bars, written;
  int checks = 0;
  int abort_at_check = -1;
  bool begin_answer = true;
  int begins = 0;
  std::size_t texts_before_begin = 0;
};

}  // namespace korvant::testing
