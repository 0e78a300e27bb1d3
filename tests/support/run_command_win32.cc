#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cwctype>
#include <map>

#include "support/host_quirks.h"
#include "support/run_command.h"

namespace korvant::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

// One argument as the C runtime and CommandLineToArgvW take it apart again: in quotes when it
// holds a blank or a quote or is empty; a quote escaped, and the backslashes before a quote
// (the closing one included) doubled.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  for (std::size_t i = 0;; ++i) {
    std::size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted += arg[i];
  }
  return quoted + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& args) {
  std::wstring line;
  for (const std::string& arg : args) {
    if (!line.empty()) line += L' ';
    line += Quoted(Wide(arg));
  }
  return line;
}

// Names compare as Windows compares them, without regard to case.
struct IgnoringCase {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
      return std::towupper(x) < std::towupper(y);
    });
  }
};

// The tests' environment with the command's changes, as a block CreateProcessW takes: sorted
// "NAME=VALUE" entries, each ended by a zero, and one zero more.
std::wstring EnvironmentBlock(const Command& command) {
  std::map<std::wstring, std::wstring, IgnoringCase> variables;
  wchar_t* current = GetEnvironmentStringsW();
  for (const wchar_t* entry = current; *entry != L'\0'; entry += wcslen(entry) + 1) {
    std::wstring text = entry;
    std::size_t equals = text.find(L'=', 1);  // "=C:=C:\DIR" names a drive's directory
    if (equals != std::wstring::npos) variables[text.substr(0, equals)] = text;
  }
  FreeEnvironmentStringsW(current);
  for (const std::string& change : command.environment) {
    std::wstring text = Wide(change);
    std::size_t equals = text.find(L'=');
    if (equals == std::wstring::npos) {
      variables.erase(text);
    } else {
      variables[text.substr(0, equals)] = text;
    }
  }
  std::wstring block;
  for (const auto& [name, entry] : variables) block.append(entry).push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

HANDLE InheritableFile(const wchar_t* path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Takes what waits in the pipe without blocking; false once the pipe is closed.
bool TakeAvailable(HANDLE pipe, std::string& output) {
  char buffer[4096];
  for (;;) {
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return false;
    if (available == 0) return true;
    DWORD n = 0;
    if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &n, nullptr)) return false;
    output.append(buffer, n);
  }
}

}  // namespace

CommandResult RunCommand(const Command& command) {
  CommandResult result;
  if (command.args.empty()) return result;

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr, write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 1 << 20)) return result;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  std::wstring input = command.input.empty() ? L"NUL" : command.input.wstring();
  HANDLE in = InheritableFile(input.c_str(), GENERIC_READ, OPEN_EXISTING);
  HANDLE null_out = InheritableFile(L"NUL", GENERIC_WRITE, OPEN_EXISTING);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = command.collect_standard_output ? write_end : null_out;
  startup.hStdError = write_end;
  std::wstring line = CommandLine(command.args);
  std::wstring environment = EnvironmentBlock(command);
  std::wstring directory = command.directory.wstring();
  DWORD flags = CREATE_UNICODE_ENVIRONMENT | (command.detached ? DETACHED_PROCESS : 0);
  PROCESS_INFORMATION process{};
  bool started = in != INVALID_HANDLE_VALUE &&
                 CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, flags, environment.data(),
                                directory.empty() ? nullptr : directory.c_str(), &startup, &process);
  CloseHandle(write_end);
  if (in != INVALID_HANDLE_VALUE) CloseHandle(in);
  if (null_out != INVALID_HANDLE_VALUE) CloseHandle(null_out);
  if (!started) {
    result.output = "cannot start " + command.args.front() + " (Windows error " + std::to_string(GetLastError()) + ")";
    CloseHandle(read_end);
    return result;
  }
  CloseHandle(process.hThread);

  // Reads until the program has ended, then takes what is left; a program it started that
  // still holds the output open does not keep the test waiting.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(command.timeout_seconds);
  bool output_open = true;
  for (;;) {
    if (output_open) output_open = TakeAvailable(read_end, result.output);
    if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) {
      if (output_open) TakeAvailable(read_end, result.output);
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, INFINITE);
      result.timed_out = true;
      break;
    }
  }
  // The C runtime of the programs writes "\r\n" for "\n" in text mode.
  result.output = FromHostText(std::move(result.output));
  DWORD exit_code = 0;
  GetExitCodeProcess(process.hProcess, &exit_code);
  result.exit_code = static_cast<int>(exit_code);
  CloseHandle(process.hProcess);
  CloseHandle(read_end);
  return result;
}

}  // namespace korvant::testing
