/*
 * Builds package bytes for tests and sets up PackageFixture. The installer's drive A: maps to the
 * temporary directory and its prompts become the fixture's FakePrompts. OpenPackage writes bytes
 * there and opens them as the package volume.
 */
#include "support/package_fixture.h"

#include <gtest/gtest.h>

#include "pack/encoder/lzhuf_encoder.h"

namespace korvant::testing {

std::string CompressedItem(std::string_view content) {
  std::vector<uint8_t> stream =
      LzhufEncode(std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
  return Bytes().Long(static_cast<int32_t>(stream.size())).Raw(std::string(stream.begin(), stream.end()));
}

std::string PackedBlob(std::string_view content) {
  Bytes blob;
  blob.Word(static_cast<uint16_t>(content.size()));
  if (!content.empty()) blob.Raw(CompressedItem(content));
  return blob;
}

DriveMap PackageFixture::MakeDrives(const TempDir& temp) {
  DriveMap drives;
  drives.Map('A', temp.path());
  return drives;
}

// temp is declared before installer, so it is constructed first and MakeDrives can already map its
// path.
PackageFixture::PackageFixture() : installer(MakeDrives(temp)) {
  installer.prompts = &prompts;
  installer.startup.volume = VolumeNaming{"A:", "DATA1", "PAK", 1};
}

void PackageFixture::OpenPackage(const std::string& bytes, const std::string& file) {
  temp.Write(file, bytes);
  installer.startup.package_open = OpenPackageVolume(installer.startup, installer.dos, "A:\\" + file);
  ASSERT_TRUE(installer.startup.package_open);
}

}  // namespace korvant::testing
