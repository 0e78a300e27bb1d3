// korvant-pack verify with the checksum file and its signature beside the package.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "integrity/minisign_format.h"
#include "pack/commands/package_signing.h"
#include "pack/signing/minisign_signer.h"
#include "pack/written_package.h"
#include "support/temp_dir.h"
#include "support/three_volume_package.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::CommandRun;
using testing::Contains;
using testing::ReadHostFile;
using testing::RunVerify;
using testing::WriteHostFile;

// A fixed signing time, so the comments written into the signature are known in advance.
constexpr std::time_t kSigned = 1797206400;  // 2026-12-14

// The three-volume package with a message catalogue, its checksum file and, with a key, its
// signature, as `korvant-pack build` writes them.
struct IntegrityPackage {
  testing::TempDir temp;
  testing::WrittenPackage package;
  fs::path first;

  // Writes the package under out/, then passes every file it wrote (volumes, catalogue and message
  // catalogue) to WriteIntegrityFiles. That call writes SETUP.SHA256 and, when a key is given, its
  // signature.
  explicit IntegrityPackage(const std::optional<SigningKey>& key = std::nullopt) {
    fs::path message_catalogue = temp.Write("src/KORVANT.MSG", "1 Instalace\r\n2 Konec\r\n");
    PackageModel model = testing::ThreeVolumePackage("C:\\T\\", "SETUP1.PAK");
    // The message catalogue is an extra file, so the checksum file also covers a file that is not
    // a volume.
    model.extra_files = {message_catalogue};
    fs::create_directories(temp.path() / "out");
    package = testing::WriteTestPackage(model, temp.path() / "out");
    first = package.volumes[0];
    std::vector<fs::path> written = package.volumes;
    written.push_back(temp.path() / "out/SETUP1.CTX");
    written.push_back(temp.path() / "out/KORVANT.MSG");
    std::string error;
    EXPECT_TRUE(WriteIntegrityFiles("SETUP1.PAK", temp.path() / "out", key, kSigned, written, error)) << error;
  }
  // Path of a file in the output directory beside the package.
  fs::path File(const std::string& name) const { return temp.path() / "out" / name; }
};

TEST(PackageIntegrityTest, SoundPackageListsEveryFileItWrote) {
  IntegrityPackage sound;
  ASSERT_EQ(sound.package.volumes.size(), 3u);
  std::string checksums = ReadHostFile(sound.File("SETUP.SHA256"));
  for (const char* name : {"SETUP1.PAK", "SETUP2.PAK", "SETUP3.PAK", "SETUP1.CTX", "KORVANT.MSG"}) {
    // Each checksum line ends in two spaces and the file name.
    EXPECT_TRUE(Contains(checksums, std::string("  ") + name + "\n"));
  }
  CommandRun run = RunVerify(sound.first, std::nullopt);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // The checksum line comes before the sound line in the output.
  EXPECT_TRUE(Contains(run.out, "checksums: 5 files match SETUP.SHA256\nsound: 3 blocks"));
}

// A byte changed inside a compressed item decodes without a complaint; only the checksum
// shows it.
TEST(PackageIntegrityTest, NamesEachChangedFile) {
  IntegrityPackage package;
  struct Target {
    std::string name;
    std::size_t offset;
  };
  std::vector<Target> targets;
  // Takes the volume and in-volume offset of each compressed item's first byte, to change a byte
  // that the decoder would pass over.
  for (const PackageImage::SkippedRange& item : package.package.image.skipped_ranges) {
    VolumePosition position = LocateOffset(package.package.ends, item.begin);
    targets.push_back({package.package.volumes[static_cast<std::size_t>(position.volume - 1)].filename().string(),
                       static_cast<std::size_t>(position.offset)});
  }
  ASSERT_EQ(targets.size(), 3u);
  EXPECT_EQ(targets[2].name, "SETUP3.PAK");
  // A byte in the block catalogue and one in the message catalogue cover the files that are not
  // volumes.
  targets.push_back({"SETUP1.CTX", 10});
  targets.push_back({"KORVANT.MSG", 3});
  for (const Target& target : targets) {
    SCOPED_TRACE(target.name);
    fs::path path = package.File(target.name);
    std::string bytes = ReadHostFile(path);
    std::string changed = bytes;
    // Flips only the lowest bit; the original bytes are written back after each target, so the
    // targets are tested one at a time.
    changed[target.offset] = static_cast<char>(changed[target.offset] ^ 0x01);
    WriteHostFile(path, changed);
    CommandRun run = RunVerify(package.first, std::nullopt);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(Contains(run.err, target.name + ": does not match its checksum in SETUP.SHA256: damaged or changed\n"));
    // A failed checksum stops verify before the walk through the blocks.
    EXPECT_EQ(run.out.find("sound:"), std::string::npos);
    WriteHostFile(path, bytes);
  }
  EXPECT_EQ(RunVerify(package.first, std::nullopt).exit_code, 0);
}

TEST(PackageIntegrityTest, ReportsMissingUnlistedAndRefusedLines) {
  IntegrityPackage package;
  std::string checksums = ReadHostFile(package.File("SETUP.SHA256"));
  // Takes the second line of the checksum file, volume 2's, and the 64 hex digits that start it.
  std::string line_of_volume_2 = checksums.substr(checksums.find("\n") + 1);
  line_of_volume_2 = line_of_volume_2.substr(0, line_of_volume_2.find('\n') + 1);
  std::string hex = line_of_volume_2.substr(0, 64);
  // Volume 2 unlisted, a junk line, a name outside the directory, a line of 100 kB, the
  // message catalogue missing; a volume 4 that no one asked for.
  std::string edited = checksums;
  edited.erase(edited.find(line_of_volume_2), line_of_volume_2.size());
  edited += "junk\n" + hex + "  ../SETUP2.PAK\n" + std::string(100000, 'a') + "\n";
  WriteHostFile(package.File("SETUP.SHA256"), edited);
  fs::remove(package.File("KORVANT.MSG"));
  // A fourth volume that the build never wrote, which the checksum file therefore does not list.
  WriteHostFile(package.File("SETUP4.PAK"), "stray");

  CommandRun run = RunVerify(package.first, std::nullopt);
  EXPECT_EQ(run.exit_code, 1);
  // The walk through the volumes follows with its own complaint about volume 4.
  EXPECT_EQ(run.err.substr(0, run.err.find("volume 3 (SETUP3.PAK)")),
            "SETUP.SHA256: line 5: no SHA-256 checksum of 64 hex digits\n"
            "SETUP.SHA256: line 6: a name that is not a file in this directory\n"
            "SETUP.SHA256: line 7: longer than 321 bytes\n"
            "KORVANT.MSG: missing (listed in SETUP.SHA256)\n"
            "SETUP2.PAK: a volume of the package that SETUP.SHA256 does not list\n"
            "SETUP4.PAK: a volume of the package that SETUP.SHA256 does not list\n");

  // A checksum file of 10 MB is refused whole, unread.
  WriteHostFile(package.File("SETUP.SHA256"), checksums + std::string(10 << 20, 'a'));
  run = RunVerify(package.first, std::nullopt);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "SETUP.SHA256: cannot be used: " + package.File("SETUP.SHA256").string() +
                                    " is longer than 1048576 bytes\n"));
}

TEST(PackageIntegrityTest, WithoutAChecksumFileAsBefore) {
  IntegrityPackage package;
  // Without a checksum file, verify gives no integrity output or errors, only the usual sound
  // report.
  fs::remove(package.File("SETUP.SHA256"));
  CommandRun run = RunVerify(package.first, std::nullopt);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind("sound: 3 blocks", 0), 0u) << run.out;
}

class SignedPackageTest : public ::testing::Test {
 protected:
  // key_ is declared before package_, so it is initialized first and can be passed to it. The
  // trusted public key file is written into the package's temp directory.
  SignedPackageTest() : key_(GenerateSigningKey()), package_(key_) {
    trusted_ = package_.temp.Write("trusted.pub", WriteMinisignPublicKey(PublicKeyOf(key_)));
    signature_ = package_.File("SETUP.SHA256.minisig");
  }
  // Signs the given text as the file's content, with the untrusted comment "untrusted" and the
  // given trusted comment.
  std::string Sign(const SigningKey& key, const std::string& file, const std::string& trusted_comment) {
    return WriteMinisignSignature(SignWithMinisign(
        key, {reinterpret_cast<const uint8_t*>(file.data()), file.size()}, "untrusted", trusted_comment));
  }
  SigningKey key_;
  IntegrityPackage package_;
  fs::path trusted_, signature_;
};

TEST_F(SignedPackageTest, GoodSignatureNamesThePackageAndDate) {
  CommandRun run = RunVerify(package_.first, trusted_);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string text = ReadHostFile(signature_);
  EXPECT_TRUE(Contains(text, "untrusted comment: signature of package SETUP1.PAK from korvant-pack, 2026-12-14\n"));
  std::string trusted = "trusted comment: timestamp:1797206400\tfile:SETUP.SHA256\thashed\tpackage:SETUP1.PAK\tdate:2026-12-14\n";
  EXPECT_TRUE(Contains(text, trusted));
  // substr(17) drops the 17 characters of "trusted comment: ".
  EXPECT_TRUE(Contains(run.out, "signature: good signature by key " + MinisignKeyIdText(key_.key_id) +
                                    ", trusted comment: " + trusted.substr(17)));
  // Without a key the signature is read for its form only.
  run = RunVerify(package_.first, std::nullopt);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_TRUE(Contains(run.out, "signature: SETUP.SHA256.minisig not checked (no trusted key given)\n"));
}

TEST_F(SignedPackageTest, RefusesEverySignatureButTheGoodOne) {
  std::string good = ReadHostFile(signature_);
  std::string checksums = ReadHostFile(package_.File("SETUP.SHA256"));
  std::string changed_comment = good;
  // Changes 9 characters from "date:2026" to "date:2027" while the signature stays the same, so
  // the check of the trusted comment fails.
  changed_comment.replace(changed_comment.find("date:2026"), 9, "date:2027");
  struct Case {
    const char* what;
    std::optional<std::string> signature;
    std::string error;
  } cases[] = {
      {"unsigned", std::nullopt,
       "SETUP.SHA256.minisig: missing; the trusted key requires the checksum file to be signed\n"},
      {"another key", Sign(GenerateSigningKey(), checksums, "t"), "SETUP.SHA256.minisig: signed by key "},
      {"another checksum file", Sign(key_, checksums + "\n", "t"),
       "SETUP.SHA256.minisig: the signature does not match the file (another file's signature, or damaged)\n"},
      {"truncated", good.substr(0, good.size() - 20),
       "SETUP.SHA256.minisig: no minisign signature: the global signature is not 64 bytes of base64\n"},
      {"truncated to two lines", good.substr(0, good.find("\ntrusted comment:") + 1),
       "SETUP.SHA256.minisig: no minisign signature: it is cut short (4 lines expected, 2 found)\n"},
      {"changed trusted comment", changed_comment,
       "SETUP.SHA256.minisig: the trusted comment was changed after signing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(signature_);
    if (c.signature) WriteHostFile(signature_, *c.signature);
    CommandRun run = RunVerify(package_.first, trusted_);
    EXPECT_EQ(run.exit_code, 1);
    // Only the start of the error is compared, because the message for another key goes on to name
    // that key.
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
    EXPECT_EQ(run.out.find("sound:"), std::string::npos);
  }
  // A checksum file changed to match a changed volume breaks the signature.
  WriteHostFile(signature_, good);
  // rfind from size - 2 finds the newline ending the second-to-last line, so this drops the last
  // checksum line.
  WriteHostFile(package_.File("SETUP.SHA256"), checksums.substr(0, checksums.rfind('\n', checksums.size() - 2) + 1));
  CommandRun run = RunVerify(package_.first, trusted_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "SETUP.SHA256.minisig: the signature does not match the file"));
  // No checksum file at all.
  fs::remove(package_.File("SETUP.SHA256"));
  run = RunVerify(package_.first, trusted_);
  EXPECT_EQ(run.exit_code, 1);
  // With a trusted key given, a missing checksum file is an error on its own.
  EXPECT_EQ(run.err, "SETUP.SHA256: missing; the trusted key needs it and its signature\n");
}

TEST_F(SignedPackageTest, TrustedKeyMustBeAPublicKey) {
  // A secret key file given as the trusted key is refused, because it does not have the size of a
  // public key.
  fs::path secret = package_.temp.Write("secret.key", WriteMinisignSecretKey(LockSigningKey(key_, std::nullopt)));
  CommandRun run = RunVerify(package_.first, secret);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, secret.string() + ": no minisign public key: the key is not 42 bytes of base64\n");
  run = RunVerify(package_.first, package_.temp.path() / "none.pub");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(Contains(run.err, "none.pub does not exist"));
}

}  // namespace
}  // namespace korvant
