// A test program for the screen as the installer uses it: shows a message box with a text
// and ends with the box's result as its exit code.
//
//   korvant_screen_probe [--input-script=FILE] [--dump-screen=FILE] box|fatal|uncaught TEXT
//
// "fatal" ends the program with a run-time error after the box is closed, "uncaught" with
// an exception that nobody catches. TEXT is UTF-8.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "dos/fatal_error.h"
#include "script/screen_session.h"
#include "views/application.h"
#include "startup/messages.h"
#include "text/cp852.h"
#include "ui/message_box.h"
#include "ui/ui_context.h"

int main(int argc, char** argv) {
  using namespace korvant;
  ScreenOptions options;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--input-script=", 0) == 0) {
      options.input_script = arg.substr(15);
    } else if (arg.rfind("--dump-screen=", 0) == 0) {
      options.dump_screen = arg.substr(14);
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() != 2 || (args[0] != "box" && args[0] != "fatal" && args[0] != "uncaught")) {
    std::fprintf(stderr, "usage: korvant_screen_probe [--input-script=FILE] [--dump-screen=FILE] box|fatal|uncaught TEXT\n");
    return 2;
  }
  std::string text = Utf8ToCp852(args[1]).value_or("?");
  try {
    return RunOnScreen(options, [&](Screen& screen) {
      Application app(screen);
      app.Init();
      Messages messages;
      UiContext ui{app, messages};
      uint16_t result = ShowMessageBox(ui, "Probe", text, mbOK | mbCancel);
      if (args[0] == "fatal") ThrowFatal(kRtDiskRead, "Disk read error", "SETUP2.PAK");
      if (args[0] == "uncaught") throw std::logic_error("nobody catches this");
      return static_cast<int>(result);
    });
  } catch (const FatalError& error) {
    std::fprintf(stderr, "%s\n", error.Report().c_str());
    return error.code();
  }
}
