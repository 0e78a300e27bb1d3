// A program on the screen of the installer, run as a separate process: a screen script
// drives it, the last screen is dumped, and without a terminal it says so.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace korvant {
namespace {

// Every test gets its own temporary directory, named with the process id and the test name so
// concurrent runs do not share files. TearDown removes it.
class ScreenSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("korvant-session-" + std::to_string(getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
  }
  std::string Read(const std::string& name) const {
    std::stringstream text;
    text << std::ifstream(Path(name)).rdbuf();
    return text.str();
  }
  // Runs the probe without a terminal; returns its exit code.
  int Probe(const std::string& options, const std::string& text) const {
    std::string command = std::string(KORVANT_SCREEN_PROBE) + " " + options + " box '" + text +
                          "' </dev/null >/dev/null 2>" + Path("stderr");
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::filesystem::path dir_;
};

TEST_F(ScreenSessionTest, ScriptDrivesTheProgramAndTheLastScreenIsDumped) {
  Write("ok.script", "expect Vložte disketu číslo 2\nsnapshot box\nkey Esc\n");
  EXPECT_EQ(Probe("--input-script=" + Path("ok.script") + " --dump-screen=" + Path("dump.txt"),
                  "Vložte disketu číslo 2"),
            11);
  EXPECT_EQ(Read("stderr"), "");
  std::string dump = Read("dump.txt");
  EXPECT_NE(dump.find("║  Vložte disketu číslo 2"), std::string::npos) << dump;
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
  // The snapshot file "box" is written next to the script and must equal the final dump, since
  // nothing changed after it.
  EXPECT_EQ(Read("box"), dump);  // the snapshot, beside the script
}

TEST_F(ScreenSessionTest, AFailingScriptEndsWithTheScreenOnStandardError) {
  Write("bad.script", "expect Jiný text\nkey Enter\n");
  // A failing script exits with 1, not the 2 of a setup error.
  EXPECT_EQ(Probe("--input-script=" + Path("bad.script"), "Text"), 1);
  std::string error = Read("stderr");
  EXPECT_NE(error.find("line 1: expect Jiný text"), std::string::npos) << error;
  // Row numbers are padded to two characters, so row 8 shows as " 8 |".
  EXPECT_NE(error.find(" 8 |"), std::string::npos) << error;
}

TEST_F(ScreenSessionTest, WithoutTerminalOrScriptOneLineAndExitCodeTwo) {
  // With no terminal and no script, the probe gives exactly one line on standard error, starting
  // with "korvant: ", and exits with 2.
  EXPECT_EQ(Probe("", "Text"), 2);
  std::string error = Read("stderr");
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
  EXPECT_EQ(error.rfind("korvant: ", 0), 0u) << error;
  Write("broken.script", "press F3\n");
  EXPECT_EQ(Probe("--input-script=" + Path("broken.script"), "Text"), 2);
  EXPECT_NE(Read("stderr").find("line 1: unknown step press"), std::string::npos);
  // A script that does not parse and one that does not exist both count as setup errors, with exit
  // 2.
  EXPECT_EQ(Probe("--input-script=" + Path("missing.script"), "Text"), 2);
}

}  // namespace
}  // namespace korvant
