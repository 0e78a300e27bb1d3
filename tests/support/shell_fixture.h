#pragma once
// The installer's application on a headless screen driven by a screen script, over a
// temporary drive A: that holds the program SETUP.EXE and the package the test packs:
//
//   ShellFixture shell(R"(
//     expect F3 Instalace
//     key Alt-X
//   )");
//   shell.Pack(model);       // SETUP1.PAK and SETUP1.CTX beside the program
//   shell.StartUp();        // the start-up up to the application
//   shell.RunApp();         // the application until it quits; the script must be used up
//
// A script that does not match fails the test with the screen in the message.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/manifest/package_model.h"
#include "script/headless_backend.h"
#include "screen/screen.h"
#include "support/installer_pieces.h"
#include "support/temp_dir.h"
#include "ui/installer_app.h"

namespace korvant::testing {

class ShellFixture {
 public:
  explicit ShellFixture(std::string_view script);
  ~ShellFixture();

  // Packs `model` into A: (named SETUP1.PAK unless the model names it otherwise).
  void Pack(const PackageModel& model);
  // The start-up of A:\SETUP.EXE with the arguments, up to the application.
  void StartUp(const std::vector<std::string>& args = {});
  // Builds the application, runs its event loop until it ends and destroys it, then checks
  // that the script is used up; the install command runs `run`, or RunInstallation over
  // `installer` when none is given. A FatalError passes on.
  void RunApp(InstallationRunner run = {});

  // The application while RunApp runs (for the stand-in installation runs of tests).
  InstallerApp& app() { return *app_; }
  HeadlessBackend& backend() { return *backend_; }
  // A snapshot the script took; fails the test (and gives an empty screen) when missing.
  const ScreenBuffer& Snapshot(const std::string& name);

  TempDir temp;
  InstallerPieces installer;

 private:
  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<InstallerApp> app_;
  ScreenBuffer missing_;
};

// Whether every cell of row y from column x0 to x1 (inclusive) has the attribute.
bool RowHasAttribute(const ScreenBuffer& screen, int y, int x0, int x1, uint8_t attr);

}  // namespace korvant::testing
