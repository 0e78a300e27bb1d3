#pragma once
// A headless screen with an application on it, driven by a screen script: the way dialogs
// are tested. Build it with the script, run the code that shows the dialogs, check the
// result and the snapshots:
//
//   ScriptedScreen screen(R"(
//     expect Opravdu instalovat
//     snapshot question
//     key Enter
//   )");
//   uint16_t result = screen.Run([&] { return ShowMessageBox(screen.ui(), ...); });
//   EXPECT_EQ(result, cmYes);
//   EXPECT_EQ(screen.Snapshot("question").Text(23, 6, 3), "╔══");
//
// A script that does not match (an expect that fails while the program waits for input,
// input left over when the code returns) fails the test with the screen in the message.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <gtest/gtest.h>

#include "script/headless_backend.h"
#include "screen/screen.h"
#include "views/application.h"
#include "startup/messages.h"
#include "ui/ui_context.h"

namespace korvant {

class ScriptedScreen {
 public:
  using AppFactory = std::function<std::unique_ptr<Application>(Screen&)>;

  // The application is a plain one unless `make_app` builds another; Init() is called on it.
  explicit ScriptedScreen(std::string_view script, const AppFactory& make_app = nullptr);

  Application& app() { return *app_; }
  HeadlessBackend& backend() { return *backend_; }
  Messages& messages() { return messages_; }
  // The help text the ui context points to; empty (none) until set.
  std::string& help_text() { return help_text_; }
  UiContext& ui() { return ui_; }

  // Runs `body`, then checks the rest of the script against the last screen. Returns what
  // `body` returns (a default value when the script failed).
  template <class Body>
  auto Run(Body&& body) -> decltype(body()) {
    using Result = decltype(body());
    try {
      if constexpr (std::is_void_v<Result>) {
        body();
        Finish();
      } else {
        Result result = body();
        Finish();
        return result;
      }
    } catch (const ScriptFailure& failure) {
      ADD_FAILURE() << failure.what();
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
  }

  // A snapshot the script took; fails the test (and gives an empty screen) when missing.
  const ScreenBuffer& Snapshot(const std::string& name);
  // The screen as it is now, every view drawn.
  const ScreenBuffer& Now() { return app_->PaintedScreen(); }

 private:
  void Finish();

  HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<Screen> screen_;
  std::unique_ptr<Application> app_;
  Messages messages_;
  std::string help_text_;
  UiContext ui_;  // after what it refers to
  ScreenBuffer missing_;
};

}  // namespace korvant
