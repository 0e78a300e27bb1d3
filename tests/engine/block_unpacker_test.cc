/*
 * Tests BlockUnpacker, which walks one block's command stream in an opened package and writes the
 * files it names under the block's target directory. Each test builds a package with OneBlock,
 * opens it through UnpackFixture and drives the unpacker either step by step with NextCommand or
 * through RunToEnd. RunToEnd answers cmBlockEnd when the block is finished and cmAbortBlock when
 * it stops early. Results are read from the host files, the RecordingDisplay, the boxes the fake
 * prompts collected and the run state in installer: overall_done, more_blocks, the volume number
 * and the file selection. Damage that ends the run comes out as a FatalError carrying a run-time
 * error code and a file name.
 */
#include "engine/block_unpacker.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/block_data.h"
#include "pack/writer/package_image.h"
#include "pack/written_package.h"
#include "dos/dos_time.h"
#include "dos/fatal_error.h"
#include "support/byte_builder.h"
#include "support/unpack_fixture.h"
#include "text/cp852.h"

namespace korvant {
namespace {

using testing::kApril1996Noon;
using testing::NoisyBytes;
using testing::RecordingDisplay;
using testing::UnpackFixture;

std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

// Every file gets the same fixed DOS timestamp, so the time checks compare against kApril1996Noon.
PackedFile File(std::string name, std::string data, uint8_t attributes = 0x20,
                std::optional<FilePatch> patch = std::nullopt) {
  return PackedFile{std::move(name), attributes, kApril1996Noon, std::move(data), std::move(patch)};
}

// overall_total stays 0 unless a test needs it.
PackageModel OneBlock(std::vector<StreamCommand> stream, int32_t overall_total = 0) {
  PackageModel model;
  model.overall_total = overall_total;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  block.stream = std::move(stream);
  return model;
}

struct HostFacts {
  std::time_t mtime = 0;
  bool writable = false;
};

// A failed stat is reported as a test failure and returns zero time and not writable.
HostFacts Facts(const std::filesystem::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_mtime, (st.st_mode & S_IWUSR) != 0};
}

// The stream nests SUB\DATA, leaves once back to SUB for B.DAT, and leaves twice more; the extra
// leave at the top level must not fail.
TEST(BlockUnpackerTest, FilesGoIntoTheirSubdirectoriesWithTimesAndAttributes) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({
      File("README.TXT", "Read me"),
      EnterSubdir{"SUB"},
      EnterSubdir{"DATA"},
      File("A.DAT", NoisyBytes(10000, 3), 0x21),
      LeaveSubdir{},
      File("B.DAT", "b"),
      LeaveSubdir{},
      LeaveSubdir{},  // at the top already: stays there
      File("LAST.TXT", ""),
  }));
  RecordingDisplay display;
  BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_EQ(fixture.Installed("PROG/README.TXT"), "Read me");
  EXPECT_EQ(fixture.Installed("PROG/SUB/DATA/A.DAT"), NoisyBytes(10000, 3));
  EXPECT_EQ(fixture.Installed("PROG/SUB/B.DAT"), "b");
  EXPECT_EQ(fixture.Installed("PROG/LAST.TXT"), "");
  EXPECT_EQ(unpacker.subdir(), "");
  EXPECT_EQ(display.written, (std::vector<std::string>{"README.TXT", "SUB\\DATA\\A.DAT", "SUB\\B.DAT", "LAST.TXT"}));
  // Attribute 0x21 on A.DAT leaves the host file without owner write permission.
  HostFacts read_only = Facts(fixture.HostPath("PROG/SUB/DATA/A.DAT"));
  EXPECT_EQ(read_only.mtime, UnpackDosDateTime(kApril1996Noon));
  EXPECT_FALSE(read_only.writable);
  EXPECT_EQ(Facts(fixture.HostPath("PROG/LAST.TXT")).mtime, UnpackDosDateTime(kApril1996Noon));
  EXPECT_TRUE(fixture.prompts.boxes.empty());
  EXPECT_FALSE(fixture.installer.run.more_blocks);  // the package ended without FE 'E'
}

// The loop begins its display once, before anything is shown; a display the user cancelled
// before the first step stops the block with nothing of it read or written.
TEST(BlockUnpackerTest, TheDisplayBeginsOnceAndACancelledOneStopsBeforeTheFirstStep) {
  // begin_answer false stands for a display the user cancelled before the loop's first step.
  for (bool begin : {true, false}) {
    SCOPED_TRACE(begin);
    UnpackFixture fixture;
    fixture.Open(OneBlock({File("A.TXT", "a")}));
    RecordingDisplay display;
    display.begin_answer = begin;
    BlockUnpacker unpacker(fixture.installer.unpack_parts(), &display);
    EXPECT_EQ(unpacker.RunToEnd(), begin ? cmBlockEnd : cmAbortBlock);
    EXPECT_EQ(display.begins, 1);
    EXPECT_EQ(display.texts_before_begin, 0u);
    EXPECT_EQ(fixture.Exists("PROG/A.TXT"), begin);
    EXPECT_EQ(display.file_lines.empty(), !begin);
  }
}

TEST(BlockUnpackerTest, SubdirectoriesNestAndUnwind) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({EnterSubdir{"SUB"}, EnterSubdir{"DATA"}}));
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  // Each NextCommand call handles one stream command; the subdirectories already exist on the host
  // after the two enters, and the third call meets the stream's end.
  ASSERT_EQ(unpacker.NextCommand(), cmNextCommand);
  ASSERT_EQ(unpacker.NextCommand(), cmNextCommand);
  EXPECT_EQ(unpacker.subdir(), "SUB\\DATA");
  EXPECT_TRUE(std::filesystem::is_directory(fixture.HostPath("PROG/SUB/DATA")));
  EXPECT_EQ(unpacker.NextCommand(), cmBlockEnd);
}

// end_mark_after_last_block writes FE 'E' after the block, which RunToEnd turns into more_blocks.
TEST(BlockUnpackerTest, ABlockEndMarkAnnouncesAnotherBlock) {
  PackageModel model = OneBlock({File("A.TXT", "a")});
  model.end_mark_after_last_block = true;
  UnpackFixture fixture;
  fixture.Open(model);
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_TRUE(fixture.installer.run.more_blocks);
}

// Every file counts (length div 4096 + 1) x 4096 towards OverallDone, written or left out;
// the block's done bytes grow by the plain length.
TEST(BlockUnpackerTest, WrittenAndSkippedFilesCountAlike) {
  struct Case {
    int32_t length;
    int32_t overall;
  };
  // Worked numbers: length 0 gives (0 div 4096 + 1) x 4096 = 4096, 4095 also 4096, 4096 gives
  // 8192, 8192 gives 12288; overall_done starts at 100 to show the amount is added.
  const Case cases[] = {{0, 4096}, {1, 4096}, {4095, 4096}, {4096, 8192}, {8192, 12288}};
  for (bool selected : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.length) + (selected ? " written" : " skipped"));
      UnpackFixture fixture;
      fixture.Open(OneBlock({File("F.DAT", NoisyBytes(static_cast<std::size_t>(c.length), 5))}));
      // A selection naming only another file leaves F.DAT out while the stream is still read
      // through it.
      if (!selected) fixture.installer.block.file_selection = StringList{"OTHER.DAT"};
      fixture.installer.run.overall_done = 100;
      BlockUnpacker unpacker(fixture.installer.unpack_parts());
      EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
      EXPECT_EQ(fixture.installer.run.overall_done, 100 + c.overall);
      EXPECT_EQ(unpacker.block_done(), c.length);
      EXPECT_EQ(fixture.Exists("PROG/F.DAT"), selected);
    }
  }
}

// B.TXT is skipped together with its patch, yet the later commands still parse; the exact name
// A.TXT is taken off the selection after its match, leaving only the wildcard entry.
TEST(BlockUnpackerTest, SelectionTakesExactNamesOnceAndSkippedFilesKeepTheStreamInStep) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({
      File("A.TXT", "a", 0x20, FilePatch{0, "A"}),
      File("B.TXT", NoisyBytes(5000, 1), 0x20, FilePatch{0, "XY"}),
      EnterSubdir{"SUB"},
      File("A.TXT", "sub a"),
      File("C.TXT", "c"),
  }));
  fixture.installer.block.file_selection = StringList{"A.TXT", "SUB\\*.TXT"};
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_EQ(fixture.Installed("PROG/A.TXT"), "A");
  EXPECT_FALSE(fixture.Exists("PROG/B.TXT"));
  EXPECT_EQ(fixture.Installed("PROG/SUB/A.TXT"), "sub a");
  EXPECT_EQ(fixture.Installed("PROG/SUB/C.TXT"), "c");
  EXPECT_EQ(*fixture.installer.block.file_selection, StringList{"SUB\\*.TXT"});
}

TEST(BlockUnpackerTest, PatchesReplaceBytesAndMayGrowTheFile) {
  UnpackFixture fixture;
  // FilePatch holds an offset and replacement bytes: "abcdef" with "XYZ" at 0 gives "XYZdef", and
  // "abc" with "XYZ" at 2 gives "abXYZ", two bytes longer.
  fixture.Open(OneBlock({
      File("ZERO.TXT", "abcdef", 0x20, FilePatch{0, "XYZ"}),
      File("GROW.TXT", "abc", 0x20, FilePatch{2, "XYZ"}),
  }));
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_EQ(fixture.Installed("PROG/ZERO.TXT"), "XYZdef");
  EXPECT_EQ(fixture.Installed("PROG/GROW.TXT"), "abXYZ");
}

// A volume ends inside a patch record's bytes; the next diskette is asked for.
TEST(BlockUnpackerTest, APatchContinuesOnTheNextDiskette) {
  // The image is built once only to learn its size; a volume 1000 bytes shorter splits the package
  // inside the 2000-byte patch.
  PackageModel model = OneBlock({File("A.DAT", "0123456789", 0x20, FilePatch{4, std::string(2000, 'p')})});
  PackageImage image;
  std::string error;
  ASSERT_TRUE(BuildPackageImage(model, image, error)) << error;
  model.volume_size = static_cast<int64_t>(image.bytes.size()) - 1000;
  UnpackFixture fixture;
  fixture.Open(model);
  std::string second = fixture.temp.Read("SETUP2.PAK");
  ASSERT_FALSE(second.empty());
  std::filesystem::remove(fixture.temp.path() / "SETUP2.PAK");
  // SETUP2.PAK is taken away and put back only when the first box is answered, so the unpacker
  // must ask for it and then go on reading it.
  fixture.prompts.Answer(cmOK, [&] { fixture.temp.Write("SETUP2.PAK", second); });
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  ASSERT_EQ(fixture.prompts.boxes.size(), 1u);
  EXPECT_NE(fixture.prompts.boxes[0].text.find('2'), std::string::npos);
  EXPECT_EQ(fixture.Installed("PROG/A.DAT"), "0123" + std::string(2000, 'p'));
  EXPECT_EQ(fixture.installer.startup.volume.volume_no, 2);
}

TEST(BlockUnpackerTest, AFileLeftOutStillConsumesItsPatchAcrossTheVolumeEnd) {
  PackageModel model = OneBlock({File("A.DAT", "0123456789", 0x20, FilePatch{4, std::string(2000, 'p')})});
  PackageImage image;
  std::string error;
  ASSERT_TRUE(BuildPackageImage(model, image, error)) << error;
  // The same split as above, but the file is left out, so the patch bytes are skipped across the
  // volume change.
  model.volume_size = static_cast<int64_t>(image.bytes.size()) - 1000;
  model.end_mark_after_last_block = true;
  UnpackFixture fixture;
  fixture.Open(model);
  fixture.installer.block.file_selection = StringList{"B.DAT"};
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_TRUE(fixture.installer.run.more_blocks);  // FE 'E' was found after the patch
  EXPECT_FALSE(fixture.Exists("PROG/A.DAT"));
}

// A 4000-byte volume cannot hold the 6000-byte file, so a second volume is needed and its file is
// removed.
TEST(BlockUnpackerTest, RefusingTheNextDisketteAbortsTheBlock) {
  UnpackFixture fixture;
  PackageModel model = OneBlock({File("BIG.DAT", NoisyBytes(6000, 2))});
  model.volume_size = 4000;
  fixture.Open(model);
  std::filesystem::remove(fixture.temp.path() / "SETUP2.PAK");
  fixture.prompts.Answer(cmOK);
  fixture.prompts.Answer(cmCancel);  // "Znova" or the end: the end
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmAbortBlock);
  EXPECT_EQ(fixture.prompts.boxes.size(), 2u);
}

TEST(BlockUnpackerTest, ADamagedStreamShowsTheCodeByteAndAborts) {
  struct Case {
    std::string bytes;
    std::string code;
  };
  // Neither byte pair is a valid command; the box's first line carries the code given in each
  // case.
  const Case cases[] = {{"\xFE" "X", "88"}, {std::string("\0F", 2), "70"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    UnpackFixture fixture;
    fixture.Open(OneBlock({File("A.TXT", "a"), RawStreamBytes{c.bytes}, File("B.TXT", "b")}));
    BlockUnpacker unpacker(fixture.installer.unpack_parts());
    EXPECT_EQ(unpacker.RunToEnd(), cmAbortBlock);
    ASSERT_EQ(fixture.prompts.boxes.size(), 1u);
    EXPECT_EQ(fixture.prompts.boxes[0].title, "CHYBA");
    EXPECT_EQ(fixture.prompts.boxes[0].text.rfind(Cp852("Chybný interní příkaz (kod " + c.code + ")\r"), 0), 0u);
    EXPECT_EQ(fixture.prompts.boxes[0].flags, mbOK);
    // The file before the damaged bytes stays written and the one after it is never made.
    EXPECT_EQ(fixture.Installed("PROG/A.TXT"), "a");
    EXPECT_FALSE(fixture.Exists("PROG/B.TXT"));
  }
}

// The old longer read-only file is replaced whole, with no leftover tail, and ends writable
// because the record's attributes are applied.
TEST(BlockUnpackerTest, AReadOnlyFileIsOverwrittenAndGetsTheRecordsAttributes) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({File("A.TXT", "new")}));
  fixture.temp.Write("c/PROG/A.TXT", "old and longer");
  std::filesystem::permissions(fixture.HostPath("PROG/A.TXT"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_EQ(fixture.Installed("PROG/A.TXT"), "new");
  EXPECT_TRUE(Facts(fixture.HostPath("PROG/A.TXT")).writable);
}

TEST(BlockUnpackerTest, AFileThatCannotBeCreatedEndsTheBlockWithMessage45) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({File("A.TXT", "a"), File("B.TXT", "b")}));
  // A directory at the file's path makes the open fail, so A.TXT is reported by its full DOS path
  // and B.TXT is never tried.
  std::filesystem::create_directories(fixture.HostPath("PROG/A.TXT"));  // a directory in the way
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmAbortBlock);
  ASSERT_EQ(fixture.prompts.boxes.size(), 1u);
  EXPECT_NE(fixture.prompts.boxes[0].text.find("C:\\PROG\\A.TXT"), std::string::npos);
  EXPECT_FALSE(fixture.Exists("PROG/B.TXT"));
}

// Names from the package that lead out of the target directory are refused like a file that
// cannot be made, and nothing is written outside it.
TEST(BlockUnpackerTest, NamesLeadingOutOfTheTargetAreRefused) {
  struct Case {
    const char* what;
    std::vector<StreamCommand> stream;
  };
  const Case cases[] = {
      {"a file name with ..", {File("..\\EVIL.TXT", "x")}},
      {"a subdirectory with ..", {EnterSubdir{"..\\.."}, File("EVIL.TXT", "x")}},
      {"a subdirectory with a drive", {EnterSubdir{"A:\\"}, File("EVIL.TXT", "x")}},
      {"a file name with a drive", {File("A:EVIL.TXT", "x")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnpackFixture fixture;
    // OK.TXT goes first so the refusal happens mid-block; afterwards every regular file under the
    // temporary tree is listed, and only the two package files and OK.TXT may be there.
    std::vector<StreamCommand> stream = {File("OK.TXT", "ok")};
    stream.insert(stream.end(), c.stream.begin(), c.stream.end());
    fixture.Open(OneBlock(stream));
    BlockUnpacker unpacker(fixture.installer.unpack_parts());
    EXPECT_EQ(unpacker.RunToEnd(), cmAbortBlock);
    ASSERT_EQ(fixture.prompts.boxes.size(), 1u);
    EXPECT_NE(fixture.prompts.boxes[0].text.find("Nelze otev"), std::string::npos);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture.temp.path())) {
      if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(fixture.temp.path()).string());
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"SETUP1.CTX", "SETUP1.PAK", "c/PROG/OK.TXT"}));
  }
}

// A record whose length its item cannot hold, or a negative length, is a damaged package:
// the run-time error before anything is decoded.
TEST(BlockUnpackerTest, ImpossibleLengthsEndWithRunTimeError100) {
  struct Case {
    const char* what;
    int32_t length;
    std::string compressed;
    bool selected;
  };
  // Bytes().File writes a raw record with a declared length and the given compressed bytes: 49 x 4
  // = 196 from 4 stream bytes is one step past the 48 per byte that the last test still decodes.
  const Case cases[] = {
      {"49 bytes per stream byte", 49 * 4, "abcd", true},
      {"a negative length", -1, "abcd", true},
      {"a huge length for a skipped file", 0x7FFFFFFF, "ab", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnpackFixture fixture;
    fixture.Open(OneBlock({RawStreamBytes{testing::Bytes().File("A.DAT", c.length, c.compressed)}}));
    if (!c.selected) fixture.installer.block.file_selection = StringList{"B.DAT"};
    BlockUnpacker unpacker(fixture.installer.unpack_parts());
    try {
      unpacker.RunToEnd();
      ADD_FAILURE() << "no run-time error";
    } catch (const FatalError& error) {
      // The read error names the package volume, not the file being written.
      EXPECT_EQ(error.code(), kRtDiskRead);
      EXPECT_EQ(error.file(), "A:\\SETUP1.PAK");
    }
    if (c.selected) {
      // A selected file is already created, empty, when the error is raised.
      EXPECT_EQ(fixture.Installed("PROG/A.DAT"), "");
    }
  }
}

// The decoded bytes wait in memory and go to the file in large writes; a run-time error
// in the middle of an item still leaves the file with every piece decoded before it.
TEST(BlockUnpackerTest, ARunTimeErrorInAnItemLeavesTheFileAsFarAsDecoded) {
  const std::string data = NoisyBytes(40000, 5);
  UnpackFixture fixture;
  fixture.Open(OneBlock({File("BIG.DAT", data)}));
  std::filesystem::path package = fixture.temp.path() / "SETUP1.PAK";
  // Cutting 12000 bytes off the package makes reading fail partway through the item.
  std::filesystem::resize_file(package, std::filesystem::file_size(package) - 12000);
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_THROW(unpacker.RunToEnd(), FatalError);
  std::string written = fixture.Installed("PROG/BIG.DAT");
  // More than one 4096-byte piece was written, the size is a whole number of pieces, and it is a
  // prefix of the data.
  EXPECT_GT(written.size(), 4096u);
  EXPECT_EQ(written.size() % 4096, 0u);
  EXPECT_TRUE(written == data.substr(0, written.size()));
}

// The disk fills in the middle of a file: the run-time error names that file, which keeps
// what the disk took; the file before it is complete and nothing after it is made, although
// the decoding may have gone on ahead of the writing.
TEST(BlockUnpackerTest, AFailedWriteIsRunTimeError101AndNothingAfterItIsWritten) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({File("A.TXT", "a"), File("BIG.DAT", NoisyBytes(300000, 4)), File("C.TXT", "c"),
                         EnterSubdir{"SUB"}, File("D.TXT", "d")}));
  // The file-size limit and the ignored SIGXFSZ apply only to the forked child; with the signal's
  // default action the child would be killed rather than see a failed write.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writing beyond 100000 bytes fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {100000, 100000};
    setrlimit(RLIMIT_FSIZE, &limit);
    int code = 0;
    try {
      BlockUnpacker unpacker(fixture.installer.unpack_parts());
      unpacker.RunToEnd();
    } catch (const FatalError& error) {
      code = error.code() == kRtDiskWrite && error.file() == "C:\\PROG\\BIG.DAT" ? 0 : 1;
    }
    // The fixture's state exists separately in the child after fork, so the child reports through
    // its exit status and the parent checks only the host files.
    _exit(code == 0 && fixture.prompts.boxes.empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(fixture.Installed("PROG/A.TXT"), "a");
  // BIG.DAT keeps exactly the 100000 bytes the limit allowed.
  EXPECT_EQ(fixture.Installed("PROG/BIG.DAT"), NoisyBytes(300000, 4).substr(0, 100000));
  EXPECT_FALSE(fixture.Exists("PROG/C.TXT"));
  EXPECT_FALSE(fixture.Exists("PROG/SUB"));
}

// 48 x 4 = 192 bytes from 4 stream bytes is the largest ratio accepted.
TEST(BlockUnpackerTest, FortyEightBytesPerStreamByteAreStillDecoded) {
  UnpackFixture fixture;
  fixture.Open(OneBlock({RawStreamBytes{testing::Bytes().File("A.DAT", 48 * 4, "abcd")}}));
  BlockUnpacker unpacker(fixture.installer.unpack_parts());
  EXPECT_EQ(unpacker.RunToEnd(), cmBlockEnd);
  EXPECT_EQ(fixture.Installed("PROG/A.DAT").size(), 48u * 4);
}

}  // namespace
}  // namespace korvant
