/*
 * Separates the host program's double-dash options from the installer's own arguments in one pass.
 * Arguments that do not begin with "--" are passed through in order. Each host option is matched
 * by name either to a flag or to a string field of HostOptions; "--drive" values are gathered into
 * a list. Parsing stops at the first wrong option and reports it in error, leaving the options
 * read so far in place. A last check requires --dry-run to come with --uninstall.
 */
#include "startup/host_options.h"

namespace korvant {

SplitArguments SplitHostOptions(const std::vector<std::string>& args) {
  SplitArguments result;
  HostOptions& options = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // rfind from position 0 is a prefix test, so "/SCE:X", "/F" and "-x" go to the installer
    // unchanged.
    if (arg.rfind("--", 0) != 0) {
      result.installer_args.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    // The split is at the first '=': "--log=a=b.txt" gives the name log and the value "a=b.txt",
    // and "--log=" gives an empty value.
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    bool* flag = nullptr;
    if (name == "help") flag = &options.help;
    if (name == "version") flag = &options.version;
    if (name == "unattended") flag = &options.unattended;
    if (name == "dry-run") flag = &options.dry_run;
    // A flag rejects "=value" but may be repeated without harm.
    if (flag != nullptr) {
      if (value) {
        result.error = "--" + name + " takes no value";
        return result;
      }
      *flag = true;
      continue;
    }
    std::string* target = nullptr;
    if (name == "final-dir-file") target = &options.final_dir_file;
    if (name == "input-script") target = &options.input_script;
    if (name == "dump-screen") target = &options.dump_screen;
    if (name == "log") target = &options.log_file;
    if (name == "record-scenario") target = &options.record_scenario;
    if (name == "uninstall") target = &options.uninstall_log;
    if (name == "trusted-key") target = &options.trusted_key;
    if (name == "jobs") {
      // jobs counts as given as soon as it is named. It holds an empty string until the value is
      // stored below.
      options.jobs.emplace();
      target = &*options.jobs;
    }
    // drive is the one value option with no single target; its values are collected below. A bare
    // "--" has an empty name and is reported as unknown.
    if (target == nullptr && name != "drive") {
      result.error = "unknown option --" + name;
      return result;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        result.error = "--" + name + " needs a value";
        return result;
      }
      // The next argument is taken as the value whatever it looks like: "--log --help" sets the
      // log file to "--help".
      value = args[++i];
    }
    if (target != nullptr) {
      *target = *value;
    } else {
      options.drive_specs.push_back(*value);
    }
  }
  // Checked only when every argument was accepted, because any earlier error returns before this
  // line.
  if (options.dry_run && options.uninstall_log.empty()) result.error = "--dry-run goes with --uninstall";
  return result;
}

std::string UsageText() {
  // The synopsis is the manual page's, word for word.
  return "usage: korvant [--drive X=DIR]... [--final-dir-file=FILE] [--unattended] [--log=FILE]\n"
         "               [--record-scenario=FILE] [--trusted-key=FILE] [--jobs=N]\n"
         "               [/SCE:SCENARIO] [/F] [PACKAGE]\n"
         "       korvant --uninstall=LOG [--dry-run]\n"
         "       korvant --help | --version\n"
         "\n"
         "Installs the product packed in PACKAGE (by default the program's own name\n"
         "followed by 1.PAK, beside the program).\n"
         "\n"
         "  --drive X=DIR          map DOS drive X: to the host directory DIR (repeatable;\n"
         "                         also KORVANT_DRIVES=\"C=/a;D=/b\"). C: is the current\n"
         "                         directory and A: the program's directory by default.\n"
         "  --final-dir-file=FILE  write the final current directory into FILE at exit\n"
         "  --unattended           install with no screen: every question gets the answer\n"
         "                         korvant(1) lists; messages and progress go to standard\n"
         "                         error (also when a scenario is given without a terminal)\n"
         "  --log=FILE             append a record of the installation to FILE, one JSON\n"
         "                         object per line\n"
         "  --record-scenario=FILE write the choices made into FILE as a scenario file\n"
         "  --uninstall=LOG        undo the installation that LOG records, keeping every file\n"
         "                         changed since; --dry-run only says what it would do\n"
         "  --trusted-key=FILE     install only a package whose checksum file is signed\n"
         "                         by this minisign public key (also KORVANT_TRUSTED_KEY)\n"
         "  --jobs=N               decode N files at once while unpacking (also\n"
         "                         KORVANT_JOBS; default: one per processor, 1: one\n"
         "                         after the other)\n"
         "  --input-script=FILE    run on a headless screen, driven by a screen script\n"
         "  --dump-screen=FILE     write the last screen into FILE as text\n"
         "  --help, --version      print this help or the version and exit\n"
         "  /SCE:SCENARIO          install unattended as the scenario file says\n"
         "  /F                     do not check the free space of the target drive\n"
         "See korvant(1).\n";
}

}  // namespace korvant
