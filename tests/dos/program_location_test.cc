/*
 * Checks how the running program's host path becomes a DOS path through the drive map, how argv
 * zero is found through PATH and symlinks, how drive mappings are parsed, and how the DOS version
 * is read from text.
 */
#include "dos/program_location.h"
#include "dos/program_search.h"

#include <gtest/gtest.h>

#include "dos/drive_map.h"
#include "dos/platform_probe.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

TEST(ProgramLocationTest, ProgramDirectoryIsDriveAUnlessAnExplicitDriveHoldsIt) {
  testing::TempDir temp;
  temp.Write("media/disk1/setup", "");
  std::filesystem::path program = temp.path() / "media" / "disk1" / "setup";
  std::string problem;

  DriveMap defaults;
  // Though C: holds the program's directory, it is mapped with false and the program still gets
  // A:, mapped to its own directory.
  defaults.Map('C', temp.path(), false);  // the current directory never decides
  EXPECT_EQ(ProgramDosPath(program, defaults, problem), "A:\\SETUP");
  EXPECT_EQ(defaults.Root('A'), program.parent_path());

  DriveMap mapped;
  mapped.Map('D', temp.path() / "media");
  // D: explicitly holds media, so the program is reached as D:\DISK1\SETUP and A: stays unmapped.
  EXPECT_EQ(ProgramDosPath(program, mapped, problem), "D:\\DISK1\\SETUP");
  EXPECT_FALSE(mapped.IsMapped('A'));

  // A directory too deep for a DOS path (67 bytes) would be cut to another directory.
  std::filesystem::path deep = temp.path() / "media";
  // Through D: the directory alone would be D:\LEVEL0 to LEVEL9, 3 + 60 + 9 = 72 bytes, so A: is
  // mapped to it instead.
  for (int i = 0; i < 10; ++i) deep /= "level" + std::to_string(i);
  temp.Write(std::filesystem::relative(deep / "setup", temp.path()).string(), "");
  DriveMap deep_mapped;
  deep_mapped.Map('D', temp.path() / "media");
  EXPECT_EQ(ProgramDosPath(deep / "setup", deep_mapped, problem), "A:\\SETUP");
  EXPECT_EQ(deep_mapped.Root('A'), deep);

  DriveMap a_elsewhere;
  a_elsewhere.Map('A', temp.path() / "media" / "disk1");
  // A: already on the program's directory is used as it is.
  EXPECT_EQ(ProgramDosPath(program, a_elsewhere, problem), "A:\\SETUP");

  // A: taken by a directory without the program: no DOS path leads to it.
  DriveMap a_taken;
  a_taken.Map('A', temp.path() / "other");
  // The result is empty and the reason is written into problem.
  EXPECT_EQ(ProgramDosPath(program, a_taken, problem), std::nullopt);
  EXPECT_NE(problem.find("drive A: is mapped to a directory without the program"), std::string::npos);
}

TEST(ProgramLocationTest, ArgvZeroThroughPathAndSymlinks) {
  testing::TempDir temp;
  temp.Write("bin/korvant", "");
  std::filesystem::permissions(temp.path() / "bin" / "korvant", std::filesystem::perms::owner_all);
  std::filesystem::create_symlink(temp.path() / "bin" / "korvant", temp.path() / "bin" / "SETUP");
  std::string path_variable = "/nonexistent:" + (temp.path() / "bin").string();
  // The first PATH entry does not exist; the second holds SETUP, and the symlink's own path is
  // returned, not the file it points to.
  EXPECT_EQ(ResolveProgramPath("SETUP", path_variable), temp.path() / "bin" / "SETUP");
  EXPECT_EQ(ResolveProgramPath((temp.path() / "bin" / ".." / "bin" / "SETUP").string(), ""),
            temp.path() / "bin" / "SETUP");
  EXPECT_EQ(ResolveProgramPath("nothere", path_variable), std::nullopt);
}

TEST(DriveMapTest, SpecsAndLists) {
  DriveMap drives;
  // A trailing semicolon and a lower-case drive letter are both accepted.
  EXPECT_TRUE(drives.AddList("C=/srv/dos/c;d=/mnt/cd;"));
  EXPECT_EQ(drives.Root('c'), std::filesystem::path("/srv/dos/c"));
  EXPECT_EQ(drives.Root('D'), std::filesystem::path("/mnt/cd"));
  EXPECT_TRUE(drives.IsExplicit('D'));
  EXPECT_FALSE(drives.AddMapping("CC=/x"));
  EXPECT_FALSE(drives.AddMapping("1=/x"));
  // The list fails on its bad element, yet E=/ok before it stays mapped.
  EXPECT_FALSE(drives.AddList("E=/ok;bad"));
  EXPECT_TRUE(drives.IsMapped('E'));
}

TEST(PlatformProbeTest, DosVersionFromTheEnvironment) {
  struct Case { const char* text; int major, minor; };
  // Only a major.minor number within range counts; a missing minor, letters, too large a major or
  // trailing text all give 0.0.
  const Case cases[] = {{"7.10", 7, 10}, {"5.50", 5, 50}, {"8.00", 8, 0}, {"", 0, 0},
                        {"7", 0, 0}, {"x.y", 0, 0}, {"999.1", 0, 0}, {"7.10x", 0, 0}};
  for (const Case& c : cases) {
    DosVersion v = ProbeDosVersion(c.text);
    EXPECT_EQ(v.major, c.major) << c.text;
    EXPECT_EQ(v.minor, c.minor) << c.text;
  }
  EXPECT_EQ(ProbeConsoleFontHeight(), 0);
}

}  // namespace
}  // namespace korvant
