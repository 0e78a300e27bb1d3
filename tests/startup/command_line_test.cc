/*
 * Tests how ParseCommandLine picks and opens the installation package from the program path and
 * its arguments. It also covers how ReadBoundPackageName finds a name stored at the end of the
 * program file, and the helpers PlatformKindOf and BuiltInHelpNotice. Each parse writes the
 * program file into a temporary directory mapped as A: and parses into a StartupState. The test
 * then inspects the volume path, the scenario name or the open package file. A program file that
 * is not there ends the parse with a FatalError.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "support/temp_dir.h"
#include "text/strings.h"

namespace korvant {
namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  CommandLineTest() : dos_(MakeDrives()) {}

  DriveMap MakeDrives() {
    DriveMap drives;
    drives.Map('A', temp_.path());
    return drives;
  }

  // Runs the parse for a program A:\<program> whose file holds `program_bytes`.
  void Parse(const std::string& program, const std::vector<std::string>& args,
             const std::string& program_bytes = "MZ") {
    // The program file has to exist before parsing; without it the parse throws kRtFileNotFound,
    // as the last fixture test shows.
    temp_.Write(program, program_bytes);
    ParseCommandLine(state_, dos_, "A:\\" + program, args);
  }

  // temp_ is declared before dos_ because dos_'s initializer calls MakeDrives, which reads
  // temp_.path().
  testing::TempDir temp_;
  DosServices dos_;
  StartupState state_;
};

TEST_F(CommandLineTest, PackageNames) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string expected_path;
  };
  // With no name argument, the package is the program's base name plus 1 and .PAK. SETUPPRG
  // already has eight characters, so no 1 is added. A switch with a name stuck to it counts as a
  // name, and a 10000-character name keeps only eight characters and no extension. Raw bytes,
  // including a zero byte, pass through unchanged.
  const Case cases[] = {
      {"SETUP.EXE", {}, "A:\\SETUP1.PAK"},
      {"SETUPPRG.EXE", {}, "A:\\SETUPPRG.PAK"},  // the "1" does not fit
      {"SETUP.EXE", {"/f"}, "A:\\SETUP1.PAK"},   // the switch is no package name
      {"SETUP.EXE", {"/Fdata.pak"}, "A:\\/FDATA.PAK"},
      {"SETUP.EXE", {"C:\\TEMP\\DATA.PAK"}, "A:\\DATA.PAK"},  // its directory is ignored
      {"SETUP.EXE", {"ONE.PAK", "TWO.DAT"}, "A:\\TWO.DAT"},    // the later one wins
      {"SETUP.EXE", {"/sce:typ1.sce"}, "A:\\SETUP1.PAK"},
      {"SETUP.EXE", {std::string(10000, 'x') + ".PAKAGE"}, "A:\\XXXXXXXX"},
      {"SETUP.EXE", {std::string("\xFF\x01\x00*?", 5)}, std::string("A:\\\xFF\x01\x00*?", 8)},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh state so nothing from the previous case carries over.
    state_ = StartupState{};
    Parse(c.program, c.args);
    // UpperCase makes the comparison blind to how the name was written, as with /Fdata.pak.
    EXPECT_EQ(UpperCase(VolumePath(state_.volume)), c.expected_path) << c.program;
    // No package file is written in this test, so none of these names opens anything.
    EXPECT_FALSE(state_.package_open);
  }
}

TEST_F(CommandLineTest, ScenarioNameIsUpperCasedAndTheLastOneWins) {
  // /SCE: in capitals is still the switch, and as the later argument it decides the name,
  // upper-cased.
  Parse("SETUP.EXE", {"x/sce:first.sce", "/SCE:typ1.sce"});
  EXPECT_EQ(state_.scenario_name, "TYP1.SCE");
  Parse("SETUP.EXE", {"/sce:" + std::string(100, 'a')});
  // A 100-character scenario name is cut to 79.
  EXPECT_EQ(state_.scenario_name.size(), 79u);
}

TEST_F(CommandLineTest, OpensThePackageBesideTheProgram) {
  // Written in lower case beside the program, the default SETUP1.PAK is still found, and its first
  // four bytes read back.
  temp_.Write("setup1.pak", "3.10");
  Parse("SETUP.EXE", {});
  ASSERT_TRUE(state_.package_open);
  char head[4];
  EXPECT_EQ(state_.package_file.Read(head, 4), 4);
  EXPECT_EQ(std::string(head, 4), "3.10");
}

TEST_F(CommandLineTest, BoundNames) {
  struct Case {
    const char* what;
    std::string tail;
    std::string bound;
  };
  // The program file ends in the marker bytes 0xFF 0xFF, and the name lies just before the marker.
  // It is taken after a zero byte, or as the last twelve characters when there is no zero. Without
  // the marker, with fewer bytes than that, or with nothing between the zero and the marker, the
  // name is empty.
  const Case cases[] = {
      {"with its zero byte", std::string("MZ\0DATA.PAK\xFF\xFF", 13), "DATA.PAK"},
      {"twelve characters, no zero", "MZxxxxLONGNAME.PAK\xFF\xFF", "LONGNAME.PAK"},
      {"no marker", std::string("MZ\0DATA.PAK", 11), ""},
      {"too short to hold one", "\xFF\xFF", ""},
      {"a single byte", "\xFF", ""},
      {"zero right before the marker", std::string("MZ\0\xFF\xFF", 5), ""},
  };
  for (const Case& c : cases) {
    temp_.Write("SETUP.EXE", c.tail);
    EXPECT_EQ(ReadBoundPackageName(dos_, "A:\\SETUP.EXE"), c.bound) << c.what;
  }
}

// MISSING.PAK is not there, so the bound name DATA.PAK is opened instead, and its base DATA
// becomes the volume's package base name.
TEST_F(CommandLineTest, BoundNameOpensThePackageWhenTheNamedOneIsMissing) {
  temp_.Write("DATA.PAK", "3.10");
  Parse("SETUP.EXE", {"MISSING.PAK"}, std::string("MZ\0DATA.PAK\xFF\xFF", 13));
  EXPECT_TRUE(state_.package_open);
  EXPECT_EQ(state_.volume.package_base_name, "DATA");
}

TEST_F(CommandLineTest, BoundNamesThatNoFileCanCarry) {
  // A control byte, parent-directory parts, a bare .. or a wildcard in the bound name must leave
  // no package open.
  for (std::string name : {std::string("A\x01" "B.PAK"), std::string("..\\..\\X.PAK"),
                           std::string(".."), std::string("*.PAK")}) {
    state_ = StartupState{};
    Parse("SETUP.EXE", {}, std::string("MZ\0", 3) + name + "\xFF\xFF");
    EXPECT_FALSE(state_.package_open) << name;
  }
}

TEST_F(CommandLineTest, UnreadableProgramFileIsTheRunTimeError) {
  // A local state is used and GONE.EXE is never written, so the parse must end in kRtFileNotFound.
  StartupState state;
  try {
    ParseCommandLine(state, dos_, "A:\\GONE.EXE", {});
    FAIL() << "no run-time error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kRtFileNotFound);
  }
}

TEST(PlatformKindTest, Versions) {
  struct Case { uint8_t major, minor, kind; };
  // 5.50 maps to 2, 7.0 and 7.10 to 1, 8.0 to 3, and every other version listed to 0.
  const Case cases[] = {{5, 50, 2}, {7, 0, 1}, {7, 10, 1}, {8, 0, 3}, {8, 1, 0}, {6, 22, 0}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(PlatformKindOf(c.major, c.minor), c.kind) << int(c.major) << "." << int(c.minor);
}

TEST(BuiltInHelpNoticeTest, Shape) {
  std::string notice = BuiltInHelpNotice();
  // 181 bytes that start with a carriage return and hold six of them but no line feed, so lines
  // are separated by CR alone.
  EXPECT_EQ(notice.size(), 181u);
  EXPECT_EQ(std::count(notice.begin(), notice.end(), '\r'), 6);
  EXPECT_EQ(notice[0], '\r');
  EXPECT_EQ(notice.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace korvant
