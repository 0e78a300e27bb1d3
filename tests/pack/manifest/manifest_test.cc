/*
 * Reads manifests into a PackageModel and checks the demo product's fields, the problems reported
 * for faulty manifests, and the DOS names given to host files. The model holds titles and names in
 * code page 852, so expected text is converted with Cp852, and StreamNames converts names back to
 * UTF-8 to keep expectations readable. ManifestFixture supplies dir_, WriteFile and Problems. The
 * tests use WriteFile to lay out host files before a manifest names them, and they search the text
 * that Problems returns.
 */
#include "pack/manifest/manifest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/manifest_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

class ManifestTest : public testing::ManifestFixture {};

// value() is taken unchecked, so every literal passed must be expressible in code page 852.
std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

TEST_F(ManifestTest, TheDemoProduct) {
  PackageModel model;
  std::vector<std::string> problems;
  // On failure only the first problem is shown, or nothing when the list is empty.
  ASSERT_TRUE(ReadManifest(fs::path(KORVANT_SOURCE_DIR) / "examples/demo/demo.toml", model, problems))
      << (problems.empty() ? "" : problems[0]);
  EXPECT_EQ(model.file_name, "SETUP1.PAK");
  // 3680 bytes is the size the package layout demands of a background picture.
  EXPECT_EQ(model.background.size(), 3680u);
  EXPECT_EQ(model.background.substr(0, 2), "\xB0\x17");  // a light shade on blue
  EXPECT_EQ(model.help_options, 2);
  // Help lines end in CR alone, as the search for "nápověda\r" below shows.
  EXPECT_EQ(model.help.text.find('\n'), std::string::npos);
  EXPECT_NE(model.help.text.find(Cp852("nápověda\r")), std::string::npos);
  ASSERT_GE(model.blocks.size(), 4u);  // the demo grows

  const BlockModel& base = model.blocks[0];
  EXPECT_EQ(base.title, Cp852("Základní program"));
  EXPECT_EQ(base.flags, 0x80);
  EXPECT_EQ(base.banner.substr(0, 3), "\x11  ");
  // The six commands are file, file, entering DATA, file, one more command, then leaving.
  ASSERT_EQ(base.stream.size(), 6u);
  const auto& program = std::get<PackedFile>(base.stream[0]);
  EXPECT_EQ(program.name, "PROGRAM.EXE");
  EXPECT_EQ(program.attributes, 0x21);
  EXPECT_EQ(program.date_time, 0x20816000u);  // 1996-04-01 12:00:00
  EXPECT_EQ(std::get<PackedFile>(base.stream[1]).name, "README.TXT");
  EXPECT_EQ(std::get<EnterSubdir>(base.stream[2]).name, "DATA");
  EXPECT_EQ(std::get<PackedFile>(base.stream[3]).name, "CISLA.DAT");
  EXPECT_TRUE(std::holds_alternative<LeaveSubdir>(base.stream[5]));
  EXPECT_GT(base.required_space, 0);

  // The {ZAKLAD} placeholder and the backslash are kept as written.
  EXPECT_EQ(model.blocks[1].target_dir, "{ZAKLAD}\\DOC");
  const BlockModel& examples = model.blocks[2];
  // The output file keeps its CR LF endings and its $1 and $3 markers as written.
  EXPECT_EQ(examples.output_file_data, "@ECHO OFF\r\nCD $1\r\nPROGRAM.EXE $3\\PRIKLAD1.DAT\r\n");
  EXPECT_EQ(std::get<PackedFile>(examples.stream[0]).patch->bytes, "PATCHED");
  EXPECT_EQ(examples.catalogue.title, Cp852("Příklady použití"));
  EXPECT_EQ(model.blocks[3].flags, 0x70);
}

TEST_F(ManifestTest, ProblemsNameTheLineTableAndKey) {
  // A real KORVANT.MSG must exist for the extra_files case to reach its message about it.
  WriteFile("KORVANT.MSG", "  2 x\r\n");
  WriteFile("tree/lower.txt", "x");
  // NO SPACE.TXT is the host name that is no DOS name, and lower.txt is a DOS name that another
  // entry's dos_name can clash with.
  WriteFile("tree/NO SPACE.TXT", "x");
  WriteFile("tree2/A.TXT", "a");
  struct Case { const char* manifest; const char* problem; };
  const std::vector<Case> cases = {
      {"[package]\nnmae = 'X.PAK'\n[[block]]\n", "m.toml:2: package: unknown key nmae"},
      {"[[block]]\ntitle = 5\n", "m.toml:2: block 1: title: must be a string"},
      {"[[block]]\ntitle = 'Základní program Korvant Demo, verze pro DOS a Windows'\n",
       "m.toml:2: block 1 (Základní program Korvant Demo, verze pro DOS a Windows): title: is longer than 50"},
      {"[[block]]\ntitle = 'A'\nname = 'cena v €'\n", "m.toml:3: block 1 (A): name: holds a character that code page 852 does not have"},
      {"[[block]]\ntitle = '''a\nb'''\n", "m.toml:2: block 1 (a\nb): title: must be one line"},
      {"[[block]]\nfiles = 'nothere'\n", "m.toml:2: block 1: files: "},
      {"[[block]]\nfiles = 'tree'\n", "is no DOS name"},
      {"[[block]]\nfiles = 'tree'\n[[block.file]]\npath = 'NO SPACE.TXT'\ndos_name = 'NO SPACE.TXT'\n",
       "m.toml:5: block 1 file: dos_name: must be a DOS file name"},
      {"[[block]]\nfiles = 'tree'\n[[block.file]]\npath = 'NO SPACE.TXT'\ndos_name = 'lower.txt'\n",
       "has the DOS name lower.txt of another entry of its directory"},
      {"[[block]]\nfiles = 'tree2'\n[[block.directory]]\npath = 'A.TXT'\ndos_name = 'B'\n",
       "m.toml:4: block 1 directory: path: must name a directory of the block's files tree"},
      {"[[block]]\nfiles = 'tree2'\n[[block.directory]]\npath = 'X'\n", "block 1 directory: dos_name: is needed"},
      {"[[block]]\nfiles = 'tree2'\n[[block.file]]\npath = 'A.TXT'\ndos_name = 'B.TXT'\n[[block.file]]\npath = 'A.TXT'\n"
       "dos_name = 'C.TXT'\n", "dos_name: is the second name given to A.TXT"},
      {"[[block]]\nfiles = 'tree2'\n[[block.file]]\npath = 'B.TXT'\n", "m.toml:4: block 1 file: path: names no file"},
      {"[[block]]\nflags = ['continuation', 'fast']\n", "m.toml:2: block 1: flags: unknown flag; known are fixed_dir"},
      {"[[block]]\nfiles_value = 70000\n", "files_value: must be between 0 and 65535"},
      {"[[block]]\ntime = 1975-01-01T00:00:00\n", "time: must be a local date and time from 1980"},
      {"[package]\nversion = '3.00'\n[[block]]\nname = 'X'\n", "m.toml:4: block 1: name: needs package version 3.10"},
      {"[package]\nfont = 'tree2/A.TXT'\n[[block]]\n", "font: is packed only with a font_kind of 2"},
      {"[package]\nname = 'SET.PAK.OLD'\n[[block]]\n", "name: must be a DOS file name"},
      {"[[block]]\noutput_file_text = 'x'\n", "output_file_name: is needed"},
      {"[package]\nname = 'X.PAK'\n", "m.toml: the manifest has no [[block]]"},
      {"[[block]]\ntitle = 'A'\ntitle = 'B'\n", "m.toml:3: "},
      {"[package]\nlanguage = 'klingon'\n[[block]]\n", "language: \"klingon\" is not a catalogue korvant-pack carries"},
      {"[package.messages]\n300 = 'x'\n[[block]]\n", "package messages: 300: is no message number (1 to 255)"},
      {"[package.messages]\nabc = 'x'\n[[block]]\n", "package messages: abc: is no message number"},
      {"[package.messages]\n2 = 'a { b'\n[[block]]\n", "package messages: 2: cannot hold \"{\""},
      {"[package]\nlanguage = 'english'\nextra_files = ['tree2/A.TXT', 'KORVANT.MSG']\n[[block]]\n",
       "KORVANT.MSG is made from language and messages"},
  };
  // Only a fragment of each message is required, and the line in "m.toml:N:" is that of the
  // offending key, so the cases also pin where problems are placed.
  for (const Case& c : cases) {
    std::string problems = Problems(c.manifest);
    EXPECT_NE(problems.find(c.problem), std::string::npos) << c.manifest << "\ngave:\n" << problems;
  }
}

// The stream of a block as names: files by name, "+DIR" entering, "-" leaving.
std::string StreamNames(const BlockModel& block) {
  std::string names;
  for (const StreamCommand& command : block.stream) {
    // Names go back to UTF-8 so expectations can hold letters such as É.
    if (const auto* file = std::get_if<PackedFile>(&command)) names += Cp852ToUtf8(file->name) + " ";
    if (const auto* enter = std::get_if<EnterSubdir>(&command)) names += "+" + Cp852ToUtf8(enter->name) + " ";
    if (std::holds_alternative<LeaveSubdir>(command)) names += "- ";
  }
  return names;
}

TEST_F(ManifestTest, DosNamesGivenToHostNamesAndLooseFilesOnly) {
  WriteFile("tree/Long Name.txt", "a");
  WriteFile("tree/Sub Dir/x.txt", "b");
  WriteFile("tree/Sub Dir/Nested Dir/y y.txt", "c");
  WriteFile("m.toml",
            "[[block]]\nfiles = 'tree'\n"
            "[[block.file]]\npath = 'Long Name.txt'\ndos_name = 'DLOUHÉ.TXT'\nattributes = 0x01\n"
            "[[block.directory]]\npath = 'Sub Dir'\ndos_name = 'SUB'\n"
            "[[block.directory]]\npath = 'Sub Dir/Nested Dir'\ndos_name = 'NESTED'\n"
            "[[block.file]]\npath = 'Sub Dir/Nested Dir/y y.txt'\ndos_name = 'Y.TXT'\n"
            "[[block]]\nfiles = 'tree'\nsubdirectories = false\n"
            "[[block.file]]\npath = 'Long Name.txt'\ndos_name = 'LONG.TXT'\n");
  PackageModel model;
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadManifest(dir_.path() / "m.toml", model, problems)) << problems.front();
  // x.txt keeps its host name, while Long Name.txt and the two directories take their dos_name
  // values. The two "-" entries close the two directory levels.
  EXPECT_EQ(StreamNames(model.blocks[0]), "DLOUHÉ.TXT +SUB x.txt +NESTED Y.TXT - - ");
  // The attributes given in the manifest reach the packed file.
  EXPECT_EQ(std::get<PackedFile>(model.blocks[0].stream[0]).attributes & 0x01, 0x01);
  // With subdirectories = false, Sub Dir is left out, and the same host file takes a different DOS
  // name in this block.
  EXPECT_EQ(StreamNames(model.blocks[1]), "LONG.TXT ");
}

}  // namespace
}  // namespace korvant
