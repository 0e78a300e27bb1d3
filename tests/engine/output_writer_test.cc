#include "engine/output_writer.h"

#include <gtest/gtest.h>

#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "dos/host_files.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

constexpr uint32_t kStamp = (16u << 9 | 4u << 5 | 1u) << 16 | 12u << 11;  // 1996-04-01 12:00

std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

class OutputWriterTest : public ::testing::TestWithParam<bool> {
 protected:
  OutputWriterTest() : dos_(Drives()) {}

  DriveMap Drives() {
    DriveMap drives;
    drives.Map('C', temp_.path());
    return drives;
  }

  HostEntry Stat(const std::string& name) {
    HostEntry entry;
    EXPECT_TRUE(LookAtHostPath(temp_.path() / name, entry)) << name;
    return entry;
  }

  testing::TempDir temp_;
  DosServices dos_;
};

// Many files through batches and spare buffers: each with its bytes, patch, time stamp
// and attributes, reported finished in their order.
TEST_P(OutputWriterTest, CarriesOutEveryFileInOrder) {
  OutputWriter writer(dos_, GetParam());
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) {
    std::string name = "F" + std::to_string(i) + ".TXT";
    names.push_back(name);
    writer.Create("C:\\" + name);
    std::vector<uint8_t> buffer = writer.SpareBuffer();
    buffer.assign(1000 + i, static_cast<uint8_t>('a' + i % 26));
    writer.Write(std::move(buffer));
    writer.Write(Bytes("end"));
    writer.Patch(0, "P");
    writer.Finish(kStamp, i % 2 ? 0x21 : 0x20, name);
  }
  EXPECT_EQ(writer.Drain().kind, OutputWriter::Failure::kNone);
  EXPECT_EQ(writer.TakeFinished(), names);
  EXPECT_TRUE(writer.TakeFinished().empty());
  for (int i = 0; i < 300; i += 37) {
    std::string expected = "P" + std::string(999 + i, static_cast<char>('a' + i % 26)) + "end";
    EXPECT_EQ(temp_.Read(names[i]), expected);
    HostEntry entry = Stat(names[i]);
    EXPECT_EQ(entry.modified, UnpackDosDateTime(kStamp));
    EXPECT_EQ(!entry.writable, i % 2 == 1) << i;
  }
}

// A file that cannot be made stops the writer: what comes after it is never touched, and
// catching up tells the failure with the file's path.
TEST_P(OutputWriterTest, TheFirstFailureStopsEverythingAfterIt) {
  OutputWriter writer(dos_, GetParam());
  writer.Create("C:\\A.TXT");
  writer.Write(Bytes("a"));
  writer.Finish(kStamp, 0x20, "A.TXT");
  writer.Create("C:\\MISSING\\B.TXT");
  writer.Write(Bytes("b"));
  writer.Finish(kStamp, 0x20, "MISSING\\B.TXT");
  writer.Create("C:\\C.TXT");
  writer.Finish(kStamp, 0x20, "C.TXT");
  OutputWriter::Failure failure = writer.Drain();
  EXPECT_TRUE(writer.failed());
  EXPECT_EQ(failure.kind, OutputWriter::Failure::kCannotCreate);
  EXPECT_EQ(failure.path, "C:\\MISSING\\B.TXT");
  EXPECT_EQ(writer.TakeFinished(), std::vector<std::string>{"A.TXT"});
  EXPECT_EQ(temp_.Read("A.TXT"), "a");
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "C.TXT"));
}

// An unfinished file is closed as far as it was written, without time stamp and attributes.
TEST_P(OutputWriterTest, AnUnfinishedFileIsClosedAsWritten) {
  {
    OutputWriter writer(dos_, GetParam());
    writer.Create("C:\\HALF.DAT");
    writer.Write(Bytes("half"));
    writer.CloseUnfinished();
  }  // going away, the writer carries out what it was handed
  EXPECT_EQ(temp_.Read("HALF.DAT"), "half");
  EXPECT_NE(Stat("HALF.DAT").modified, UnpackDosDateTime(kStamp));
}

INSTANTIATE_TEST_SUITE_P(BehindAndInPlace, OutputWriterTest, ::testing::Bool());

}  // namespace
}  // namespace korvant
