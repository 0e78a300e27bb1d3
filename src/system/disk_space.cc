/*
 * Decides whether a size in KiB fits on the drive of a path. A missing drive or too little space
 * is reported in a message box, with the size shown in MB.
 */
#include "system/disk_space.h"

#include <cstdio>

#include "system/system_change.h"
#include "text/strings.h"

namespace korvant {
namespace {

// Any argument equal to /F, in any letter case and at any position in the list, switches the check
// off.
bool CheckSwitchedOff(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (UpperCase(argument) == "/F") return true;
  }
  return false;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string MegabyteFigure(int32_t size_kib) {
  char figure[32];
  // For example, 1536 KiB gives "1.50" and 512 KiB gives "0.50"; the width of 4 pads shorter
  // figures.
  std::snprintf(figure, sizeof figure, "%4.2f", size_kib / 1024.0);
  return figure;
}

bool CheckDiskSpace(const SystemChange& change, const std::vector<std::string>& arguments, int32_t size_kib,
                    const std::string& path, MessageId no_space) {
  if (CheckSwitchedOff(arguments)) return true;
  if (size_kib == 0 || path.empty()) return true;
  char drive = UpCaseChar(path[0]);
  // A first character that is no letter after upper-casing, such as a backslash, is handled like a
  // drive that FreeSpace reports as missing.
  int32_t free_bytes = IsDriveLetter(drive) ? change.dos.FreeSpace(drive) : -1;
  const Messages& messages = change.messages;
  if (free_bytes == -1) {
    change.prompts->MessageBox(messages.Text(MessageId::kAlertTitle),
                               messages.Text(MessageId::kNoSuchDrive, std::string(1, drive)), mbOK);
    return false;
  }
  // In 64 bits: a size of 2 GiB or more must not wrap round into "it fits".
  if (int64_t{size_kib} * 1024 > free_bytes) {
    change.prompts->MessageBox(messages.Text(MessageId::kAlertTitle),
                               messages.Text(no_space, MegabyteFigure(size_kib)), mbOK);
    return false;
  }
  return true;
}

}  // namespace korvant
