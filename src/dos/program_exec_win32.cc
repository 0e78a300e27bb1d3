#include <windows.h>

#include <vector>

#include "dos/program_exec.h"
#include "dos/win32_error.h"
#include "text/cp852.h"

namespace korvant {
namespace {

std::wstring Wide(const std::string& utf8) { return HostPathFromUtf8(utf8).native(); }

// One argument as the Windows runtime takes a command line apart again: quoted when it holds
// a blank or a quote, backslashes before a quote doubled.
void AppendArgument(std::wstring& line, const std::wstring& argument) {
  if (!line.empty()) line += L' ';
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
    line += argument;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

// The program and the command tail split at blanks, as one command line.
std::wstring CommandLine(const std::wstring& program, std::string_view tail) {
  std::wstring line;
  AppendArgument(line, program);
  std::size_t pos = 0;
  while (pos < tail.size()) {
    std::size_t start = tail.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = std::min(tail.find(' ', start), tail.size());
    AppendArgument(line, Wide(Cp852ToUtf8(tail.substr(start, end - start))));
    pos = end;
  }
  return line;
}

BOOL WINAPI IgnoreInterrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

// Ctrl-C and Ctrl-Break ignored by the installer for the life of the object. A handler, not
// the ignore flag, which the child would inherit.
class InterruptsIgnored {
 public:
  InterruptsIgnored() { SetConsoleCtrlHandler(IgnoreInterrupt, TRUE); }
  ~InterruptsIgnored() { SetConsoleCtrlHandler(IgnoreInterrupt, FALSE); }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;
};

int Spawn(const std::wstring& program, std::string_view tail, const std::filesystem::path& work_dir,
          int* exit_status) {
  std::wstring line = CommandLine(program, tail);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  InterruptsIgnored interrupts_ignored;
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, work_dir.c_str(),
                      &startup, &process)) {
    return LastWindowsError();
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (exit_status != nullptr) *exit_status = static_cast<int>(code);
  return kDosOk;
}

// Whether the file is a Windows program: an MZ header whose new header is a PE one. A plain
// MZ file is a DOS program, an NE or LE one a 16-bit Windows or DOS extender program; none of
// them runs here.
int CheckWindowsProgram(const std::filesystem::path& host) {
  HANDLE file = CreateFileW(host.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastWindowsError();
  auto read_at = [file](LONG at, void* buffer, DWORD size) {
    LARGE_INTEGER position;
    position.QuadPart = at;
    DWORD got = 0;
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && ReadFile(file, buffer, size, &got, nullptr) &&
           got == size;
  };
  unsigned char head[64] = {};
  unsigned char signature[4] = {};
  bool windows = read_at(0, head, sizeof head) && head[0] == 'M' && head[1] == 'Z';
  if (windows) {
    LONG new_header = static_cast<LONG>(head[60] | (head[61] << 8) | (head[62] << 16) | (uint32_t{head[63]} << 24));
    windows = new_header > 0 && read_at(new_header, signature, sizeof signature) &&
              signature[0] == 'P' && signature[1] == 'E' && signature[2] == 0 && signature[3] == 0;
  }
  DWORD type = GetFileType(file);
  CloseHandle(file);
  if (type != FILE_TYPE_DISK) return kDosBadFormat;
  return windows ? kDosOk : kDosBadFormat;
}

}  // namespace

int ExecuteProgram(DosServices& dos, std::string_view program, std::string_view tail, int* exit_status) {
  if (exit_status != nullptr) *exit_status = -1;
  std::optional<uint8_t> attributes = dos.GetAttributes(program);
  if (!attributes) return dos.LastError();
  if (*attributes & kAttrDirectory) return kDosAccessDenied;
  if (dos.IsLink(program)) return kDosAccessDenied;
  std::optional<std::filesystem::path> host = dos.HostPath(program);
  std::optional<std::filesystem::path> work_dir = dos.CurrentHostDir();
  if (!host || !work_dir) return dos.LastError();
  if (int error = CheckWindowsProgram(*host); error != kDosOk) return error;
  return Spawn(std::filesystem::absolute(*host).native(), tail, *work_dir, exit_status);
}

int ExecuteHostProgram(DosServices& dos, const std::string& host_program, std::string_view tail,
                       int* exit_status) {
  if (exit_status != nullptr) *exit_status = -1;
  if (host_program.empty()) return kDosFileNotFound;
  std::optional<std::filesystem::path> work_dir = dos.CurrentHostDir();
  if (!work_dir) return dos.LastError();
  return Spawn(Wide(host_program), tail, *work_dir, exit_status);
}

}  // namespace korvant
