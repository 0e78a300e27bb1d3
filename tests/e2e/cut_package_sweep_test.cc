// The demo package cut short at every 97th byte and installed by the program on a headless
// screen: each cut installs, stops at a question, or ends with a message or
// a run-time error; none crashes (the sanitizers would end the test) or hangs.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "pack/manifest/manifest.h"
#include "dos/fatal_error.h"
#include "dos/host_files.h"
#include "support/host_quirks.h"
#include "support/installer_dist.h"
#include "support/run_command.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kCutStep = 97;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// F3, then Enter for every question: the directories as offered, OK to every notice, and
// "Znova" at a diskette that never comes until the keys run out.
std::string AnswerEverythingScript() {
  std::string script = "key F3\n";
  for (int i = 0; i < 24; ++i) script += "key Enter\n";
  return script;
}

TEST(CutPackageSweepTest, EveryCutEndsInAnOrderlyWay) {
  testing::InstallerDist dist;
  PackageModel model;
  std::vector<std::string> problems;
  ASSERT_TRUE(ReadManifest(fs::path(KORVANT_SOURCE_DIR) / "examples/demo/demo.toml", model, problems));
  testing::AdaptDemoToHost(model);
  model.write_catalogue = false;
  dist.Pack(model);
  const std::string package = ReadFile(dist.dist() / "SETUP1.PAK");
  fs::path script = dist.temp.Write("answer.script", AnswerEverythingScript());

  int ended = 0, stopped_at_question = 0, runtime_errors = 0;
  for (std::size_t cut = 0; cut < package.size(); cut += kCutStep) {
    dist.Write("SETUP1.PAK", package.substr(0, cut));
    fs::path drive_c = dist.temp.path() / ("c" + std::to_string(cut));
    fs::create_directories(drive_c);
    testing::Command command{{Utf8Of(dist.program()), "--drive=C=" + Utf8Of(drive_c), "--input-script=" + Utf8Of(script)}};
    command.directory = drive_c;
    testing::CommandResult run = testing::RunCommand(command);
    ASSERT_FALSE(run.timed_out) << "cut at " << cut << "\n" << run.output;
    int code = run.exit_code;
    switch (code) {
      case 0:  // ended, with its closing message or the program's own
        ++ended;
        break;
      case 1:  // the answers ran out while it still asked (a diskette, or more blocks)
        ++stopped_at_question;
        break;
      case 2:  // complete, but the closing program was cut off: "chyba cislo 2 pri volani ..."
        ++ended;
        break;
      case kRtDiskRead:
      case kRtFileNotOpen:
        ++runtime_errors;
        break;
      default:
        ADD_FAILURE() << "cut at " << cut << ": exit code " << code << "\n" << run.output;
    }
  }
  EXPECT_GT(runtime_errors, 0);
  EXPECT_GT(ended + stopped_at_question, 0);
}

}  // namespace
}  // namespace korvant
