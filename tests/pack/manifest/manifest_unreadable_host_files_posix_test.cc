// Host files of the kinds only POSIX has (a FIFO, a device) named in a manifest.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "pack/manifest/manifest.h"
#include "support/manifest_fixture.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class ManifestUnreadableHostFilesTest : public testing::ManifestFixture {};

// A host file that is no regular file, or too large for its key, is refused with the
// manifest's line before anything is read: a FIFO would block for ever, /dev/zero never ends.
TEST_F(ManifestUnreadableHostFilesTest, HostFilesThatCannotBeRead) {
  fs::create_directory(dir_.path() / "folder");
  ASSERT_EQ(::mkfifo((dir_.path() / "fifo").c_str(), 0600), 0);
  std::ofstream(dir_.path() / "huge.txt").close();
  fs::resize_file(dir_.path() / "huge.txt", std::uintmax_t{1} << 30);  // sparse: nothing to read
  WriteFile("tree/A.TXT", "a");
  struct Case { const char* manifest; const char* where; const char* what; };
  const std::vector<Case> cases = {
      {"[package]\nhelp_file = 'folder'\n[[block]]\n", "m.toml:2: package: help_file: ", "/folder is a directory, not a file"},
      {"[package]\nbackground = '/dev/zero'\n[[block]]\n", "m.toml:2: package: background: ",
       "/dev/zero is a character device, not a regular file"},
      {"[package]\nbackground_text = 'fifo'\n[[block]]\n", "m.toml:2: package: background_text: ", "/fifo is a FIFO, not a regular file"},
      {"[package]\nfont_kind = 2\nfont = 'huge.txt'\n[[block]]\n", "m.toml:3: package: font: ", "/huge.txt is longer than 65535 bytes"},
      {"[package]\nhelp_file = 'huge.txt'\n[[block]]\n", "m.toml:2: package: help_file: ",
       "/huge.txt is longer than 65535 characters"},
      {"[[block]]\nbanner_file = 'fifo'\n", "m.toml:2: block 1: banner_file: ", "/fifo is a FIFO, not a regular file"},
      {"[[block]]\noutput_file_name = 'A.BAT'\noutput_file = '/dev/zero'\n", "m.toml:3: block 1: output_file: ",
       "/dev/zero is a character device, not a regular file"},
      {"[[block]]\nfiles = 'tree'\n[[block.file]]\npath = 'A.TXT'\npatch = { offset = 0, file = 'folder' }\n",
       "m.toml:5: block 1 file A.TXT patch: file: ", "/folder is a directory, not a file"},
  };
  for (const Case& c : cases) {
    std::string problems = Problems(c.manifest);
    EXPECT_EQ(problems.rfind(c.where, 0), 0u) << c.manifest << "\ngave:\n" << problems;
    EXPECT_NE(problems.find(std::string(c.what) + "\n"), std::string::npos) << c.manifest << "\ngave:\n" << problems;
  }
  for (const char* manifest : {"fifo", "folder", "/dev/zero"}) {
    PackageModel model;
    std::vector<std::string> problems;
    EXPECT_FALSE(ReadManifest(dir_.path() / manifest, model, problems));
    ASSERT_EQ(problems.size(), 1u) << manifest;
    EXPECT_NE(problems[0].find(" not "), std::string::npos) << problems[0];
  }
}

}  // namespace
}  // namespace korvant
