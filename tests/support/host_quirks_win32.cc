#include <windows.h>

#include "support/host_quirks.h"

#include <cstdlib>

namespace korvant::testing {

// Wine's ntdll exports its version; Windows' has no such function.
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool HostNamesAreUnicode() { return true; }

std::string FromHostText(std::string text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  return lines;
}

void AdaptDemoToHost(PackageModel& model) {
  for (BlockModel& block : model.blocks) {
    if (block.external_command != "UKAZKA.SH") continue;
    block.external_command = "UKAZKA.BAT";
    block.stream.push_back(PackedFile{"UKAZKA.BAT", 0x20, 0x20810000, "@ECHO OFF\r\nECHO Korvant Demo je nainstalovano v %CD%.\r\nDIR /B\r\n",
                                      std::nullopt});
  }
}

// The C library's copy of the environment and the process's own, which programs started from
// here inherit; an empty value removes the variable.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
  _putenv_s(name.c_str(), value ? value->c_str() : "");
}

std::filesystem::path PlaceProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                                   const std::string& name) {
  std::filesystem::path placed = folder / (name + ".EXE");
  std::error_code linked;
  std::filesystem::create_hard_link(program, placed, linked);
  if (linked) std::filesystem::copy_file(program, placed);
  return placed;
}

}  // namespace korvant::testing
