/*
 * Runs the installer's application on a headless screen. The constructor parses the script and
 * sets up drive A:, with its program file, and drive C:. Pack writes a package beside the program,
 * and StartUp runs the start-up steps into the shared InstallerPieces. RunApp then builds, runs
 * and destroys the application before checking that the script was used up. Snapshot looks up the
 * screens the script recorded.
 */
#include "support/shell_fixture.h"

#include <gtest/gtest.h>

#include "pack/writer/package_writer.h"
#include "script/script_runner.h"
#include "startup/startup.h"
#include "support/program_drives.h"

namespace korvant::testing {

ShellFixture::ShellFixture(std::string_view script) : installer(ProgramAndTargetDrives(temp)) {
  ScreenScript parsed;
  std::string error;
  if (!ParseScreenScript(script, parsed, error)) ADD_FAILURE() << error;
  auto headless = std::make_unique<HeadlessBackend>(std::move(parsed));
  backend_ = headless.get();
  screen_ = std::make_unique<Screen>(std::move(headless));
  std::filesystem::create_directories(temp.path() / "c");
  temp.Write("SETUP.EXE", "MZ");  // the program file, where a bound package name is looked for
}

ShellFixture::~ShellFixture() = default;

void ShellFixture::Pack(const PackageModel& model) {
  std::string error;
  ASSERT_TRUE(WritePackage(model, temp.path(), error)) << error;
}

void ShellFixture::StartUp(const std::vector<std::string>& args) {
  RunStartupBeforeApplication(installer.reader, installer.startup, installer.package, installer.messages,
                              "A:\\SETUP.EXE", args);
}

void ShellFixture::RunApp(InstallationRunner run) {
  try {
    auto load = [this] {
      LoadCataloguesAndHeaderTail(installer.reader, installer.startup, installer.package, installer.messages);
    };
    // Without a runner of its own, the install command runs the real installation over the
    // fixture's pieces.
    if (!run) run = [this] { return RunInstallation(installer.installation()); };
    InstallerAppParts parts{installer.messages, installer.startup, installer.package, installer.prompts,
                            installer.run.block_log};
    app_ = std::make_unique<InstallerApp>(*screen_, parts, load, std::move(run));
    app_->Run();
    // The last screen is painted while the application still exists, so that Finish can show it
    // after app_ is gone.
    ScreenBuffer last = app_->PaintedScreen();
    app_.reset();
    backend_->runner().Finish(last);
  } catch (const ScriptFailure& failure) {
    // On a script failure the application is still destroyed before the test is failed, so app()
    // never outlives RunApp.
    app_.reset();
    ADD_FAILURE() << failure.what();
  }
}

const ScreenBuffer& ShellFixture::Snapshot(const std::string& name) {
  const auto& snapshots = backend_->runner().snapshots();
  auto found = snapshots.find(name);
  if (found == snapshots.end()) {
    ADD_FAILURE() << "no snapshot named " << name;
    return missing_;
  }
  return found->second;
}

// Both columns are included; when x1 is below x0 no cell is checked and the result is true.
bool RowHasAttribute(const ScreenBuffer& screen, int y, int x0, int x1, uint8_t attr) {
  for (int x = x0; x <= x1; ++x) {
    if (screen.at(x, y).attr != attr) return false;
  }
  return true;
}

}  // namespace korvant::testing
