/*
 * Tests how a key line's value is read and how the FILES setting is raised in the platform's
 * configuration file: CONFIG.SYS, SYSTEM.INI in COMSPEC's folder, or CONFIG.NT. Each fixture test
 * writes a file on the temporary drive and queues an answer in the fake prompts. It then calls
 * RaiseFilesSetting through Raise and checks the file, its numbered backup copies and the message
 * boxes that were shown.
 */
#include "system/config_files.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "system_fixture.h"

namespace korvant {
namespace {

TEST(ConfigScanTest, KeyLineValue) {
  struct Case {
    const char* line;
    int16_t value;
  };
  // Only a signed number right after the equals sign, with optional blanks before it, counts. A
  // trailing blank, a comment, a second sign, letters or a value past 32767 give 0.
  const Case cases[] = {
      {"FILES=20", 20},     {"FILES = 40", 40},  {"FILES=   7", 7},  {"FILES=+7", 7},
      {"FILES=-5", -5},     {"FILES=20 ", 0},    {"FILES 30", 0},    {"FILES=", 0},
      {"FILES=1A", 0},      {"FILES=40000", 0},  {"FILES=32767", 32767},
      {"FILES=20 ;X", 0},   {"A=B=3", 0},        {"FILES=+-3", 0},
      // Without "=" the whole line is read: the key's name makes it 0.
      {"  40", 40},         {"PERVMFILES", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyLineValue(c.line), c.value) << c.line;
}

class ConfigFilesTest : public ::testing::Test, public testing::SystemFixture {
 protected:
  // The value passed is the block's own files_value, which the call may lower, as SystemIni checks
  // with its cap of 225.
  void Raise(uint16_t required) {
    installer.block.files_value = required;
    RaiseFilesSetting(installer.change(), installer.startup.platform_kind, installer.block.files_value);
  }
  // The platform kind and COMSPEC together decide which file is located. The destructor unsets
  // COMSPEC so that no later test sees it.
  void OnPlatform(uint8_t kind, const char* comspec) {
    installer.startup.platform_kind = kind;
    setenv("COMSPEC", comspec, 1);
  }
  ~ConfigFilesTest() override { unsetenv("COMSPEC"); }
};

// The file as it is before and after, for a required count of 40 (the question answered
// with yes); `after` is nullptr when the file must stay as it was.
struct EditCase {
  const char* what;
  const char* before;
  const char* after;
};

TEST_F(ConfigFilesTest, ConfigSysEdits) {
  // Each case starts from a fresh C: holding only CONFIG.SYS. A changed file gets CRLF line ends
  // and the line FILES = 40, and the original goes to CONFIG.$$1, while the work name CONFIG.$$0
  // must be gone afterwards.
  const EditCase cases[] = {
      {"small value replaced, other lines in their own case",
       "device=himem.sys\r\nfiles=20\r\nbuffers=30", "device=himem.sys\r\nFILES = 40\r\nbuffers=30\r\n"},
      {"large enough", "FILES=60\r\n", nullptr},
      {"exactly enough", "FILES=40\r\n", nullptr},
      {"trailing blank counts as 0", "FILES=20 \r\n", "FILES = 40\r\n"},
      {"no equals sign counts as 0", "FILES 30\r\nX\r\n", "FILES = 40\r\nX\r\n"},
      {"the last key line counts", "FILES=60\r\nFILES=10\r\n", "FILES=60\r\nFILES = 40\r\n"},
      {"REM, ; and a REM inside a word hide lines",
       "REM FILES=10\r\n;FILES=10\r\nDEVICE=C:\\REMOTE\\FILES.SYS\r\n",
       "REM FILES=10\r\n;FILES=10\r\nDEVICE=C:\\REMOTE\\FILES.SYS\r\nFILES = 40\r\n"},
      {"[MENU] without [COMMON]", "[MENU]\r\nMENUITEM=A\r\n[A]\r\nFILES=10\r\n",
       "[MENU]\r\nMENUITEM=A\r\n[A]\r\nFILES=10\r\n[COMMON]\r\nFILES = 40\r\n"},
      {"a menu block's FILES before [COMMON] does not count",
       "[MENU]\r\nMENUITEM=A\r\n[A]\r\nFILES=10\r\n[COMMON]\r\nDOS=HIGH\r\n",
       "[MENU]\r\nMENUITEM=A\r\n[A]\r\nFILES=10\r\n[COMMON]\r\nFILES = 40\r\nDOS=HIGH\r\n"},
      {"FILES in [COMMON] replaced", "[MENU]\r\n[COMMON]\r\nfiles=10\r\n[B]\r\nFILES=99\r\n",
       "[MENU]\r\n[COMMON]\r\nFILES = 40\r\n[B]\r\nFILES=99\r\n"},
      {"[COMMON] without [MENU] appends at the end", "[COMMON]\r\nDOS=HIGH\r\n[X]\r\n",
       "[COMMON]\r\nDOS=HIGH\r\n[X]\r\nFILES = 40\r\n"},
      {"FILES on the [COMMON] line itself: the header stays, the key follows it",
       "[MENU]\r\n[COMMON] FILES=10\r\nX\r\n", "[MENU]\r\n[COMMON] FILES=10\r\nFILES = 40\r\nX\r\n"},
      {"FILES on the header of a section after [COMMON] is that section's",
       "[MENU]\r\n[COMMON]\r\nFILES=10\r\n[B] FILES=5\r\nFILES=7\r\n",
       "[MENU]\r\n[COMMON]\r\nFILES = 40\r\n[B] FILES=5\r\nFILES=7\r\n"},
      {"FILES on another section's header without [COMMON]: the header stays",
       "[A] FILES=5\r\nX\r\n", "[A] FILES=5\r\nFILES = 40\r\nX\r\n"},
      {"an empty file", "", "FILES = 40\r\n"},
      {"lone line ends", "A\nFILES=1\rB", "A\r\nFILES = 40\r\nB\r\n"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(temp.path() / "c");
    std::filesystem::create_directories(temp.path() / "c");
    Write("c/CONFIG.SYS", c.before);
    // Boxes from the previous case are cleared and a fresh yes is queued, since a case that asks
    // uses up the answer.
    prompts.boxes.clear();
    prompts.Answer(cmYes);
    Raise(40);
    // An unchanged file means no question was asked and no backup was made.
    if (c.after == nullptr) {
      EXPECT_EQ(Read("c/CONFIG.SYS"), c.before);
      EXPECT_TRUE(prompts.boxes.empty());
      EXPECT_FALSE(Exists("c/CONFIG.$$1"));
    } else {
      EXPECT_EQ(Read("c/CONFIG.SYS"), c.after);
      EXPECT_EQ(Read("c/CONFIG.$$1"), c.before);
      EXPECT_FALSE(Exists("c/CONFIG.$$0"));
    }
  }
}

TEST_F(ConfigFilesTest, LongLinesAreCopiedWhole) {
  std::string long_line(300, 'x');
  Write("c/CONFIG.SYS", "DEVICE=" + long_line + "\r\nFILES=5");
  prompts.Answer(cmYes);
  Raise(40);
  // The 300-character line comes through unchanged, while the last line, which had no CRLF, is
  // replaced and gains one.
  EXPECT_EQ(Read("c/CONFIG.SYS"), "DEVICE=" + long_line + "\r\nFILES = 40\r\n");
}

TEST_F(ConfigFilesTest, QuestionBackupAndNotice) {
  Write("c/CONFIG.SYS", "files=20\r\n");
  prompts.Answer(cmYes);
  Raise(40);
  // Yes leads to two boxes: the question with Yes, No and Help, then the notice naming the backup,
  // with OK and Help.
  ASSERT_EQ(prompts.boxes.size(), 2u);
  EXPECT_EQ(Shown(0), "Soubor C:\\CONFIG.SYS / \r\x03" "Doplní se parametr FILES=40");
  EXPECT_EQ(prompts.boxes[0].flags, mbYes | mbNo | mbHelp);
  EXPECT_EQ(Shown(1), "Soubor C:\\CONFIG.SYS / Kopie původního konfiguračního souboru byla provedena do "
                      "souboru \r\r\x03" "C:\\CONFIG.$$1\r\r\x03Po ukončení instalace proveďte RESET počítače");
  EXPECT_EQ(prompts.boxes[1].flags, mbOK | mbHelp);
}

TEST_F(ConfigFilesTest, DeclinedQuestionChangesNothing) {
  Write("c/CONFIG.SYS", "FILES=20\r\n");
  // No stops after the one question, and neither the file, a backup nor the work file is touched.
  prompts.Answer(cmNo);
  Raise(40);
  EXPECT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Read("c/CONFIG.SYS"), "FILES=20\r\n");
  EXPECT_FALSE(Exists("c/CONFIG.$$1"));
  EXPECT_FALSE(Exists("c/CONFIG.$$0"));
}

TEST_F(ConfigFilesTest, MissingConfigSysIsCreatedWithoutLineEnd) {
  // No answer is queued: a missing file is created without a question, holding only the FILES line
  // with no line end, and a single notice is shown.
  Raise(40);
  EXPECT_EQ(Read("c/CONFIG.SYS"), "FILES = 40");
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Shown(0), "Úprava konfiguračního souboru / \x03Soubor C:\\CONFIG.SYS založen\r\r\x03"
                      "Po ukončení instalace proveďte RESET počítače");
  EXPECT_FALSE(Exists("c/CONFIG.$$1"));
  EXPECT_FALSE(Exists("c/CONFIG.$$0"));
}

TEST_F(ConfigFilesTest, NextFreeBackupName) {
  Write("c/CONFIG.SYS", "FILES=20\r\n");
  // A backup named in lower case still takes the number 1, so the copy goes to CONFIG.$$2.
  Write("c/config.$$1", "older");
  prompts.Answer(cmYes);
  Raise(40);
  EXPECT_EQ(Read("c/config.$$1"), "older");
  EXPECT_EQ(Read("c/CONFIG.$$2"), "FILES=20\r\n");
  EXPECT_NE(Cp852ToUtf8(prompts.boxes.at(1).text).find("C:\\CONFIG.$$2"), std::string::npos);
}

// A file or a link that stands on the work file's first name is the user's: the copy is
// written under the next free name, and what stood there stays as it was.
TEST_F(ConfigFilesTest, WorkFileNameTakenByTheUsersFileOrALink) {
  Write("outside/VICTIM.TXT", "victim");
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "file");
    std::filesystem::remove_all(temp.path() / "c");
    Write("c/CONFIG.SYS", "FILES=20\r\n");
    // The link case points CONFIG.$$0 at a file outside C:. Both that file and a plain config.$$0
    // must keep their contents, and CONFIG.SYS must not become a link.
    if (link) {
      std::filesystem::create_symlink(temp.path() / "outside/VICTIM.TXT", temp.path() / "c/CONFIG.$$0");
    } else {
      Write("c/config.$$0", "mine");
    }
    prompts.boxes.clear();
    prompts.Answer(cmYes);
    Raise(40);
    EXPECT_EQ(Read("c/CONFIG.SYS"), "FILES = 40\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(temp.path() / "c/CONFIG.SYS"));
    EXPECT_EQ(Read("c/CONFIG.$$2"), "FILES=20\r\n");  // $$1 was the work file's name
    EXPECT_FALSE(Exists("c/CONFIG.$$1"));
    EXPECT_EQ(std::filesystem::is_symlink(temp.path() / "c/CONFIG.$$0"), link);
    EXPECT_EQ(Read(link ? "outside/VICTIM.TXT" : "c/config.$$0"), link ? "victim" : "mine");
  }
  EXPECT_EQ(Read("outside/VICTIM.TXT"), "victim");
}

// A configuration folder that is a link out of the drive is not written: the file cannot be
// changed, as one in a folder that does not exist.
TEST_F(ConfigFilesTest, FolderLinkOutOfTheDriveIsNotWritten) {
  Write("outside/CONFIG.NT", "FILES=20\r\n");
  // C:\NT is a link to a folder outside C:. The expected result is that of a missing folder: one
  // box naming C:\NT\CONFIG.NT, with the outside folder still holding only its one file.
  std::filesystem::create_symlink(temp.path() / "outside", temp.path() / "c/NT");
  OnPlatform(kPlatformWindowsNt, "C:\\NT\\COMMAND.COM");
  // With message 75 off no question is asked, so the only box is the failure.
  SwitchOff(75);
  Raise(40);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_NE(Shown(0).find("Nelze založit konfigurační soubor \r\rC:\\NT\\CONFIG.NT"), std::string::npos) << Shown(0);
  EXPECT_EQ(Read("outside/CONFIG.NT"), "FILES=20\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path() / "outside"),
                          std::filesystem::directory_iterator()), 1);
}

TEST_F(ConfigFilesTest, NoFreeBackupNameLeavesTheFileUnchanged) {
  Write("c/CONFIG.SYS", "FILES=20\r\n");
  // All nine backup names, CONFIG.$$1 to CONFIG.$$9, are taken. The checks below make sure that
  // neither $$0 nor ':', the character after '9', is used.
  for (char digit = '1'; digit <= '9'; ++digit) Write(std::string("c/CONFIG.$$") + digit, "taken");
  SwitchOff(75);  // message 79 is shown all the same, under the empty title 75
  Raise(40);
  EXPECT_EQ(Read("c/CONFIG.SYS"), "FILES=20\r\n");
  for (char digit = '1'; digit <= '9'; ++digit) EXPECT_EQ(Read(std::string("c/CONFIG.$$") + digit), "taken");
  EXPECT_FALSE(Exists("c/CONFIG.$$0"));
  EXPECT_FALSE(Exists("c/CONFIG.$$:"));
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_EQ(Shown(0), " / \x03Nelze založit konfigurační soubor \r\r"
                      "C:\\CONFIG.SYS\r\r\x03Po ukončení instalace proveďte sami\r\x03"
                      "nastavení parametru FILES na požadovanou hodnotu");
}

TEST_F(ConfigFilesTest, SwitchedOffMessage75ChangesWithoutQuestionOrNotice) {
  SwitchOff(75);
  Write("c/CONFIG.SYS", "FILES=20\r\n");
  Raise(40);
  EXPECT_EQ(Read("c/CONFIG.SYS"), "FILES = 40\r\n");
  EXPECT_EQ(Read("c/CONFIG.$$1"), "FILES=20\r\n");
  // Removing the file shows that the creation path also runs without any box while message 75 is
  // off.
  std::filesystem::remove(temp.path() / "c/CONFIG.SYS");
  Raise(40);
  EXPECT_EQ(Read("c/CONFIG.SYS"), "FILES = 40");
  EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ConfigFilesTest, SystemIni) {
  // On kPlatformDos8 the file is SYSTEM.INI in COMSPEC's folder, here D:\WIN, which is d/WIN below
  // the temporary directory.
  OnPlatform(kPlatformDos8, "D:\\WIN\\command.com");
  struct Case {
    const char* before;
    uint16_t required;
    const char* after;
  };
  // The setting is PerVMFiles in the [386Enh] section, whose name is matched without regard to
  // case. A missing section is appended, and a missing key goes first in the section. The value is
  // capped at 225, so 300 becomes 225, and an existing 225 stays as it is.
  const Case cases[] = {
      {"[boot]\r\nshell=x\r\n", 40, "[boot]\r\nshell=x\r\n[386Enh]\r\nPerVMFiles=40\r\n"},
      {"[boot]\r\n[386enh]\r\nA=1\r\n", 40, "[boot]\r\n[386enh]\r\nPerVMFiles=40\r\nA=1\r\n"},
      {"[386Enh]\r\nPerVMFiles=30\r\n", 300, "[386Enh]\r\nPerVMFiles=225\r\n"},
      {"[386Enh]\r\nPerVMFiles=225\r\n", 300, nullptr},
      {"[386Enh] PerVMFiles=30\r\nA=1\r\n", 40, "[386Enh] PerVMFiles=30\r\nPerVMFiles=40\r\nA=1\r\n"},
      // A PerVMFiles outside [386Enh] is not the setting.
      {"[x]\r\nPerVMFiles=30\r\n[386Enh]\r\nB=2\r\n[y]\r\nPerVMFiles=1\r\n", 40,
       "[x]\r\nPerVMFiles=30\r\n[386Enh]\r\nPerVMFiles=40\r\nB=2\r\n[y]\r\nPerVMFiles=1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    std::filesystem::remove_all(temp.path() / "d");
    Write("d/WIN/SYSTEM.INI", c.before);
    prompts.boxes.clear();
    prompts.Answer(cmYes);
    Raise(c.required);
    EXPECT_EQ(installer.block.files_value, std::min<uint16_t>(c.required, 225));
    EXPECT_EQ(Read("d/WIN/SYSTEM.INI"), c.after ? c.after : c.before);
    if (c.after != nullptr) {
      EXPECT_EQ(Read("d/WIN/System.$$1"), c.before);
      EXPECT_EQ(Cp852ToUtf8(prompts.boxes.at(0).text),
                "\r\x03" "Doplní se parametr PERVMFILES=" + std::to_string(installer.block.files_value));
      EXPECT_EQ(Cp852ToUtf8(prompts.boxes.at(0).title), "Soubor D:\\WIN\\SYSTEM.INI");
    }
  }
  // With no SYSTEM.INI in the folder, the file is created with the section and the key, ending in
  // CRLF, unlike a newly created CONFIG.SYS.
  std::filesystem::remove_all(temp.path() / "d");
  std::filesystem::create_directories(temp.path() / "d/WIN");
  Raise(40);
  EXPECT_EQ(Read("d/WIN/SYSTEM.INI"), "[386Enh]\r\nPerVMFiles=40\r\n");
}

TEST_F(ConfigFilesTest, ConfigNtBesideComspecAndItsNotice) {
  // What follows the program in COMSPEC is dropped, and CONFIG.NT is looked for in COMMAND.COM's
  // folder, C:\NT\SYSTEM32.
  OnPlatform(kPlatformWindowsNt, "C:\\NT\\SYSTEM32\\COMMAND.COM /x");
  Write("c/NT/SYSTEM32/CONFIG.NT", "FILES=20\r\n");
  prompts.Answer(cmYes);
  Raise(40);
  EXPECT_EQ(Read("c/NT/SYSTEM32/CONFIG.NT"), "FILES = 40\r\n");
  ASSERT_EQ(prompts.boxes.size(), 2u);
  // On this platform the notice ends after the backup name, without the reset line that CONFIG.SYS
  // gets.
  EXPECT_EQ(Shown(1), "Soubor C:\\NT\\SYSTEM32\\CONFIG.NT / Kopie původního konfiguračního souboru byla "
                      "provedena do souboru \r\r\x03" "C:\\NT\\SYSTEM32\\CONFIG.$$1\r");
}

TEST_F(ConfigFilesTest, LocationWithoutCommandComInComspec) {
  struct Case {
    uint8_t platform;
    const char* comspec;
    const char* path;
  };
  // The two DOS cases give C:\CONFIG.SYS although COMSPEC points at D:. Without COMMAND.COM in
  // COMSPEC, the NT and Dos8 cases get a bare file name, and a mixed-case Command.Com still gives
  // its folder, kept in its own case.
  const Case cases[] = {
      {kPlatformOtherDos, "D:\\COMMAND.COM", "C:\\CONFIG.SYS"},
      {kPlatformDos7, "D:\\COMMAND.COM", "C:\\CONFIG.SYS"},
      {kPlatformWindowsNt, "C:\\WINNT\\CMD.EXE", "CONFIG.NT"},
      {kPlatformDos8, "", "SYSTEM.INI"},
      {kPlatformDos8, "c:\\win\\Command.Com", "c:\\win\\SYSTEM.INI"},
  };
  for (const Case& c : cases) {
    OnPlatform(c.platform, c.comspec);
    EXPECT_EQ(LocateConfigFile(installer.change(), installer.startup.platform_kind).Path(), c.path) << c.comspec;
  }
}

TEST_F(ConfigFilesTest, FileThatCannotBeCreated) {
  // C:\GONE does not exist; the expected box names the file, and no folder gets created.
  OnPlatform(kPlatformWindowsNt, "C:\\GONE\\COMMAND.COM");
  SwitchOff(75);
  Raise(40);
  ASSERT_EQ(prompts.boxes.size(), 1u);
  EXPECT_NE(Shown(0).find("Nelze založit konfigurační soubor \r\rC:\\GONE\\CONFIG.NT"), std::string::npos);
  EXPECT_FALSE(Exists("c/GONE"));
}

// The disk fills while the changed copy is written: the program ends with a write error,
// the file keeps its contents, and neither a backup nor the copy is left behind.
TEST_F(ConfigFilesTest, DiskFullDuringTheRewriteLeavesTheFileIntact) {
  std::string original;
  // Each line is over 30 bytes, so the file ends up over 6000 bytes, well past the 1000-byte limit
  // set in the child.
  for (int i = 0; i < 200; ++i) original += "DEVICE=C:\\DRIVERS\\DRIVER" + std::to_string(i) + ".SYS\r\n";
  original += "FILES=20\r\n";
  Write("c/CONFIG.SYS", original);
  SwitchOff(75);
  installer.block.files_value = 40;
  // The change runs in a forked child, so the file size limit and the FatalError affect only that
  // process, and its exit code carries the error code back.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing beyond 1000 bytes fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    try {
      RaiseFilesSetting(installer.change(), installer.startup.platform_kind, installer.block.files_value);
    } catch (const FatalError& error) {
      code = error.code();
    }
    // _exit skips static destructors and exit handlers, so the child's copy of the test framework
    // reports nothing.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kRtDiskWrite);
  // The file keeps its original contents, and neither the work file $$0 nor a backup $$1 is left.
  EXPECT_EQ(Read("c/CONFIG.SYS"), original);
  EXPECT_FALSE(Exists("c/CONFIG.$$0"));
  EXPECT_FALSE(Exists("c/CONFIG.$$1"));
}

}  // namespace
}  // namespace korvant
