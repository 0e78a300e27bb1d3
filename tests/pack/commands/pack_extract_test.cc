/*
 * Tests korvant-pack extract by writing packages from models, extracting them into a temporary
 * directory and comparing each resulting file's content, DOS time stamp and read-only bit with
 * what the model declares. ReadTree turns a host directory into a map of FileFacts. StreamFiles
 * and Installed build the expected map from a block's stream. Other cases check that names leading
 * out of their directory are refused by extract and reported by verify.
 */
#include "pack/commands/pack_extract.h"

#include <gtest/gtest.h>

#include <map>

#include "pack/manifest/manifest.h"
#include "dos/dos_services.h"
#include "dos/dos_time.h"
#include "dos/host_files.h"
#include "support/temp_dir.h"
#include "pack/written_package.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::CommandRun;
using testing::Contains;
using testing::ReadHostFile;
using testing::RunExtract;
using testing::RunVerify;
using testing::TempDir;
using testing::WriteTestPackage;

// The facts compared for one extracted file; the defaulted == lets whole trees be compared as maps
// in one EXPECT_EQ.
struct FileFacts {
  std::string content;
  uint32_t date_time = 0;  // DOS packed
  bool read_only = false;
  bool operator==(const FileFacts&) const = default;
};

// Used by gtest on a mismatch; it prints the content's size rather than the content, so a large
// file does not flood the failure message.
std::ostream& operator<<(std::ostream& out, const FileFacts& facts) {
  return out << facts.content.size() << " bytes, " << std::hex << facts.date_time << std::dec
             << (facts.read_only ? ", read-only" : "");
}

// Every file below `root` by its path relative to it ("ZAKLAD/DATA/CISLA.DAT").
std::map<std::string, FileFacts> ReadTree(const fs::path& root) {
  std::map<std::string, FileFacts> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // Only regular files are recorded, so directories, including empty ones, never take part in a
    // comparison.
    if (!entry.is_regular_file()) continue;
    HostEntry facts;
    // A failed lookup is reported, but the file is still entered with whatever the HostEntry
    // holds.
    EXPECT_TRUE(LookAtHostPath(entry.path(), facts)) << entry.path();
    // The generic form uses forward slashes on every host, so keys match the "BLOCK/DIR/FILE"
    // paths that StreamFiles builds.
    std::u8string relative = entry.path().lexically_relative(root).generic_u8string();
    tree[std::string(relative.begin(), relative.end())] =
        FileFacts{ReadHostFile(entry.path()), PackDosDateTime(facts.modified), !facts.writable};
  }
  return tree;
}

// Overwrites the content at the patch's offset, first growing it when the patch reaches past the
// end. A 3-byte content with a 3-byte patch at offset 2 becomes 5 bytes. Any gap is filled with
// zero bytes.
std::string Patched(std::string content, const std::optional<FilePatch>& patch) {
  if (patch) {
    auto offset = static_cast<std::size_t>(patch->offset);
    content.resize(std::max(content.size(), offset + patch->bytes.size()));
    content.replace(offset, patch->bytes.size(), patch->bytes);
  }
  return content;
}

// The files of a block's stream by their paths below `prefix`.
void StreamFiles(const BlockModel& block, const std::string& prefix, std::map<std::string, const PackedFile*>& files) {
  // A stack of the subdirectories entered so far; each file's key is the prefix plus the stack
  // joined with "/", and LeaveSubdir pops the innermost.
  std::vector<std::string> subdirs;
  for (const StreamCommand& command : block.stream) {
    if (const auto* subdir = std::get_if<EnterSubdir>(&command)) subdirs.push_back(subdir->name);
    if (std::holds_alternative<LeaveSubdir>(command)) subdirs.pop_back();
    if (const auto* file = std::get_if<PackedFile>(&command)) {
      std::string path = prefix;
      for (const std::string& name : subdirs) path += name + "/";
      // A later file with the same path replaces the earlier one in the map.
      files[path + file->name] = file;
    }
  }
}

// A file as the installer writes it: the content with its patch applied, the time stamp
// and the read-only bit of its record.
FileFacts Installed(const PackedFile& file, const std::string& content) {
  return FileFacts{Patched(content, file.patch), file.date_time, (file.attributes & kAttrReadOnly) != 0};
}

TEST(PackExtractTest, DemoPackageGivesExactlyTheDemoFiles) {
  const fs::path demo = fs::path(KORVANT_SOURCE_DIR) / "examples/demo";
  PackageModel model;
  std::vector<std::string> problems;
  // problems.front() is evaluated only when the assertion fails.
  ASSERT_TRUE(ReadManifest(demo / "demo.toml", model, problems)) << problems.front();
  TempDir temp;
  testing::WrittenPackage package = WriteTestPackage(model, temp.path());

  // The demo's own files, from the directory each block is made of, with what the manifest
  // sets for them: time stamps, attributes and patches.
  const std::map<std::string, std::string> source_of_block = {
      {"ZAKLAD", "zaklad"}, {"DOKUM", "dokument"}, {"PRIKLADY", "priklady"}, {"NASTAV", "nastav"},
      {"PREVOD", "prevod"}};
  std::map<std::string, const PackedFile*> declared;
  for (const BlockModel& block : model.blocks) StreamFiles(block, block.name + "/", declared);
  std::map<std::string, FileFacts> expected;
  for (const auto& [block, source] : source_of_block) {
    for (const auto& [path, facts] : ReadTree(demo / "files" / source)) {
      // operator[] inserts a null entry for a file on disk that no block declares, and the
      // assertion then reports its path.
      const PackedFile* file = declared[block + "/" + path];
      ASSERT_NE(file, nullptr) << block << "/" << path;
      expected[block + "/" + path] = Installed(*file, facts.content);
    }
  }
  // Each source file matched a declared one, so equal sizes mean no declared file is missing from
  // the demo's directories.
  EXPECT_EQ(expected.size(), declared.size());

  // A second extraction overwrites the first, read-only files included.
  for (int round = 0; round < 2; ++round) {
    CommandRun run = RunExtract(package.volumes[0], temp.path() / "out");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(expected.size()) + " files written into " + (temp.path() / "out").string() + "\n");
    EXPECT_EQ(ReadTree(temp.path() / "out"), expected);
  }
}

TEST(PackExtractTest, FilesAcrossVolumesWithSubdirectoriesAndPatches) {
  TempDir temp;
  PackageModel model = testing::MixedPackage();
  testing::WrittenPackage package = WriteTestPackage(model, temp.path());
  // The package must span several volumes, so extraction has to carry on into later volumes.
  ASSERT_GT(package.volumes.size(), 1u);
  CommandRun run = RunExtract(package.volumes[0], temp.path() / "out");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::map<std::string, const PackedFile*> files;
  StreamFiles(model.blocks[0], "ZAKLAD/", files);
  StreamFiles(model.blocks[1], "DOKUM/", files);
  std::map<std::string, FileFacts> expected;
  // The expected content is the model's own data with its patch applied, not the contents of any
  // file on disk.
  for (const auto& [path, file] : files) expected[path] = Installed(*file, file->data);
  EXPECT_EQ(expected["ZAKLAD/DATA/DEEP/C.DAT"].content, "abXYZ");  // the patch grows the file
  EXPECT_EQ(expected["ZAKLAD/LAST.TXT"].content, "Last");
  EXPECT_TRUE(expected["ZAKLAD/DATA/BIG.DAT"].read_only);
  EXPECT_EQ(ReadTree(temp.path() / "out"), expected);
}

TEST(PackExtractTest, NamesLeadingOutOfTheirDirectoryAreRefused) {
  struct Case {
    const char* name;
    std::string block_name;
    std::vector<StreamCommand> stream;
    std::vector<std::string> refused;  // what extract reports, in order
    std::map<std::string, std::string> written;
  };
  // The good file comes before each bad entry, so every case also shows that files before a
  // refusal are still written.
  const PackedFile good{"OK.TXT", 0x20, 0, "ok", std::nullopt};
  const Case cases[] = {
      {"a file name with ..", "B", {good, PackedFile{"..\\EVIL.TXT", 0x20, 0, "x", std::nullopt}},
       {"block 1 (B) stream: Nelze otevřít soubor C:\\B\\..\\EVIL.TXT Ukončení instalace"}, {{"B/OK.TXT", "ok"}}},
      {"a subdirectory with ..", "B",
       {good, EnterSubdir{"..\\UP"}, PackedFile{"X.TXT", 0x20, 0, "x", std::nullopt}},
       {"Nelze otevřít soubor C:\\B\\..\\UP\\X.TXT"}, {{"B/OK.TXT", "ok"}}},
      {"a subdirectory with a drive", "B",
       {good, EnterSubdir{"C:\\TMP"}, PackedFile{"X.TXT", 0x20, 0, "x", std::nullopt}},
       {"Nelze otevřít soubor C:\\B\\C:\\TMP\\X.TXT"}, {{"B/OK.TXT", "ok"}}},
      {"a block name with ..", "..", {good},
       {"its name leads out of the output directory; none of its files is written"}, {}},
  };
  // Each case gets a fresh directory, and the output sits one level below "deep". A file that
  // escapes "out" by one level then shows up in the tree read from "deep" under a path without
  // "out/".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir temp;
    PackageModel model;
    BlockModel& block = model.blocks.emplace_back();
    block.title = "Block";
    block.name = c.block_name;
    block.stream = c.stream;
    testing::WrittenPackage package = WriteTestPackage(model, temp.path());
    fs::create_directories(temp.path() / "deep/out");
    CommandRun run = RunExtract(package.volumes[0], temp.path() / "deep/out");
    EXPECT_EQ(run.exit_code, 1);
    // Each expected message only has to appear somewhere in the error output.
    for (const std::string& refused : c.refused) EXPECT_TRUE(Contains(run.err, refused));
    std::map<std::string, std::string> written;
    for (const auto& [path, facts] : ReadTree(temp.path() / "deep")) written[path] = facts.content;
    std::map<std::string, std::string> expected;
    // The expected paths are relative to "deep", so anything outside "out/" makes the maps differ.
    for (const auto& [path, content] : c.written) expected["out/" + path] = content;
    EXPECT_EQ(written, expected);

    // Verify reports the files and subdirectories; a block name is no path to it.
    CommandRun verify = RunVerify(package.volumes[0]);
    EXPECT_EQ(verify.exit_code, c.block_name == ".." ? 0 : 1) << verify.err;
  }
}

}  // namespace
}  // namespace korvant
