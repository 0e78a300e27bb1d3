#pragma once
// What the host the tests run on does differently from the one they were written for.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "pack/manifest/package_model.h"

namespace korvant::testing {

// Whether the tests run under wine rather than on Windows itself (never on other hosts).
bool RunningUnderWine();

// DOS attributes as they can be compared on this host: wine shows every file with the archive
// bit (0x20) whatever was set, where Windows keeps what was set, so under wine the bit is left
// out of the comparison; everywhere else they are as given.
std::optional<uint8_t> ComparableAttributes(std::optional<uint8_t> attributes);

// Whether every host file name is Unicode (Windows), where a POSIX name is bytes that need
// not be UTF-8.
bool HostNamesAreUnicode();

// Text as a program of this host wrote it, its line ends made "\n": Windows writes "\r\n"
// in text mode; elsewhere the text is as given.
std::string FromHostText(std::string text);

// Sets an environment variable of the tests' own process, or removes it (nullopt).
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

// The demo product as this host can install it whole: it closes with a shell script, which
// Windows cannot start (DOS error 11, as the installer rightly reports), so on Windows its
// closing program is a batch file run through the command interpreter instead.
void AdaptDemoToHost(PackageModel& model);

// Places the built program `program` in `folder` as a supplier ships it, under `name`: a link
// on POSIX (a program is known by the name it was started under), a hard link or a copy named
// NAME.EXE on Windows. Returns the program's path there.
std::filesystem::path PlaceProgram(const std::filesystem::path& program, const std::filesystem::path& folder,
                                   const std::string& name);

}  // namespace korvant::testing
