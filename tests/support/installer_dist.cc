#include "support/installer_dist.h"

#include <gtest/gtest.h>

#include "pack/package_writer.h"
#include "support/run_command.h"

namespace korvant::testing {

InstallerDist::InstallerDist() {
  std::filesystem::create_directories(dist());
  std::filesystem::create_directories(drive_c());
  std::filesystem::create_symlink(KORVANT_BINARY, program());
}

void InstallerDist::Pack(const PackageSpec& spec) {
  std::string error;
  ASSERT_TRUE(WritePackage(spec, dist(), error)) << error;
}

void InstallerDist::Write(const std::string& name, std::string_view content) const {
  temp.Write("dist/" + name, content);
}

std::vector<std::string> InstallerDist::Arguments(const std::vector<std::string>& extra) const {
  std::vector<std::string> args{"--drive=C=" + drive_c().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::string InstallerDist::ScriptedCommand(const std::string& script,
                                           const std::vector<std::string>& extra) const {
  std::filesystem::path script_file = temp.Write("screen.script", script);
  std::string command = "cd " + ShellQuote(drive_c().string()) + " && " + ShellQuote(program().string()) +
                        " --input-script=" + ShellQuote(script_file.string()) +
                        " --dump-screen=" + ShellQuote((temp.path() / "last.screen").string());
  for (const std::string& arg : Arguments(extra)) command += " " + ShellQuote(arg);
  return command + " < /dev/null";
}

}  // namespace korvant::testing
