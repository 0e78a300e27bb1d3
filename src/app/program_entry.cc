#include "app/program_entry.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <new>


#include "app/startup_sequence.h"
#include "app/trusted_key.h"
#include "app/unattended_sequence.h"
#include "dos/dos_services.h"
#include "dos/program_arguments.h"
#include "dos/program_location.h"
#include "dos/standard_streams.h"
#include "dos/fatal_error.h"
#include "dos/program_exit.h"
#include "install_log/install_log.h"
#include "install_log/scenario_recorder.h"
#include "install_log/uninstall.h"
#include "script/screen_session.h"
#include "startup/host_options.h"
#include "startup/unpack_jobs.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// An exception that should never have reached the program entry (sysexits' EX_SOFTWARE).
constexpr int kInternalError = 70;
// The final directory or the recorded scenario could not be written (sysexits' EX_IOERR); an
// installation that ended with a code of its own keeps that code.
constexpr int kResultFileUnwritten = 74;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "korvant: %s\nTry 'korvant --help'.\n", message.c_str());
  return 2;
}

std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : value;
}

// Arguments arrive from the host as UTF-8; the installer reads them as code page 852.
std::vector<std::string> ToCp852(const std::vector<std::string>& args) {
  std::vector<std::string> converted;
  for (const std::string& arg : args) converted.push_back(Utf8ToCp852(arg).value_or(arg));
  return converted;
}

// False (after the message) when the file cannot be written whole: a shell function that
// reads it must not take a short or empty file for the final directory.
bool WriteFinalDir(DosServices& dos, const std::string& file) {
  if (file.empty()) return true;
  auto dir = dos.CurrentHostDir();
  std::ofstream out(HostPathFromUtf8(file), std::ios::trunc);
  if (dir) out << Utf8Of(*dir) << "\n";
  // Closing writes what is buffered: a full device fails only here.
  out.close();
  if (!out) {
    std::fprintf(stderr, "korvant: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

// No screen at all when asked for, or when a scenario is to run where no terminal is: the
// scenario asks nothing that needs one. A screen script always gets its headless screen.
bool RunsUnattended(const HostOptions& options, const std::vector<std::string>& installer_args) {
  if (!options.input_script.empty()) return false;
  if (options.unattended) return true;
  bool terminal = IsTerminal(StandardStream::kInput) && IsTerminal(StandardStream::kOutput);
  return !terminal && NamesScenario(installer_args);
}

}  // namespace

int ProgramEntry(const std::vector<std::string>& argv) {
  SplitArguments split = SplitHostOptions(
      std::vector<std::string>(argv.begin() + (argv.empty() ? 0 : 1), argv.end()));
  if (!split.error.empty()) return UsageError(split.error);
  if (split.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (split.options.version) {
    std::printf("korvant %s\n", KORVANT_VERSION);
    return 0;
  }
  if (!split.options.uninstall_log.empty()) return RunUninstall(split.options.uninstall_log, split.options.dry_run);

  DriveMap drives;
  std::error_code ec;
  drives.Map('C', std::filesystem::current_path(ec), false);
  if (!drives.AddList(EnvValue("KORVANT_DRIVES"))) {
    return UsageError("KORVANT_DRIVES must look like C=/dir;D=/dir");
  }
  for (const std::string& mapping : split.options.drive_specs) {
    if (!drives.AddMapping(mapping)) return UsageError("--drive must look like X=DIR, not " + mapping);
  }

  TrustedKeyChoice trusted = LoadTrustedKey(split.options.trusted_key, EnvValue("KORVANT_TRUSTED_KEY"));
  if (!trusted.error.empty()) return UsageError(trusted.error);
  std::string jobs_error;
  std::optional<int> jobs = ChooseUnpackJobs(split.options.jobs, EnvValue("KORVANT_JOBS"), jobs_error);
  if (!jobs) return UsageError(jobs_error);

  auto program = OwnProgramFile(argv.empty() ? "" : argv[0]);
  if (!program) return UsageError("cannot find the program file itself");
  std::string problem;
  auto program_path = ProgramDosPath(*program, drives, problem);
  if (!program_path) return UsageError(problem);

  DosServices dos(std::move(drives));
  std::unique_ptr<InstallLog> log;
  if (!split.options.log_file.empty()) {
    std::string error;
    log = InstallLog::Open(split.options.log_file, dos,
                           std::vector<std::string>(argv.begin() + (argv.empty() ? 0 : 1), argv.end()), error);
    if (log == nullptr) return UsageError(error);
  }
  ScenarioRecorder recorded_scenario;
  RunRecords records{log.get(), split.options.record_scenario.empty() ? nullptr : &recorded_scenario};
  ScreenOptions screen_options{split.options.input_script, split.options.dump_screen};
  std::vector<std::string> installer_args = ToCp852(split.installer_args);
  int exit_code = 0;
  try {
    if (RunsUnattended(split.options, installer_args)) {
      exit_code = RunUnattendedSequence(dos, *program_path, installer_args, records, trusted.key, *jobs);
    } else {
      exit_code = RunOnScreen(screen_options, [&](Screen& screen) {
        return RunStartupSequence(dos, screen, *program_path, installer_args, records, trusted.key, *jobs);
      });
    }
  } catch (const FatalError& error) {
    std::fprintf(stderr, "%s\n", error.Report().c_str());
    exit_code = error.code();
  } catch (const ProgramExit& exit) {
    std::printf("%s\n", exit.line().c_str());
    exit_code = exit.code();
  } catch (const std::bad_alloc&) {
    // Out of memory is the heap overflow of the run-time library; the report needs no memory.
    std::fputs("Runtime error 203: heap overflow\n", stderr);
    exit_code = kRtHeapOverflow;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvant: internal error: %s\n", error.what());
    exit_code = kInternalError;
  }
  if (!WriteFinalDir(dos, split.options.final_dir_file) && exit_code == 0) exit_code = kResultFileUnwritten;
  if (records.scenario != nullptr) {
    std::string error;
    if (!records.scenario->WriteTo(split.options.record_scenario, error)) {
      std::fprintf(stderr, "korvant: %s\n", error.c_str());
      if (exit_code == 0) exit_code = kResultFileUnwritten;
    }
  }
  // A run that did not come to its own end (a run-time error, the external program, a
  // screen script that failed) still closes its record.
  if (log != nullptr) log->End("ended-early", exit_code);
  return exit_code;
}

int ProgramEntry(int argc, char** argv) { return ProgramEntry(ProgramArguments(argc, argv)); }

}  // namespace korvant
