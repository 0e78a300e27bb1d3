#include "app/startup_sequence.h"

#include "startup/startup.h"
#include "ui/installer_app.h"

namespace korvant {
namespace {

// Constructs the application, runs its event loop until it ends, destroys it.
void RunApplicationStep(Installer& installer, Screen& screen) {
  InstallerApp app(screen, installer, [&installer] {
    LoadCataloguesAndHeaderTail(installer.reader, installer.startup, installer.package, installer.messages);
  });
  app.Run();
}

}  // namespace

int RunStartupSequence(Installer& installer, Screen& screen, std::string_view program_path,
                       const std::vector<std::string>& args) {
  RunStartupBeforeApplication(installer.reader, installer.startup, installer.package, installer.messages,
                              program_path, args);
  RunApplicationStep(installer, screen);
  return 0;
}

}  // namespace korvant
