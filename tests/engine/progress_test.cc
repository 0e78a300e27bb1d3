/*
 * Tests the progress display: the 49-cell bars with their percentage, the file line and the target
 * text cut down to their end, and the overall bar with its rounding and no redraw of an unchanged
 * value. It also covers what BlockUnpacker reports to a RecordingDisplay. That includes the file
 * lines, the history, the block bar, the abort checks and the abort question. OneFile builds a
 * one-block package whose byte counts give the expected percentages.
 */
#include <gtest/gtest.h>

#include "engine/block_unpacker.h"
#include "engine/overall_progress.h"
#include "engine/progress_texts.h"
#include "dos/dos_time.h"
#include "dos/host_files.h"
#include "support/package_fixture.h"
#include "support/unpack_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::RecordingDisplay;
using testing::UnpackFixture;

// Builds the expected bar: `dark` cells of '\xB2', the rest of the 49 cells '\xB0', then the
// percentage text.
std::string Bar(int dark, const std::string& percent) {
  return std::string(static_cast<std::size_t>(dark), '\xB2') + std::string(static_cast<std::size_t>(49 - dark), '\xB0') +
         percent;
}

// Dark cells are the percentage × 49 / 100, cut down: 2 gives 0.98 → 0, 3 gives 1.47 → 1, and 50
// gives 24.5 → 24. The first overall bar has a two-column " 0%".
TEST(ProgressTextsTest, BarsHaveFortyNineCellsAndAThreeColumnPercentage) {
  EXPECT_EQ(ProgressBarText(0), Bar(0, "  0%"));
  EXPECT_EQ(ProgressBarText(2), Bar(0, "  2%"));
  EXPECT_EQ(ProgressBarText(3), Bar(1, "  3%"));
  EXPECT_EQ(ProgressBarText(50), Bar(24, " 50%"));
  EXPECT_EQ(ProgressBarText(100), Bar(49, "100%"));
  EXPECT_EQ(FirstOverallBarText(), Bar(0, " 0%"));
}

// The file line keeps its last 48 characters and drops a leading backslash. The target is
// upper-cased: at 39 characters it is shown whole, while 40 characters become "..." and the last
// 36.
TEST(ProgressTextsTest, LongTextsKeepTheirEnd) {
  EXPECT_EQ(FileLineText("\\A.TXT(0%)"), "A.TXT(0%)");
  std::string deep = std::string(60, 'D') + "\\NAME.TXT (7%)";
  EXPECT_EQ(FileLineText(deep), deep.substr(deep.size() - 48));
  Messages messages;
  EXPECT_EQ(InstallingIntoText(messages, "c:\\prog"), "Instaluji do: C:\\PROG");
  std::string forty = "c:\\" + std::string(37, 'x');
  EXPECT_EQ(InstallingIntoText(messages, forty), "Instaluji do: ..." + std::string(36, 'X'));
  std::string thirty_nine = "c:\\" + std::string(36, 'x');
  EXPECT_EQ(InstallingIntoText(messages, thirty_nine), "Instaluji do: C:\\" + std::string(36, 'X'));
}

// The overall bar adds 0.9 %: a tenth of a percent shows as 1 %, 99.1 % as 100 %.
TEST(OverallProgressTest, BarGrowsWithTheNineTenthsRule) {
  // An empty bar means the value shows the same percentage as the first bar, so it is not drawn
  // again.
  struct Case {
    int32_t done, total;
    std::string bar;  // empty: not redrawn
  };
  // 1/1000 is 0.1 %, plus 0.9 gives 1 %; 21/1000 gives 3 %, which is one cell. 5000/1000 stops at
  // 100 %, while zero, negative or a zero total never redraws.
  const Case cases[] = {
      {1, 1000, Bar(0, "  1%")},   {991, 1000, Bar(49, "100%")}, {5000, 1000, Bar(49, "100%")},
      {21, 1000, Bar(1, "  3%")},  {0, 1000, ""},                 {-5, 1000, ""},
      {1000, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    // A fresh fixture per case, so the bars recorded start empty.
    testing::PackageFixture fixture;
    testing::InstallerPieces& installer = fixture.installer;
    installer.package.overall_total = c.total;
    installer.run.overall_done = c.done;
    UpdateOverallBar(*installer.prompts, installer.run, installer.package.overall_total);  // before the panel exists: nothing
    EXPECT_TRUE(fixture.prompts.overall_bars.empty());
    // Showing the panel draws the label and FirstOverallBarText, which is why that text is always
    // the first bar expected.
    ShowOverallPanel(*installer.prompts, installer.messages, installer.run);
    EXPECT_EQ(fixture.prompts.overall_label, Utf8ToCp852(" Průběh celé instalace:").value());
    UpdateOverallBar(*installer.prompts, installer.run, installer.package.overall_total);
    std::vector<std::string> expected = {FirstOverallBarText()};
    if (!c.bar.empty()) expected.push_back(c.bar);
    EXPECT_EQ(fixture.prompts.overall_bars, expected);
    UpdateOverallBar(*installer.prompts, installer.run, installer.package.overall_total);  // the same percentage is not drawn again
    EXPECT_EQ(fixture.prompts.overall_bars.size(), expected.size());
  }
}

// The files are 1 byte, 2 bytes, then `data` in SUB, all with attribute 0x20 and time 0. A
// negative `block_total` leaves the model's own value.
PackageModel OneFile(std::string data, int32_t block_total = -1) {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  if (block_total >= 0) block.block_total = block_total;
  block.stream = {PackedFile{"A.TXT", 0x20, 0, "a", std::nullopt}, PackedFile{"B.TXT", 0x20, 0, "bb", std::nullopt},
                  EnterSubdir{"SUB"}, PackedFile{"BIG.DAT", 0x20, 0, std::move(data), std::nullopt}};
  return model;
}

TEST(UnpackDisplayTest, FileLinesHistoryAndBlockBar) {
  UnpackFixture fixture;
  // BIG.DAT is written in 4096-byte pieces: 4096/10000 gives 40 % and 8192/10000 gives 81 %. On
  // the block bar, (3 + 4096)/10003 is also 40 %.
  fixture.Open(OneFile(std::string(10000, 'x')));
  RecordingDisplay display;
  BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
  unpacker.RunToEnd();
  // A file under 4096 bytes goes from 0 % to 100 % at once; the big one by its pieces.
  EXPECT_EQ(display.file_lines,
            (std::vector<std::string>{"A.TXT(0%)", "A.TXT (100%)", "B.TXT(0%)", "B.TXT (100%)", "SUB\\BIG.DAT(0%)",
                                      "SUB\\BIG.DAT (40%)", "SUB\\BIG.DAT (81%)", "SUB\\BIG.DAT (100%)"}));
  std::string blank(48, ' ');
  EXPECT_EQ(display.histories, (std::vector<std::string>{blank + "\rA.TXT ", "A.TXT \rB.TXT "}));
  // BlockTotal is the sum of the lengths, 10003.
  EXPECT_EQ(display.block_bars, (std::vector<std::string>{ProgressBarText(40), ProgressBarText(81), ProgressBarText(100)}));
  // The five checks are one each for A.TXT and B.TXT and three for the pieces of BIG.DAT.
  EXPECT_EQ(display.checks, 5);  // after every piece written
}

// With the overall total at 0 the display is never asked, so `abort_at_check` never fires and the
// whole file is written.
TEST(UnpackDisplayTest, NoAbortCheckWithoutOverallTotal) {
  PackageModel model = OneFile(std::string(10000, 'x'));
  model.overall_total = 0;
  UnpackFixture fixture;
  fixture.Open(model);
  RecordingDisplay display;
  display.abort_at_check = 1;
  BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_EQ(display.checks, 0);
  EXPECT_EQ(fixture.Installed("PROG/SUB/BIG.DAT"), std::string(10000, 'x'));
}

// Asked to stop after the second piece of the big file: the question, with the files as far
// as they were decoded (written behind or not), then on Ano the notice, and the file stays
// as far as it was written.
TEST(UnpackDisplayTest, AbortQuestionAnsweredNoThenYes) {
  for (uint16_t answer : {cmNo, cmYes}) {
    SCOPED_TRACE(answer);
    UnpackFixture fixture;
    fixture.Open(OneFile(std::string(10000, 'x')));
    std::size_t at_question = 0;
    bool earlier_file_finished = false;
    // Runs when the question is shown, recording how far BIG.DAT and B.TXT had got by then.
    fixture.prompts.Answer(answer, [&] {
      at_question = fixture.Installed("PROG/SUB/BIG.DAT").size();
      // B.TXT's stamp (none in the record) is the first DOS moment once it is finished.
      HostEntry entry;
      earlier_file_finished = LookAtHostPath(fixture.HostPath("PROG/B.TXT"), entry) &&
                              entry.modified == UnpackDosDateTime((1u << 21) | (1u << 16));
    });
    RecordingDisplay display;
    display.abort_at_check = 4;  // A.TXT, B.TXT, the first piece of BIG.DAT, the second
    BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
    EXPECT_EQ(unpacker.RunToEnd(), answer == cmYes ? cmAbortBlock : cmBlockEnd);
    std::vector<std::string> titles;
    for (const auto& box : fixture.prompts.boxes) titles.push_back(box.title + "|" + box.text);
    std::vector<std::string> expected = {Utf8ToCp852("Potvrzení|\x03Skutečně přerušit ?").value()};
    if (answer == cmYes) expected.push_back(Utf8ToCp852("CHYBA|Přerušeni instalace").value());
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(fixture.prompts.boxes[0].flags, mbYes | mbNo);
    // Two pieces of 4096 bytes had been written when the question came.
    EXPECT_EQ(at_question, 8192u);
    EXPECT_TRUE(earlier_file_finished);
    // Ano leaves BIG.DAT at 8192 bytes; Ne lets it finish at 10000.
    EXPECT_EQ(fixture.Installed("PROG/SUB/BIG.DAT").size(), answer == cmYes ? 8192u : 10000u);
  }
}

TEST(UnpackDisplayTest, ABlockTotalBelowTheBlocksBytesStopsTheBarAt100) {
  UnpackFixture fixture;
  // With a block total of 5000, the first piece gives 4099/5000 = 81 %. The later pieces pass 100
  // %, which is drawn only once.
  fixture.Open(OneFile(std::string(10000, 'x'), 5000));
  RecordingDisplay display;
  BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
  unpacker.RunToEnd();
  EXPECT_EQ(display.block_bars.back(), ProgressBarText(100));
  EXPECT_EQ(display.block_bars.size(), 2u);  // 81 %, then 100 %
}

}  // namespace
}  // namespace korvant
