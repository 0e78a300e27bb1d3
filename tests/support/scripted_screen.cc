/*
 * Builds the scripted test screen. The script is parsed into a headless backend, which the screen
 * takes over, while a raw pointer to it stays behind for reaching the script's runner. The
 * application is then built on that screen and initialised, and Finish and Snapshot both read
 * through that runner.
 */
#include "support/scripted_screen.h"

namespace korvant {
namespace {

std::unique_ptr<Screen> MakeScreen(std::string_view text, HeadlessBackend*& backend) {
  ScreenScript script;
  std::string error;
  // A parse error fails the test but does not stop it: the backend is still built from whatever
  // the parser left in `script`.
  if (!ParseScreenScript(text, script, error)) ADD_FAILURE() << error;
  auto headless = std::make_unique<HeadlessBackend>(std::move(script));
  backend = headless.get();
  return std::make_unique<Screen>(std::move(headless));
}

}  // namespace

ScriptedScreen::ScriptedScreen(std::string_view script, const AppFactory& make_app)
    : screen_(MakeScreen(script, backend_)),
      app_(make_app ? make_app(*screen_) : std::make_unique<Application>(*screen_)),
      ui_{*app_, messages_, &help_text_} {
  app_->Init();
}

void ScriptedScreen::Finish() { backend_->runner().Finish(app_->PaintedScreen()); }

const ScreenBuffer& ScriptedScreen::Snapshot(const std::string& name) {
  const auto& snapshots = backend_->runner().snapshots();
  auto found = snapshots.find(name);
  if (found == snapshots.end()) {
    ADD_FAILURE() << "no snapshot named " << name;
    return missing_;
  }
  return found->second;
}

}  // namespace korvant
