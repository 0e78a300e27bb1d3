/*
 * Prepares an installer positioned just before the first block's data. The constructor sets up
 * drives A: and C:, points the prompts at the fixture's fake, and sets the volume naming to A:,
 * SETUP1 and PAK. Open writes a package, then OpenWritten opens its volume and reads the package
 * header and its tail. ReadBlock reads one block header and makes the block's target directory.
 */
#include "support/unpack_fixture.h"

#include <gtest/gtest.h>

#include "pack/writer/package_writer.h"
#include "package/block_header.h"
#include "package/package_header.h"
#include "startup/command_line.h"
#include "support/program_drives.h"

namespace korvant::testing {

UnpackFixture::UnpackFixture() : installer(ProgramAndTargetDrives(temp)) {
  std::filesystem::create_directories(temp.path() / "c");
  installer.prompts = &prompts;
  installer.startup.volume = VolumeNaming{"A:", "SETUP1", "PAK", 1};
}

void UnpackFixture::Open(const PackageModel& model) {
  std::string error;
  ASSERT_TRUE(WritePackage(model, temp.path(), error)) << error;
  OpenWritten();
}

void UnpackFixture::OpenWritten() {
  StartupState& state = installer.startup;
  state.package_open = OpenPackageVolume(state, installer.dos, VolumePath(state.volume));
  // ASSERT_TRUE returns only from this method, so a package that failed to open is not read
  // further, but the calling test goes on.
  ASSERT_TRUE(state.package_open);
  ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
  ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
  ReadBlock();
}

void UnpackFixture::ReadBlock() {
  // The previous block's data is freed first, so ReadBlock can be called again for each later
  // block.
  FreeBlockData(installer.block, installer.messages.block_texts);
  ASSERT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
  DeriveTargetDir(installer.block, installer.block_log(), installer.run.default_drive);
  installer.dos.MakeDir(installer.block.target_dir.str());
}

std::string UnpackFixture::Installed(const std::string& relative) const {
  return temp.Read("c/" + relative);
}

bool UnpackFixture::Exists(const std::string& relative) const { return std::filesystem::exists(HostPath(relative)); }

}  // namespace korvant::testing
