#pragma once
// An installer over a temporary drive A: with a package volume opened from bytes built in
// the test, and prompts that record what was asked.

#include <string>

#include "startup/command_line.h"
#include "support/installer_pieces.h"
#include "support/byte_builder.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"

namespace korvant::testing {

// A packed blob holding `content` (an empty content gives the size word 0 alone).
std::string PackedBlob(std::string_view content);
// A compressed item: the stream length and the stream of `content`.
std::string CompressedItem(std::string_view content);

class PackageFixture {
 public:
  PackageFixture();
  // Writes DATA1.PAK (or the named volume) and opens it as the package.
  void OpenPackage(const std::string& bytes, const std::string& file = "DATA1.PAK");
  int64_t Position() { return installer.startup.package_file.Position(); }

  TempDir temp;
  InstallerPieces installer;
  FakePrompts prompts;

 private:
  static DriveMap MakeDrives(const TempDir& temp);
};

}  // namespace korvant::testing
