#pragma once
// The installer's one application: the desktop with the package's picture, the menu bar and
// the status line with their texts from the catalogue, the commands install, help, about and
// quit, the automatic start of the installation, and the bracket around an installation run.
// While it lives its prompts on the screen serve the whole installer.

#include <functional>
#include <memory>
#include <optional>

#include "engine/installation_run.h"
#include "package/package_header.h"
#include "startup/messages.h"
#include "startup/startup_state.h"
#include "startup/user_prompts.h"
#include "views/application.h"
#include "ui/screen_prompts.h"
#include "ui/ui_context.h"

namespace korvant {

class HighlightText;

// What the install command runs; RunInstallation over the program's pieces, or a stand-in in
// tests.
using InstallationRunner = std::function<RunEnding()>;
// The start-up's step between the application's prompts and its desktop.
using BeforeDesktop = std::function<void()>;

// What the application shows and decides from, read once the start-up has filled it in.
struct InstallerAppParts {
  const Messages& messages;      // the texts of the menu bar, the status line and the dialogs
  const StartupState& startup;   // the general help text and the scenario in force
  const PackageHeader& package;  // the desktop's picture and the automatic start
  // The installer's prompts; the screen's stand there while the application lives.
  UserPrompts*& prompts;
  std::optional<BlockLog>& block_log;  // the run's block log, dropped after each run
};

class InstallerApp : public Application {
 public:
  // Puts its prompts in force, runs `before_desktop` (the start-up loads the catalogues and
  // the rest of the package header there, so that the menu bar and the status line show
  // the catalogue's texts), then builds the desktop, the status line and the menu bar. A
  // fatal read error leaves as a FatalError, with the installer's prompts as they were
  // before.
  InstallerApp(Screen& screen, const InstallerAppParts& parts, BeforeDesktop before_desktop,
               InstallationRunner run);
  ~InstallerApp() override;

  // The platform's handling first; then the automatic start (once, when the package asks
  // for it or a scenario is in force) and the commands install, help and about.
  void HandleEvent(Event& event) override;

  std::unique_ptr<Desktop> InitDesktop(const Rect& bounds) override;
  std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds) override;
  std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds) override;

  // Ends the event loop after the current event: the program ends.
  void QuitInstaller();
  // Runs the installation with the commands disabled and the status line covered, cleans
  // up after it, and quits unless the run leaves the user on the desktop.
  void RunInstallCommand();

  UiContext& ui() { return ui_; }

 private:
  bool HelpTextPresent() const;
  void ShowGeneralHelp();

  InstallerAppParts parts_;
  InstallationRunner run_;
  BeforeDesktop before_desktop_;
  UiContext ui_;
  ScreenPrompts prompts_;
  bool auto_start_pending_ = true;  // AutoStartPending
};

}  // namespace korvant
