#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/screen/screen_session.h"
#include "platform/views/application.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("korvant %s\n", KORVANT_VERSION);
      return 0;
    }
  }
  std::vector<std::string> args(argv + 1, argv + argc);
  korvant::ScreenOptions screen_options;
  std::string error;
  if (!korvant::TakeScreenOptions(args, screen_options, error)) {
    std::fprintf(stderr, "korvant: %s\n", error.c_str());
    return 2;
  }
  return korvant::RunOnScreen(screen_options, [&](korvant::Screen& screen) {
    korvant::Application app(screen);
    app.Init();
    app.Run();
    return 0;
  });
}
