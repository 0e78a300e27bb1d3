#include "system/external_program.h"

#include "dos/program_exec.h"
#include "dos/fatal_error.h"
#include "dos/program_exit.h"
#include "package/command_stream.h"  // LeavesTargetDir
#include "system/system_change.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kCallCapacity = 80;

void EnterDirectory(DosServices& dos, const std::string& dir) {
  bool entered = dos.ChangeDir(dir);
  if (entered && dir.size() >= 2 && dir[1] == ':') entered = dos.SelectDrive(dir[0]);
  if (!entered) ThrowFatal(dos.LastError(), "cannot change directory to", dir);
}

}  // namespace

ExternalCall BuildExternalCall(std::string_view command, std::string_view work_dir,
                               std::string_view comspec) {
  ExternalCall call;
  std::string text(command);
  std::string prefix = std::string(work_dir) + "\\";
  if (std::size_t bat = text.find(".BAT"); bat != std::string::npos) {
    call.through_comspec = true;
    call.program = comspec;
    call.parameters = "/C " + prefix + text.erase(bat, 4);
  } else if (std::size_t blank = text.find(' '); blank != std::string::npos) {
    call.program = prefix + text.substr(0, blank);
    call.parameters = text.substr(blank + 1);
  } else {
    call.program = prefix + text;
  }
  // COMSPEC names a host program, which keeps its whole path.
  if (!call.through_comspec) call.program = CutTo(call.program, kCallCapacity);
  call.parameters = CutTo(call.parameters, kCallCapacity);
  return call;
}

void RunExternalProgram(const SystemChange& change, std::string_view command_dir, std::string_view command) {
  DosServices& dos = change.dos;
  char drive = dos.CurrentDrive();
  std::string dir = dos.CurrentDir();
  std::string work_dir(command_dir);
  EnterDirectory(dos, work_dir);

  std::string text = UpperCase(Trim(command));
  ExternalCall call = BuildExternalCall(text, work_dir, dos.GetEnv("COMSPEC"));
  // The program is a name from the package: like every such name it stays in its folder,
  // and fails as a path that does not exist when it would leave it.
  bool refused = LeavesTargetDir(std::string_view(text).substr(0, text.find(' ')));
  change.prompts->SuspendScreen();
  int exit_status = -1;
  int error = refused                ? static_cast<int>(kDosPathNotFound)
              : call.through_comspec ? ExecuteHostProgram(dos, call.program, call.parameters, &exit_status)
                                     : ExecuteProgram(dos, call.program, call.parameters, &exit_status);
  change.prompts->ResumeScreen();

  // The installer goes on in the directory it was in before the call.
  dos.SelectDrive(drive);
  dos.ChangeDir(dir);
  change.events->ProgramRun({call.program, call.parameters, error, exit_status});
  if (error != 0) {
    throw ProgramExit(error, "chyba cislo " + std::to_string(error) + " pri volani externiho programu");
  }
}

}  // namespace korvant
