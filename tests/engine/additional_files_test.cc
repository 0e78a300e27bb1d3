/*
 * Tests the copying of a block's additional files, which BlockUnpacker does from the installer's
 * source directory into the block's target directory. Each test builds a one-block package with
 * WithAdditional, opens it through UnpackFixture and calls CopyAdditional directly. It then checks
 * the installed host files, the progress lines the RecordingDisplay caught and the message boxes
 * the fake prompts collected. An entry that cannot be copied gives one warning box and copying
 * goes on with the next entry; Warning rebuilds that box text so it can be compared byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/block_unpacker.h"
#include "support/unpack_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::RecordingDisplay;
using testing::UnpackFixture;

// value() throws if the text holds a character CP852 lacks, so a typo in an expected string fails
// the test loudly.
std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

// The stream holds only A.TXT, so the additional-file list is the one thing under test; C:\PROG is
// the directory the fixture shows on the host as "PROG/...".
PackageModel WithAdditional(std::vector<std::string> entries, std::string target_dir = "C:\\PROG") {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = std::move(target_dir);
  block.additional_files = std::move(entries);
  block.stream = {PackedFile{"A.TXT", 0x20, 0, "a", std::nullopt}};
  return model;
}

// A status error counts as not writable, so a missing file also yields false.
bool Writable(const std::filesystem::path& path) {
  std::error_code ec;
  auto permissions = std::filesystem::status(path, ec).permissions();
  return !ec && (permissions & std::filesystem::perms::owner_write) != std::filesystem::perms::none;
}

// The warning for one entry, with its destination.
std::string Warning(const std::string& destination) {
  // The control bytes and \r breaks must match the box exactly; the destination is joined
  // unconverted because it is a plain ASCII path.
  return Cp852("Upozornění") + "|" +
         Cp852("\x03Při kopírování dodatkového souboru\r\r\x03") + destination +
         Cp852("\r\r\x03") + "do" + Cp852("šlo k chybě, instalace pokračuje");
}

// Every box must be an OK box with a help button, so a wrong button set fails even when the text
// matches.
std::vector<std::string> Warnings(const testing::FakePrompts& prompts) {
  std::vector<std::string> warnings;
  for (const auto& box : prompts.boxes) {
    EXPECT_EQ(box.flags, mbOK | mbHelp);
    warnings.push_back(box.title + "|" + box.text);
  }
  return warnings;
}

TEST(AdditionalFilesTest, CopiedBeforeTheStreamWithTheirProgress) {
  UnpackFixture fixture;
  fixture.temp.Write("DATA.BIN", std::string(10000, 'd'));
  fixture.temp.Write("EMPTY.TXT", "");
  fixture.temp.Write("README.TXT", "readme");
  fixture.Open(WithAdditional({"DATA.BIN", "EMPTY.TXT", "SUB\\README.TXT"}));
  RecordingDisplay display;
  BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
  // FirstCommand starts with the additional files when a block has them, and CopyAdditional hands
  // back cmNextCommand so the stream follows.
  EXPECT_EQ(unpacker.FirstCommand(), cmCopyAdditional);
  EXPECT_EQ(unpacker.CopyAdditional(), cmNextCommand);
  EXPECT_EQ(fixture.Installed("PROG/DATA.BIN"), std::string(10000, 'd'));
  EXPECT_EQ(fixture.Installed("PROG/EMPTY.TXT"), "");
  EXPECT_EQ(fixture.Installed("PROG/SUB/README.TXT"), "readme");
  std::string copying = Cp852("Kopie dodatkových souborů: ");
  // The DATA.BIN lines fit 4096-byte steps with the percentage truncated: 4096 of 10000 is 40%,
  // 8192 is 81%, then 100%; the empty file shows 0% once.
  EXPECT_EQ(display.file_lines,
            (std::vector<std::string>{copying + "DATA.BIN (40%)", copying + "DATA.BIN (81%)", copying + "DATA.BIN (100%)",
                                      copying + "EMPTY.TXT (0%)", copying + "README.TXT (100%)"}));
  EXPECT_TRUE(fixture.prompts.boxes.empty());
  // The copying leaves the progress counters alone.
  EXPECT_EQ(unpacker.block_done(), 0);
  EXPECT_EQ(fixture.installer.run.overall_done, 0);
  EXPECT_TRUE(display.block_bars.empty());
}

// The missing entry is reported under its destination path, not its source, and leaves no empty
// file behind.
TEST(AdditionalFilesTest, AFailingEntryIsReportedAndTheNextOneCopied) {
  UnpackFixture fixture;
  fixture.temp.Write("GOOD.TXT", "good");
  fixture.Open(WithAdditional({"MISSING.TXT", "GOOD.TXT"}));
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  unpacker.CopyAdditional();
  EXPECT_EQ(Warnings(fixture.prompts), std::vector<std::string>{Warning("C:\\PROG\\MISSING.TXT")});
  EXPECT_EQ(fixture.Installed("PROG/GOOD.TXT"), "good");
  EXPECT_FALSE(fixture.Exists("PROG/MISSING.TXT"));
}

// The destination is made read-only beforehand; it is still replaced without any prompt and is
// read-only again afterwards.
TEST(AdditionalFilesTest, AReadOnlyDestinationIsOverwrittenAndReadOnlyAgain) {
  UnpackFixture fixture;
  fixture.temp.Write("GOOD.TXT", "new");
  fixture.Open(WithAdditional({"GOOD.TXT"}));
  fixture.temp.Write("c/PROG/GOOD.TXT", "old text");
  std::filesystem::permissions(fixture.HostPath("PROG/GOOD.TXT"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  unpacker.CopyAdditional();
  EXPECT_TRUE(fixture.prompts.boxes.empty());
  EXPECT_EQ(fixture.Installed("PROG/GOOD.TXT"), "new");
  EXPECT_FALSE(Writable(fixture.HostPath("PROG/GOOD.TXT")));
}

// Entries that name no file, lead out of the target or would empty their own source are
// reported and leave nothing behind.
TEST(AdditionalFilesTest, EntriesThatCannotBeCopiedSafelyAreReported) {
  struct Case {
    const char* what;
    std::string entry;
    std::string target_dir;
    std::string destination;
  };
  const Case cases[] = {
      {"only a trailing backslash", "SUB\\", "C:\\PROG", "C:\\PROG\\SUB\\"},
      {"a .. component", "..\\GOOD.TXT", "C:\\PROG", "C:\\PROG\\..\\GOOD.TXT"},
      {"a drive", "C:GOOD.TXT", "C:\\PROG", "C:\\PROG\\C:GOOD.TXT"},
      {"its own source", "GOOD.TXT", "A:", "A:\\GOOD.TXT"},
  };
  // Each case checks that the source keeps its text, that nothing appears at the root or in PROG,
  // and that the trailing-backslash entry makes no SUB directory.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnpackFixture fixture;
    fixture.temp.Write("GOOD.TXT", "good");
    fixture.Open(WithAdditional({c.entry}, c.target_dir));
    BlockUnpacker unpacker(fixture.installer.unpack_parts());
    unpacker.CopyAdditional();
    EXPECT_EQ(Warnings(fixture.prompts), std::vector<std::string>{Warning(c.destination)});
    EXPECT_EQ(fixture.temp.Read("GOOD.TXT"), "good");
    EXPECT_FALSE(fixture.Exists("GOOD.TXT"));
    EXPECT_FALSE(fixture.Exists("PROG/GOOD.TXT"));
    EXPECT_FALSE(fixture.Exists("PROG/SUB"));
  }
}

TEST(AdditionalFilesTest, ALongProgressTextKeepsItsLast48Characters) {
  UnpackFixture fixture;
  fixture.installer.messages.catalog.loaded = true;
  // Catalogue entry 47 supplies the progress prefix once loaded is set; 50 'k's plus " GOOD.TXT
  // (100%)" is 66 characters, so the first 18 are cut.
  fixture.installer.messages.catalog.entries.push_back({47, std::string(50, 'k')});
  fixture.temp.Write("GOOD.TXT", "good");
  fixture.Open(WithAdditional({"GOOD.TXT"}));
  RecordingDisplay display;
  BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
  unpacker.CopyAdditional();
  std::string full = std::string(50, 'k') + " GOOD.TXT (100%)";
  EXPECT_EQ(display.file_lines, std::vector<std::string>{full.substr(full.size() - 48)});
}

}  // namespace
}  // namespace korvant
