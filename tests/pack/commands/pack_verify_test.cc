/*
 * Tests the verify command on packages that WriteTestPackage builds from models in a temporary
 * directory, as numbered volumes plus the block catalogue SETUP1.CTX. The helpers find places in
 * the built image, such as landmarks, compressed item ranges and block offsets. They damage the
 * volumes on disk by changing one byte at an offset of the whole image or by cutting a volume
 * short. Each test then runs verify on the first volume, and in places also list and extract, and
 * compares the exit code and the exact messages. The places in those messages come from PlaceOf,
 * so they follow the actual layout. The catalogue tests write a second package into a subdirectory
 * and copy its catalogue beside the first.
 */
#include "pack/commands/pack_verify.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/temp_dir.h"
#include "pack/written_package.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::CommandRun;
using testing::MixedPackage;
using testing::ReadHostFile;
using testing::RunExtract;
using testing::RunList;
using testing::RunVerify;
using testing::TempDir;
using testing::WriteHostFile;
using testing::WriteTestPackage;
using testing::WrittenPackage;

// Two blocks holding three files of 300, 5 and 7 bytes. Block 1 holds A.TXT and B.TXT (305 bytes),
// and block 2 holds only C.TXT.
PackageModel TwoBlocks() {
  PackageModel model;
  BlockModel& one = model.blocks.emplace_back();
  one.title = "One";
  one.name = "ONE";
  one.stream = {PackedFile{"A.TXT", 0x20, 0, std::string(300, 'a'), std::nullopt},
                PackedFile{"B.TXT", 0x20, 0, "bravo", std::nullopt}};
  BlockModel& two = model.blocks.emplace_back();
  two.title = "Two";
  two.name = "TWO";
  two.stream = {PackedFile{"C.TXT", 0x20, 0, "charlie", std::nullopt}};
  return model;
}

// Returns the image offset of the first landmark whose description starts with prefix, since rfind
// at position 0 is a starts-with test. A missing landmark fails the test but still returns 0, so
// the case runs on.
int64_t Landmark(const PackageImage& image, const std::string& prefix) {
  for (const PackageImage::Landmark& landmark : image.landmarks) {
    if (landmark.what.rfind(prefix, 0) == 0) return landmark.offset;
  }
  ADD_FAILURE() << "no landmark " << prefix;
  return 0;
}

// The compressed bytes of a file's item.
const PackageImage::SkippedRange& Item(const PackageImage& image, const std::string& file) {
  // The trailing space after the name keeps a file whose name merely begins with the one asked for
  // from being taken.
  for (const PackageImage::SkippedRange& range : image.skipped_ranges) {
    if (range.what.rfind("file " + file + " ", 0) == 0) return range;
  }
  ADD_FAILURE() << "no item of " << file;
  return image.skipped_ranges.front();
}

// Changes one byte of the package at an offset of the whole image.
void SetImageByte(const WrittenPackage& package, int64_t offset, char value) {
  // The image is the volumes laid end to end. LocateOffset turns an image offset into a volume
  // number counted from 1, hence the -1 below, and an offset within that volume, so only the file
  // holding the byte is rewritten.
  VolumePosition position = LocateOffset(package.ends, offset);
  const fs::path& volume = package.volumes[static_cast<std::size_t>(position.volume - 1)];
  std::string bytes = ReadHostFile(volume);
  bytes[static_cast<std::size_t>(position.offset)] = value;
  WriteHostFile(volume, bytes);
}

// Keeps the first size bytes of the volume; a size at or past its length leaves the file whole.
void CutVolume(const fs::path& volume, int64_t size) {
  WriteHostFile(volume, ReadHostFile(volume).substr(0, static_cast<std::size_t>(size)));
}

// The end is reported as the place of the image size, one past the last byte, so the expected text
// follows wherever the last volume ends.
TEST(PackVerifyTest, SoundPackageAcrossVolumes) {
  TempDir temp;
  WrittenPackage package = WriteTestPackage(MixedPackage(), temp.path());
  CommandRun run = RunVerify(package.volumes[0]);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "sound: 2 blocks, 5 files, 8023 bytes, to the end at " +
                         package.PlaceOf(static_cast<int64_t>(package.image.bytes.size())) +
                         "; block catalogue SETUP1.CTX agrees\n");
}

TEST(PackVerifyTest, PackageThatCannotBeOpened) {
  TempDir temp;
  struct Case {
    fs::path package;
    std::string err;
  };
  // A valid DOS name that does not exist is reported with its full path. A base name of 9
  // characters (package12) is refused by its name alone and shown as given.
  for (const Case& c : {Case{temp.path() / "SETUP1.PAK", (temp.path() / "SETUP1.PAK").string() + ": cannot be opened"},
                        Case{temp.path() / "package12.pak", "package12.pak: not a DOS file name of up to 8 + 3 characters"}}) {
    CommandRun run = RunVerify(c.package);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, c.err + "\n");
  }
}

// Each case builds its own model, damages the written package and expects only the first damage,
// with the place where it lies.
TEST(PackVerifyTest, FirstDamageWithItsPlace) {
  struct Case {
    const char* name;
    std::function<PackageModel()> model;
    // Damages the written package and returns what the commands report.
    std::function<std::string(const WrittenPackage&)> damage;
  };
  const Case cases[] = {
      {"a damaged command on a later volume",
       [] {
         PackageModel model = MixedPackage();
         // Appends the raw bytes FE 'X' to block 2's stream. The reader reports them as FE 58
         // right after MANUAL.TXT's item.
         model.blocks[1].stream.push_back(RawStreamBytes{"\xFE" "X"});
         return model;
       },
       [](const WrittenPackage& package) {
         std::string place = package.PlaceOf(Item(package.image, "MANUAL.TXT").end);
         // MixedPackage spills past volume 1, so the place must name a later volume.
         EXPECT_EQ(place.find("volume 1"), std::string::npos) << place;
         return place + ": block 2 (DOKUM) stream: damaged command stream: bytes FE 58 where a command (FE "
                        "and one of E, F, N, S) belongs";
       }},
      {"control bytes in the package's texts are shown escaped",
       [] {
         PackageModel model = TwoBlocks();
         // The block name carries an ESC byte; the expected report shows it as the four characters
         // \x1B, not the raw byte.
         model.blocks[1].name = "T\x1B[2JWO";
         model.blocks[1].stream.push_back(RawStreamBytes{"\xFE" "X"});
         return model;
       },
       [](const WrittenPackage& package) {
         return package.PlaceOf(Item(package.image, "C.TXT").end) +
                ": block 2 (T\\x1B[2JWO) stream: damaged command stream: bytes FE 58 where a command (FE "
                "and one of E, F, N, S) belongs";
       }},
      {"no block mark", TwoBlocks,
       [](const WrittenPackage& package) {
         // Overwrites the second byte at block 2's start, so the FE 20 FE 20 mark no longer
         // matches there.
         SetImageByte(package, package.image.block_offsets[1] + 1, 'x');
         return package.PlaceOf(package.image.block_offsets[1]) +
                ": block 2 header: no block mark (FE 20 FE 20) where the block begins";
       }},
      {"a volume cut inside a file record", TwoBlocks,
       [](const WrittenPackage& package) {
         int64_t record = Landmark(package.image, "file B.TXT");
         // Cuts volume 1 ten bytes into B.TXT's record. The report gives the record's start as the
         // place and the read error at the cut.
         CutVolume(package.volumes[0], record + 10);
         return package.PlaceOf(record) + ": block 1 (ONE) stream: run-time error 100 (disk read error) at " +
                package.PlaceOf(record + 10);
       }},
      {"a missing volume", MixedPackage,
       [](const WrittenPackage& package) {
         fs::remove(package.volumes[1]);
         // With volume 2 gone, the damage is placed 4 bytes before the first byte of BIG.DAT's
         // compressed item.
         return package.PlaceOf(Item(package.image, "BIG.DAT").begin - 4) +
                ": block 1 (ZAKLAD), file DATA\\BIG.DAT: volume 2 (SETUP2.PAK) is missing";
       }},
      {"a volume cut between two commands", MixedPackage,
       [](const WrittenPackage& package) {
         int64_t end = Item(package.image, "README.TXT").end;
         // Cutting exactly at the end of README.TXT's item leaves volume 1 ending cleanly between
         // commands. Only the existing SETUP2.PAK shows that the cut is damage.
         CutVolume(package.volumes[0], end);
         return package.PlaceOf(end) +
                ": block 1 (ZAKLAD) stream: the package ends here, yet SETUP2.PAK follows; SETUP1.PAK may be "
                "cut short";
       }},
      {"a length the item cannot hold", TwoBlocks,
       [](const WrittenPackage& package) {
         // Byte 9 of B.TXT's record set to 0x10 turns its length of 5 into 5 + 0x100000 = 1048581,
         // the size the expected message names.
         SetImageByte(package, Landmark(package.image, "file B.TXT") + 9, '\x10');  // 5 + 0x100000
         const PackageImage::SkippedRange& item = Item(package.image, "B.TXT");
         return package.PlaceOf(item.begin - 4) + ": block 1 (ONE), file B.TXT: " +
                std::to_string(item.end - item.begin) + " compressed bytes cannot unpack to 1048581 bytes";
       }},
      {"an older format",
       [] {
         PackageModel model = TwoBlocks();
         model.version = "2.50";
         model.blocks[0].name = model.blocks[1].name = "";
         return model;
       },
       [](const WrittenPackage& package) {
         // The version check is expected at image offset 0, before any block is read.
         return package.PlaceOf(0) +
                ": package header: version \"2.50\" is not a package of this installer (its first byte must be "
                "\"3\")";
       }},
      {"a further block announced by the last one",
       [] {
         PackageModel model = TwoBlocks();
         // The last block announces another one, so the reader looks for block 3 at offset 0 of a
         // volume 2 that was never written.
         model.end_mark_after_last_block = true;
         return model;
       },
       [](const WrittenPackage&) {
         return std::string("volume 2 (SETUP2.PAK) offset 0: block 3 header: volume 2 (SETUP2.PAK) is missing");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh directory per case keeps one case's damage from reaching the next.
    TempDir temp;
    WrittenPackage package = WriteTestPackage(c.model(), temp.path());
    // damage runs before verify: it computes the expected text from the intact image and changes
    // the files on disk in the same call.
    std::string expected = c.damage(package);
    CommandRun run = RunVerify(package.volumes[0]);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, expected + "\n");
    // List and extract stop at the same damage.
    EXPECT_EQ(RunList(package.volumes[0]).exit_code, 1);
    EXPECT_EQ(RunExtract(package.volumes[0], temp.path() / "out").exit_code, 1);
  }
}

// Damage to the structure (headers, records, commands, lengths; the format has no check on
// the compressed bytes) must end in a report, never in a crash or a hang. A volume that is
// not the last one, cut anywhere, is always found out.
TEST(PackVerifyTest, DamageAnywhereIsReportedAndCutsAreFound) {
  TempDir temp;
  WrittenPackage package = WriteTestPackage(MixedPackage(), temp.path());
  std::vector<std::string> originals;
  // The intact volumes are kept so that each round starts again from an undamaged package.
  for (const fs::path& volume : package.volumes) originals.push_back(ReadHostFile(volume));
  auto restore = [&] {
    for (std::size_t i = 0; i < originals.size(); ++i) WriteHostFile(package.volumes[i], originals[i]);
  };
  // A fixed seed makes any failing byte or cut repeat from run to run. The low bits of this linear
  // congruential step cycle quickly, so the value is shifted right by 8 before taking the
  // remainder.
  uint32_t seed = 12345;
  auto next = [&seed](int64_t below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int64_t>((seed >> 8) % static_cast<uint32_t>(below));
  };
  // Collects every offset outside all skipped ranges, so only headers, records and commands are
  // changed and never compressed bytes.
  std::vector<int64_t> structure;
  for (int64_t offset = 0; offset < static_cast<int64_t>(package.image.bytes.size()); ++offset) {
    bool compressed = false;
    for (const PackageImage::SkippedRange& range : package.image.skipped_ranges) {
      compressed = compressed || (offset >= range.begin && offset < range.end);
    }
    if (!compressed) structure.push_back(offset);
  }
  for (int i = 0; i < 20; ++i) {
    int64_t offset = structure[static_cast<std::size_t>(next(static_cast<int64_t>(structure.size())))];
    // The random byte may equal the one already there, and then a clean run with exit code 0 is
    // the right outcome.
    SetImageByte(package, offset, static_cast<char>(next(256)));
    for (const CommandRun& run : {RunVerify(package.volumes[0]), RunList(package.volumes[0]),
                                  RunExtract(package.volumes[0], temp.path() / "out")}) {
      // Besides success, only a failure whose message names a volume, that is, a report with its
      // place, counts as handled.
      EXPECT_TRUE(run.exit_code == 0 || (run.exit_code == 1 && run.err.find("volume ") != std::string::npos))
          << "byte " << offset << ": " << run.exit_code << " " << run.err;
    }
    restore();

    // The cut falls in [0, ends[0]), so volume 1 loses at least its last byte, and verify must
    // fail on every such cut.
    int64_t cut = next(package.ends[0]);
    CutVolume(package.volumes[0], cut);
    CommandRun run = RunVerify(package.volumes[0]);
    EXPECT_EQ(run.exit_code, 1) << "volume 1 cut at " << cut << ": " << run.out;
    restore();
  }
}

// TwoBlocks plus a third block holding only the 5-byte D.TXT.
PackageModel ThreeBlocks() {
  PackageModel model = TwoBlocks();
  BlockModel& three = model.blocks.emplace_back();
  three.title = "Three";
  three.name = "THREE";
  three.stream = {PackedFile{"D.TXT", 0x20, 0, "delta", std::nullopt}};
  return model;
}

// A package beside the catalogue of another one, as when a catalogue from an older build is
// left lying about: every disagreement is damage with the catalogue's place and the block's.
TEST(PackVerifyTest, CatalogueThatDisagreesWithThePackage) {
  struct Case {
    const char* name;
    std::function<PackageModel()> package, catalogue;
    // What verify says, from the package and the package whose catalogue lies beside it.
    std::function<std::string(const WrittenPackage&, const WrittenPackage&)> err;
  };
  const Case cases[] = {
      {"a block that begins elsewhere", TwoBlocks,
       [] {
         PackageModel model = TwoBlocks();
         // The extra file in block 1 moves block 2 further on, so the longer package's catalogue
         // gives block 2 a later offset than this package has.
         model.blocks[0].stream.push_back(PackedFile{"NEW.TXT", 0x20, 0, "new", std::nullopt});
         return model;
       },
       [](const WrittenPackage& package, const WrittenPackage& longer) {
         return "SETUP1.CTX offset 27, entry 2 (TWO): says volume 1 offset " +
                std::to_string(longer.image.block_offsets[1]) + ", but block 2 at " +
                package.PlaceOf(package.image.block_offsets[1]) + "\n";
       }},
      {"another name, condition and flags",
       TwoBlocks,
       [] {
         PackageModel model = TwoBlocks();
         // Name, condition and flags are each changed in the catalogue only; each gives its own
         // line, in that order, all at the same entry.
         model.blocks[1].catalogue.name = "ZWEI";
         model.blocks[1].catalogue.condition = "ONE";
         model.blocks[1].catalogue.flags = 0x20;
         return model;
       },
       [](const WrittenPackage& package, const WrittenPackage&) {
         std::string where = "SETUP1.CTX offset 27, entry 2 (ZWEI): ";
         std::string block = "block 2 at " + package.PlaceOf(package.image.block_offsets[1]);
         return where + "name \"ZWEI\", but " + block + " is \"TWO\"\n" + where + "condition \"ONE\", but " +
                block + " has \"\"\n" + where + "flags 0x20, but " + block + " has 0x00\n";
       }},
      {"a block missing", ThreeBlocks, TwoBlocks,
       [](const WrittenPackage& package, const WrittenPackage&) {
         return "SETUP1.CTX: the catalogue lists 2 blocks, the package has 3: block 3 at " +
                package.PlaceOf(package.image.block_offsets[2]) + " is missing\n";
       }},
      {"a block the package does not have", TwoBlocks, ThreeBlocks,
       [](const WrittenPackage& package, const WrittenPackage&) {
         return "SETUP1.CTX: the catalogue lists 3 blocks, the package has 2: the package ends at " +
                package.PlaceOf(static_cast<int64_t>(package.image.bytes.size())) + ", before block 3\n";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    WrittenPackage package = WriteTestPackage(c.package(), temp.path());
    fs::create_directory(temp.path() / "other");
    WrittenPackage other = WriteTestPackage(c.catalogue(), temp.path() / "other");
    fs::remove(temp.path() / "SETUP1.CTX");
    // The catalogue that WriteTestPackage wrote for this package is replaced by the other
    // package's.
    fs::copy_file(temp.path() / "other" / "SETUP1.CTX", temp.path() / "SETUP1.CTX");
    CommandRun run = RunVerify(package.volumes[0]);
    EXPECT_EQ(run.exit_code, 1);
    // A disagreement with the catalogue is damage, so no sound line is printed.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err(package, other));
  }
}

// A package cut short between two blocks reads as a whole, smaller package: only its
// catalogue, or a total that its files no longer reach, tells.
TEST(PackVerifyTest, PackageCutBetweenBlocks) {
  TempDir temp;
  PackageModel model = TwoBlocks();
  WrittenPackage package = WriteTestPackage(model, temp.path());
  int64_t cut = package.image.block_offsets[1] - 2;  // the FE 'E' that announces block 2
  CutVolume(package.volumes[0], cut);
  // Each file counts in whole steps of 4096 bytes. The header's total is for three files (3 × 4096
  // = 12288), but after the cut only A.TXT and B.TXT remain, and 2 × 4096 = 8192.
  std::string total_warning = "warning: volume 1 (SETUP1.PAK) offset 4: package header: the total is 12288, the "
                              "files add up to 8192 (each in whole steps of 4096 bytes); the package may be cut "
                              "short\n";

  // With the catalogue present, the missing block 2 is an error.
  CommandRun run = RunVerify(package.volumes[0]);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "SETUP1.CTX: the catalogue lists 2 blocks, the package has 1: the package ends at " +
                         package.PlaceOf(cut) + ", before block 2\n" + total_warning);

  // Without the catalogue, the cut package reads as a sound one-block package, and only the total
  // warning hints at the cut.
  fs::remove(temp.path() / "SETUP1.CTX");
  run = RunVerify(package.volumes[0]);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "sound: 1 blocks, 2 files, 305 bytes, to the end at " + package.PlaceOf(cut) +
                         "; no block catalogue\n");
  EXPECT_EQ(run.err, total_warning);
}

// What the overview shows may differ from the block on purpose; a catalogue cut inside a
// record cannot be read as the installer needs it.
TEST(PackVerifyTest, CatalogueWarningsAndACutRecord) {
  TempDir temp;
  PackageModel model = TwoBlocks();
  // The catalogue's title and directory differ from block 2's own; these are warnings only, and
  // verify still succeeds.
  model.blocks[1].catalogue.title = "Two, the second";
  model.blocks[1].target_dir = "C:\\TWO";
  model.blocks[1].catalogue.directory = "D:\\TWO";
  WrittenPackage package = WriteTestPackage(model, temp.path());
  CommandRun run = RunVerify(package.volumes[0]);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(testing::Contains(run.out, "; block catalogue SETUP1.CTX agrees but for 2 warnings\n"));
  EXPECT_EQ(run.err,
            "warning: SETUP1.CTX offset 27, entry 2 (TWO): the overview shows the title \"Two, the second\", the "
            "block's own is \"Two\"\n"
            "warning: SETUP1.CTX offset 27, entry 2 (TWO): the overview offers the directory \"D:\\TWO\", the "
            "block's own is \"C:\\TWO\"\n");

  std::string catalogue = ReadHostFile(temp.path() / "SETUP1.CTX");
  // Dropping the last 3 bytes ends the catalogue inside entry 2; the reported position is the new
  // file size.
  WriteHostFile(temp.path() / "SETUP1.CTX", catalogue.substr(0, catalogue.size() - 3));
  run = RunVerify(package.volumes[0]);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(testing::Contains(run.err, "SETUP1.CTX offset 27, entry 2: the file ends inside the entry (at " +
                                             std::to_string(catalogue.size() - 3) + ")\n"));
}

}  // namespace
}  // namespace korvant
