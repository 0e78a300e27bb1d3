/*
 * Tests for ExpandTemplate and WriteGeneratedFile. ExpandTemplate replaces $n with the directory
 * of the n-th block in the log, {NAME} with the directory of the named block, and $255 with the
 * last generated file name. Output stops, marked incomplete, at a marker it cannot resolve.
 * WriteGeneratedFile writes the expanded template into the block's target directory, and a leading
 * "!" asks before overwriting an existing file. It returns false only when the user chooses to
 * stop, and it records the file as the last generated name only when the expansion was complete.
 */
#include "system/generated_files.h"

#include <gtest/gtest.h>

#include "generated_files_fixture.h"
#include "system/file_template.h"

namespace korvant {
namespace {

using testing::GeneratedFilesTest;
using testing::TwoBlocks;

TEST(FileTemplateTest, Markers) {
  struct Case {
    const char* text;
    const char* last_name;
    const char* bytes;
    bool complete;
  };
  const Case cases[] = {
      {"SET X=$1", "", "SET X=C:\\APP", true},  // the end of the template ends the number
      {"$1{X}", "", "C:\\APP{X}", true},
      {"$2\\BIN", "", "D:\\B\\BIN", true},       // a block not installed still has its directory
      {"{base}\\BIN", "", "C:\\APP\\BIN", true},
      {"{DOCS}", "", "D:\\B", true},
      {"{ base}\\BIN", "", "{ base}\\BIN", true},  // blanks count
      {"{OTHER}\\BIN", "", "{OTHER}\\BIN", true},
      {"A{BASE", "", "A", true},                   // an unterminated name is lost
      {"$1$2", "", "C:\\APP$2", true},             // the ending character is written as it is
      {"$1{BASE}", "", "C:\\APP{BASE}", true},
      {"CALL $255", "A.BAT", "CALL A.BAT", true},
      {"CALL $255\r\nX", "", "CALL ", false},
      {"X$3Y", "", "X", false},
      {"X$Y", "", "X", false},                     // no digits: 0, nothing to refer to
      {"X$0", "", "X", false},
      {"X$000001", "", "XC:\\APP", true},
      {"X$65537", "", "X", false},                 // beyond 16 bits
      {"X$99999999999", "", "X", false},
      {"", "", "", true},
      {"100%\r\n", "", "100%\r\n", true},
  };
  BlockLog log = TwoBlocks();
  for (const Case& c : cases) {
    ExpandedTemplate result = ExpandTemplate(c.text, log, c.last_name);
    EXPECT_EQ(result.bytes, c.bytes) << c.text;
    EXPECT_EQ(result.complete, c.complete) << c.text;
  }
}

TEST_F(GeneratedFilesTest, LastGeneratedNameInTheFirstAndSecondFile) {
  Template("A.BAT", "CALL $255\r\n");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  // The expansion was incomplete, so the partial text is written but no last name is recorded.
  EXPECT_EQ(Read("c/APP/A.BAT"), "CALL ");
  EXPECT_TRUE(installer.run.last_generated_name.empty());

  Template("A.BAT", "@ECHO OFF\r\nSET P=$1\r\n");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  // A complete expansion records A.BAT, which the next template's $255 picks up.
  EXPECT_EQ(installer.run.last_generated_name, "A.BAT");

  Template("B.BAT", "CALL $255\r\n");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_EQ(Read("c/APP/B.BAT"), "CALL A.BAT\r\n");
  EXPECT_EQ(installer.run.last_generated_name, "B.BAT");
}

TEST_F(GeneratedFilesTest, FilesThatAreNotWritten) {
  // An empty name writes nothing but still returns true.
  Template("", "X");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  // A name that leaves the target directory is refused like one that cannot be created.
  for (const char* name : {"..\\START.BAT", "C:START.BAT", "SUB\\..\\..\\X"}) {
    Template(name, "X");
    EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name)) << name;
  }
  EXPECT_FALSE(Exists("c/START.BAT"));
  EXPECT_FALSE(Exists("c/X"));
  // A missing subfolder is also skipped quietly: the call returns true and no box appears.
  Template("NODIR\\X.BAT", "X");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_TRUE(installer.run.last_generated_name.empty());
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(GeneratedFilesTest, ConfirmedTemplateWithoutAnExistingFileAsksNothing) {
  Template("START.BAT", "!SET X=$1");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_EQ(Read("c/APP/START.BAT"), "SET X=C:\\APP");
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(prompts.file_name_dialogs.empty());
}

TEST_F(GeneratedFilesTest, PlainTemplateOverwritesWithoutAsking) {
  // The lowercase host file is the one overwritten, and without "!" nothing is asked.
  Write("c/APP/start.bat", "old");
  Template("START.BAT", "new");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_EQ(Read("c/APP/start.bat"), "new");
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(GeneratedFilesTest, ExistingFileAnswers) {
  struct Case {
    const char* what;
    std::vector<uint16_t> box_answers;
    std::vector<std::pair<uint16_t, std::string>> dialog_answers;
    bool result;
    const char* old_file_after;  // START.BAT afterwards
    const char* written;         // the file written instead, or nullptr
  };
  const Case cases[] = {
      {"overwrite", {cmOK}, {}, true, "new", nullptr},
      {"stop at the question", {cmCancel}, {}, false, "old", nullptr},
      {"another name", {cmRetry}, {{cmOK, "OTHER.BAT"}}, true, "old", "OTHER.BAT"},
      {"a long name is cut to 12", {cmRetry}, {{cmOK, "VERYLONGNAME.BAT"}}, true, "old", "VERYLONGNAME"},
      {"skip in the dialog", {cmRetry}, {{cmSkip, ""}}, true, "old", nullptr},
      {"stop in the dialog", {cmRetry}, {{cmCancel, ""}}, false, "old", nullptr},
      {"the other name exists too", {cmRetry, cmRetry}, {{cmOK, "KEEP.BAT"}, {cmOK, "X.BAT"}}, true,
       "old", "X.BAT"},
      {"a help command repeats the dialog", {cmRetry}, {{cmHelpButton, ""}, {cmOK, "Y.BAT"}}, true,
       "old", "Y.BAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The folder is rebuilt for each case, so no file from an earlier case remains.
    std::filesystem::remove_all(temp.path() / "c/APP");
    Write("c/APP/START.BAT", "old");
    Write("c/APP/KEEP.BAT", "keep");
    Template("START.BAT", "!new");
    // Clearing the boxes makes Shown(0) refer to this case's first question.
    prompts.boxes.clear();
    for (uint16_t answer : c.box_answers) prompts.Answer(answer);
    for (const auto& [command, name] : c.dialog_answers) prompts.AnswerFileName(command, name);
    EXPECT_EQ(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name), c.result);
    EXPECT_EQ(Read("c/APP/START.BAT"), c.old_file_after);
    EXPECT_EQ(Read("c/APP/KEEP.BAT"), "keep");
    if (c.written != nullptr) EXPECT_EQ(Read(std::string("c/APP/") + c.written), "new");
    ASSERT_FALSE(prompts.boxes.empty());
    EXPECT_EQ(Shown(0), "Pozor / \x03Soubor \r\x03START.BAT\r\x03" "existuje\r\r    <OK> Stávající soubor "
                        "bude přepsán\r <Znova> Změna jména souboru\r   <ESC> Konec instalace");
    EXPECT_EQ(prompts.boxes[0].flags, mbRetry | mbCancel | mbOK);
  }
  EXPECT_EQ(prompts.file_name_dialogs.at(0).title, "Program");
  EXPECT_EQ(prompts.file_name_dialogs.at(0).name, "START.BAT");
}

TEST_F(GeneratedFilesTest, ReadOnlyExistingFileIsSkippedWithoutQuestion) {
  Write("c/APP/START.BAT", "old");
  // A read-only existing file is left as it is, with no question asked, and no last name is
  // recorded.
  ASSERT_TRUE(installer.dos.SetAttributes("C:\\APP\\START.BAT", kAttrReadOnly));
  Template("START.BAT", "!new");
  EXPECT_TRUE(WriteGeneratedFile(installer.change(), installer.block, installer.block_log(), installer.run.last_generated_name));
  EXPECT_EQ(Read("c/APP/START.BAT"), "old");
  EXPECT_TRUE(prompts.boxes.empty());
  EXPECT_TRUE(installer.run.last_generated_name.empty());
}

}  // namespace
}  // namespace korvant
