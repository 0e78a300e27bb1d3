/*
 * Chooses the backend and runs the program's body on a Screen built from it: the terminal when no
 * script is given, otherwise a HeadlessBackend fed by the parsed script. ScreenCloser destroys the
 * Screen and writes the dump when its scope ends, whether normally or by an exception. A script
 * failure is printed only after that has happened.
 */
#include "script/screen_session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "script/headless_backend.h"
#include "screen/terminal.h"
#include "script/script_runner.h"

namespace korvant {
namespace {

std::unique_ptr<ScreenBackend> OpenBackend(const ScreenOptions& options,
                                           HeadlessBackend*& headless) {
  // Without a script the terminal is the only choice; if it cannot be opened, the reason is
  // printed along with the two ways to run without one.
  if (options.input_script.empty()) {
    std::string error;
    std::unique_ptr<ScreenBackend> terminal = OpenTerminalScreen(error);
    if (terminal == nullptr) {
      std::fprintf(stderr,
                   "korvant: %s (install without a screen with --unattended, or give a screen "
                   "script with --input-script=FILE)\n",
                   error.c_str());
    }
    return terminal;
  }
  std::ifstream in(options.input_script, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "korvant: cannot read the screen script %s\n",
                 options.input_script.c_str());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  ScreenScript script;
  std::string error;
  if (!ParseScreenScript(text.str(), script, error)) {
    std::fprintf(stderr, "korvant: %s: %s\n", options.input_script.c_str(), error.c_str());
    return nullptr;
  }
  auto scripted = std::make_unique<HeadlessBackend>(std::move(script));
  scripted->runner().WriteSnapshotsTo(
      std::filesystem::path(options.input_script).parent_path().lexically_normal());
  // headless is a plain pointer into the backend that the Screen will own, so it is usable only
  // while that Screen lives.
  headless = scripted.get();
  return scripted;
}

// Gives the terminal back and writes the last screen, also while an exception unwinds.
class ScreenCloser {
 public:
  ScreenCloser(std::unique_ptr<Screen>& screen, const ScreenOptions& options)
      : screen_(screen), options_(options) {}
  ~ScreenCloser() {
    // The buffer is copied before reset, because reset destroys the Screen and its backend, and
    // for a terminal that gives the terminal back.
    ScreenBuffer last = screen_->buffer();
    screen_.reset();
    if (options_.dump_screen.empty()) return;
    std::ofstream out(options_.dump_screen, std::ios::binary | std::ios::trunc);
    out << last.ToText();
    // A dump that cannot be written is reported, but the exit code stays as it is.
    if (!out) std::fprintf(stderr, "korvant: cannot write %s\n", options_.dump_screen.c_str());
  }
  ScreenCloser(const ScreenCloser&) = delete;
  ScreenCloser& operator=(const ScreenCloser&) = delete;

 private:
  std::unique_ptr<Screen>& screen_;
  const ScreenOptions& options_;
};

}  // namespace

int RunOnScreen(const ScreenOptions& options, const std::function<int(Screen&)>& body) {
  HeadlessBackend* headless = nullptr;
  std::unique_ptr<ScreenBackend> backend = OpenBackend(options, headless);
  if (backend == nullptr) return 2;
  auto screen = std::make_unique<Screen>(std::move(backend));
  std::string failure;
  int code = 0;
  {
    ScreenCloser closer(screen, options);
    try {
      code = body(*screen);
      // Finish runs only when body returns normally, and it is given the final screen.
      if (headless != nullptr) headless->runner().Finish(screen->buffer());
    } catch (const ScriptFailure& script_failure) {
      failure = script_failure.what();
      code = 1;
    }
  }
  // This is printed after the closer's scope has ended, so the message comes once the screen has
  // been given back.
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  return code;
}

}  // namespace korvant
