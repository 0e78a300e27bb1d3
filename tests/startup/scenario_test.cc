/*
 * Tests LoadScenario and ReadScenario, which read a scenario file into an index of sections. Each
 * section is a NamedEntry with an upper-cased name, a #D directory, the byte position after its
 * header line and an optional list of file items. ScenarioTest maps A: as the program's directory
 * and C: as the current one, writes files there and sums up each section as NAME|DIR|items. The
 * tests cover line syntax, Czech upper-casing, where names are looked for, length caps, positions
 * past 65535, read errors and a heap limit.
 */
#include "startup/scenario.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "dos/host_files.h"
#include "support/allocated_bytes.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// Drives A: (the program's directory) and C: (the current one) over temporary directories.
class ScenarioTest : public ::testing::Test {
 protected:
  // c/sub lets a relative name be resolved against C:'s current directory.
  void SetUp() override {
    std::filesystem::create_directories(temp_.path() / "a");
    std::filesystem::create_directories(temp_.path() / "c" / "sub");
    drives_.Map('A', temp_.path() / "a");
    drives_.Map('C', temp_.path() / "c");
  }

  void Write(const std::string& relative, const std::string& bytes) { temp_.Write(relative, bytes); }
  // A: is passed as the program directory, so bare names are looked for there.
  LoadedScenario Load(std::string_view name) {
    DosServices dos(drives_);
    return LoadScenario(dos, "A:", name);
  }
  // Each section as NAME|DIR|item;item, with "-" for a section without a file list.
  std::vector<std::string> Sections(const std::string& bytes) {
    Write("a/T.SCE", bytes);
    LoadedScenario scenario = Load("T.SCE");
    EXPECT_TRUE(scenario.index.has_value());
    std::vector<std::string> sections;
    // value_or gives an empty list when nothing loaded; the EXPECT above has already recorded that
    // failure.
    for (const NamedEntry& entry : scenario.index.value_or(ScenarioIndex())) {
      std::string text = entry.name.str() + "|" + entry.dir.str() + "|";
      // - marks a section with no item list at all, which differs from an empty list.
      if (!entry.items) text += "-";
      for (std::size_t i = 0; entry.items && i < entry.items->size(); ++i) {
        text += (i ? ";" : "") + (*entry.items)[i].str();
      }
      sections.push_back(text);
    }
    return sections;
  }

  testing::TempDir temp_;
  DriveMap drives_;
};

TEST_F(ScenarioTest, LineRules) {
  struct Case { std::string file; std::vector<std::string> sections; };
  // Names and #D directories are upper-cased and trimmed, text after ] is ignored, a missing ] is
  // accepted, and a later #D wins. Items split at commas and keep inner blanks; empty items
  // between others stay, trailing empty ones go. Lines before the first header, // lines and the
  // B.EXE #d line are dropped. Sections with the same name stay separate. Only 255 bytes of a line
  // count: 251 blanks plus AB,C leaves D off.
  for (const Case& c : std::vector<Case>{
           {"", {}},
           {"[Programy]\r\nA.exe\r\n", {"PROGRAMY||A.EXE"}},
           {"[S]\r  #D c:\\prog \r", {"S|C:\\PROG|-"}},
           {"[S]\n#d C:\\ONE\nX\n#D C:\\TWO\n", {"S|C:\\TWO|X"}},
           {"[S]\nA.EXE , B.EXE,C.*\n", {"S||A.EXE ;B.EXE;C.*"}},
           {"[S]\nA,,B\n", {"S||A;;B"}},
           {"[S]\n  A.EXE,,,  \n", {"S||A.EXE"}},
           {"[S]\nA, ,\n", {"S||A;"}},
           {"[TOOLS\nX\n", {"TOOLS||X"}},
           {"  [ Tools ] ignored\nX\n", {"TOOLS||X"}},
           {"#D C:\\X\nA.EXE\n[S]\n", {"S||-"}},
           {"[S]\n// A.EXE\n,,,\n   \nB.EXE #d\nC.EXE,\n", {"S||C.EXE"}},
           {"[A]\nX\n[a]\nY\n[B]\n", {"A||X", "A||Y", "B||-"}},
           {"[S]\n" + std::string(100, 'N') + "\n", {"S||" + std::string(79, 'N')}},
           {"[S]\n#D " + std::string(100, 'D') + "\n", {"S|" + std::string(67, 'D') + "|-"}},
           {"[S]\n" + std::string(251, ' ') + "AB,CD\nE\n", {"S||AB;C;E"}},
           {"[S]\n" + std::string(10000, 'x') + ",Y\nZ\n", {"S||" + std::string(79, 'X') + ";Z"}},
       }) {
    EXPECT_EQ(Sections(c.file), c.sections) << c.file.substr(0, 60);
  }
}

TEST_F(ScenarioTest, NamesAreUpperCasedWithCzechLetters) {
  // Code page 852 letters such as ú, č and ř are upper-cased in names, directories and items
  // alike.
  const std::string file = Utf8ToCp852("[Účetnictví]\r\n#D c:\\účty\r\nřádek.txt\r\n").value();
  EXPECT_EQ(Sections(file),
            std::vector<std::string>{Utf8ToCp852("ÚČETNICTVÍ|C:\\ÚČTY|ŘÁDEK.TXT").value()});
}

TEST_F(ScenarioTest, ValueIsThePositionAfterTheHeaderLine) {
  // [A]\r is 4 bytes, so the first position is 4. [A]\r\nX\r\n[B] is 11 bytes, and the
  // unterminated last header ends at 11.
  Write("a/T.SCE", "[A]\r\nX\r\n[B]");
  LoadedScenario scenario = Load("T.SCE");
  ASSERT_TRUE(scenario.index);
  ASSERT_EQ(scenario.index->size(), 2u);
  EXPECT_EQ((*scenario.index)[0].value, 4);  // just after the CR
  EXPECT_EQ((*scenario.index)[1].value, 11);
}

TEST_F(ScenarioTest, SectionsBeyond32KKeepTheirFileLists) {
  std::string file;
  while (file.size() < 70000) file += "// padding line to push the next section far out\r\n";
  Write("a/T.SCE", file + "[Late]\r\nLATE.EXE\r\n");
  LoadedScenario scenario = Load("T.SCE");
  ASSERT_TRUE(scenario.index);
  ASSERT_EQ(scenario.index->size(), 1u);
  EXPECT_GT((*scenario.index)[0].value, 65535);
  ASSERT_TRUE((*scenario.index)[0].items);
  EXPECT_EQ((*scenario.index)[0].items->front(), "LATE.EXE");
}

TEST_F(ScenarioTest, WhereTheFileIsLookedFor) {
  // The same name exists on A: and C:, which shows which place is searched.
  Write("a/SETUP.SCE", "[A]\nX\n");
  Write("c/SETUP.SCE", "[C]\nX\n");
  Write("c/sub/TYP1.SCE", "[SUB]\nX\n");
  struct Case { std::string name, looked_for, first_section; };
  // A bare name is tried beside the program as A:\NAME. A name with a drive is used as it is, and
  // a relative path is taken from the current directory. The reported name is the one tried, even
  // when missing, and an empty name tries nothing.
  for (const Case& c : std::vector<Case>{
           {"SETUP.SCE", "A:\\SETUP.SCE", "A"},  // beside the program, not here
           {"C:\\SETUP.SCE", "C:\\SETUP.SCE", "C"},
           {"SUB\\TYP1.SCE", "SUB\\TYP1.SCE", "SUB"},  // relative to the current directory
           {"NONE.SCE", "A:\\NONE.SCE", ""},
           {"", "", ""},
       }) {
    LoadedScenario scenario = Load(c.name);
    EXPECT_EQ(scenario.name, c.looked_for) << c.name;
    ASSERT_EQ(scenario.index.has_value(), !c.first_section.empty()) << c.name;
    if (scenario.index) {
      EXPECT_EQ((*scenario.index)[0].name, c.first_section) << c.name;
    }
  }
}

TEST_F(ScenarioTest, WithoutProgramDirectoryABareNameIsLookedForHere) {
  Write("c/SETUP.SCE", "[C]\nX\n");
  DosServices dos(drives_);
  // With an empty program directory, even a bare name is looked for in C:'s current directory.
  LoadedScenario scenario = LoadScenario(dos, "", "SETUP.SCE");
  EXPECT_EQ(scenario.name, "SETUP.SCE");
  ASSERT_TRUE(scenario.index);
  EXPECT_EQ((*scenario.index)[0].name, "C");
}

TEST_F(ScenarioTest, ReadErrorEndsTheProgram) {
  // A file that is there but cannot be read (opened for appending only).
  Write("a/T.SCE", "[S]\r\n");
  int error = 0;
  // Opened for appending only, the file cannot be read; unlike the message catalogue, this throws
  // kRtDiskRead naming the file.
  DosFile file(OpenHostAppend(temp_.path() / "a" / "T.SCE", error), "A:\\T.SCE");
  ASSERT_TRUE(file.is_open()) << error;
  try {
    ReadScenario(file, "A:\\T.SCE");
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), kRtDiskRead);
    EXPECT_EQ(error.file(), "A:\\T.SCE");
  }
}

TEST_F(ScenarioTest, LongProgramDirectoryCutsTheNameTo79) {
  DosServices dos(drives_);
  LoadedScenario scenario = LoadScenario(dos, "A:\\" + std::string(70, 'D'), "SETUP.SCE");
  EXPECT_EQ(scenario.name, "A:\\" + std::string(70, 'D') + "\\SETUP");
  EXPECT_FALSE(scenario.index);
}

TEST_F(ScenarioTest, BadInputStaysWithinTheRules) {
  std::string binary;
  // Pseudo-random bytes, endless brackets, endless commas and one huge line. Only the rules are
  // checked: names of at most 255 bytes, and no item list that is present but empty.
  for (uint32_t i = 0; i < 300000; ++i) binary += static_cast<char>((i * 7919u + i / 13) % 256);
  for (const std::string& file : {binary, std::string(500000, '['), std::string(500000, ','),
                                  "[S]\n" + std::string(500000, 'a')}) {
    Write("a/T.SCE", file);
    LoadedScenario scenario = Load("T.SCE");
    ASSERT_TRUE(scenario.index);
    for (const NamedEntry& entry : *scenario.index) {
      EXPECT_LE(entry.name.size(), 255u);
      if (entry.items) {
        EXPECT_FALSE(entry.items->empty());
      }
    }
  }
}

// The index takes a few bytes per byte of a real scenario; a file made of headers or commas
// only, which would take tens of bytes per byte, is a heap overflow instead.
TEST_F(ScenarioTest, TheIndexStaysWithinAFewBytesPerByteOfTheFile) {
  std::string line;
  // Each line holds 18 names, and each section has 20 such lines, repeated until the file passes 1
  // MiB, so the last section has 360 items.
  for (int i = 0; i < 18; ++i) line += "FILE" + std::to_string(1000 + i) + ".EXE, ";
  std::string real;
  for (int section = 0; real.size() < (1u << 20); ++section) {
    real += "[S" + std::to_string(section) + "]\r\n#D C:\\PROGRAMS\\S" + std::to_string(section) + "\r\n";
    for (int i = 0; i < 20; ++i) real += line + "\r\n";
  }
  Write("a/T.SCE", real);
  // The difference in allocated bytes around the load measures the index, which must stay within 6
  // bytes per file byte.
  std::size_t before = testing::AllocatedBytes();
  LoadedScenario scenario = Load("T.SCE");
  std::size_t used = testing::AllocatedBytes() - before;
  ASSERT_TRUE(scenario.index);
  EXPECT_EQ(scenario.index->back().items->size(), 20u * 18u);
  EXPECT_LE(used, 6 * real.size()) << used << " bytes for " << real.size();

  std::string headers, dense = "[S]\n";
  while (headers.size() < (256u << 10)) headers += "[S]\n";
  while (dense.size() < (256u << 10)) {
    for (int i = 0; i < 127; ++i) dense += "A,";
    dense += "A\n";
  }
  for (const std::string& file : {headers, dense}) {
    Write("a/T.SCE", file);
    try {
      Load("T.SCE");
      FAIL() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), kRtHeapOverflow);
      EXPECT_EQ(error.file(), "A:\\T.SCE");
    }
  }
}

}  // namespace
}  // namespace korvant
