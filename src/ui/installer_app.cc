/*
 * Runs the installer's application. It builds the desktop, the menu bar and the status line from
 * catalogue texts, dispatches the install, help and about commands, and posts the automatic start.
 * ui_ and the screen prompts are built from the parts before Init, so the desktop and the bars can
 * use them. An install run disables the commands and covers the status row while the runner works,
 * then restores them. Help is enabled only while a help text exists.
 */
#include "ui/installer_app.h"

#include <vector>

#include "screen/keys.h"
#include "views/menu_bar.h"
#include "views/status_line.h"
#include "startup/message_defaults.h"
#include "ui/about_box.h"
#include "ui/controls.h"
#include "ui/desktop_background.h"
#include "ui/help_window.h"

namespace korvant {
namespace {

struct MenuEntry {
  MessageId message;  // its default is the item text
  uint16_t command;
  uint16_t key_code;
  const char* key_text;
};

// The first item sends cmAbout, and the others are install, help on F1 and quit on Alt-X.
constexpr MenuEntry kMenu[] = {
    {MessageId::kMenuGlyph, cmAbout, kbNoKey, ""},
    {MessageId::kMenuInstall, cmInstall, kbNoKey, ""},
    {MessageId::kMenuHelp, cmHelp, kbF1, "F1"},
    {MessageId::kMenuQuit, cmQuit, kbAltX, "Alt-X"},
};

struct StatusEntry {
  MessageId message;
  uint16_t key_code;
  uint16_t command;
};

// F3 starts the installation from the status line, the same command the automatic start posts.
constexpr StatusEntry kStatus[] = {
    {MessageId::kStatusQuit, kbAltX, cmQuit},
    {MessageId::kStatusHelp, kbF1, cmHelp},
    {MessageId::kStatusInstall, kbF3, cmInstall},
    {MessageId::kStatusMenu, kbF10, cmMenu},
};

}  // namespace

InstallerApp::InstallerApp(Screen& screen, const InstallerAppParts& parts, BeforeDesktop before_desktop,
                           InstallationRunner run)
    : Application(screen),
      parts_(parts),
      run_(std::move(run)),
      before_desktop_(std::move(before_desktop)),
      ui_{*this, parts.messages, &parts.startup.help_text},
      prompts_(ui_, parts.prompts) {
  // Init runs in the body, after every member exists, because it calls InitDesktop, which runs
  // before_desktop_ and reads parts_.
  Init();
}

InstallerApp::~InstallerApp() = default;

bool InstallerApp::HelpTextPresent() const { return !parts_.startup.help_text.empty(); }

std::unique_ptr<Desktop> InstallerApp::InitDesktop(const Rect& bounds) {
  if (before_desktop_) before_desktop_();
  auto desktop = std::make_unique<InstallerDesktop>(bounds, parts_.package.background_picture);
  desktop->InitBackground();
  // Help stays disabled when there is no help text, and RunInstallCommand re-enables it only when
  // a help text exists.
  if (!HelpTextPresent()) DisableCommands({cmHelp});
  return desktop;
}

std::unique_ptr<StatusLine> InstallerApp::InitStatusLine(const Rect& bounds) {
  std::vector<StatusItem> items;
  for (const StatusEntry& entry : kStatus) {
    items.push_back({parts_.messages.Text(entry.message), entry.key_code, entry.command});
  }
  return std::make_unique<StatusLine>(bounds, std::move(items));
}

std::unique_ptr<MenuBar> InstallerApp::InitMenuBar(const Rect& bounds) {
  std::vector<MenuItem> items;
  for (const MenuEntry& entry : kMenu) {
    items.push_back({parts_.messages.Text(entry.message), entry.command, entry.key_code,
                     entry.key_text});
  }
  return std::make_unique<MenuBar>(bounds, std::move(items));
}

void InstallerApp::HandleEvent(Event& event) {
  Application::HandleEvent(event);
  // Fires once, on the first handled event, when the package's auto_start is nonzero or a scenario
  // is active. Otherwise the test repeats on every event and never fires.
  if (auto_start_pending_ &&
      (parts_.package.auto_start != 0 || parts_.startup.scenario_active)) {
    // Posting the command lets the current event finish before the run starts.
    PutEvent(Event::Command(cmInstall));
    auto_start_pending_ = false;
  }
  if (event.what != evCommand) return;
  switch (event.command) {
    case cmAbout:
      ShowAbout(ui_);
      ClearEvent(event);
      break;
    case cmInstall:
      RunInstallCommand();
      ClearEvent(event);
      break;
    case cmHelp:
      ShowGeneralHelp();
      ClearEvent(event);
      break;
    default:
      break;
  }
}

void InstallerApp::ShowGeneralHelp() {
  // Without a help text, cmHelp opens nothing.
  if (!HelpTextPresent()) return;
  ShowHelpText(ui_, parts_.messages.FormatMessage(HelpStatusDefault(HelpOpenedFrom::kMenuOrDialog),
                                                  MessageId::kHelpStatus));
}

void InstallerApp::QuitInstaller() { PutEvent(Event::Command(cmQuit)); }

void InstallerApp::RunInstallCommand() {
  DisableCommands({cmQuit, cmMenu, cmInstall, cmHelp, cmAbout});
  // A blank across the full bottom row covers the status line for the length of the run.
  HighlightText* status_row_blank = AddHighlightText(*this, " ", 0, kScreenHeight - 1, kScreenWidth, kScreenHeight);
  RunEnding ending = run_();
  // The block log lives for one run only and is dropped here.
  parts_.block_log.reset();
  Remove(status_row_blank);
  EnableCommands({cmQuit, cmMenu, cmInstall, cmAbout});
  // cmHelp is re-enabled separately, so it stays off when there is no help text.
  if (HelpTextPresent()) EnableCommands({cmHelp});
  prompts_.RemoveBanner();
  // QuitInstaller only posts cmQuit, so the loop ends after this command's event is done.
  if (ending == RunEnding::kQuit) QuitInstaller();
}

}  // namespace korvant
