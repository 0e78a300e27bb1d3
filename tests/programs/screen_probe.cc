// A test program for the real terminal: shows a message box with a text on the screen the
// installer uses and ends with the box's result as its exit code.
//
//   korvant_screen_probe box TEXT     the box with OK and ESC-Konec
//   korvant_screen_probe fatal TEXT   the same, then a run-time error ends the program
//
// TEXT is UTF-8. The screen options of korvant (--input-script, --dump-screen) apply.

#include <cstdio>
#include <string>
#include <vector>

#include "platform/fatal_error.h"
#include "platform/screen/screen_session.h"
#include "platform/views/application.h"
#include "startup/messages.h"
#include "text/cp852.h"
#include "ui/message_box.h"
#include "ui/ui_context.h"

int main(int argc, char** argv) {
  using namespace korvant;
  std::vector<std::string> args(argv + 1, argv + argc);
  ScreenOptions options;
  std::string error;
  if (!TakeScreenOptions(args, options, error) || args.size() != 2 ||
      (args[0] != "box" && args[0] != "fatal")) {
    std::fprintf(stderr, "usage: korvant_screen_probe box|fatal TEXT\n");
    return 2;
  }
  std::string text = Utf8ToCp852(args[1]).value_or("?");
  return RunOnScreen(options, [&](Screen& screen) {
    Application app(screen);
    app.Init();
    Messages messages;
    UiContext ui{app, messages};
    uint16_t result = ShowMessageBox(ui, "Probe", text, mbOK | mbCancel);
    if (args[0] == "fatal") ThrowFatal(kRtDiskRead, "Disk read error", "SETUP2.PAK");
    return static_cast<int>(result);
  });
}
