#pragma once
// A directory laid out as a supplier ships the installer, for tests of the real program:
// dist/ holds the program SETUP (SETUP.EXE on Windows; the built korvant under that name)
// beside the package the test packs, and c/ is the drive C: the program is started in.

#include <filesystem>
#include <string>
#include <vector>

#include "pack/manifest/package_model.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace korvant::testing {

class InstallerDist {
 public:
  InstallerDist();

  // Packs `model` into dist/ (SETUP1.PAK and SETUP1.CTX unless the model names them).
  void Pack(const PackageModel& model);
  // Writes a file into dist/.
  void Write(const std::string& name, std::string_view content) const;

  std::filesystem::path dist() const { return temp.path() / "dist"; }
  const std::filesystem::path& program() const { return program_; }
  std::filesystem::path drive_c() const { return temp.path() / "c"; }

  // The arguments that map C: and run the installer with `extra` after them.
  std::vector<std::string> Arguments(const std::vector<std::string>& extra = {}) const;
  // Runs the program from drive C: with `extra` after the drive map and nothing on standard
  // input (no screen script: with no terminal it runs unattended).
  testing::Command Command(const std::vector<std::string>& extra = {}) const;
  // Runs the program from drive C: on a headless screen with `script` (its snapshots land in
  // the temporary directory), with no terminal in reach.
  testing::Command ScriptedCommand(const std::string& script, const std::vector<std::string>& extra = {}) const;
  // Installs from the scenario TYP.SCE in dist/: confirms its start, then follows `then`.
  // A run that takes more than a minute fails.
  CommandResult InstallByScenario(const std::string& then = "") const;

  TempDir temp;

 private:
  std::filesystem::path program_;
};

// One block PROG into C:\PROG with no files, installed block by block, with no help text and
// no block catalogue.
PackageModel ProgramPackage();

}  // namespace korvant::testing
