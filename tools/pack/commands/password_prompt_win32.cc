#include <windows.h>

#include <cstdlib>

#include "dos/host_files.h"
#include "pack/commands/password_prompt.h"

namespace korvant {
namespace {

// One line typed on the console with the echo off; nullopt when nothing could be read.
std::optional<std::string> ReadHidden(HANDLE input, HANDLE output, const char* prompt) {
  DWORD saved = 0;
  if (!GetConsoleMode(input, &saved)) return std::nullopt;
  // The modes belong to the console and outlive the program: Ctrl-C arrives as a character
  // while the echo is off, so that the modes are put back before the program ends on it.
  SetConsoleMode(input, (saved | ENABLE_LINE_INPUT) & ~(ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT));
  DWORD written = 0;
  std::wstring wide_prompt = HostPathFromUtf8(prompt).native();
  WriteConsoleW(output, wide_prompt.data(), static_cast<DWORD>(wide_prompt.size()), &written, nullptr);
  std::wstring line;
  bool ended = false;
  bool interrupted = false;
  wchar_t c;
  DWORD got = 0;
  while (ReadConsoleW(input, &c, 1, &got, nullptr) && got == 1) {
    if (c == L'\r' || c == L'\n') {
      ended = true;
      break;
    }
    if (c == 3) {  // Ctrl-C
      interrupted = true;
      break;
    }
    line.push_back(c);
  }
  SetConsoleMode(input, saved);
  WriteConsoleW(output, L"\r\n", 2, &written, nullptr);
  if (interrupted) std::exit(130);
  if (!ended) return std::nullopt;
  return Utf8Of(std::filesystem::path(line));
}

}  // namespace

std::optional<std::string> ReadSigningPassword(const char* prompt, bool confirm, std::string& error) {
  if (const char* value = std::getenv("KORVANT_SIGN_PASSWORD")) return std::string(value);
  HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
  HANDLE output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  std::optional<std::string> password, again;
  if (input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE) {
    password = ReadHidden(input, output, prompt);
    if (password && confirm) again = ReadHidden(input, output, "Password (again): ");
  }
  bool console = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE;
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
  if (!console) {
    error = "no password: set KORVANT_SIGN_PASSWORD or run on a console";
    return std::nullopt;
  }
  if (!password || (confirm && !again)) {
    error = "no password was typed";
    return std::nullopt;
  }
  if (confirm && *again != *password) {
    error = "the two passwords differ";
    return std::nullopt;
  }
  return password;
}

}  // namespace korvant
