#include "dos/program_exec.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// A Windows program runs with its exit code told apart from the DOS error of starting it;
// anything else, a 16-bit program too, is error 11, as a DOS box of Windows NT has it.
TEST(ProgramExecWindowsTest, WindowsProgramsRunOthersAreRefused) {
  testing::TempDir temp;
  std::filesystem::create_directories(temp.path() / "c" / HostPathFromUtf8("ŠKOLA"));
  std::filesystem::copy_file(KORVANT_BINARY, temp.path() / "c" / HostPathFromUtf8("ŠKOLA/PŘÍPRAVA.EXE"));
  std::string dos_header(64, '\0');
  dos_header[0] = 'M';
  dos_header[1] = 'Z';
  temp.Write("c/OLD.EXE", dos_header + "a DOS program");
  std::string windows_16 = dos_header;
  windows_16[60] = 64;  // the new header follows at 64
  temp.Write("c/WIN16.EXE", windows_16 + "NE a 16-bit Windows program");
  temp.Write("c/README.TXT", "no program");
  DriveMap drives;
  drives.Map('C', temp.path() / "c");
  DosServices dos(std::move(drives));
  std::string program = "C:\\" + Utf8ToCp852("ŠKOLA\\PŘÍPRAVA.EXE").value();

  struct Case {
    std::string program;
    std::string tail;
    int error;
    int exit_status;
  };
  const Case cases[] = {
      {program, "--version", kDosOk, 0},
      {program, "--no-such-option", kDosOk, 2},  // the program's own code is no DOS error
      {"C:\\NONE.EXE", "", kDosFileNotFound, -1},
      {"C:\\NODIR\\NONE.EXE", "", kDosPathNotFound, -1},
      {"C:\\OLD.EXE", "", kDosBadFormat, -1},
      {"C:\\WIN16.EXE", "", kDosBadFormat, -1},
      {"C:\\README.TXT", "", kDosBadFormat, -1},
  };
  for (const Case& c : cases) {
    int exit_status = 99;
    EXPECT_EQ(ExecuteProgram(dos, c.program, c.tail, &exit_status), c.error) << c.program;
    EXPECT_EQ(exit_status, c.exit_status) << c.program;
  }
}

}  // namespace
}  // namespace korvant
