// The demo package cut short at every 97th byte and installed by the program entry itself
// on a headless screen: each cut installs, stops at a question, or ends with a message or
// a run-time error; none crashes (the sanitizers would end the test) or hangs.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/program_entry.h"
#include "pack/manifest/manifest.h"
#include "dos/fatal_error.h"
#include "support/installer_dist.h"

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
  model.write_catalogue = false;
  dist.Pack(model);
  const std::string package = ReadFile(dist.dist() / "SETUP1.PAK");
  fs::path script = dist.temp.Write("answer.script", AnswerEverythingScript());

  int ended = 0, stopped_at_question = 0, runtime_errors = 0;
  for (std::size_t cut = 0; cut < package.size(); cut += kCutStep) {
    dist.Write("SETUP1.PAK", package.substr(0, cut));
    fs::path drive_c = dist.temp.path() / ("c" + std::to_string(cut));
    fs::create_directories(drive_c);
    int code = ProgramEntry({dist.program().string(), "--input-script=" + script.string(),
                             "--drive=C=" + drive_c.string()});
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
        ADD_FAILURE() << "cut at " << cut << ": exit code " << code;
    }
  }
  EXPECT_GT(runtime_errors, 0);
  EXPECT_GT(ended + stopped_at_question, 0);
}

}  // namespace
}  // namespace korvant
