// The fleet example (examples/ansible/korvant.yml) run by ansible-playbook against this
// machine: it installs the package unattended with its log, a second run changes nothing,
// and the uninstall tag undoes the installation.

#include <filesystem>
#include <regex>

#include <gtest/gtest.h>

#include "support/installer_dist.h"
#include "support/shell_command.h"
#include "support/small_packages.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using testing::InstallerDist;
using testing::RunShellCommand;
using testing::ShellQuote;

// The "changed=N" of the play's recap, or -1 when there is none.
int ChangedCount(const std::string& output) {
  // The first "changed=" in the output is taken; a play with one host has one recap line.
  std::smatch match;
  if (!std::regex_search(output, match, std::regex("changed=([0-9]+)"))) return -1;
  return std::stoi(match[1]);
}

// Skipped when the ansible-playbook command cannot be found.
TEST(AnsiblePlaybookTest, InstallsOnceAndUninstallsWithItsTag) {
  if (RunShellCommand("command -v ansible-playbook").exit_code != 0) {
    GTEST_SKIP() << "ansible-playbook is missing (Debian's ansible-core, which scripts/deps.sh installs)";
  }
  InstallerDist dist;
  // The package has one block with a single file, PROG.TXT, installed under C:\PROG.
  dist.Pack(testing::OneBlockPackage("C:\\PROG", {PackedFile{"PROG.TXT", 0x20, 0, "the product", std::nullopt}}));

  const fs::path host = dist.temp.path() / "host";
  const fs::path log = host / "log/install.log";
  // Ansible's home and temporary folders stay inside the test's temporary directory, colour is off
  // so the regex sees plain text, and the inventory "localhost," with its trailing comma names the
  // one host inline.
  std::string playbook = "cd " + ShellQuote(dist.temp.path().string()) +
                         " && ANSIBLE_HOME=" + ShellQuote((dist.temp.path() / "ansible").string()) +
                         " ANSIBLE_LOCAL_TEMP=" + ShellQuote((dist.temp.path() / "ansible/tmp").string()) +
                         " ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0 ansible-playbook -i localhost, -c local" +
                         " -e ansible_python_interpreter=/usr/bin/python3" +
                         " -e korvant_package=" + ShellQuote(dist.dist().string()) +
                         " -e korvant_dist=" + ShellQuote((host / "dist").string()) +
                         " -e korvant_target=" + ShellQuote((host / "c").string()) +
                         " -e korvant_log=" + ShellQuote(log.string()) + " " +
                         ShellQuote(std::string(KORVANT_SOURCE_DIR) + "/examples/ansible/korvant.yml");

  // Standard input is /dev/null so nothing can wait for a key.
  auto install = RunShellCommand(playbook + " </dev/null");
  ASSERT_EQ(install.exit_code, 0) << install.output;
  EXPECT_GT(ChangedCount(install.output), 0) << install.output;
  EXPECT_TRUE(fs::is_regular_file(host / "c/PROG/PROG.TXT")) << install.output;
  EXPECT_TRUE(fs::is_regular_file(log));

  // The second run must report no changes at all.
  auto again = RunShellCommand(playbook + " </dev/null");
  ASSERT_EQ(again.exit_code, 0) << again.output;
  EXPECT_EQ(ChangedCount(again.output), 0) << again.output;

  // The uninstall tag removes the installed folder and the log, leaving the log renamed with
  // ".undone".
  auto uninstall = RunShellCommand(playbook + " --tags uninstall </dev/null");
  ASSERT_EQ(uninstall.exit_code, 0) << uninstall.output;
  EXPECT_GT(ChangedCount(uninstall.output), 0) << uninstall.output;
  EXPECT_FALSE(fs::exists(host / "c/PROG")) << uninstall.output;
  EXPECT_FALSE(fs::exists(log));
  EXPECT_TRUE(fs::exists(log.string() + ".undone"));
}

}  // namespace
}  // namespace korvant
