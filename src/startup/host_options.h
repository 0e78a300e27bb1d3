#pragma once
// Options of the host program, set apart from the installer's own arguments before those
// are examined: every argument that begins with "--", with its value after "=" or as the
// next argument.

#include <optional>
#include <string>
#include <vector>

namespace korvant {

struct HostOptions {
  std::vector<std::string> drive_specs;  // --drive X=DIR, in order
  std::string final_dir_file;            // --final-dir-file=FILE
  std::string input_script;              // --input-script=FILE
  std::string dump_screen;               // --dump-screen=FILE
  bool unattended = false;               // --unattended
  std::string log_file;                  // --log=FILE
  std::string record_scenario;           // --record-scenario=FILE
  std::string uninstall_log;             // --uninstall=LOG
  bool dry_run = false;                  // --dry-run
  std::string trusted_key;               // --trusted-key=FILE, a minisign public key
  std::optional<std::string> jobs;       // --jobs=N, as given
  bool help = false;                     // --help
  bool version = false;                  // --version
};

struct SplitArguments {
  HostOptions options;
  std::vector<std::string> installer_args;  // everything else, in order
  std::string error;                        // a wrong host option; empty when all is well
};

SplitArguments SplitHostOptions(const std::vector<std::string>& args);

// The short usage that --help prints.
std::string UsageText();

}  // namespace korvant
