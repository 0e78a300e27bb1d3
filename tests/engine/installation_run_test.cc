/*
 * Runs whole installations against a package built in each test. The fixture maps a temporary a
 * directory to A: and c to C:, writes the blocks in model to A:\SETUP1.PAK without a block
 * catalogue, opens it, reads its header, then calls RunInstallation. FakePrompts hands out
 * scripted answers in the order they were queued and records every box, directory question and
 * help title. Boxes(), Log() and AskedBlocks() turn that record and the block log into strings for
 * comparison with the Czech message texts, while the files under c show what was really created.
 */
#include "engine/installation_run.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "pack/writer/package_writer.h"
#include "package/package_header.h"
#include "startup/command_line.h"
#include "support/installer_pieces.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "text/cp852.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// An installer whose drive A: holds a package built in the test and whose drive C: is the
// target; the prompts record every box and directory question.
class RunTest : public ::testing::Test {
 protected:
  // temp is declared before installer, so it already exists when Drives(temp) runs in the
  // initializer; prompts only has its address taken here.
  RunTest() : installer(Drives(temp)) {
    installer.prompts = &prompts;
    // This naming gives A:\SETUP1.PAK, the name Open() opens and the missing-package box shows.
    installer.startup.volume = VolumeNaming{"A:", "SETUP1", "PAK", 1};
  }
  static DriveMap Drives(const testing::TempDir& temp) {
    DriveMap drives;
    fs::create_directories(temp.path() / "a");
    fs::create_directories(temp.path() / "c");
    drives.Map('A', temp.path() / "a");
    drives.Map('C', temp.path() / "c");
    return drives;
  }

  static BlockModel Block(const std::string& name, const std::string& dir, const std::string& condition = "") {
    BlockModel block;
    block.title = "Blok " + name;
    block.name = name;
    block.target_dir = dir;
    block.condition = condition;
    // Each block carries one packed file named NAME.TXT.
    block.stream.push_back(PackedFile{name + ".TXT", 0x20, 0x58A16000, "data of " + name});
    return block;
  }

  void Open() {
    std::string error;
    // No catalogue is written; nothing here scripts the overview, and the run asks for a directory
    // block by block instead.
    model.write_catalogue = false;
    ASSERT_TRUE(WritePackage(model, temp.path() / "a", error)) << error;
    installer.startup.package_open = OpenPackageVolume(installer.startup, installer.dos, "A:\\SETUP1.PAK");
    ASSERT_TRUE(installer.startup.package_open);
    ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
    // The tail is read only for a known format; the wrong-version test relies on the run itself
    // reporting the header it cannot use.
    if (installer.package.FormatKnown()) ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
  }
  RunEnding Run() {
    Open();
    // Each call writes and opens the package afresh, so a test can run twice after clearing what
    // the prompts recorded.
    return RunInstallation(installer.installation());
  }
  void SwitchOff(uint8_t number) {
    // Marks the message catalogue loaded and adds an empty text for the number; the tests show 101
    // silencing the closing box, 110 the scenario-not-found error and 111 the scenario question.
    installer.messages.catalog.loaded = true;
    installer.messages.catalog.entries.push_back({number, ""});
  }

  // The boxes shown, "title / text" in UTF-8 with the centring marks dropped.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const auto& box : prompts.boxes) {
      // Box texts are held in CP852 and converted so they can be compared with the UTF-8 constants
      // below.
      std::string text = Cp852ToUtf8(box.title) + " / " + Cp852ToUtf8(box.text);
      std::erase(text, '\x03');
      shown.push_back(text);
    }
    return shown;
  }
  // The block log as "NAME DIR +1" entries.
  std::vector<std::string> Log() const {
    std::vector<std::string> entries;
    for (const NamedEntry& entry : *installer.run.block_log) {
      // Any positive value reads as installed, anything else as skipped.
      entries.push_back(entry.name.str() + " " + entry.dir.str() + (entry.value > 0 ? " +1" : " -1"));
    }
    return entries;
  }
  std::vector<std::string> AskedBlocks() const {
    std::vector<std::string> titles;
    // Each recorded question is paired with the directory it offered; only the block title is kept
    // here.
    for (const auto& [question, dir] : prompts.dir_questions) titles.push_back(question.block_title);
    return titles;
  }

  static constexpr const char* kSkipNotice =
      "Upozornění / Instalace souborů na disk vynechána.\rPokračujeme další částí instalace";
  static constexpr const char* kDone = "Konec instalace / Instalace byla dokončena";
  static constexpr const char* kNotDone = "POZOR !!! / Instalace nebyla provedena";
  static constexpr const char* kEndedEarly = "POZOR !!! / Instalace byla předčasně ukončena";

  testing::TempDir temp;
  testing::InstallerPieces installer;
  testing::FakePrompts prompts;
  PackageModel model;
};

// A block skipped by its condition gets no skip notice: that is for blocks the user skips.
TEST_F(RunTest, TheOnlyBlockNotApplying) {
  // NOTHERE names no logged block, so the condition fails; the block is logged -1 with its default
  // directory and the closing box says nothing was installed.
  model.blocks = {Block("BASE", "C:\\APP", "NOTHERE")};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotDone});
  EXPECT_TRUE(prompts.dir_questions.empty());
  EXPECT_EQ(Log(), std::vector<std::string>{"BASE C:\\APP -1"});
  EXPECT_FALSE(fs::exists(temp.path() / "c/APP"));
}

TEST_F(RunTest, ASkippedBlockInTheMiddle) {
  // DOC's NOT BASE fails once BASE is in; {BASE} in EXTRA's directory becomes BASE's logged
  // C:\APP, whose trailing backslash the log drops, giving C:\APP\EXTRA.
  model.blocks = {Block("BASE", "C:\\APP\\"), Block("DOC", "C:\\DOC", "NOT BASE"),
                  Block("EXTRA", "{BASE}\\EXTRA", "BASE")};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kDone});
  EXPECT_EQ(AskedBlocks(), (std::vector<std::string>{"Blok BASE", "Blok EXTRA"}));
  EXPECT_EQ(prompts.dir_questions[1].second, "C:\\APP\\EXTRA");
  EXPECT_EQ(Log(), (std::vector<std::string>{"BASE C:\\APP +1", "DOC C:\\DOC -1", "EXTRA C:\\APP\\EXTRA +1"}));
  EXPECT_TRUE(fs::is_directory(temp.path() / "c/APP/EXTRA"));
  // After the run the default drive is C.
  EXPECT_EQ(installer.run.default_drive, 'C');
}

TEST_F(RunTest, AContinuationBlockFollowsItsPredecessor) {
  // 0x20 after a skipped block: skipped without a question and without a notice; 0x30 is
  // tested on its own and, asking nothing, installed.
  BlockModel follows = Block("FOLLOWS", "C:\\APP\\F");
  follows.flags = 0x20;
  BlockModel own = Block("OWN", "C:\\APP\\O");
  own.flags = 0x30;
  model.blocks = {Block("BASE", "C:\\APP"), Block("DOC", "C:\\DOC", "NOTHERE"), follows, own};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kDone});
  EXPECT_EQ(AskedBlocks(), std::vector<std::string>{"Blok BASE"});
  EXPECT_EQ(Log(), (std::vector<std::string>{"BASE C:\\APP +1", "DOC C:\\DOC -1", "FOLLOWS C:\\APP\\F -1",
                                             "OWN C:\\APP\\O +1"}));
}

TEST_F(RunTest, SkipButtonRecordsTheEditedDirectory) {
  model.blocks = {Block("BASE", "C:\\APP"), Block("DOC", "C:\\DOC")};
  // Directory answers are taken in order: OK for BASE, then Skip with an edited directory for DOC.
  prompts.AnswerTargetDir(TargetDirAnswer::kOK);
  prompts.AnswerTargetDir(TargetDirAnswer::kSkip, "C:\\EDITED\\");
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kSkipNotice, kDone}));
  EXPECT_EQ(Log(), (std::vector<std::string>{"BASE C:\\APP +1", "DOC C:\\EDITED -1"}));
  // The skipped block is logged with the edited directory, trailing backslash dropped, yet that
  // directory is never created.
  EXPECT_FALSE(fs::exists(temp.path() / "c/EDITED"));
}

TEST_F(RunTest, RetryAtAnExistingDirectoryAsksAgain) {
  fs::create_directories(temp.path() / "c/APP");
  model.blocks = {Block("BASE", "C:\\APP")};
  // C:\APP already exists, so the run shows a box; Retry brings the directory question back, and
  // the second answer moves the block to C:\OTHER.
  prompts.Answer(cmRetry);
  prompts.AnswerTargetDir(TargetDirAnswer::kOK);
  prompts.AnswerTargetDir(TargetDirAnswer::kOK, "C:\\OTHER");
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(AskedBlocks(), (std::vector<std::string>{"Blok BASE", "Blok BASE"}));
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], kDone);
  EXPECT_EQ(Log(), std::vector<std::string>{"BASE C:\\OTHER +1"});
}

TEST_F(RunTest, EscAtAnExistingDirectoryEndsEarly) {
  fs::create_directories(temp.path() / "c/DOC");
  model.blocks = {Block("BASE", "C:\\APP"), Block("DOC", "C:\\DOC"), Block("LAST", "C:\\LAST")};
  // Cancel at the box about DOC's existing directory logs DOC -1 and never reaches LAST, which is
  // absent from the log.
  prompts.Answer(cmCancel);
  EXPECT_EQ(Run(), RunEnding::kQuit);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], kEndedEarly);
  EXPECT_EQ(Log(), (std::vector<std::string>{"BASE C:\\APP +1", "DOC C:\\DOC -1"}));
}

TEST_F(RunTest, StopInTheDirectoryDialog) {
  model.blocks = {Block("BASE", "C:\\APP")};
  prompts.AnswerTargetDir(TargetDirAnswer::kStop);
  EXPECT_EQ(Run(), RunEnding::kQuit);
  // Stopping before any block is installed ends with the not-installed box rather than the
  // early-end one.
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotDone});
  EXPECT_EQ(Log(), std::vector<std::string>{"BASE C:\\APP -1"});
}

TEST_F(RunTest, NotEnoughSpaceEndsEarlyEvenAfterAnInstalledBlock) {
  BlockModel huge = Block("HUGE", "C:\\HUGE");
  // 4 × 1024 × 1024 KiB is 4096 MB, the figure in the space box; since BASE is already in, the
  // ending box is the early-end one.
  huge.required_space = 4 * 1024 * 1024;  // KiB
  model.blocks = {Block("BASE", "C:\\APP"), huge};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0], "POZOR !!! / Na Vašem disku není dostatek místa\r\rPro instalaci je potřeba uvolnit 4096.00 MB");
  EXPECT_EQ(Boxes()[1], kEndedEarly);
}

TEST_F(RunTest, ClosingMessageSwitchedOff) {
  model.blocks = {Block("BASE", "C:\\APP")};
  SwitchOff(101);
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Log(), std::vector<std::string>{"BASE C:\\APP +1"});
}

TEST_F(RunTest, ScenarioSkipsBlocksItDoesNotNameOrGivesNoFiles) {
  // Only blocks the scenario names with files are installed, in the scenario's directory and with
  // no directory question; DOC is named without files and EXTRA not at all, so both are logged -1.
  model.blocks = {Block("BASE", "C:\\APP"), Block("DOC", "C:\\DOC"), Block("EXTRA", "C:\\EXTRA")};
  installer.startup.scenario_name = "TYP.SCE";
  installer.startup.scenario_active = true;
  ScenarioIndex& index = installer.startup.scenario_index.emplace();
  index.emplace_back("BASE", 0).dir = "C:\\SCE";
  index.back().items = StringList{"*.TXT"};
  index.emplace_back("DOC", 0);  // named, no files
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{" / Instalace podle scenáře\rTYP.SCE", kDone}));
  EXPECT_TRUE(prompts.dir_questions.empty());
  EXPECT_EQ(Log(), (std::vector<std::string>{"BASE C:\\SCE +1", "DOC C:\\DOC -1", "EXTRA C:\\EXTRA -1"}));
  EXPECT_TRUE(fs::is_directory(temp.path() / "c/SCE"));
  EXPECT_FALSE(installer.startup.scenario_index.has_value());  // released at the end
}

TEST_F(RunTest, ListFileAndExternalCommandOfASkippedBlockAreNeverUsed) {
  BlockModel skipped = Block("BASE", "C:\\APP", "NOTHERE");
  skipped.dir_list_file = "DIRS.LST";
  skipped.external_command = "RUN.EXE";
  BlockModel later = Block("DOC", "C:\\DOC");
  later.dir_list_file = "OTHER.LST";
  later.external_command = "OTHER.EXE";
  model.blocks = {skipped, later};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  // These hold after the whole run, with DOC, its own list file and command installed as well.
  EXPECT_FALSE(installer.startup.dir_list_file_resolved);
  EXPECT_TRUE(installer.startup.external_command_dir.empty());
  EXPECT_EQ(Log(), (std::vector<std::string>{"BASE C:\\APP -1", "DOC C:\\DOC +1"}));
}

TEST_F(RunTest, AListFileNamedOutsideTheTargetIsNeverWritten) {
  BlockModel base = Block("BASE", "C:\\APP\\SUB");
  // From C:\APP\SUB the two parent steps would lead to C:\; the run shows a cannot-open box for
  // the joined path, writes nothing there and still completes.
  base.dir_list_file = "..\\..\\DIRS.LST";
  model.blocks = {base};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "POZOR !!! / Nelze otevřít soubor C:\\APP\\SUB\\..\\..\\DIRS.LST", kDone}));
  EXPECT_FALSE(fs::exists(temp.path() / "c/DIRS.LST"));
}

TEST_F(RunTest, FinalTempDirectoriesAndBlockDoneNotice) {
  fs::create_directories(temp.path() / "c/TMP");
  BlockModel base = Block("BASE", "C:\\APP");
  base.flags = 0x80;  // the final directory
  base.block_done_text = "Hotovo v $";
  BlockModel tmp = Block("TMP", "C:\\TMP");
  tmp.flags2 = 0x01;  // the temporary directory
  tmp.flags = 0x40;   // no question about the existing directory
  model.blocks = {base, tmp};
  EXPECT_EQ(Run(), RunEnding::kQuit);
  // The $ in the block's done text becomes its directory, C:\APP.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Provedení bloku / Hotovo v C:\\APP", kDone}));
  // The 0x80 block's directory is current after the run, and the 0x01 temporary directory C:\TMP
  // is gone.
  EXPECT_EQ(installer.dos.CurrentDir(), "C:\\APP");
  EXPECT_FALSE(fs::exists(temp.path() / "c/TMP"));
}

TEST_F(RunTest, HelpPromptBeforeABlock) {
  model.help.text = "Help";
  BlockModel base = Block("BASE", "C:\\APP");
  // help_options 0x02 puts a help prompt before the block; the test expects one prompt in all.
  base.help_options = 0x02;
  BlockModel follows = Block("FOLLOWS", "C:\\APP\\F");
  follows.help_options = 0x02;
  follows.flags = 0x30;  // goes with its predecessor: no prompt of its own
  model.blocks = {base, follows};
  // Closing help with F3 lets the run go on.
  prompts.help_exit_key = kHelpClosedByF3;
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(prompts.help_titles,
            std::vector<std::string>{installer.messages.Text(MessageId::kHelpGoOnOrQuitStatus)});
  EXPECT_EQ(Boxes(), std::vector<std::string>{kDone});

  // Esc there stops the installation before its directory is asked for.
  prompts.help_titles.clear();
  prompts.boxes.clear();
  prompts.help_exit_key = kHelpClosedByEsc;
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(prompts.help_titles.size(), 1u);
  // dir_questions was not cleared, so the single BASE entry comes from the first run: after Esc no
  // directory was asked.
  EXPECT_EQ(AskedBlocks(), std::vector<std::string>{"Blok BASE"});
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotDone});
}

// The checks before the first block.

TEST_F(RunTest, MissingPackage) {
  // Nothing was written to A:, so the run stops at its first check with an OK and Help box.
  EXPECT_EQ(RunInstallation(installer.installation()), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"CHYBA / Nenalezen soubor XXX \rA:\\SETUP1.PAK\rinstalaci nelze zahájit"});
  EXPECT_EQ(prompts.boxes[0].flags, mbOK | mbHelp);
}

TEST_F(RunTest, WrongVersionShowsItsBytes) {
  model.version = "2.50";
  // A block with only a target directory is enough; version 2.50 against the expected 3.10 stops
  // the run with a plain OK box.
  model.blocks.emplace_back().target_dir = "C:\\APP";
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         "CHYBA / Chybná verze souboru\rA:\\SETUP1.PAK (2.50)\ročekávám verzi 3.10\r\rKONEC instalace"});
  EXPECT_EQ(prompts.boxes[0].flags, mbOK);
}

TEST_F(RunTest, ScenarioNotFoundUnlessSwitchedOff) {
  model.blocks = {Block("BASE", "C:\\APP")};
  // A scenario name without an active scenario and index makes the run report it as not found and
  // not start.
  installer.startup.scenario_name = "TYP1.SCE";
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"CHYBA / Nenalezen scenář instalace\rTYP1.SCE\rinstalaci nelze zahájit"});

  // Switched off: the run goes on without the scenario.
  prompts.boxes.clear();
  SwitchOff(110);
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kDone});
}

TEST_F(RunTest, ScenarioQuestion) {
  model.blocks = {Block("BASE", "C:\\APP")};
  installer.startup.scenario_name = "TYP1.SCE";
  installer.startup.scenario_active = true;
  installer.startup.scenario_index.emplace();
  // Cancel at the scenario question ends the run before any block log is created.
  prompts.Answer(cmCancel);
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{" / Instalace podle scenáře\rTYP1.SCE"});
  EXPECT_EQ(prompts.boxes[0].flags, mbOK | mbCancel);
  EXPECT_FALSE(installer.run.block_log.has_value());

  // Switched off: no question; the empty scenario skips the block.
  prompts.boxes.clear();
  SwitchOff(111);
  // The previous run released the index, so an empty one is set again; it names no block, so BASE
  // is skipped.
  installer.startup.scenario_index.emplace();
  EXPECT_EQ(Run(), RunEnding::kQuit);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotDone});
}

}  // namespace
}  // namespace korvant
