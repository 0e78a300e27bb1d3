/*
 * Tests StreamWalk, which reads block commands from the open package and hands each to a
 * StreamVisitor with the current subdirectory path. The walk ends at the block end, at the package
 * end, at a damaged command, or when the visitor's File returns false. Run loops over Step, and
 * subdir() and command() keep the state left by the last command. Recorder logs every call as a
 * line of text so the order of calls can be compared.
 */
#include "package/stream_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/package_fixture.h"

namespace korvant {
namespace {

using testing::Bytes;

class StreamWalkTest : public ::testing::Test, public testing::PackageFixture {};

// A file record without an item: the walk reads the next command right after it.
std::string FileCommand(const std::string& name) {
  // The record's length is 0, so no item follows and the next command comes right after the name.
  // Names must be at most 12 bytes, since the padding fills the rest of the 12-byte field.
  return Bytes().Command('F').Byte(0).Long(0).Long(0).Counted(name).Raw(std::string(12 - name.size(), '\0'));
}

// Writes down what the walk hands over; the file named `stop_at` stops it.
class Recorder : public StreamVisitor {
 public:
  bool EnterSubdir(const std::string& name, const std::string& subdir) override {
    seen.push_back("S " + name + " -> " + subdir);
    // Returning true lets the walk go on.
    return true;
  }
  void LeaveSubdir(const std::string& subdir) override { seen.push_back("N -> " + subdir); }
  bool File(const FileRecord& record, const std::string& subdir) override {
    seen.push_back("F " + record.name.str() + " in " + subdir);
    // Only a file named stop_at stops the walk; an empty stop_at never stops it.
    return record.name.str() != stop_at;
  }

  std::vector<std::string> seen;
  std::string stop_at;
};

TEST_F(StreamWalkTest, HandsEachCommandOverWithTheSubdirectoryItLeaves) {
  const std::string stream = Bytes().Command('S').Counted("APP").Command('S').Counted("DATA").Raw(FileCommand("A.TXT"))
                                 .Command('N').Raw(FileCommand("B.TXT")).Command('E');
  OpenPackage(stream + "NEXT");
  Recorder recorder;
  StreamWalk walk(installer.startup, recorder);
  EXPECT_EQ(walk.Run(), StreamStep::kBlockEnd);
  // Entering passes the new name and the joined path. Leaving passes the path after it is left, so
  // B.TXT is reported in APP.
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"S APP -> APP", "S DATA -> APP\\DATA",
                                                     "F A.TXT in APP\\DATA", "N -> APP", "F B.TXT in APP"}));
  EXPECT_EQ(Position(), static_cast<int64_t>(stream.size()));  // the next block's bytes stay unread
}

TEST_F(StreamWalkTest, EndsWhereTheStreamOrTheVisitorEndsIt) {
  struct Case {
    std::string stream;
    std::string stop_at;
    StreamStep end;
    std::string subdir;  // current at the end
    int64_t position;    // after the last command read
  };
  const std::string file = FileCommand("A.TXT");
  // 'S' with "X" ends at 2 + 2 = 4, and the package ends there. A 'Q' adds 2 more bytes, reaching
  // 6. A stopped walk ends right after the file's record, with the 'E' still unread.
  const Case cases[] = {
      {Bytes().Command('S').Counted("X"), "", StreamStep::kPackageEnd, "X", 4},
      {Bytes().Command('S').Counted("X").Command('Q').Raw("rest"), "", StreamStep::kDamaged, "X", 6},
      {Bytes().Command('S').Counted("X").Raw(file).Command('E'), "A.TXT", StreamStep::kStopped, "X",
       static_cast<int64_t>(4 + file.size())},
  };
  for (const Case& c : cases) {
    OpenPackage(c.stream);
    Recorder recorder;
    recorder.stop_at = c.stop_at;
    StreamWalk walk(installer.startup, recorder);
    EXPECT_EQ(walk.Run(), c.end) << c.stream;
    EXPECT_EQ(walk.subdir(), c.subdir) << c.stream;
    EXPECT_EQ(Position(), c.position) << c.stream;
  }
  OpenPackage(Bytes().Command('Q'));
  Recorder recorder;
  StreamWalk walk(installer.startup, recorder);
  // Step reads a single command, and command() keeps it, code included, after a damaged result.
  EXPECT_EQ(walk.Step(), StreamStep::kDamaged);
  EXPECT_EQ(walk.command().code, 'Q');  // what the damaged-stream messages show
}

}  // namespace
}  // namespace korvant
