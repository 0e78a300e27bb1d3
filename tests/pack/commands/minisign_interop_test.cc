// korvant-pack against the standard tools: sha256sum and minisign read what it writes, and
// it reads what minisign writes, keys included.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/shell_command.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::CommandResult;
using testing::RunShellCommand;
using testing::ShellQuote;

class MinisignInteropTest : public ::testing::Test {
 protected:
  MinisignInteropTest() {
    temp_.Write("files/A.TXT", "alpha");
    temp_.Write("files/B.TXT", "bravo");
    temp_.Write("KORVANT.MSG", "1 Instalace\r\n");
    temp_.Write("m.toml", "[package]\nextra_files = ['KORVANT.MSG']\n[[block]]\nfiles = 'files'\n");
  }
  std::string Path(const std::string& name) const { return ShellQuote((temp_.path() / name).string()); }
  // korvant-pack with `arguments`, in the temporary directory, without a password in the
  // environment unless `password` is given.
  CommandResult Pack(const std::string& arguments, const char* password = nullptr) const {
    std::string environment = password ? "KORVANT_SIGN_PASSWORD=" + ShellQuote(password) + " " : "";
    return RunShellCommand("cd " + ShellQuote(temp_.path().string()) + " && env -u KORVANT_SIGN_PASSWORD " + environment +
                      "setsid -w " + ShellQuote(KORVANT_PACK_BINARY) + " " + arguments + " </dev/null");
  }
  CommandResult Build(const std::string& options, const char* password = nullptr) const {
    return Pack("build -q -o out " + options + " m.toml", password);
  }
  // minisign -V on the checksum file with `public_key`.
  CommandResult MinisignVerify(const std::string& public_key) const {
    return RunShellCommand("minisign -V -m " + Path("out/SETUP.SHA256") + " -p " + Path(public_key));
  }
  // minisign -S of the checksum file with `secret_key`, the password on its input.
  CommandResult MinisignSign(const std::string& secret_key, const std::string& password = "") const {
    return RunShellCommand("printf '%s\\n' " + ShellQuote(password) + " | minisign -S -m " + Path("out/SETUP.SHA256") +
                      " -s " + Path(secret_key) + " -t 'signed by minisign'");
  }
  CommandResult Verify(const std::string& public_key) const {
    return Pack("verify --trusted-key=" + public_key + " out/SETUP1.PAK");
  }
  testing::TempDir temp_;
};

TEST_F(MinisignInteropTest, Sha256sumChecksWhatBuildWrites) {
  CommandResult build = Build("");
  ASSERT_EQ(build.exit_code, 0) << build.output;
  CommandResult check = RunShellCommand("cd " + Path("out") + " && sha256sum -c SETUP.SHA256");
  EXPECT_EQ(check.exit_code, 0) << check.output;
  EXPECT_EQ(check.output, "SETUP1.PAK: OK\nSETUP1.CTX: OK\nKORVANT.MSG: OK\n");

  // --no-checksums writes none, and takes away those of the build before.
  build = Build("--no-checksums");
  ASSERT_EQ(build.exit_code, 0) << build.output;
  EXPECT_FALSE(fs::exists(temp_.path() / "out/SETUP.SHA256"));
  EXPECT_EQ(Build("--no-checksums --sign=x.key").exit_code, 2);
}

TEST_F(MinisignInteropTest, UnencryptedKeysBothWays) {
  CommandResult keygen = Pack("keygen --no-password our.key our.pub");
  ASSERT_EQ(keygen.exit_code, 0) << keygen.output;
  struct stat secret {};
  ASSERT_EQ(stat((temp_.path() / "our.key").c_str(), &secret), 0);
  EXPECT_EQ(secret.st_mode & 0777, 0600u);
  ASSERT_EQ(RunShellCommand("minisign -G -W -p " + Path("their.pub") + " -s " + Path("their.key")).exit_code, 0);

  // Ours signs, minisign checks; minisign signs with our key, ours checks.
  CommandResult build = Build("--sign=our.key");
  ASSERT_EQ(build.exit_code, 0) << build.output;
  CommandResult check = MinisignVerify("our.pub");
  EXPECT_EQ(check.exit_code, 0) << check.output;
  EXPECT_NE(check.output.find("package:SETUP1.PAK\tdate:"), std::string::npos) << check.output;
  EXPECT_EQ(Verify("our.pub").exit_code, 0);
  ASSERT_EQ(MinisignSign("our.key").exit_code, 0);
  EXPECT_EQ(Verify("our.pub").exit_code, 0);

  // Their key pair: minisign signs, ours checks; ours signs, minisign checks.
  ASSERT_EQ(MinisignSign("their.key").exit_code, 0);
  CommandResult verify = Verify("their.pub");
  EXPECT_EQ(verify.exit_code, 0) << verify.output;
  EXPECT_NE(verify.output.find("trusted comment: signed by minisign"), std::string::npos) << verify.output;
  EXPECT_EQ(Verify("our.pub").exit_code, 1);
  ASSERT_EQ(Build("--sign=their.key").exit_code, 0);
  check = MinisignVerify("their.pub");
  EXPECT_EQ(check.exit_code, 0) << check.output;
}

// minisign encrypts its secret keys with scrypt at 1 GiB: a few seconds each way.
TEST_F(MinisignInteropTest, EncryptedKeysBothWays) {
  CommandResult keygen = Pack("keygen our.key our.pub", "ours");
  ASSERT_EQ(keygen.exit_code, 0) << keygen.output;
  ASSERT_EQ(Build("").exit_code, 0);
  CommandResult sign = MinisignSign("our.key", "ours");
  ASSERT_EQ(sign.exit_code, 0) << sign.output;
  EXPECT_EQ(Verify("our.pub").exit_code, 0);

  ASSERT_EQ(RunShellCommand("printf 'theirs\\ntheirs\\n' | minisign -G -p " + Path("their.pub") + " -s " +
                       Path("their.key")).exit_code,
            0);
  CommandResult build = Build("--sign=their.key", "theirs");
  ASSERT_EQ(build.exit_code, 0) << build.output;
  CommandResult check = MinisignVerify("their.pub");
  EXPECT_EQ(check.exit_code, 0) << check.output;

  // A wrong password ends the build before anything is packed.
  fs::remove_all(temp_.path() / "out");
  build = Build("--sign=their.key", "ours");
  EXPECT_EQ(build.exit_code, 1);
  EXPECT_EQ(build.output, (temp_.path() / "their.key").string().substr(temp_.path().string().size() + 1) +
                              ": wrong password for this key\n");
  EXPECT_FALSE(fs::exists(temp_.path() / "out"));
}

TEST_F(MinisignInteropTest, KeygenKeepsExistingKeysAndNeedsAPassword) {
  ASSERT_EQ(Pack("keygen --no-password a.key a.pub").exit_code, 0);
  std::string secret = temp_.Read("a.key");
  CommandResult again = Pack("keygen --no-password a.key b.pub");
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_EQ(again.output, "a.key exists already (--force replaces it)\n");
  EXPECT_FALSE(fs::exists(temp_.path() / "b.pub"));
  EXPECT_EQ(temp_.Read("a.key"), secret);
  EXPECT_EQ(Pack("keygen --no-password --force a.key a.pub").exit_code, 0);
  EXPECT_NE(temp_.Read("a.key"), secret);

  // Without a terminal and without KORVANT_SIGN_PASSWORD there is no password to ask.
  CommandResult no_password = Pack("keygen c.key c.pub");
  EXPECT_EQ(no_password.exit_code, 1);
  EXPECT_EQ(no_password.output, "no password: set KORVANT_SIGN_PASSWORD or run on a terminal\n");
  CommandResult empty = Pack("keygen c.key c.pub", "");
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.output, "an empty password; --no-password makes a key without one\n");
  EXPECT_FALSE(fs::exists(temp_.path() / "c.key"));
}

}  // namespace
}  // namespace korvant
