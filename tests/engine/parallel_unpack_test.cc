// A block unpacked with its items decoded ahead on other threads against the same block
// unpacked on one: whatever the number of jobs, the same files with the same bytes, time
// stamps and attributes, the same texts on the display, the same questions and messages at
// the same moments, the same counters, the same ending.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "dos/fatal_error.h"
#include "engine/block_unpacker.h"
#include "support/byte_builder.h"
#include "support/many_files.h"
#include "support/tree_snapshot.h"
#include "support/unpack_fixture.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::ManyFilesBlock;
using testing::PackageFiles;
using testing::PackFiles;
using testing::RecordingDisplay;
using testing::SmallFiles;
using testing::TreeSnapshot;
using testing::UnpackFixture;

const int kJobs[] = {2, 8};

const PackageFiles& PackedCorpusLike() {
  static const PackageFiles files = PackFiles(testing::CorpusLikePackage());
  return files;
}

struct Outcome {
  std::string ending;
  TreeSnapshot tree;
  std::vector<std::string> file_lines, histories, block_bars, written, boxes;
  int checks = 0;
  int32_t overall_done = 0;
  int32_t block_done = 0;
  std::optional<StringList> selection;
  int volume = 0;
};

std::string Differences(const Outcome& expected, const Outcome& actual) {
  std::string differences = testing::TreeDifferences(expected.tree, actual.tree);
  auto same = [&differences](bool equal, const char* what) {
    if (!equal) differences += std::string(what) + " differ\n";
  };
  same(expected.ending == actual.ending, ("the endings " + expected.ending + " / " + actual.ending).c_str());
  same(expected.file_lines == actual.file_lines, "the file lines");
  same(expected.histories == actual.histories, "the histories");
  same(expected.block_bars == actual.block_bars, "the block bars");
  same(expected.written == actual.written, "the files reported written");
  same(expected.boxes == actual.boxes, "the message boxes");
  same(expected.checks == actual.checks, "the abort checks");
  same(expected.overall_done == actual.overall_done, "OverallDone");
  same(expected.block_done == actual.block_done, "the block's done bytes");
  same(expected.selection == actual.selection, "the selections left");
  same(expected.volume == actual.volume, "the volumes reached");
  return differences;
}

// What a test sets up before the block is unpacked: the package's volume files, the answers
// to the questions, the display's abort request.
using Prepare = std::function<void(UnpackFixture&, RecordingDisplay&)>;

Outcome Unpack(const PackageFiles& files, int jobs, const Prepare& prepare) {
  const fs::file_time_type started = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  UnpackFixture fixture;
  for (const auto& [name, bytes] : files) fixture.temp.Write(name, bytes);
  fixture.OpenWritten();
  fixture.installer.startup.unpack_jobs = jobs;
  RecordingDisplay display;
  if (prepare) prepare(fixture, display);
  Outcome outcome;
  try {
    BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
    outcome.ending = unpacker.RunToEnd() == cmBlockEnd ? "end" : "abort";
    outcome.block_done = unpacker.block_done();
  } catch (const FatalError& error) {
    outcome.ending = "run-time error " + std::to_string(error.code());
  }
  // A file left in the middle carries the time it was written at: "new".
  outcome.tree = testing::SnapshotTree(fixture.temp.path() / "c", started);
  outcome.file_lines = display.file_lines;
  outcome.histories = display.histories;
  outcome.block_bars = display.block_bars;
  outcome.written = display.written;
  outcome.checks = display.checks;
  for (const auto& box : fixture.prompts.boxes) outcome.boxes.push_back(box.title + ": " + box.text);
  outcome.overall_done = fixture.installer.run.overall_done;
  outcome.selection = fixture.installer.block.file_selection;
  outcome.volume = fixture.installer.startup.volume.volume_no;
  return outcome;
}

// Unpacks with one job, then with 2 and 8: each outcome must be the first one. Returns it.
Outcome ExpectTheSameWithAnyJobs(const PackageFiles& files, const Prepare& prepare = {}) {
  Outcome one = Unpack(files, 1, prepare);
  for (int jobs : kJobs) {
    EXPECT_EQ(Differences(one, Unpack(files, jobs, prepare)), "") << jobs << " jobs";
  }
  return one;
}

// The files a tree holds, by name.
std::vector<std::string> Files(const TreeSnapshot& tree) {
  std::vector<std::string> files;
  for (const auto& [path, description] : tree) {
    if (description.rfind("file", 0) == 0) files.push_back(path);
  }
  return files;
}

TEST(ParallelUnpackTest, ACorpusLikeBlockComesOutTheSame) {
  Outcome outcome = ExpectTheSameWithAnyJobs(PackedCorpusLike());
  EXPECT_EQ(outcome.ending, "end");
  EXPECT_EQ(Files(outcome.tree).size(), 1u + 240u + 6u + 1u);
  EXPECT_EQ(outcome.written.size(), Files(outcome.tree).size());
  EXPECT_GT(outcome.checks, 600);
}

// The scenario's selection: exact names are taken out of the list as the files come, and
// the files left out are not written, however far ahead the stream was read.
TEST(ParallelUnpackTest, TheSelectionTakesTheSameFiles) {
  Outcome outcome = ExpectTheSameWithAnyJobs(PackedCorpusLike(), [](UnpackFixture& fixture, RecordingDisplay&) {
    fixture.installer.block.file_selection =
        StringList{"SMALL\\F11.DAT", "SMALL\\DEEP\\F2?1.DAT", "MID3.DAT", "SMALL\\F11.DAT", "NONE.DAT"};
  });
  std::vector<std::string> expected = {"PROG/MID3.DAT"};
  for (int i = 0; i < 10; ++i) expected.push_back("PROG/SMALL/DEEP/F2" + std::to_string(i) + "1.DAT");
  expected.push_back("PROG/SMALL/F11.DAT");
  EXPECT_EQ(Files(outcome.tree), expected);
  EXPECT_EQ(outcome.selection, (StringList{"SMALL\\DEEP\\F2?1.DAT", "SMALL\\F11.DAT", "NONE.DAT"}));
}

// Esc in the middle of the block: "Ano" leaves exactly the files written before the
// question (the current one as far as it was written, nothing decoded ahead), "Ne" loses
// nothing. The question comes in the large file, in a small one and in one of 64 KiB.
TEST(ParallelUnpackTest, AnAbortLeavesExactlyTheFilesWrittenBeforeTheQuestion) {
  const Outcome whole = Unpack(PackedCorpusLike(), 1, {});
  for (int check : {150, 420, whole.checks - 20}) {
    for (uint16_t answer : {cmYes, cmNo}) {
      SCOPED_TRACE("check " + std::to_string(check) + (answer == cmYes ? ", Ano" : ", Ne"));
      Outcome outcome = ExpectTheSameWithAnyJobs(PackedCorpusLike(), [&](UnpackFixture& fixture,
                                                                         RecordingDisplay& display) {
        display.abort_at_check = check;
        fixture.prompts.Answer(answer);
      });
      if (answer == cmNo) {
        EXPECT_EQ(Differences(whole, outcome), "the message boxes differ\n");
        continue;
      }
      EXPECT_EQ(outcome.ending, "abort");
      ASSERT_EQ(outcome.boxes.size(), 2u);  // the question, then "Přerušeni instalace"
      // The files opened up to the question are there, the last one without its time stamp.
      std::vector<std::string> files = Files(outcome.tree);
      ASSERT_FALSE(files.empty());
      EXPECT_EQ(outcome.written.size() + 1, files.size());
      std::size_t unfinished = 0;
      for (const auto& [path, description] : outcome.tree) {
        if (description.find(" time new ") != std::string::npos) ++unfinished;
      }
      EXPECT_EQ(unfinished, 1u);
    }
  }
}

// Damage that was read ahead is reported in its turn: the files before it are written
// whole, the damaged one as far as the installer gets with it, nothing after it.
TEST(ParallelUnpackTest, DamageReadAheadIsReportedInItsTurn) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* ending;
  };
  const Case cases[] = {
      {"a damaged command", "\xFE" "X", "abort"},
      {"lengths its item cannot hold", testing::Bytes().File("BAD.DAT", 49 * 4, "abcd"), "run-time error 100"},
      {"a patch past the file's end",
       testing::Bytes().File("BAD.DAT", 3, "abcd").Command('I').Long(4).Word(1).Raw("x"), "run-time error 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<StreamCommand> stream = SmallFiles(30, 1);
    stream.push_back(RawStreamBytes{c.bytes});
    for (const StreamCommand& file : SmallFiles(30, 100)) stream.push_back(file);
    Outcome outcome = ExpectTheSameWithAnyJobs(PackFiles(ManyFilesBlock(stream)));
    EXPECT_EQ(outcome.ending, c.ending);
    EXPECT_EQ(outcome.written.size(), 30u);
    EXPECT_EQ(outcome.tree.count("PROG/F100.DAT"), 0u);
  }
}

// Volumes that end inside items are changed to as without reading ahead; a volume that is
// missing or cut short is asked for, in the same place.
TEST(ParallelUnpackTest, TheNextDisketteIsAskedForInTheSamePlace) {
  const PackageFiles volumes = PackFiles(testing::ThreeVolumeFiles());
  ASSERT_EQ(volumes.count("SETUP3.PAK"), 1u);
  PackageFiles cut = volumes;
  cut["SETUP2.PAK"].resize(cut["SETUP2.PAK"].size() - 10);  // in the item that goes on in SETUP3.PAK
  struct Case {
    const char* what;
    const PackageFiles& files;
    Prepare prepare;
    const char* ending;
  };
  const Case cases[] = {
      {"every volume there", volumes, {}, "end"},
      {"the third volume given at the prompt", volumes,
       [&volumes](UnpackFixture& fixture, RecordingDisplay&) {
         fs::remove(fixture.temp.path() / "SETUP3.PAK");
         fixture.prompts.Answer(cmOK, [&fixture, &volumes] { fixture.temp.Write("SETUP3.PAK", volumes.at("SETUP3.PAK")); });
       },
       "end"},
      {"the second volume refused", volumes,
       [](UnpackFixture& fixture, RecordingDisplay&) {
         fs::remove(fixture.temp.path() / "SETUP2.PAK");
         fixture.prompts.Answer(cmOK);
         fixture.prompts.Answer(cmCancel);
       },
       "abort"},
      {"the second volume cut short, the third refused", cut,
       [](UnpackFixture& fixture, RecordingDisplay&) {
         fs::remove(fixture.temp.path() / "SETUP3.PAK");
         fixture.prompts.Answer(cmOK);
         fixture.prompts.Answer(cmCancel);
       },
       "abort"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome outcome = ExpectTheSameWithAnyJobs(c.files, c.prepare);
    EXPECT_EQ(outcome.ending, c.ending);
    if (c.prepare) {
      EXPECT_FALSE(outcome.boxes.empty());
    }
  }
}

}  // namespace
}  // namespace korvant
