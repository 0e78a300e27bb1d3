#pragma once
// Undoing an installation from its install log (korvant --uninstall=LOG), the last change
// first: a file the installation created goes when it is still as the installation left it
// (size and SHA-256), a directory it made goes when it is empty, a configuration file comes
// back from its backup when it is still as the installation left it. Whatever was changed
// since, or cannot be undone (a file that replaced an earlier one, a program that ran), is
// left and reported. Nothing that the log does not name is touched.

#include <string>
#include <vector>

#include "install_log/log_reader.h"

namespace korvant {

struct UninstallResult {
  std::vector<std::string> lines;  // what was done (or would be done) and what was left, in order
  bool everything_undone = true;
};

// Undoes `changes` (in the order of the log); with `dry_run` only says what it would do.
UninstallResult Uninstall(const std::vector<LoggedChange>& changes, bool dry_run);

// The whole command: reads LOG, undoes it, prints the lines on standard output; returns the
// exit status (0 everything undone, 1 something left, 65 the log refused, 2 unreadable).
int RunUninstall(const std::string& log_file, bool dry_run);

}  // namespace korvant
