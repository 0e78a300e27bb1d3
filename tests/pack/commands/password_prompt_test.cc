// The password of keygen typed on a real terminal (tmux): without echo, asked twice, and the
// terminal's modes restored however the program ends.

#include <gtest/gtest.h>

#include <filesystem>

#include "integrity/minisign_format.h"
#include "pack/signing/signing_key.h"
#include "support/temp_dir.h"
#include "support/tmux_checks.h"
#include "support/tmux_session.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Runs keygen in a tmux terminal and types the same password at both prompts.
TEST(PasswordPromptTest, TypedTwiceWithoutEcho) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir temp;
  std::string key = (temp.path() / "a.key").string(), pub = (temp.path() / "a.pub").string();
  TmuxSession tmux(KORVANT_PACK_BINARY, {"keygen", key, pub});
  ASSERT_TRUE(tmux.WaitFor("Password for the new secret key:")) << tmux.Capture();
  tmux.SendKeys("hunter2");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Password (again):")) << tmux.Capture();
  tmux.SendKeys("hunter2");
  tmux.SendKeys("Enter");
  // scrypt at 1 GiB takes a few seconds.
  bool ended = false;
  // Up to six waits for the exit line, because deriving the key takes a few seconds.
  for (int wait = 0; wait < 6 && !ended; ++wait) ended = tmux.WaitFor("EXIT=");
  ASSERT_TRUE(ended) << tmux.Capture();
  ExpectTerminalRestored(tmux, "EXIT=0");
  // The typed password must not appear anywhere on the screen.
  EXPECT_EQ(tmux.Capture().find("hunter2"), std::string::npos) << tmux.Capture();

  std::string error, text = temp.Read("a.key");
  std::optional<MinisignSecretKey> secret = ReadMinisignSecretKey(text, error);
  ASSERT_TRUE(secret) << error;
  EXPECT_TRUE(secret->encrypted);
  // The written key must be encrypted and must open with the password typed.
  EXPECT_TRUE(UnlockSigningKey(*secret, "hunter2", error)) << error;
}

TEST(PasswordPromptTest, InterruptRestoresTheEcho) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  testing::TempDir temp;
  TmuxSession tmux(KORVANT_PACK_BINARY,
                   {"keygen", (temp.path() / "a.key").string(), (temp.path() / "a.pub").string()});
  ASSERT_TRUE(tmux.WaitFor("Password for the new secret key:")) << tmux.Capture();
  tmux.SendKeys("hun");
  // Ctrl-C at the first prompt must end keygen with exit code 130, with echo restored and no key
  // file written.
  tmux.SendKeys("C-c");
  ExpectTerminalRestored(tmux, "EXIT=130");
  EXPECT_FALSE(fs::exists(temp.path() / "a.key"));
}

}  // namespace
}  // namespace korvant
