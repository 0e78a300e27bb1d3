// The prompts of a run with no screen: the answer to every kind of box, the error that ends
// a run at a question without a safe answer, the lines on standard error, the overview taken
// as the catalogue checks it and the block's progress line.

#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "dos/dos_services.h"
#include "startup/messages.h"
#include "support/temp_dir.h"
#include "unattended/block_progress_line.h"
#include "unattended/default_overview.h"
#include "unattended/message_line.h"
#include "unattended/report_lines.h"
#include "unattended/unattended_prompts.h"

namespace korvant {
namespace {

// Standard error as the prompts write it, read back as text.
class CapturedStream {
 public:
  CapturedStream() : file_(std::tmpfile()) {}
  ~CapturedStream() { std::fclose(file_); }
  std::FILE* file() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  std::FILE* file_;
};

class UnattendedPromptsTest : public ::testing::Test {
 protected:
  UnattendedPromptsTest() : dos(DrivesOfTemp()), lines(stream.file(), false), prompts(messages, dos, lines) {}
  DriveMap DrivesOfTemp() {
    DriveMap drives;
    drives.Map('C', temp.path());
    return drives;
  }
  // Shows message `id` (with `argument`) in a box with `flags`, as the installer's code does.
  Command Show(MessageId id, uint16_t flags, std::string_view argument = "") {
    return prompts.MessageBox(messages.Text(MessageId::kErrorTitle), messages.Text(id, argument), flags);
  }

  testing::TempDir temp;
  CapturedStream stream;
  Messages messages;
  DosServices dos;
  ReportLines lines;
  UnattendedPrompts prompts;
};

TEST_F(UnattendedPromptsTest, EveryBoxGetsItsAnswerAndOnlyUnanswerableOnesAnError) {
  struct Case {
    MessageId message;
    uint16_t flags;
    Command answer;
    std::optional<NamedError> error;
  };
  const Case cases[] = {
      // Confirmations and "go on anyway" go on.
      {MessageId::kInstallingByScenario, mbOK | mbCancel, cmOK, std::nullopt},
      {MessageId::kDirectoryExistsOrRetry, mbRetry | mbCancel | mbOK, cmOK, std::nullopt},
      {MessageId::kOutputFileExists, mbRetry | mbCancel | mbOK, cmOK, std::nullopt},
      {MessageId::kAddFilesSetting, mbYes | mbNo | mbHelp, cmYes, std::nullopt},
      {MessageId::kBlockSkipped, mbOK, cmOK, std::nullopt},
      // Never asked, since nobody asks to stop; were it asked, the installation goes on.
      {MessageId::kReallyCancelQuestion, mbYes | mbNo, cmNo, std::nullopt},
      // No safe answer: the run gives up with the error's name, never "try again".
      {MessageId::kInsertRightDiskette, mbRetry | mbCancel, cmCancel, NamedError::kVolumeMissing},
      {MessageId::kFileInPlaceOfDirectory, mbRetry | mbCancel, cmCancel, NamedError::kDirectoryNotMade},
      {MessageId::kInvalidPath, mbRetry | mbCancel, cmCancel, NamedError::kDirectoryNotMade},
      // Too little space is told, and the run ends after it by itself.
      {MessageId::kBlockNoSpace, mbOK, cmOK, NamedError::kNoSpace},
      {MessageId::kOverviewNoSpace, mbOK, cmOK, NamedError::kNoSpace},
      {MessageId::kNoSuchDrive, mbOK, cmOK, NamedError::kNoSpace},
      // A question of the same kind that nobody foresaw still never loops.
      {MessageId::kBadBlockStart, mbRetry | mbCancel, cmCancel, NamedError::kNoSafeAnswer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MessageNumber(c.message));
    Messages fresh_messages;
    DriveMap drives;
    DosServices fresh_dos(std::move(drives));
    ReportLines fresh_lines(stream.file(), false);
    UnattendedPrompts fresh(fresh_messages, fresh_dos, fresh_lines);
    EXPECT_EQ(fresh.MessageBox("", fresh_messages.Text(c.message, "3"), c.flags), c.answer);
    EXPECT_EQ(fresh.error(), c.error);
    EXPECT_EQ(fresh.ExitStatus(true), c.error ? ErrorExitStatus(*c.error) : kExitInstalled);
  }
}

TEST_F(UnattendedPromptsTest, TheFirstErrorDecidesTheExitStatus) {
  EXPECT_EQ(prompts.ExitStatus(false), kExitNotInstalled);
  Show(MessageId::kBlockNoSpace, mbOK, "12.00");
  Show(MessageId::kInsertRightDiskette, mbRetry | mbCancel, "2");
  EXPECT_EQ(prompts.error(), NamedError::kNoSpace);
  EXPECT_EQ(prompts.ExitStatus(false), 122);
}

TEST_F(UnattendedPromptsTest, MessagesBecomeNumberedUtf8LinesOnStandardError) {
  prompts.MessageBox(messages.Text(MessageId::kNoticeTitle), messages.Text(MessageId::kBlockSkipped), mbOK);
  Show(MessageId::kInsertRightDiskette, mbRetry | mbCancel, "2");
  EXPECT_EQ(stream.Text(),
            "korvant: [61] Upozornění: Instalace souborů na disk vynechána. Pokračujeme další částí instalace\n"
            "korvant: [52] CHYBA: Vložte správnou disketu číslo 2\n"
            "korvant: error volume-missing (exit status 120)\n");
}

TEST(MessageLineTest, LayoutAndControlBytesNeverReachTheLine) {
  EXPECT_EQ(MessageLine(MessageId::kStoppedBeforeEnd, "POZOR !!!", "\x03Instalace\r\r\x03  byla   ukon\x9F" "ena"),
            "korvant: [104] POZOR !!!: Instalace byla ukončena");
  // An escape sequence in a catalogue's text would otherwise drive the user's terminal.
  EXPECT_EQ(OneLineUtf8("a\x1b[2Jb\x07"), "a [2Jb");
  EXPECT_EQ(MessageLine(std::nullopt, "", "text"), "korvant: text");
}

TEST_F(UnattendedPromptsTest, QuestionsOfTheRunKeepWhatTheyOffer) {
  std::string dir = "C:\\KORVDEMO";
  EXPECT_EQ(prompts.AskTargetDir({}, dir), TargetDirAnswer::kOK);
  EXPECT_EQ(dir, "C:\\KORVDEMO");
  std::string name = "START.BAT";
  EXPECT_EQ(prompts.AskFileName("title", name), cmOK);
  EXPECT_EQ(name, "START.BAT");
  EXPECT_EQ(prompts.ShowHelpText("status"), kHelpClosedByF3);
  EXPECT_EQ(prompts.error(), std::nullopt);
}

class NoChanges : public OverviewChanges {
 public:
  void RowChanged(uint8_t, uint8_t, std::string_view) override { ADD_FAILURE() << "nobody changes a row"; }
  void RowEdited(uint8_t) override { ADD_FAILURE() << "nobody types"; }
  uint8_t EditedRow() const override { return 0; }
};

TEST(DefaultOverviewTest, ConfirmsTheCatalogueChoiceOnceAndGivesUpWhenAskedAgain) {
  OverviewContent content;
  content.rows.push_back({"Base", "1 MB", false, true, true, "C:\\BASE", 0});
  content.rows.push_back({"Docs", "2 MB", true, false, true, "C:\\DOC", 0});
  DefaultOverview overview(content);
  EXPECT_FALSE(overview.HasCheckBox(1));
  EXPECT_TRUE(overview.HasCheckBox(2));
  EXPECT_FALSE(overview.CheckBoxChecked(2));
  overview.SetCheckBox(2, true);  // the engine's rules may check what depends on a row
  EXPECT_TRUE(overview.CheckBoxChecked(2));
  overview.SetDirLineText(2, "C:\\BASE\\DOC");
  EXPECT_EQ(overview.DirLineText(2), "C:\\BASE\\DOC");
  EXPECT_EQ(overview.DirLineText(3), "");  // past the rows: nothing, no crash
  overview.SetCheckBox(0, true);
  NoChanges changes;
  EXPECT_EQ(overview.Run(changes), cmOK);
  // Asked again only when the choice failed its checks: nobody can change it, so no loop.
  EXPECT_EQ(overview.Run(changes), cmCancel);
  EXPECT_FALSE(overview.StepChecked());
}

TEST_F(UnattendedPromptsTest, ABlockEndsInOneLineWithItsFilesAndSize) {
  temp.Write("T/A.DAT", std::string(3000, 'a'));
  temp.Write("T/SUB/B.DAT", std::string(2 * 1024 * 1024, 'b'));
  {
    BlockProgressLine block("Dokumentace \xA7", "C:\\T", dos, lines);
    block.ShowBlockBar("\xB1\xB1 42%");
    block.FileWritten("A.DAT");
    block.FileWritten("SUB\\B.DAT");
    block.BlockEnded();
  }
  {
    BlockProgressLine stopped("Stopped", "C:\\T", dos, lines);
    stopped.ShowBlockBar("\xB1  7%");
    stopped.FileWritten("A.DAT");
  }
  // Not a terminal: no live percentage, only the lines.
  EXPECT_EQ(stream.Text(), "Dokumentace ž: 100 % (2 files, 2.0 MB)\nStopped: 7 % (1 file, 3 KB)\n");
}

TEST(ReportLinesTest, OnATerminalTheLivePercentageIsRewrittenInPlace) {
  CapturedStream stream;
  {
    ReportLines lines(stream.file(), true);
    lines.Live("DOKUM: 5 %");
    lines.Live("DOKUM: 50 %");
    lines.Line("DOKUM: 100 % (1 file, 1 KB)");
    lines.Live("PRIKLADY: 3 %");
  }
  EXPECT_EQ(stream.Text(),
            "DOKUM: 5 %\r\033[KDOKUM: 50 %\r\033[KDOKUM: 100 % (1 file, 1 KB)\nPRIKLADY: 3 %\r\033[K");
}

TEST(NamedErrorsTest, NamesAndStatusesStandApartFromTheOtherExitStatuses) {
  const NamedError all[] = {NamedError::kVolumeMissing, NamedError::kDirectoryNotMade, NamedError::kNoSpace,
                            NamedError::kNoSafeAnswer};
  std::set<int> statuses;
  std::set<std::string> names;
  for (NamedError error : all) {
    statuses.insert(ErrorExitStatus(error));
    names.insert(ErrorName(error));
    EXPECT_GT(ErrorExitStatus(error), 106);  // above the disk and file run-time errors
    EXPECT_LT(ErrorExitStatus(error), 128);  // below the statuses of a signal
  }
  EXPECT_EQ(statuses.size(), std::size(all));
  EXPECT_EQ(names.size(), std::size(all));
}

}  // namespace
}  // namespace korvant
