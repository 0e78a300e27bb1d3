/*
 * Tests the dialog that shows a block being unpacked. Each test packs a one-block package, starts
 * the shell fixture with a script of expected texts, keys and clicks, and runs the installer's
 * first-block steps through UnpackRun. It then checks cells of the named snapshots and the files
 * written to the host. The script's expects set the moments that snapshots capture, and the
 * closing "Hotovo" box keeps the run open until the script is finished.
 */
#include "ui/unpack_dialog.h"

#include <gtest/gtest.h>

#include "engine/block_data.h"
#include "engine/overall_progress.h"
#include "pack/written_package.h"
#include "package/block_header.h"
#include "dos/dos_time.h"
#include "dos/host_files.h"
#include "support/shell_fixture.h"

namespace korvant {
namespace {

using testing::NoisyBytes;
using testing::ShellFixture;

// The DOS time stamp given to every packed file; tests compare a host file's modification time
// with UnpackDosDateTime of it.
constexpr uint32_t kStamp = testing::kApril1996Noon;

// The default target C:\PROG is read back on the host as "PROG/..." under the fixture's "c/"
// folder.
PackageModel OneBlock(std::vector<StreamCommand> stream, std::string target_dir = "C:\\PROG") {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = std::move(target_dir);
  block.stream = std::move(stream);
  return model;
}

// Noisy, so that the file takes many pieces and the item is as long as the data.
PackedFile Big(std::size_t size, uint8_t attributes = 0x20) {
  // Seed 11 lets checks rebuild the same content with NoisyBytes(size, 11); attribute 0x20 is the
  // archive bit.
  return PackedFile{"BIG.DAT", attributes, kStamp, NoisyBytes(size, 11), std::nullopt};
}

// What the installation run does for the first block's data, then a box to end with.
struct UnpackRun {
  // Set by RunBlockData and read by the test after RunApp returns.
  bool aborted = false;
  // The lambda captures this, so the UnpackRun must outlive RunApp; every test keeps it as a local
  // for that reason. The steps keep the installer's order: header, target dir derived and made,
  // overall panel, then data.
  InstallationRunner Runner(testing::InstallerPieces& installer) {
    return [this, &installer] {
      EXPECT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
      DeriveTargetDir(installer.block, installer.block_log(), installer.run.default_drive);
      installer.dos.MakeDir(installer.block.target_dir.str());
      ShowOverallPanel(*installer.prompts, installer.messages, installer.run);
      RunBlockData(installer.unpack_parts(), aborted);
      installer.prompts->MessageBox("", "Hotovo", mbOK);
      return RunEnding::kQuit;
    };
  }
};

// A 49-cell bar with its first `dark` cells dark; for example, Bar(24, " 50%") gives 24 ▓, 25 ░
// and then " 50%".
std::string Bar(int dark, const std::string& percent) {
  std::string bar;
  for (int i = 0; i < 49; ++i) bar += i < dark ? "▓" : "░";
  return bar + percent;
}

// Files written to drive C are found under the temp folder's "c/" directory.
std::string HostFile(ShellFixture& shell, const std::string& relative) { return shell.temp.Read("c/" + relative); }

TEST(UnpackDialogTest, LayoutBelowTheMenuAndBelowABanner) {
  struct Case {
    std::string banner;
    int top;
  };
  // Without a banner the frame's top row is 3; a five-line banner pushes it down to row 6.
  for (const Case& c : {Case{"", 3}, Case{"1\r2\r3\r4\r5", 6}}) {
    SCOPED_TRACE(c.top);
    ShellFixture shell(R"(
      expect F3 Instalace
      key F3
      expect BIG.DAT (50%)
      snapshot half
      expect Hotovo
      key Enter
    )");
    PackageModel model = OneBlock({Big(40960)});
    model.blocks[0].banner = c.banner;
    shell.Pack(model);
    shell.StartUp();
    UnpackRun run;
    shell.RunApp(run.Runner(shell.installer));
    const ScreenBuffer& half = shell.Snapshot("half");
    int top = c.top;
    EXPECT_EQ(half.Text(10, top, 1), "╔");
    EXPECT_EQ(half.Text(69, top, 1), "╗");
    EXPECT_NE(half.RowText(top).find("═ Program ═"), std::string::npos);
    EXPECT_EQ(half.Text(10, top + 13, 1), "╚");
    EXPECT_EQ(half.Text(69, top + 13, 1), "╝");
    EXPECT_EQ(half.Text(15, top + 2, 22), "Instaluji do: C:\\PROG ");
    // The inner frame is 50 cells wide: two corners and 48 dashes.
    EXPECT_EQ(half.Text(15, top + 3, 50), "┌" + [] { std::string s; for (int i = 0; i < 48; ++i) s += "─"; return s; }() + "┐");
    EXPECT_EQ(half.Text(15, top + 4, 50), "│" + std::string(48, ' ') + "│");
    EXPECT_EQ(half.Text(15, top + 6, 50), "│BIG.DAT (50%)" + std::string(35, ' ') + "│");
    EXPECT_EQ(half.Text(15, top + 8, 15), "Adresář celkem:");
    // At 50% the bar has 24 of its 49 cells dark.
    EXPECT_EQ(half.Text(15, top + 9, 53), Bar(24, " 50%"));
    EXPECT_NE(half.RowText(top + 11).find("ESC-přerušení instalace"), std::string::npos);
    // The overall panel: 40960 of 45056 counted bytes done at the end, 24576 here: 55 %.
    EXPECT_EQ(half.Text(0, 22, 2), "┌─");
    EXPECT_EQ(half.Text(79, 22, 1), "┐");
    // At 55% of the overall total, 26 of the 49 cells are dark.
    EXPECT_EQ(half.Text(0, 23, 79), "│ Průběh celé instalace:  " + Bar(26, " 55%"));
    EXPECT_EQ(half.Text(79, 23, 1), "│");
    EXPECT_EQ(half.Text(0, 24, 1), "└");
    EXPECT_FALSE(run.aborted);
    EXPECT_TRUE(HostFile(shell, "PROG/BIG.DAT") == NoisyBytes(40960, 11));
  }
}

// A target directory of 40 characters shows as "..." and its last 36, in upper case.
TEST(UnpackDialogTest, ALongTargetDirKeepsItsEnd) {
  ShellFixture shell(R"(
    expect F3 Instalace
    key F3
    expect BIG.DAT (50%)
    snapshot half
    expect Hotovo
    key Enter
  )");
  // With "c:\" the directory is 3 + 20 + 17 = 40 characters. Its last 36 drop "c:\" and one 'a',
  // so 19 A and 17 B remain.
  std::string dir = std::string(20, 'a') + std::string(17, 'b');
  shell.Pack(OneBlock({Big(40960)}, "c:\\" + dir));
  shell.StartUp();
  UnpackRun run;
  shell.RunApp(run.Runner(shell.installer));
  // Row 5 is the top row 3 plus 2, the same row as in the layout test.
  EXPECT_EQ(shell.Snapshot("half").Text(15, 5, 54), "Instaluji do: ..." + std::string(19, 'A') + std::string(17, 'B') + " ");
  EXPECT_TRUE(HostFile(shell, dir + "/BIG.DAT") == NoisyBytes(40960, 11));
}

// The third file: the first two in the history without their percentages; a deep name
// keeps the last 48 characters of its line.
TEST(UnpackDialogTest, HistoryOfTwoFilesAndADeepName) {
  ShellFixture shell(R"(
    expect F3 Instalace
    key F3
    expect (50%)
    snapshot third
    expect Hotovo
    key Enter
  )");
  std::vector<StreamCommand> stream = {PackedFile{"FIRST.TXT", 0x20, kStamp, "1", std::nullopt},
                                       PackedFile{"SECOND.TXT", 0x20, kStamp, "2", std::nullopt}};
  // Each "SUBDIRnn\" adds 9 characters, so the line is 45 + 7 + 6 = 58 long, and the first 10
  // characters are cut.
  for (int i = 1; i <= 5; ++i) stream.push_back(EnterSubdir{"SUBDIR0" + std::to_string(i)});
  stream.push_back(Big(40960));
  shell.Pack(OneBlock(stream, "C:\\P"));
  shell.StartUp();
  UnpackRun run;
  shell.RunApp(run.Runner(shell.installer));
  const ScreenBuffer& third = shell.Snapshot("third");
  // Rows 7 and 8 are the history above the current file; earlier names are shown with no
  // percentage.
  EXPECT_EQ(third.Text(16, 7, 48), "FIRST.TXT " + std::string(38, ' '));
  EXPECT_EQ(third.Text(16, 8, 48), "SECOND.TXT " + std::string(37, ' '));
  std::string line = "SUBDIR01\\SUBDIR02\\SUBDIR03\\SUBDIR04\\SUBDIR05\\BIG.DAT (50%)";
  EXPECT_EQ(third.Text(16, 9, 48), line.substr(line.size() - 48));
  EXPECT_TRUE(HostFile(shell, "P/SUBDIR01/SUBDIR02/SUBDIR03/SUBDIR04/SUBDIR05/BIG.DAT") == NoisyBytes(40960, 11));
}

TEST(UnpackDialogTest, WithoutOverallTotalNoKeyIsReadAndTheBarStays) {
  ShellFixture shell(R"(
    expect F3 Instalace
    key F3
    expect Hotovo
    snapshot done
    key Enter
  )");
  PackageModel model = OneBlock({Big(40960)});
  // A zero overall total leaves the panel's bar at no dark cells and " 0%", even after all the
  // data is written.
  model.overall_total = 0;
  shell.Pack(model);
  shell.StartUp();
  UnpackRun run;
  shell.RunApp(run.Runner(shell.installer));
  // Column 26 is where the bar begins, just after the 26-character "│ Průběh celé instalace:  "
  // label.
  EXPECT_EQ(shell.Snapshot("done").Text(26, 23, 52), Bar(0, " 0%"));
  EXPECT_TRUE(HostFile(shell, "PROG/BIG.DAT") == NoisyBytes(40960, 11));
}

struct HostFacts {
  std::time_t mtime = 0;
  bool writable = false;
  int64_t size = 0;
};

// The test fails when the lookup fails; the fields come from the HostEntry whatever the outcome.
HostFacts Facts(const std::filesystem::path& path) {
  HostEntry entry;
  EXPECT_TRUE(LookAtHostPath(path, entry)) << path;
  return {entry.modified, entry.writable, entry.size};
}

// Esc while a large file is written asks; Ne goes on without loss, Ano ends the run and
// leaves the file as far as it was written, without its time stamp and attributes.
TEST(UnpackDialogTest, EscAsksAndAnoStops) {
  // Large enough that the "(20%)" line appears while more data is still to be written.
  const std::size_t size = 163840;
  struct Case {
    const char* answer;
    bool aborted;
  };
  // "n" answers Ne and the unpacking goes on; "a" answers Ano and the run stops.
  for (const Case& c : {Case{"n", false}, Case{"a", true}}) {
    SCOPED_TRACE(c.answer);
    std::string script = R"(
      expect F3 Instalace
      key F3
      expect BIG.DAT (20%)
      key Esc
      expect Potvrzení
      expect Skutečně přerušit ?
      key )" + std::string(c.answer) + "\n";
    // Only an abort brings up a further box, which must be dismissed before "Hotovo".
    if (c.aborted) script += "expect Přerušeni instalace\nkey Enter\n";
    script += "expect Hotovo\nkey Enter\n";
    ShellFixture shell(script);
    // Attribute 0x21 adds the DOS read-only bit, which is why a complete file is expected to be
    // unwritable on the host.
    shell.Pack(OneBlock({Big(size, 0x21)}));
    shell.StartUp();
    UnpackRun run;
    shell.RunApp(run.Runner(shell.installer));
    EXPECT_EQ(run.aborted, c.aborted);
    HostFacts facts = Facts(shell.temp.path() / "c/PROG/BIG.DAT");
    if (c.aborted) {
      EXPECT_GT(facts.size, 0);
      EXPECT_LT(facts.size, static_cast<int64_t>(size));
      // The partial file ends on a 4096-byte boundary, so writing stopped between whole pieces.
      EXPECT_EQ(facts.size % 4096, 0);
      EXPECT_TRUE(facts.writable);
      EXPECT_NE(facts.mtime, UnpackDosDateTime(kStamp));
      EXPECT_TRUE(HostFile(shell, "PROG/BIG.DAT") == NoisyBytes(size, 11).substr(0, static_cast<std::size_t>(facts.size)));
    } else {
      EXPECT_TRUE(HostFile(shell, "PROG/BIG.DAT") == NoisyBytes(size, 11));
      EXPECT_FALSE(facts.writable);
      EXPECT_EQ(facts.mtime, UnpackDosDateTime(kStamp));
    }
  }
}

// The abort row is TopRow + 11 (row 14 without a banner); only columns 25 to 49 count.
TEST(UnpackDialogTest, AMousePressStopsOnlyOnTheAbortColumns) {
  // Columns 24 and 50 lie just outside the counted range of 25 to 49.
  for (int column : {24, 25, 49, 50}) {
    SCOPED_TRACE(column);
    bool counts = column == 25 || column == 49;
    // Row 14 is the top row 3 plus 11, the abort row when there is no banner.
    std::string script = "expect F3 Instalace\nkey F3\nexpect BIG.DAT (20%)\nclick " + std::to_string(column) + " 14\n";
    if (counts) script += "expect Skutečně přerušit ?\nkey a\nexpect Přerušeni instalace\nkey Enter\n";
    script += "expect Hotovo\nkey Enter\n";
    ShellFixture shell(script);
    shell.Pack(OneBlock({Big(163840)}));
    shell.StartUp();
    UnpackRun run;
    shell.RunApp(run.Runner(shell.installer));
    EXPECT_EQ(run.aborted, counts);
  }
}

}  // namespace
}  // namespace korvant
