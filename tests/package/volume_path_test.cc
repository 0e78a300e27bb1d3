/*
 * Tests how volume file names are built from a VolumeNaming: later volumes replace or append the
 * base name's trailing digit with the volume number, shortening the name to stay within eight
 * characters. LeaveFirstVolume is called before each later number is set, and the checksum file
 * path derives from the first volume's naming.
 */
#include "package/volume_path.h"

#include "package/package_checksums.h"

#include <gtest/gtest.h>

namespace korvant {
namespace {

TEST(VolumePathTest, FollowingVolumesOfNamedPackages) {
  struct Case { std::string base; std::vector<std::string> names; };
  // "DATA1" becomes "DATA2", "DATA" gains a digit, and an 8-character base gives up its last
  // character to the digit.
  for (const Case& c : std::vector<Case>{
           {"DATA1", {"A:\\DATA1.PAK", "A:\\DATA2.PAK", "A:\\DATA3.PAK"}},
           {"DATA", {"A:\\DATA.PAK", "A:\\DATA2.PAK", "A:\\DATA3.PAK"}},
           {"ABCDEFGH", {"A:\\ABCDEFGH.PAK", "A:\\ABCDEFG2.PAK", "A:\\ABCDEFG3.PAK"}},
           {"SETUP1", {"A:\\SETUP1.PAK", "A:\\SETUP2.PAK", "A:\\SETUP3.PAK"}}}) {
    VolumeNaming naming{"A:", c.base, "PAK", 1};
    EXPECT_EQ(VolumePath(naming), c.names[0]);
    for (std::size_t k = 1; k < c.names.size(); ++k) {
      LeaveFirstVolume(naming);
      naming.volume_no = static_cast<uint8_t>(k + 1);
      EXPECT_EQ(VolumePath(naming), c.names[k]) << c.base;
    }
  }
}

TEST(VolumePathTest, ShortensTheBaseNameForTwoDigitsAndKeepsItShort) {
  VolumeNaming naming{"", "ABCDEFG", "", 10};
  // A 7-character base with volume 10 loses one character, giving 6 + 2 = 8. The shortened base
  // remains in the naming when the number drops to one digit.
  EXPECT_EQ(VolumePath(naming), "ABCDEF10");
  naming.volume_no = 2;
  EXPECT_EQ(VolumePath(naming), "ABCDEF2");  // the shortened name stays
}

// The checksum file is named as korvant-pack names it after the first volume.
TEST(VolumePathTest, ChecksumFileBesideTheFirstVolume) {
  struct Case { const char* dir; const char* base; const char* path; };
  // One trailing digit is removed ("SETUP1" gives SETUP, "PROG11" gives PROG1). The directory is
  // joined with a backslash, and an empty directory gives the bare name.
  for (const Case& c : std::vector<Case>{{"A:", "SETUP1", "A:\\SETUP.SHA256"},
                                         {"A:\\DISK", "DATA", "A:\\DISK\\DATA.SHA256"},
                                         {"", "PROG11", "PROG1.SHA256"}}) {
    EXPECT_EQ(ChecksumFilePath(VolumeNaming{c.dir, c.base, "PAK", 1}), c.path) << c.base;
  }
}

}  // namespace
}  // namespace korvant
