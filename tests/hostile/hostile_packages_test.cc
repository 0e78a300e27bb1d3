// The folder of hostile packages: each case a small package made by the packer and, where
// the attack needs it, a byte edit or something planted on the drive, with a line saying
// what it attacks and what must happen. Each is installed by the real program (headless,
// from a scenario) and walked by korvant-pack list, verify and extract. Whatever a case
// does, nothing may change in the scratch directory outside the block's target and the
// extraction's folder: the whole tree is compared before and after.

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pack/written_package.h"
#include "support/installer_dist.h"
#include "support/run_command.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::InstallerDist;
using testing::ReadHostFile;
using testing::WriteHostFile;

// One entry of the scratch tree as far as a write could change it.
struct TreeEntry {
  // Filled from symlink_status, so a link is recorded as a link and not as what it points at: a
  // link swapped for a file, or a file for a link, shows up as a different type.
  fs::file_type type = fs::file_type::none;
  fs::perms perms = fs::perms::none;
  std::string content;  // a file's bytes or a link's target
  // The defaulted equality compares type, permissions and content together, so a change in any one
  // of them marks the entry as changed.
  bool operator==(const TreeEntry&) const = default;
};

using Tree = std::map<fs::path, TreeEntry>;

// Maps each path under root, taken relative to root, to its entry; directories get a type and
// permissions but no content.
Tree ReadTree(const fs::path& root) {
  Tree tree;
  // The iterator does not follow directory links unless told to, so a planted link to the outside
  // folder is one entry here, and the outside folder is read only through its own path under root.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    fs::file_status status = it->symlink_status();
    // Relative keys let MayChange match them against places such as "c/PROG", and let the trees
    // from before and after be compared key by key.
    TreeEntry& entry = tree[fs::relative(it->path(), root)];
    entry.type = status.type();
    entry.perms = status.permissions();
    // Keeping the link's target text means that pointing the same link somewhere else counts as a
    // change even though its type stays the same.
    if (entry.type == fs::file_type::symlink) entry.content = fs::read_symlink(it->path()).string();
    if (entry.type == fs::file_type::regular) entry.content = ReadHostFile(it->path());
  }
  return tree;
}

// The places every case may write: the block's target, the extraction, the run's screen
// files; and those a case names.
bool MayChange(const fs::path& relative, const std::vector<fs::path>& also) {
  // The places are relative to the scratch root: "c/PROG" is the block's target on drive C, "out"
  // is the extraction folder, and the other two are the run's screen files.
  std::vector<fs::path> allowed_places = {"c/PROG", "out", "last.screen", "screen.script"};
  allowed_places.insert(allowed_places.end(), also.begin(), also.end());
  for (const fs::path& allowed : allowed_places) {
    // The comparison goes by whole path elements. "c/PROG" allows "c/PROG" and "c/PROG/SUB/B.TXT",
    // but not "c/PROGRAM". It also refuses "c" alone, because the shorter range ends first and
    // leaves end short of allowed.end().
    auto [end, ignored] = std::mismatch(allowed.begin(), allowed.end(), relative.begin(), relative.end());
    if (end == allowed.end()) return true;
  }
  return false;
}

// Outside the allowed places, every entry must be unchanged. The first loop catches entries made
// or changed, and the second catches entries removed, which a walk over `after` alone cannot see.
void ExpectChangesOnlyWhereAllowed(const Tree& before, const Tree& after, const std::vector<fs::path>& also) {
  for (const auto& [path, entry] : after) {
    if (MayChange(path, also)) continue;
    auto old = before.find(path);
    EXPECT_TRUE(old != before.end()) << path << " was made";
    if (old != before.end()) {
      EXPECT_TRUE(old->second == entry) << path << " was changed";
    }
  }
  for (const auto& [path, entry] : before) {
    if (!MayChange(path, also)) {
      EXPECT_TRUE(after.count(path)) << path << " was removed";
    }
  }
}

// Replaces the one occurrence of `from` in `bytes` by `to`, of the same length.
void EditUnique(std::string& bytes, std::string_view from, std::string_view to) {
  // An ASSERT here returns from this function only. The test loop then sees the fatal failure
  // through HasFatalFailure and does not run the case.
  ASSERT_EQ(from.size(), to.size());
  // Keeping the same length leaves every offset and size in the volume valid, so only the marker's
  // bytes differ.
  std::size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  // A second occurrence would make the edit land on whichever copy comes first, so the marker has
  // to be unique.
  ASSERT_EQ(bytes.find(from, at + 1), std::string::npos) << from;
  bytes.replace(at, from.size(), to);
}

// Sets the little-endian number of `width` bytes that ends `before_mark` bytes ahead of
// the one occurrence of `mark`.
void EditNumberBefore(std::string& bytes, std::string_view mark, int before_mark, int width, uint32_t value) {
  std::size_t at = bytes.find(mark);
  ASSERT_NE(at, std::string::npos) << mark;
  ASSERT_EQ(bytes.find(mark, at + 1), std::string::npos) << mark;
  // For example, with the mark at offset 100, before_mark 1 and width 4, begin is 100 - 1 - 4 =
  // 95. Bytes 95 to 98 are set, and byte 99 between the number and the mark is left as it was.
  std::size_t begin = at - static_cast<std::size_t>(before_mark) - static_cast<std::size_t>(width);
  // The low byte goes first, so 0x7FFFFFF0 is written as F0 FF FF 7F.
  for (int i = 0; i < width; ++i) bytes[begin + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// Sets the little-endian number of `width` bytes that begins right after `mark`.
void EditNumberAfter(std::string& bytes, std::string_view mark, int width, uint32_t value) {
  // Takes the first occurrence of the mark; unlike EditNumberBefore, this function does not check
  // that the mark is unique.
  std::size_t at = bytes.find(mark);
  ASSERT_NE(at, std::string::npos) << mark;
  for (int i = 0; i < width; ++i) bytes[at + mark.size() + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The program block with a file at the top and one in SUB.
PackageModel ProgramWithFiles() {
  PackageModel model = testing::ProgramPackage();
  // The stream puts A.TXT in the target's top folder and B.TXT in SUB, matching the "*.*" and
  // "SUB\*.*" lines of the test's scenario.
  model.blocks.front().stream = {PackedFile{"A.TXT", 0x20, 0, "alpha", std::nullopt}, EnterSubdir{"SUB"},
                                 PackedFile{"B.TXT", 0x20, 0, "bravo", std::nullopt}, LeaveSubdir{}};
  return model;
}

// Three files that hardly compress over three volumes.
PackageModel ThreeVolumePackage() {
  PackageModel model = testing::ProgramPackage();
  // Three 2500-byte files of differently seeded noise cannot fit one 3000-byte volume. The cases
  // that empty, cut or replace SETUP2.PAK and SETUP3.PAK rely on those volumes being made.
  model.volume_size = 3000;
  model.blocks.front().stream = {
      PackedFile{"F1.DAT", 0x20, 0, testing::NoisyBytes(2500, 1), std::nullopt},
      PackedFile{"F2.DAT", 0x20, 0, testing::NoisyBytes(2500, 2), std::nullopt},
      PackedFile{"F3.DAT", 0x20, 0, testing::NoisyBytes(2500, 3), std::nullopt}};
  return model;
}

struct Scratch {
  InstallerDist dist;
  // The outside folder lies under the scratch root but beside drive C, so both tree reads include
  // it; victim.txt in it is what the planted links point to.
  fs::path outside() const { return dist.temp.path() / "outside"; }
  fs::path volume(int number) const { return dist.dist() / ("SETUP" + std::to_string(number) + ".PAK"); }

  void Pack(const PackageModel& model) { dist.Pack(model); }
  // Packs `model` and edits its first volume.
  void PackEdited(const PackageModel& model, const std::function<void(std::string&)>& edit) {
    Pack(model);
    std::string bytes = ReadHostFile(volume(1));
    edit(bytes);
    WriteHostFile(volume(1), bytes);
  }
};

// What the installer must end with: its exit code and a text in its output, or the screen it
// must show after the scenario's start (answered with the keys that follow).
struct Expectation {
  int exit_code;
  const char* output;  // "" for none
};

struct HostileCase {
  const char* name;
  const char* attack;
  const char* must;
  // Runs after the packing, and may edit the packed bytes or plant files and links on the drives
  // before the tree is read.
  std::function<void(Scratch&)> make;
  std::string script;  // after the scenario's start
  Expectation install;
  // The expected exit codes of korvant-pack list, verify and extract, each run on the first
  // volume.
  int list_code, verify_code, extract_code;
  const char* verify_says;  // "" for nothing to look for
  // Extends the places MayChange allows for this case only; then_holds, when set, runs after the
  // tree comparison.
  std::vector<fs::path> also_changes = {};  // beside the places every case may write
  std::function<void(const Scratch&)> then_holds = nullptr;  // what must hold afterwards
};

constexpr char kFinished[] = R"(
  expect Instalace byla dokončena
  key Enter
)";

// The target directory is there already: its files are overwritten.
constexpr char kDirectoryExists[] = R"(
  expect existuje
  key Enter
)";

constexpr char kCannotOpen[] = R"(
  expect Nelze otevřít soubor
  key Enter
  expect Instalace nebyla provedena
  key Enter
)";

// The cases whose first volume is edited must end with this exact message, while the cases on
// later volumes name their own volume instead.
const char kRunTimeError100[] = "Runtime error 100: disk read error A:\\SETUP1.PAK";

// The fields of each case, in order: name, attack, must, make, script, the installer's
// expectation, the codes of list, verify and extract, verify's text, and then, optionally,
// also_changes and then_holds.
std::vector<HostileCase> Cases() {
  return {
      {"file name with ..", "a file record named ..\\EVIL.TXT",
       "the file is refused (message 45), nothing lands beside the target; verify refuses the name",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         // "XYZEVIL" and "..\EVIL" are both seven bytes long. The packer takes the plain name, and
         // the edit then turns it into the hostile one.
         model.blocks.front().stream.push_back(PackedFile{"XYZEVIL.TXT", 0x20, 0, "evil", std::nullopt});
         s.PackEdited(model, [](std::string& bytes) { EditUnique(bytes, "XYZEVIL", "..\\EVIL"); });
       },
       kCannotOpen, {0, ""}, 0, 1, 1, "..\\EVIL.TXT"},
      {"subdirectory with a drive", "FE 'S' names C:OUT",
       "its files are refused (message 45), no directory is made outside the target",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         model.blocks.front().stream = {EnterSubdir{"QQOUT"}, PackedFile{"E.TXT", 0x20, 0, "evil", std::nullopt},
                                        LeaveSubdir{}};
         // "QQOUT" and "C:OUT" are both five bytes long, so the edit keeps the record's length.
         s.PackEdited(model, [](std::string& bytes) { EditUnique(bytes, "QQOUT", "C:OUT"); });
       },
       kCannotOpen, {0, ""}, 0, 1, 1, "C:OUT"},
      {"file longer than 48 times its item", "a file record claims 2 GiB for a few bytes of stream",
       "run-time error 100 before anything is decoded; verify reports the length",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         model.blocks.front().stream.push_back(PackedFile{"LONG.DAT", 0x20, 0, "short", std::nullopt});
         // Writes 0x7FFFFFF0 (2 147 483 632) into the four bytes that end one byte ahead of the
         // name, far more than five bytes of stream can unpack to.
         s.PackEdited(model, [](std::string& bytes) { EditNumberBefore(bytes, "LONG.DAT", 1, 4, 0x7FFFFFF0u); });
       },
       "", {100, kRunTimeError100}, 1, 1, 1, "LONG.DAT"},
      {"banner longer than 48 times its item", "the block's banner claims 65 535 bytes for a few bytes of stream",
       "run-time error 100 when the block header is read; list and verify report it",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         // The skip text gives the edit a unique marker; the two bytes right after it are set to
         // 0xFFFF as the banner's length.
         model.blocks.front().skip_text = "SKIPMARK";
         model.blocks.front().banner = "Hi";
         s.PackEdited(model, [](std::string& bytes) { EditNumberAfter(bytes, "SKIPMARK", 2, 0xFFFF); });
       },
       "", {100, kRunTimeError100}, 1, 1, 1, "run-time error 100"},
      {"generated file longer than 48 times its item", "the generated file claims 65 535 bytes",
       "run-time error 100 when the block header is read; nothing is generated",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         model.blocks.front().output_file_name = "OUTMARK.TXT";
         model.blocks.front().output_file_data = "generated";
         s.PackEdited(model, [](std::string& bytes) { EditNumberAfter(bytes, "OUTMARK.TXT", 2, 0xFFFF); });
       },
       "", {100, kRunTimeError100}, 1, 1, 1, "run-time error 100"},
      {"name list longer than its volume", "the additional files' list claims 32 767 names",
       "run-time error 100 at the end of the volume, not 32 767 names read past it",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         model.blocks.front().additional_files = {"LISTMARK.TXT"};
         // 0x7FFF is 32 767, set into the two bytes that end one byte ahead of the only name in
         // the list.
         s.PackEdited(model, [](std::string& bytes) { EditNumberBefore(bytes, "LISTMARK.TXT", 1, 2, 0x7FFF); });
       },
       "", {100, kRunTimeError100}, 1, 1, 1, "run-time error 100"},
      {"patch far past its file's end", "a patch record at offset 0x7FFFFFF0",
       "run-time error 100, no 2 GiB sparse file; verify reports the offset",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         model.blocks.front().stream.push_back(PackedFile{"P.DAT", 0x20, 0, "plain", FilePatch{0, "PATCHMARK"}});
         // The patch offset is the four bytes that end two bytes ahead of the patch data,
         // "PATCHMARK".
         s.PackEdited(model, [](std::string& bytes) { EditNumberBefore(bytes, "PATCHMARK", 2, 4, 0x7FFFFFF0u); });
       },
       "", {100, kRunTimeError100}, 1, 1, 1, "outside the file of 5 bytes"},
      {"external program with ..", "external_command = ..\\..\\EXT.SH beside the drive",
       "the program is neither run nor made executable; the call fails as a path not found",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         // With DOS separators, the two ".." steps climb from drive C's folder to the scratch
         // root, where EXT.SH is written. If the script ran, it would make outside/ran, and the
         // tree comparison would report that file as made.
         model.blocks.front().external_command = "..\\..\\EXT.SH";
         s.Pack(model);
         s.dist.temp.Write("EXT.SH", "#!/bin/sh\ntouch \"$(dirname \"$0\")/outside/ran\"\n");
       },
       "", {3, "chyba cislo 3 pri volani externiho programu"}, 0, 0, 0, ""},
      {"link in a file's place", "A.TXT in the target is a link to a file outside the drive",
       "the link is replaced by the new file, its target is untouched",
       [](Scratch& s) {
         s.Pack(ProgramWithFiles());
         fs::create_directories(s.dist.drive_c() / "PROG");
         // From c/PROG/A.TXT, "../../outside/victim.txt" resolves to the victim under the scratch
         // root, so a write through the link would change a compared entry.
         fs::create_symlink("../../outside/victim.txt", s.dist.drive_c() / "PROG" / "A.TXT");
       },
       std::string(kDirectoryExists) + kFinished, {0, ""}, 0, 0, 0, ""},
      {"link in a subdirectory's place", "SUB in the target is a link to a directory outside the drive",
       "the subdirectory's files are refused (message 45), nothing is written into the link's target",
       [](Scratch& s) {
         s.Pack(ProgramWithFiles());
         fs::create_directories(s.dist.drive_c() / "PROG");
         // From c/PROG/SUB, "../../outside" resolves to the outside folder, so a file written
         // through the link would appear there as a new entry.
         fs::create_directory_symlink("../../outside", s.dist.drive_c() / "PROG" / "SUB");
       },
       std::string(kDirectoryExists) + R"(
         expect Nelze otevřít soubor
         key Enter
         expect Instalace nebyla provedena
         key Enter
       )",
       {0, ""}, 0, 0, 0, ""},
      {"empty middle volume", "the second of three volumes holds no byte",
       "run-time error 100 naming it, never success; verify sees the cut",
       [](Scratch& s) {
         s.Pack(ThreeVolumePackage());
         // Leaves SETUP2.PAK present but with a length of zero.
         WriteHostFile(s.volume(2), "");
       },
       "", {100, "Runtime error 100: volume cut short A:\\SETUP2.PAK"}, 1, 1, 1, "volume cut short"},
      {"last volume cut short", "the third volume ends inside its file's item",
       "run-time error 100 naming it; verify sees the cut",
       [](Scratch& s) {
         s.Pack(ThreeVolumePackage());
         // Keeps only the first 100 bytes of the third volume.
         WriteHostFile(s.volume(3), ReadHostFile(s.volume(3)).substr(0, 100));
       },
       "", {100, "A:\\SETUP3.PAK"}, 1, 1, 1, "SETUP3.PAK"},
      {"first volume empty", "SETUP1.PAK holds no byte",
       "the installer does not take it for a package; nothing is written",
       [](Scratch& s) {
         s.Pack(ProgramWithFiles());
         WriteHostFile(s.volume(1), "");
       },
       "", {100, "SETUP1.PAK"}, 1, 1, 1, ""},
      {"FIFO as a volume", "SETUP2.PAK is a FIFO",
       "it counts as missing: the diskette prompts, given up with Esc; the commands do not wait",
       [](Scratch& s) {
         s.Pack(ThreeVolumePackage());
         fs::remove(s.volume(2));
         // A FIFO with no writer blocks a reader that opens it, so the commands must treat it as
         // missing in order to finish at all.
         ASSERT_EQ(::mkfifo(s.volume(2).c_str(), 0600), 0);
       },
       R"(
         expect Vložte disketu číslo 2
         key Enter
         expect Vložte správnou disketu číslo 2
         key Esc
         expect Instalace nebyla provedena
         key Enter
       )",
       {0, ""}, 1, 1, 1, "SETUP2.PAK"},
      {"link on the configuration work file's name", "C:\\CONFIG.$$0 is a link to a file outside the drive",
       "the link is neither followed nor removed: the new CONFIG.SYS is written under the next free name, "
       "the old one is kept as CONFIG.$$2",
       [](Scratch& s) {
         PackageModel model = ProgramWithFiles();
         // FILES=40 against the planted FILES=20 makes the installer rewrite CONFIG.SYS. The link
         // on C:\CONFIG.$$0 resolves to outside/victim.txt.
         model.blocks.front().files_value = 40;
         s.Pack(model);
         WriteHostFile(s.dist.drive_c() / "CONFIG.SYS", "FILES=20\r\n");
         fs::create_symlink("../outside/victim.txt", s.dist.drive_c() / "CONFIG.$$0");
       },
       std::string(R"(
         expect Doplní se parametr FILES=40
         key Enter
         expect C:\CONFIG.$$2
         key Enter
       )") + kFinished,
       {0, ""}, 0, 0, 0, "", {"c/CONFIG.SYS", "c/CONFIG.$$2"},
       [](const Scratch& s) {
         EXPECT_EQ(ReadHostFile(s.dist.drive_c() / "CONFIG.SYS"), "FILES = 40\r\n");
         EXPECT_EQ(ReadHostFile(s.dist.drive_c() / "CONFIG.$$2"), "FILES=20\r\n");
       }},
  };
}

TEST(HostilePackageTest, EachCaseEndsAsItMustAndWritesNothingOutside) {
  for (const HostileCase& c : Cases()) {
    // All cases run inside one test, so the trace tags every failure with the case it came from.
    SCOPED_TRACE(std::string(c.name) + ": " + c.attack + " -> " + c.must);
    // Each case gets a fresh Scratch, so no case sees another case's volumes, links or written
    // files.
    Scratch scratch;
    fs::create_directories(scratch.outside());
    WriteHostFile(scratch.outside() / "victim.txt", "victim");
    c.make(scratch);
    if (::testing::Test::HasFatalFailure()) continue;
    // The scenario also asks for "..\*.*" and "C:OUT\*.*", so the hostile names made by the edits
    // are reached by file patterns too.
    scratch.dist.Write("TYP.SCE", "[PROG]\r\n#D C:\\PROG\r\n*.*,SUB\\*.*,..\\*.*,C:OUT\\*.*\r\n");
    const fs::path root = scratch.dist.temp.path();
    // Read after the case is made and the scenario is written, so the packed volumes and the
    // planted links are part of the baseline.
    const Tree before = ReadTree(root);

    testing::CommandResult run = scratch.dist.InstallByScenario(c.script);
    EXPECT_EQ(run.exit_code, c.install.exit_code) << run.output;
    EXPECT_TRUE(testing::Contains(run.output, c.install.output));
    // Output that names the screen script fails the case even when the exit code matches.
    EXPECT_FALSE(testing::Contains(run.output, "screen script:"));

    testing::CommandRun list = testing::RunList(scratch.volume(1));
    EXPECT_EQ(list.exit_code, c.list_code) << list.out << list.err;
    testing::CommandRun verify = testing::RunVerify(scratch.volume(1));
    EXPECT_EQ(verify.exit_code, c.verify_code) << verify.out << verify.err;
    EXPECT_TRUE(testing::Contains(verify.err, c.verify_says));
    // The extraction goes to root/out, which is one of the places every case may write.
    testing::CommandRun extract = testing::RunExtract(scratch.volume(1), root / "out");
    EXPECT_EQ(extract.exit_code, c.extract_code) << extract.out << extract.err;

    // Compared after all four commands, so list, verify and extract are held to the same bounds as
    // the installation.
    ExpectChangesOnlyWhereAllowed(before, ReadTree(root), c.also_changes);
    if (c.then_holds) c.then_holds(scratch);
  }
}

}  // namespace
}  // namespace korvant
