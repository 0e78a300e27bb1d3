// A checked installation in a real terminal: the message on the screen, then the run-time
// error on a restored terminal.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/checked_dist.h"
#include "support/tmux_checks.h"

namespace korvant {
namespace {

using testing::CheckedDist;
using testing::kByScenario;

// In a real terminal: the message on the screen, then the run-time error on a restored
// terminal.
TEST(CheckedInstallTest, DamagedVolumeInATerminalLeavesItRestored) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  CheckedDist dist;
  dist.ChangeByte("SETUP2.PAK", dist.ItemOffset(1));
  TmuxSession tmux(dist.dist.program().string(), dist.dist.Arguments(kByScenario));
  ASSERT_TRUE(tmux.WaitFor("Instalace podle scenáře")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Vadny soubor A:\\SETUP2.PAK")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ExpectTerminalRestored(tmux, "EXIT=100");
  EXPECT_NE(tmux.Capture().find("Runtime error 100: checksum mismatch (SETUP.SHA256) A:\\SETUP2.PAK"),
            std::string::npos)
      << tmux.Capture();
  EXPECT_EQ(dist.Written(), std::set<std::string>{"T/A/A.TXT"});
}

}  // namespace
}  // namespace korvant
