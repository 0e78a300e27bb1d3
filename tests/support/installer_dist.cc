#include "support/installer_dist.h"

#include <gtest/gtest.h>

#include "pack/writer/package_writer.h"
#include "support/run_command.h"

namespace korvant::testing {

InstallerDist::InstallerDist() {
  std::filesystem::create_directories(dist());
  std::filesystem::create_directories(drive_c());
  std::filesystem::create_symlink(KORVANT_BINARY, program());
}

void InstallerDist::Pack(const PackageModel& model) {
  std::string error;
  ASSERT_TRUE(WritePackage(model, dist(), error)) << error;
}

void InstallerDist::Write(const std::string& name, std::string_view content) const {
  temp.Write("dist/" + name, content);
}

std::vector<std::string> InstallerDist::Arguments(const std::vector<std::string>& extra) const {
  std::vector<std::string> args{"--drive=C=" + drive_c().string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::string InstallerDist::Command(const std::vector<std::string>& extra) const {
  // exec: a shell that puts the command in the background knows the program's own process.
  std::string command = "cd " + ShellQuote(drive_c().string()) + " && exec " + ShellQuote(program().string());
  for (const std::string& arg : Arguments(extra)) command.append(" ").append(ShellQuote(arg));
  return command + " < /dev/null";
}

std::string InstallerDist::ScriptedCommand(const std::string& script,
                                           const std::vector<std::string>& extra) const {
  std::filesystem::path script_file = temp.Write("screen.script", script);
  std::string command;
  command.append("cd ").append(ShellQuote(drive_c().string())).append(" && ");
  command.append(ShellQuote(program().string()));
  command.append(" --input-script=").append(ShellQuote(script_file.string()));
  command.append(" --dump-screen=").append(ShellQuote((temp.path() / "last.screen").string()));
  for (const std::string& arg : Arguments(extra)) command.append(" ").append(ShellQuote(arg));
  return command + " < /dev/null";
}

CommandResult InstallerDist::InstallByScenario(const std::string& then) const {
  return RunCommand("timeout 60 sh -c " + ShellQuote(ScriptedCommand(R"(
    expect Instalace podle scenáře
    key Enter
  )" + then, {"/SCE:TYP.SCE"})));
}

PackageModel ProgramPackage() {
  PackageModel model;
  model.help.name = "^";
  model.write_catalogue = false;
  BlockModel& block = model.blocks.emplace_back();
  block.title = "Program";
  block.name = "PROG";
  block.target_dir = "C:\\PROG";
  return model;
}

}  // namespace korvant::testing
