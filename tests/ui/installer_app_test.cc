/*
 * Runs the whole installer shell through ShellFixture. Pack writes a package, StartUp takes the
 * command-line arguments, and RunApp builds the desktop and plays the key script, optionally
 * calling a given InstallationRunner for each installation run. The tests cover the shaded or
 * pictured desktop, and which menu and status texts the message catalogue replaces. They also
 * cover when help and other commands are enabled, the automatic start, and how a run's RunEnding
 * decides whether the program ends. Finally they check the about box and that installer.prompts
 * points at no_screen_prompts again after RunApp, even when it throws.
 */
#include "ui/installer_app.h"

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "support/shell_fixture.h"
#include "text/cp852.h"
#include "ui/about_box.h"

namespace korvant {
namespace {

using testing::RowHasAttribute;
using testing::ShellFixture;

// Expected starts of row 0 and row 24 on the default desktop; their trailing blanks are part of
// the comparison.
constexpr const char* kMenuRow = "  ≡  Instalace  Pomoc  Konec ";
constexpr const char* kStatusRow = " Alt-X Konec  F1 Pomoc  F3 Instalace  F10 Menu ";
// Where the help items stand: the "o" of "Pomoc" on the menu bar and "F1 Pomoc" on the
// status line.
constexpr int kMenuHelpColumn = 17;
constexpr int kStatusHelpColumn = 14;
constexpr uint8_t kMenuDisabled = 0x78;
constexpr uint8_t kMenuNormal = 0x70;
constexpr uint8_t kStatusKeyEnabled = 0x74;

// A one-block package with a single small file, no picture and no help text; tests that need a
// picture or help add them to the returned model.
PackageModel SmallPackage() {
  PackageModel model;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  block.stream.push_back(PackedFile{"README.TXT", 0x20, 0, "Hello", std::nullopt});
  return model;
}

// Utf8ToCp852 yields an optional, and value() throws std::bad_optional_access if it is empty,
// which fails the test at once.
std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

// A stand-in for the installation run that counts its runs and shows one box.
struct CountingRun {
  RunEnding ending = RunEnding::kStay;
  int runs = 0;
  // The lambda captures this and installer by reference, so both must outlive RunApp. Each call
  // counts a run, waits until the box is confirmed, and returns ending.
  InstallationRunner Runner(testing::InstallerPieces& installer) {
    return [this, &installer] {
      ++runs;
      installer.prompts->MessageBox("", Cp852("Běh"), mbOK);
      return ending;
    };
  }
};

TEST(InstallerAppTest, ShadedDesktopAndNoHelpCommandWithoutPictureOrHelpText) {
  ShellFixture shell(R"(
    expect F3 Instalace
    snapshot desktop
    key F1
    key Alt-X
  )");
  shell.Pack(SmallPackage());
  shell.StartUp();
  shell.RunApp();
  const ScreenBuffer& desktop = shell.Snapshot("desktop");
  EXPECT_EQ(desktop.Text(0, 0, 29), kMenuRow);
  EXPECT_EQ(desktop.Text(0, 24, 47), kStatusRow);
  for (int y = 1; y <= 23; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // ASSERT stops at the first wrong cell, so a bad desktop reports one cell instead of up to
      // 23 rows of failures.
      ASSERT_EQ(desktop.at(x, y), (Cell{0xB0, 0x71})) << x << "," << y;
    }
  }
  // F1 did nothing (a help window would have taken Alt-X), and both help items are grey.
  EXPECT_EQ(desktop.at(kMenuHelpColumn, 0).attr, kMenuDisabled);
  EXPECT_EQ(desktop.at(kStatusHelpColumn, 24).attr, kMenuDisabled);
  // Once the app has ended, prompts no longer points at a screen-bound implementation.
  EXPECT_EQ(shell.installer.prompts, &shell.installer.no_screen_prompts);
}

TEST(InstallerAppTest, PictureOnRowsOneToTwentyThreeAndHelpOnF1) {
  ShellFixture shell(R"(
    expect F3 Instalace
    snapshot desktop
    key F1
    expect <ESC> ukončení nápovědy
    expect Nápověda k programu
    key Esc
    expect F3 Instalace
    key Alt-X
  )");
  PackageModel model = SmallPackage();
  // Letters cycle over 26 values and attributes over 0x70 values from 0x10, so neighbouring cells
  // always differ and a shifted picture would show.
  for (std::size_t i = 0; i < kBackgroundPictureSize / 2; ++i) {
    model.background += static_cast<char>('a' + i % 26);
    model.background += static_cast<char>(0x10 + i % 0x70);
  }
  model.help.text = Cp852("Nápověda k programu");
  shell.Pack(model);
  shell.StartUp();
  shell.RunApp();
  const ScreenBuffer& desktop = shell.Snapshot("desktop");
  for (int y = 1; y <= 23; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // The picture starts at row 1, so pair (y - 1) * kScreenWidth + x feeds cell (x, y), and
      // cell (0, 1) is pair 0.
      std::size_t i = static_cast<std::size_t>((y - 1) * kScreenWidth + x);
      Cell cell{static_cast<uint8_t>(model.background[2 * i]), static_cast<uint8_t>(model.background[2 * i + 1])};
      ASSERT_EQ(desktop.at(x, y), cell) << x << "," << y;
    }
  }
  EXPECT_EQ(desktop.at(kMenuHelpColumn, 0).attr, kMenuNormal);
}

TEST(InstallerAppTest, CatalogueTextsOnlyWithAnOpenPackage) {
  // Entries 1 to 4 replace the menu items and 6 to 9 the status keys, in order. Text between
  // tildes is the hot key and the tildes themselves are not drawn.
  const char* catalogue =
      "  1 ~O~\r\n  2 ~S~tart\r\n  3 ~N~apoveda\r\n  4 ~E~xit\r\n"
      "  6 ~Alt-X~ Exit\r\n  7 ~F1~ Napoveda\r\n  8 ~F3~ Start\r\n  9 ~F10~ Nabidka\r\n";
  struct Case {
    std::vector<std::string> args;
    const char* menu;
    const char* status;
  };
  // The catalogue applies only when the package opens; naming a missing package keeps the built-in
  // texts.
  const Case cases[] = {
      {{}, "  O  Start  Napoveda  Exit ", " Alt-X Exit  F1 Napoveda  F3 Start  F10 Nabidka "},
      {{"MISSING.PAK"}, kMenuRow, kStatusRow},
  };
  for (const Case& c : cases) {
    ShellFixture shell("expect F10\nsnapshot desktop\nkey Alt-X");
    shell.Pack(SmallPackage());
    shell.temp.Write("KORVANT.MSG", catalogue);
    shell.StartUp(c.args);
    shell.RunApp();
    const ScreenBuffer& desktop = shell.Snapshot("desktop");
    EXPECT_EQ(desktop.RowText(0).substr(0, std::string_view(c.menu).size()), c.menu);
    EXPECT_EQ(desktop.RowText(24).substr(0, std::string_view(c.status).size()), c.status);
  }
}

TEST(InstallerAppTest, WhatTheDesktopLoads) {
  struct Case {
    std::vector<std::string> args;
    bool catalogue_loaded;
    bool block_catalogue;
    std::string help_text;
  };
  // Per start-up: the default package loads the catalogue and the block catalogue. A /SCE scenario
  // loads the catalogue but no block catalogue. A missing package loads neither and falls back to
  // BuiltInHelpNotice().
  const Case cases[] = {
      {{}, true, true, "Pomoc"},
      {{"/SCE:TYP.SCE"}, true, false, "Pomoc"},  // a scenario has no overview
      {{"MISSING.PAK"}, false, false, BuiltInHelpNotice()},
  };
  for (const Case& c : cases) {
    ShellFixture shell("expect F10\nkey Alt-X");
    PackageModel model = SmallPackage();
    model.help.text = "Pomoc";
    shell.Pack(model);
    shell.temp.Write("KORVANT.MSG", "  2 ~S~tart\r\n");
    shell.temp.Write("TYP.SCE", "[PROG]\r\n#D C:\\PROG\r\nREADME.TXT\r\n");
    shell.StartUp(c.args);
    shell.RunApp([] { return RunEnding::kStay; });  // the scenario starts one
    EXPECT_EQ(shell.installer.messages.catalog.loaded, c.catalogue_loaded) << c.args.size();
    EXPECT_EQ(shell.installer.startup.block_catalogue.has_value(), c.block_catalogue);
    EXPECT_EQ(shell.installer.startup.help_text, c.help_text);
  }
}

TEST(InstallerAppTest, AutoStartsOnceBeforeAnyKeyWhenThePackageOrAScenarioAsks) {
  struct Case {
    uint8_t auto_start;
    std::vector<std::string> args;
    const char* script;
    int runs;
  };
  // Each script starts by expecting the run's box, which proves the automatic run comes before any
  // key. With auto_start 1 there is one automatic run, and F3 adds a second. A scenario starts
  // once even with auto_start 0. Otherwise nothing runs without F3.
  const Case cases[] = {
      {1, {}, "expect Běh\nkey Enter\nexpect F3 Instalace\nkey F3\nexpect Běh\nkey Enter\n"
              "expect F3 Instalace\nkey Alt-X", 2},
      {0, {"/SCE:TYP.SCE"}, "expect Běh\nkey Enter\nexpect F3 Instalace\nkey Alt-X", 1},
      {0, {}, "expect F3 Instalace\nkey Alt-X", 0},
  };
  for (const Case& c : cases) {
    ShellFixture shell(c.script);
    PackageModel model = SmallPackage();
    model.auto_start = c.auto_start;
    shell.Pack(model);
    shell.temp.Write("TYP.SCE", "[PROG]\r\nREADME.TXT\r\n");
    shell.StartUp(c.args);
    CountingRun run;
    shell.RunApp(run.Runner(shell.installer));
    EXPECT_EQ(run.runs, c.runs) << c.script;
  }
}

TEST(InstallerAppTest, CommandsDisabledAndStatusRowCoveredDuringARun) {
  ShellFixture shell(R"(
    expect F3 Instalace
    key F3
    expect Běh
    snapshot running
    key Alt-X F1 F3 F10
    key Enter
    expect F3 Instalace
    key Alt-X
  )");
  PackageModel model = SmallPackage();
  model.help.text = "Pomoc";
  shell.Pack(model);
  shell.StartUp();
  int runs = 0;
  uint16_t answer = 0;
  // The init-capture binds a reference to shell.installer under a shorter name.
  shell.RunApp([&, &installer = shell.installer] {
    ++runs;
    for (uint16_t command : std::initializer_list<uint16_t>{cmQuit, cmMenu, cmInstall, cmHelp, cmAbout}) {
      EXPECT_FALSE(shell.app().CommandEnabled(command)) << command;
    }
    // block_log is set during the run only to check afterwards that it has been reset by the time
    // RunApp returns.
    installer.run.block_log = BlockLog{};
    // Alt-X, F1, F3 and F10 are pressed while this box is open, and none of them may close it or
    // start anything; Enter then answers cmOK.
    answer = installer.prompts->MessageBox("", Cp852("Běh"), mbOK);
    return RunEnding::kStay;
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(answer, cmOK);
  EXPECT_FALSE(shell.installer.run.block_log.has_value());
  const ScreenBuffer& running = shell.Snapshot("running");
  // During a run the status row is blanked and painted 0x1E over its full width.
  EXPECT_EQ(running.RowText(24), std::string(kScreenWidth, ' '));
  EXPECT_TRUE(RowHasAttribute(running, 24, 0, kScreenWidth - 1, 0x1E));
  // Columns 2, 5, 17 and 23 each fall on one of the four menu items.
  for (int x : {2, 5, kMenuHelpColumn, 23}) EXPECT_EQ(running.at(x, 0).attr, kMenuDisabled) << x;
}

TEST(InstallerAppTest, AfterARunTheHelpCommandNeedsAHelpText) {
  struct Case {
    const char* help_text;
    bool run_removes_help;
    uint8_t f1_attr;
  };
  // After a run, help is enabled again only if startup.help_text is still non-empty. A run can
  // clear it, as the second case does, and an empty help text leaves it off.
  const Case cases[] = {
      {"Pomoc", false, kStatusKeyEnabled},
      {"Pomoc", true, kMenuDisabled},  // a block's help file "^" removed it
      {"", false, kMenuDisabled},
  };
  for (const Case& c : cases) {
    ShellFixture shell("expect F3 Instalace\nkey F3\nexpect F3 Instalace\nsnapshot after\nkey Alt-X");
    PackageModel model = SmallPackage();
    model.help.text = c.help_text;
    shell.Pack(model);
    shell.StartUp();
    shell.RunApp([&, &installer = shell.installer] {
      if (c.run_removes_help) installer.startup.help_text.clear();
      return RunEnding::kStay;
    });
    EXPECT_EQ(shell.Snapshot("after").at(kStatusHelpColumn, 24).attr, c.f1_attr) << c.help_text;
  }
}

// kQuit ends the program as soon as the run's box is confirmed, so that script needs no Alt-X.
// With kStay the desktop returns and must still be closed.
TEST(InstallerAppTest, TheRunsEndingDecidesWhetherTheProgramEnds) {
  struct Case {
    RunEnding ending;
    const char* script;
  };
  const Case cases[] = {
      {RunEnding::kQuit, "key F3\nkey Enter"},
      {RunEnding::kStay, "key F3\nkey Enter\nexpect F3 Instalace\nkey Alt-X"},
  };
  for (const Case& c : cases) {
    ShellFixture shell(c.script);
    shell.Pack(SmallPackage());
    shell.StartUp();
    CountingRun run{c.ending};
    shell.RunApp(run.Runner(shell.installer));
    EXPECT_EQ(run.runs, 1);
  }
}

// Column 2 of row 0 is the ≡ item; clicking it and F10 followed by Enter both reach the same box.
TEST(InstallerAppTest, AboutBoxFromTheMenu) {
  ShellFixture shell(R"(
    expect F3 Instalace
    click 2 0
    expect O programu
    snapshot about
    key Esc
    key F10 Enter
    expect O programu
    key Enter
    key Alt-X
  )");
  shell.Pack(SmallPackage());
  shell.StartUp();
  shell.RunApp();
  const ScreenBuffer& about = shell.Snapshot("about");
  std::string screen = about.ToText();
  EXPECT_NE(screen.find(" O programu "), std::string::npos);
  // KORVANT_VERSION is joined to "korvant " by literal concatenation, so it must expand to a
  // string literal.
  EXPECT_NE(screen.find("korvant " KORVANT_VERSION), std::string::npos);
  EXPECT_NE(screen.find("vytvořil tým vývojářů projektu korvant"), std::string::npos);
  EXPECT_NE(screen.find("instalační program pro textový režim"), std::string::npos);
  EXPECT_NE(screen.find("OK"), std::string::npos);
}

// A loaded catalogue with an entry 1 leaves the about texts unchanged, and only font_kind switches
// them. Each line starts with \x03, the byte that centres a line in a message box.
TEST(InstallerAppTest, AboutTextsFollowTheFontKindButNotTheCatalogue) {
  Messages messages;
  messages.catalog.loaded = true;
  messages.catalog.entries.push_back({1, "X"});
  EXPECT_EQ(Cp852ToUtf8(AboutBoxTexts(messages).text),
            "\x03korvant " KORVANT_VERSION "\r\x03vytvořil tým vývojářů projektu korvant\r"
            "\x03instalační program pro textový režim");
  // With font kind 1 the texts are given without accented letters.
  messages.font_kind = 1;  // plain letters
  AboutTexts plain = AboutBoxTexts(messages);
  EXPECT_EQ(plain.title, "O programu");
  EXPECT_NE(plain.text.find("vytvoril tym vyvojaru"), std::string::npos) << plain.text;
}

// Here RunApp throws while building the desktop, so the prompts check covers the exception path as
// well.
TEST(InstallerAppTest, FatalErrorWhileBuildingTheDesktopLeavesNoScreenPromptsBehind) {
  ShellFixture shell("");
  shell.Pack(SmallPackage());
  std::string package = shell.temp.Read("SETUP1.PAK");
  shell.temp.Write("SETUP1.PAK", package.substr(0, 11));  // inside the picture length
  shell.StartUp();
  EXPECT_THROW(shell.RunApp(), FatalError);
  EXPECT_EQ(shell.installer.prompts, &shell.installer.no_screen_prompts);
}

}  // namespace
}  // namespace korvant
