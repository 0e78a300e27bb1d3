/*
 * Takes the screen options out of the argument list and runs a body on a screen backed either by a
 * screen script without a terminal or by the terminal. RunOnScreen turns fatal and script errors
 * into an exit code and a message, destroys the screen before printing, then dumps the last buffer
 * when asked.
 */
#include "platform/screen/screen_session.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/fatal_error.h"
#include "platform/screen/headless_backend.h"
#include "platform/screen/terminal_backend.h"
#include "platform/script/script_runner.h"

namespace korvant {
namespace {

void WriteDump(const ScreenOptions& options, const ScreenBuffer& buffer) {
  if (options.dump_screen.empty()) return;
  std::ofstream out(options.dump_screen, std::ios::binary | std::ios::trunc);
  out << buffer.ToText();
  // A failed dump is only reported; the exit code stays.
  if (!out) std::fprintf(stderr, "korvant: cannot write %s\n", options.dump_screen.c_str());
}

}  // namespace

bool TakeScreenOptions(std::vector<std::string>& args, ScreenOptions& options,
                       std::string& error) {
  const std::pair<std::string, std::string*> known[] = {
      {"--input-script", &options.input_script},
      {"--dump-screen", &options.dump_screen},
  };
  for (std::size_t i = 0; i < args.size();) {
    bool taken = false;
    for (const auto& [name, value] : known) {
      std::size_t used = 0;
      // "--dump-screen FILE" takes two arguments, "--dump-screen=FILE" one.
      if (args[i] == name && i + 1 < args.size()) {
        *value = args[i + 1];
        used = 2;
      } else if (args[i].rfind(name + "=", 0) == 0) {
        *value = args[i].substr(name.size() + 1);
        used = 1;
      } else if (args[i] != name) {
        continue;
      }
      // A bare name as the last argument (used stays 0) and an empty value such as
      // "--dump-screen=" are both refused.
      if (used == 0 || value->empty()) {
        error = name + " needs a file name";
        return false;
      }
      auto first = args.begin() + static_cast<std::ptrdiff_t>(i);
      // Taken arguments are erased and i stays, so the next argument slides into place; unknown
      // ones are left for the caller.
      args.erase(first, first + static_cast<std::ptrdiff_t>(used));
      taken = true;
      break;
    }
    if (!taken) ++i;
  }
  return true;
}

int RunOnScreen(const ScreenOptions& options, const std::function<int(Screen&)>& body) {
  std::unique_ptr<ScreenBackend> backend;
  HeadlessBackend* headless = nullptr;
  if (!options.input_script.empty()) {
    std::ifstream in(options.input_script, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "korvant: cannot read the screen script %s\n",
                   options.input_script.c_str());
      // Every failure to set up the screen exits with code 2.
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScreenScript script;
    std::string error;
    if (!ParseScreenScript(text.str(), script, error)) {
      std::fprintf(stderr, "korvant: %s: %s\n", options.input_script.c_str(), error.c_str());
      return 2;
    }
    auto scripted = std::make_unique<HeadlessBackend>(std::move(script));
    // Snapshots go to the directory of the script file.
    scripted->runner().WriteSnapshotsTo(
        std::filesystem::path(options.input_script).parent_path().lexically_normal());
    headless = scripted.get();
    backend = std::move(scripted);
  } else {
    std::string error;
    backend = TerminalBackend::Open(error);
    if (backend == nullptr) {
      std::fprintf(stderr, "korvant: %s (or give a screen script with --input-script=FILE)\n",
                   error.c_str());
      return 2;
    }
  }

  auto screen = std::make_unique<Screen>(std::move(backend));
  int code = 0;
  std::string failure;
  try {
    code = body(*screen);
    // Finish runs only when the body returned normally; the raw pointer reaches the backend after
    // the screen owns it.
    if (headless != nullptr) headless->runner().Finish(screen->buffer());
  } catch (const FatalError& fatal) {
    failure = fatal.Report();
    code = fatal.code();
  } catch (const ScriptFailure& script_failure) {
    failure = script_failure.what();
    code = 1;
  }
  // The buffer is copied first because the dump needs it after the screen is gone.
  ScreenBuffer last = screen->buffer();
  screen.reset();  // the terminal is restored here, before anything is printed
  WriteDump(options, last);
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  return code;
}

}  // namespace korvant
