// The real installer with a checksum file (and signature) beside the package: a changed
// byte anywhere ends the installation with a message naming the file before anything of
// that file is used; a trusted key admits only the package it signed; a broken checksum file
// is refused with a message, never a crash.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "integrity/minisign_format.h"
#include "pack/commands/package_signing.h"
#include "pack/signing/minisign_signer.h"
#include "pack/written_package.h"
#include "dos/host_files.h"
#include "support/checked_dist.h"
#include "support/installer_dist.h"
#include "support/run_command.h"
#include "support/three_volume_package.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

using testing::CheckedDist;
using testing::CommandResult;
using testing::kByScenario;
using testing::InstallerDist;
using testing::ReadHostFile;
using testing::RunCommand;
using testing::WriteHostFile;

// The script that waits for the message box with `lines` and confirms it; the installation
// by scenario asks first when `after_start` is set.
std::string ConfirmMessage(const std::vector<std::string>& lines, bool after_start) {
  std::string script = after_start ? "expect Instalace podle scenáře\nkey Enter\n" : "";
  for (const std::string& line : lines) script += "expect " + line + "\n";
  return script + "key Enter\n";
}

const char* const kInstallsAll = "expect Instalace podle scenáře\nkey Enter\nexpect Instalace byla dokončena\nkey Enter\n";

const std::set<std::string> kAllFiles = {"T/A/A.TXT", "T/B/EXTRA.TXT", "T/B/B.TXT", "T/C/C.TXT"};

void ExpectFatal(const CommandResult& run, int code, const std::string& line) {
  EXPECT_EQ(run.exit_code, code) << run.output;
  EXPECT_NE(run.output.find("Runtime error " + std::to_string(code) + ": " + line + "\n"), std::string::npos)
      << run.output;
}

TEST(CheckedInstallTest, SoundPackageInstallsWithItsChecksums) {
  CheckedDist sound;
  CommandResult run = sound.Install(kInstallsAll);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(sound.Written(), kAllFiles);
}

// One changed byte inside the compressed item of each volume, in the block catalogue, in the
// message catalogue and in an additional file: the message names the file, and the run ends with run-time error
// 100 before anything of it is used. Volumes before the damaged one are installed as ever.
// A damaged message catalogue cannot reword the message: it is shown in its built-in text.
TEST(CheckedInstallTest, ChangedByteEndsTheInstallationNamingTheFile) {
  struct Case {
    std::string file;
    int block;  // whose item holds the byte; -1: at the start of a catalogue
    std::vector<std::string> message;
    bool after_start;  // found once the scenario's installation has begun
    std::vector<std::string> args;
    std::set<std::string> written;
  };
  const Case cases[] = {
      {"SETUP1.PAK", 0, {"Vadny soubor A:\\SETUP1.PAK"}, false, kByScenario, {}},
      {"SETUP2.PAK", 1, {"Vadny soubor A:\\SETUP2.PAK"}, true, kByScenario, {"T/A/A.TXT"}},
      {"SETUP3.PAK", 2, {"Vadny soubor A:\\SETUP3.PAK"}, true, kByScenario, {"T/A/A.TXT", "T/B/EXTRA.TXT", "T/B/B.TXT"}},
      // An additional file is installed as it is.
      {"EXTRA.TXT", -1, {"Vadny soubor A:\\EXTRA.TXT"}, true, kByScenario, {"T/A/A.TXT"}},
      // Only the overview reads the block catalogue: no scenario.
      {"SETUP1.CTX", -1, {"Vadny soubor A:\\SETUP1.CTX"}, false, {}, {}},
      {"KORVANT.MSG", -1, {"A:\\KORVANT.MSG", "je poškozený nebo změněný", "KONEC instalace"}, false, kByScenario, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CheckedDist dist;
    dist.ChangeByte(c.file, c.block < 0 ? 5 : dist.ItemOffset(c.block));
    CommandResult run = dist.Install(ConfirmMessage(c.message, c.after_start), c.args);
    ExpectFatal(run, 100, "checksum mismatch (SETUP.SHA256) A:\\" + c.file);
    EXPECT_EQ(dist.Written(), c.written);
  }
}

// A file the installer reads that the checksum file does not list is refused like a damaged
// one; a catalogue the checksum file lists but that is gone ends the run as a file not found.
TEST(CheckedInstallTest, UnlistedOrMissingFilesAreRefused) {
  {
    SCOPED_TRACE("second volume not listed");
    CheckedDist dist;
    std::string checksums = ReadHostFile(dist.File("SETUP.SHA256"));
    std::size_t line = checksums.find("  SETUP2.PAK\n") - 64;
    WriteHostFile(dist.File("SETUP.SHA256"), checksums.erase(line, 64 + 13));
    CommandResult run = dist.Install(ConfirmMessage({"A:\\SETUP2.PAK", "není uveden v kontrolních součtech"}, true));
    ExpectFatal(run, 100, "not listed in SETUP.SHA256 A:\\SETUP2.PAK");
    EXPECT_EQ(dist.Written(), std::set<std::string>{"T/A/A.TXT"});
  }
  {
    SCOPED_TRACE("a message catalogue put beside the package afterwards");
    CheckedDist dist;
    std::string checksums = ReadHostFile(dist.File("SETUP.SHA256"));
    std::size_t line = checksums.find("  KORVANT.MSG\n") - 64;
    WriteHostFile(dist.File("SETUP.SHA256"), checksums.erase(line, 64 + 14));
    CommandResult run = dist.Install(ConfirmMessage({"A:\\KORVANT.MSG", "není uveden v kontrolních součtech"}, false));
    ExpectFatal(run, 100, "not listed in SETUP.SHA256 A:\\KORVANT.MSG");
    EXPECT_TRUE(dist.Written().empty());
  }
  {
    SCOPED_TRACE("listed message catalogue missing");
    CheckedDist dist;
    fs::remove(dist.File("KORVANT.MSG"));
    CommandResult run = dist.Install(ConfirmMessage({"Nenalezen soubor", "A:\\KORVANT.MSG"}, false));
    ExpectFatal(run, 2, "file not found (listed in SETUP.SHA256) A:\\KORVANT.MSG");
    EXPECT_TRUE(dist.Written().empty());
  }
  {
    SCOPED_TRACE("volumes named in lower case on the host");
    CheckedDist dist;
    for (const char* name : {"SETUP1.PAK", "SETUP2.PAK", "SETUP3.PAK"}) {
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      fs::rename(dist.File(name), dist.File(lower));
    }
    CommandResult run = dist.Install(kInstallsAll);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(dist.Written(), kAllFiles);
  }
}

// Checksum files that no packer wrote: each is refused as a whole with a message naming it,
// before anything is read from the package.
TEST(CheckedInstallTest, BrokenChecksumFileIsRefusedAsAWhole) {
  struct Case {
    const char* name;
    std::string appended;
    std::string why;
  };
  const std::string digest(64, '0');
  const Case cases[] = {
      {"junk line", "junk\n", "unusable checksum file (line 7: no SHA-256 checksum of 64 hex digits)"},
      {"a name with ..", digest + "  ../SETUP1.PAK\n", "unusable checksum file (line 7: a name that is not a file in this directory)"},
      {"a name with a slash", digest + "  sub/SETUP1.PAK\n", "unusable checksum file (line 7: a name that is not a file in this directory)"},
      {"a file named twice", digest + "  SETUP1.PAK\n", "unusable checksum file (line 7: a file named a second time)"},
      {"a line of 10 MB", std::string(10 << 20, 'a') + "\n", "checksum file is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedDist dist;
    WriteHostFile(dist.File("SETUP.SHA256"), ReadHostFile(dist.File("SETUP.SHA256")) + c.appended);
    CommandResult run = dist.Install(ConfirmMessage({"Chybný soubor kontrolních součtů", "A:\\SETUP.SHA256"}, false));
    ExpectFatal(run, 100, c.why + " A:\\SETUP.SHA256");
    EXPECT_TRUE(dist.Written().empty());
  }
}

std::string SignatureOf(const SigningKey& key, const std::string& bytes, const std::string& trusted_comment) {
  return WriteMinisignSignature(SignWithMinisign(key, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                                 "signature from the test", trusted_comment));
}

// The package signed by `supplier`, and the arguments that trust that key.
struct SignedDist : CheckedDist {
  explicit SignedDist(const SigningKey& supplier) : CheckedDist(supplier) {
    fs::path public_key = dist.temp.Write("supplier.pub", WriteMinisignPublicKey(PublicKeyOf(supplier)));
    trusting = {"--trusted-key=" + Utf8Of(public_key), "/SCE:ALL.SCE"};
  }
  std::vector<std::string> trusting;
};

// With a trusted key, a package that key did not sign is refused before anything is
// written; the one it signed installs.
TEST(CheckedInstallTest, TrustedKeyAdmitsOnlyItsOwnSignature) {
  using Change = std::function<void(const CheckedDist&, const SigningKey& supplier, const std::string& checksums)>;
  struct Case {
    const char* name;
    Change change;
    int code;
    std::string why;
    std::vector<std::string> message;
  };
  const std::string signature = "A:\\SETUP.SHA256.minisig";
  const std::string refused = "Neplatný podpis instalace";
  const Case cases[] = {
      {"unsigned", [](const CheckedDist& d, const SigningKey&, const std::string&) {
         fs::remove(d.File("SETUP.SHA256.minisig"));
       },
       2, "no signature, which the trusted key requires " + signature, {"Nenalezen soubor", signature}},
      {"no checksum file", [](const CheckedDist& d, const SigningKey&, const std::string&) {
         fs::remove(d.File("SETUP.SHA256"));
         fs::remove(d.File("SETUP.SHA256.minisig"));
       },
       2, "no checksum file, which the trusted key requires A:\\SETUP.SHA256", {"Nenalezen soubor", "A:\\SETUP.SHA256"}},
      {"signed by another key", [](const CheckedDist& d, const SigningKey&, const std::string& checksums) {
         WriteHostFile(d.File("SETUP.SHA256.minisig"), SignatureOf(GenerateSigningKey(), checksums, "file:SETUP.SHA256"));
       },
       100, "signature refused: signed by key ", {refused, signature}},
      {"signature of another checksum file", [](const CheckedDist& d, const SigningKey& supplier, const std::string& checksums) {
         WriteHostFile(d.File("SETUP.SHA256.minisig"), SignatureOf(supplier, checksums + "\n", "file:SETUP.SHA256"));
       },
       100, "signature refused: the signature does not match the file (another file's signature, or damaged) " + signature,
       {refused, signature}},
      {"truncated signature", [](const CheckedDist& d, const SigningKey&, const std::string&) {
         std::string text = ReadHostFile(d.File("SETUP.SHA256.minisig"));
         WriteHostFile(d.File("SETUP.SHA256.minisig"), text.substr(0, text.size() / 2));
       },
       100, "no minisign signature: ", {refused, signature}},
      {"changed trusted comment", [](const CheckedDist& d, const SigningKey&, const std::string&) {
         std::string text = ReadHostFile(d.File("SETUP.SHA256.minisig"));
         std::size_t date = text.find("date:2026");
         ASSERT_NE(date, std::string::npos) << text;
         text.replace(date, 9, "date:2027");
         WriteHostFile(d.File("SETUP.SHA256.minisig"), text);
       },
       100, "signature refused: the trusted comment was changed after signing " + signature, {refused, signature}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SigningKey supplier = GenerateSigningKey();
    SignedDist dist(supplier);
    c.change(dist, supplier, ReadHostFile(dist.File("SETUP.SHA256")));
    CommandResult run = dist.Install(ConfirmMessage(c.message, false), dist.trusting);
    EXPECT_EQ(run.exit_code, c.code) << run.output;
    EXPECT_NE(run.output.find("Runtime error " + std::to_string(c.code) + ": " + c.why), std::string::npos)
        << run.output;
    EXPECT_TRUE(dist.Written().empty());
  }

  SignedDist sound(GenerateSigningKey());
  CommandResult run = sound.Install(kInstallsAll, sound.trusting);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(sound.Written(), kAllFiles);

  // The key from the environment demands the signature as well.
  SignedDist unsigned_package(GenerateSigningKey());
  fs::remove(unsigned_package.File("SETUP.SHA256.minisig"));
  std::string key_file = unsigned_package.trusting.front().substr(std::string("--trusted-key=").size());
  run = unsigned_package.Install(ConfirmMessage({"Nenalezen soubor", signature}, false), kByScenario,
                                 "KORVANT_TRUSTED_KEY=" + key_file);
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_TRUE(unsigned_package.Written().empty());
}

// Without a key a signature is read for its form only: any key's signature passes, a
// damaged one is refused.
TEST(CheckedInstallTest, WithoutAKeyASignatureIsCheckedForItsForm) {
  CheckedDist other_key;
  WriteHostFile(other_key.File("SETUP.SHA256.minisig"),
                SignatureOf(GenerateSigningKey(), ReadHostFile(other_key.File("SETUP.SHA256")), "file:SETUP.SHA256"));
  CommandResult run = other_key.Install(kInstallsAll);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(other_key.Written(), kAllFiles);

  CheckedDist damaged;
  WriteHostFile(damaged.File("SETUP.SHA256.minisig"), "untrusted comment: nothing else\n");
  run = damaged.Install(ConfirmMessage({"Neplatný podpis instalace", "A:\\SETUP.SHA256.minisig"}, false));
  ExpectFatal(run, 100, "no minisign signature: it is cut short (4 lines expected, 1 found) A:\\SETUP.SHA256.minisig");
  EXPECT_TRUE(damaged.Written().empty());
}

TEST(CheckedInstallTest, KeyThatIsNoKeyIsWrongUsage) {
  CheckedDist dist;
  dist.dist.Write("NOKEY.PUB", "untrusted comment: x\nnot base64\n");
  CommandResult run = dist.Install(kInstallsAll, {"--trusted-key=" + Utf8Of(dist.dist.dist() / "NOKEY.PUB")});
  EXPECT_EQ(run.exit_code, 2) << run.output;
  EXPECT_NE(run.output.find("no minisign public key"), std::string::npos) << run.output;
  EXPECT_TRUE(dist.Written().empty());
}

}  // namespace
}  // namespace korvant
