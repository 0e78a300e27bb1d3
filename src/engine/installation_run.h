#pragma once
// The installation run, started by the install command.

namespace korvant {

struct Installer;

enum class RunEnding {
  kQuit,  // the run has ended: the program ends with it
  kStay,  // the user declined before anything happened: back to the desktop
};

// Checks that the installation can start (the package, its version, the scenario, the
// scenario question) and runs it.
RunEnding RunInstallation(Installer& installer);

}  // namespace korvant
