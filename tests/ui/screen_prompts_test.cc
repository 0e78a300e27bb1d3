#include "ui/screen_prompts.h"

#include <random>

#include <gtest/gtest.h>

#include "package/block_header.h"
#include "package/volumes.h"
#include "support/shell_fixture.h"
#include "ui/frame_string.h"

namespace korvant {
namespace {

using testing::ShellFixture;

constexpr const char* kNotice = "Okamžik čekejte - hledám další blok instalace";

std::string RandomBytes(std::size_t count) {
  std::mt19937 random(7);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// One block whose file data runs from the first volume into the second.
PackageModel TwoVolumePackage() {
  PackageModel model;
  model.volume_size = 1500;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  block.stream.push_back(PackedFile{"DATA.BIN", 0x20, 0, RandomBytes(2000), std::nullopt});
  return model;
}

TEST(ScreenPromptsTest, DiskettePromptsWhileABlockIsSkipped) {
  ShellFixture shell(R"(
    expect F3 Instalace
    key F3
    expect Vložte disketu číslo 2
    snapshot insert
    key Enter
    expect POZOR !!!
    expect Vložte správnou disketu číslo 2
    snapshot wrong
    key z
    expect Vložte disketu číslo 2
    key Enter
    expect Vložte správnou disketu číslo 2
    key Esc
    expect F3 Instalace
    snapshot after
    key Alt-X
  )");
  shell.Pack(TwoVolumePackage());
  std::filesystem::remove(shell.temp.path() / "SETUP2.PAK");
  shell.StartUp();
  bool skipped = true;
  shell.RunApp([&, &installer = shell.installer] {
    EXPECT_TRUE(ReadBlockHeader(installer.reader, installer.block, installer.block_surroundings()));
    skipped = SkipBlockData(installer.reader, installer.block.block_total, installer.run.overall_done, installer.run.more_blocks);
    return RunEnding::kStay;
  });
  EXPECT_FALSE(skipped);
  EXPECT_EQ(shell.backend().beep_count(), 4);

  // "Vložte disketu číslo 2" with OK only: columns 26 to 54 from row 6, no title.
  const ScreenBuffer& insert = shell.Snapshot("insert");
  EXPECT_EQ(insert.Text(26, 6, 6), "╔═[■]═");
  EXPECT_EQ(insert.Text(54, 6, 1), "╗");
  EXPECT_EQ(insert.Text(29, 8, 22), "Vložte disketu číslo 2");
  EXPECT_EQ(insert.Text(36, 10, 11), "    OK    ▄");
  // The wait notice stands beside the box.
  EXPECT_EQ(insert.Text(10, 9, 1), "┌");
  EXPECT_EQ(insert.Text(69, 11, 1), "┘");
  EXPECT_EQ(insert.Text(17, 10, 8), "Okamžik ");

  // "POZOR !!!" with ESC-Konec left of Znova: columns 21 to 58.
  const ScreenBuffer& wrong = shell.Snapshot("wrong");
  EXPECT_EQ(wrong.Text(21, 6, 1), "╔");
  EXPECT_EQ(wrong.Text(58, 6, 1), "╗");
  EXPECT_NE(wrong.RowText(6).find(" POZOR !!! "), std::string::npos);
  EXPECT_EQ(wrong.Text(24, 8, 31), "Vložte správnou disketu číslo 2");
  EXPECT_EQ(wrong.Text(26, 10, 13), " ESC-Konec  ▄");  // the face and its shadow
  EXPECT_EQ(wrong.Text(42, 10, 11), "  Znova   ▄");

  // Gone with the skipping.
  EXPECT_EQ(shell.Snapshot("after").Text(10, 9, 3), "░░░");
}

TEST(ScreenPromptsTest, WaitNoticeStandsAtItsPlaceOnTheDesktop) {
  ShellFixture shell("key F3\nkey Alt-X");
  shell.Pack(TwoVolumePackage());
  shell.StartUp();
  ScreenBuffer shown, hidden;
  shell.RunApp([&, &installer = shell.installer] {
    installer.prompts->ShowWaitNotice(installer.messages.Text(MessageId::kLookingForNextBlock));
    shown = shell.app().PaintedScreen();
    installer.prompts->HideWaitNotice();
    hidden = shell.app().PaintedScreen();
    return RunEnding::kStay;
  });
  // Frame 60 x 3 at column 10, row 8 of the desktop (screen row 9); the text centred in 58
  // cells at column 11, row 9 of the desktop.
  std::string line;
  for (int i = 0; i < 58; ++i) line += "─";
  EXPECT_EQ(shown.Text(9, 9, 62), "░┌" + line + "┐░");
  EXPECT_EQ(shown.Text(9, 10, 62), std::string("░│      ") + kNotice + "       │░");
  EXPECT_EQ(shown.Text(9, 11, 62), "░└" + line + "┘░");
  EXPECT_EQ(shown.Text(9, 8, 62), hidden.Text(9, 8, 62));
  EXPECT_EQ(shown.Text(9, 12, 62), hidden.Text(9, 12, 62));
  for (int y = 9; y <= 11; ++y) EXPECT_EQ(hidden.Text(10, y, 3), "░░░");
}

TEST(ScreenPromptsTest, FrameString) {
  EXPECT_EQ(FrameString(4, 3), "\xDA\xC4\xC4\xBF\xB3\xC4\xC4\xB3\xC0\xC4\xC4\xD9");
  EXPECT_EQ(FrameString(3, 1), "\xC0\xC4\xD9");  // one row: the bottom corners win
  EXPECT_EQ(FrameString(60, 3).size(), 180u);
  EXPECT_EQ(FrameString(16, 16), "");  // more than 255 characters
}

}  // namespace
}  // namespace korvant
