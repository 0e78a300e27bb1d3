#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "views/application.h"
#include "views/menu_bar.h"
#include "views/status_line.h"
#include "support/scripted_screen.h"

namespace korvant {
namespace {

constexpr uint16_t kInstall = 101;
constexpr uint16_t kShowHelp = 102;
constexpr uint16_t kAbout = 103;

// An application with the installer's kind of menu bar and status line that writes down
// the commands reaching it.
class CommandLogApp : public Application {
 public:
  using Application::Application;
  std::unique_ptr<StatusLine> InitStatusLine(const Rect& bounds) override {
    return std::make_unique<StatusLine>(bounds, std::vector<StatusItem>{
                                                    {"~Alt-X~ Konec", kbAltX, cmQuit},
                                                    {"~F1~ Pomoc", kbF1, kShowHelp},
                                                    {"~F3~ Instalace", kbF3, kInstall},
                                                    {"~F10~ Menu", kbF10, cmMenu},
                                                });
  }
  std::unique_ptr<MenuBar> InitMenuBar(const Rect& bounds) override {
    return std::make_unique<MenuBar>(bounds, std::vector<MenuItem>{
                                                 {"~\xF0~", kAbout, 0, ""},
                                                 {"~I~nstalace", kInstall, 0, ""},
                                                 {"~P~omoc", kShowHelp, kbF1, "F1"},
                                                 {"~K~onec", cmQuit, kbAltX, "Alt-X"},
                                             });
  }
  void HandleEvent(Event& event) override {
    Application::HandleEvent(event);
    if (event.what == evCommand) {
      log.push_back(event.command);
      ClearEvent(event);
    }
  }
  std::vector<uint16_t> log;
};

ScriptedScreen::AppFactory LogApp() {
  return [](Screen& screen) { return std::make_unique<CommandLogApp>(screen); };
}

TEST(MenuAndStatusLineTest, DisabledCommandsAreIgnored) {
  ScriptedScreen screen(R"(
    expect ≡  Instalace  Pomoc  Konec
    expect Alt-X Konec  F1 Pomoc  F3 Instalace  F10 Menu
    snapshot idle
    key F3 Alt-I
    key F1
    key F10 Enter
    key F10 Left Left Enter
    click 17 0
    click 5 0
    click 16 24
    key F10 Esc Alt-P
    key F10 F10
    key Alt-X
  )", LogApp());
  auto& app = static_cast<CommandLogApp&>(screen.app());
  app.DisableCommands({kInstall, kAbout});
  screen.Run([&] { app.Run(); });
  // F3, Alt-I and clicks on the disabled items do nothing; F10 starts on the first item
  // that is enabled, and Left skips the disabled ones.
  EXPECT_EQ(app.log, (std::vector<uint16_t>{kShowHelp, kShowHelp, kShowHelp, kShowHelp,
                                            kShowHelp, kShowHelp}));
  const ScreenBuffer& idle = screen.Snapshot("idle");
  EXPECT_EQ(idle.at(1, 24).attr, 0x74);   // "Alt-X": an enabled key
  EXPECT_EQ(idle.at(24, 24).attr, 0x78);  // "F3 Instalace": disabled
  EXPECT_EQ(idle.at(5, 0).attr, 0x78);    // "Instalace" in the menu bar: disabled
  EXPECT_EQ(idle.at(16, 0).attr, 0x74);   // "P" of "Pomoc": its hot key
}

TEST(MenuAndStatusLineTest, EnablingRedrawsAndTheMenuChoosesByLetter) {
  ScriptedScreen screen(R"(
    key F10 i
    key F10 Right Right Right Enter
  )", LogApp());
  auto& app = static_cast<CommandLogApp&>(screen.app());
  app.DisableCommands({kInstall});
  EXPECT_EQ(screen.Now().at(5, 0).attr, 0x78);
  app.EnableCommands({kInstall});
  Event idle;
  app.GetEvent(idle);  // the idle broadcast makes the bars redraw
  EXPECT_EQ(screen.Now().at(5, 0).attr, 0x74);
  screen.Run([&] { app.Run(); });
  EXPECT_EQ(app.log, (std::vector<uint16_t>{kInstall}));  // the second F10 ends with Konec
}

}  // namespace
}  // namespace korvant
