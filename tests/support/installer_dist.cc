/*
 * Sets up and drives the installer's test layout. The constructor creates dist/ and c/ and places
 * the built program there as SETUP, and Pack writes packages beside it. The command builders stack
 * the arguments in order: the drive map first, then any script options, then the caller's extras.
 * InstallByScenario runs such a command on a fixed scenario with a time limit.
 */
#include "support/installer_dist.h"

#include <gtest/gtest.h>

#include "dos/host_files.h"
#include "pack/writer/package_writer.h"
#include "support/host_quirks.h"
#include "support/run_command.h"

namespace korvant::testing {

InstallerDist::InstallerDist() {
  std::filesystem::create_directories(dist());
  std::filesystem::create_directories(drive_c());
  program_ = PlaceProgram(KORVANT_BINARY, dist(), "SETUP");
}

void InstallerDist::Pack(const PackageModel& model) {
  std::string error;
  ASSERT_TRUE(WritePackage(model, dist(), error)) << error;
}

void InstallerDist::Write(const std::string& name, std::string_view content) const {
  temp.Write("dist/" + name, content);
}

std::vector<std::string> InstallerDist::Arguments(const std::vector<std::string>& extra) const {
  // The drive map always leads, so {"/SCE:TYP.SCE"} gives {"--drive=C=<c>", "/SCE:TYP.SCE"}.
  std::vector<std::string> args{"--drive=C=" + Utf8Of(drive_c())};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

Command InstallerDist::Command(const std::vector<std::string>& extra) const {
  // The qualified name picks the type, which the member function of the same name hides here.
  testing::Command command;
  command.args.push_back(Utf8Of(program()));
  for (const std::string& arg : Arguments(extra)) command.args.push_back(arg);
  command.directory = drive_c();
  return command;
}

Command InstallerDist::ScriptedCommand(const std::string& script, const std::vector<std::string>& extra) const {
  std::filesystem::path script_file = temp.Write("screen.script", script);
  // Passing the script options as extras puts them after the drive map but before this call's own
  // extras.
  testing::Command command = Command({"--input-script=" + Utf8Of(script_file),
                                      "--dump-screen=" + Utf8Of(temp.path() / "last.screen")});
  command.args.insert(command.args.end(), extra.begin(), extra.end());
  return command;
}

CommandResult InstallerDist::InstallByScenario(const std::string& then) const {
  testing::Command command = ScriptedCommand(R"(
    expect Instalace podle scenáře
    key Enter
  )" + then, {"/SCE:TYP.SCE"});
  command.timeout_seconds = 60;
  return RunCommand(command);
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
