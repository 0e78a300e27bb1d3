/*
 * A standard stream counts as a console when GetConsoleMode succeeds on its handle, which fails
 * for a file, a pipe or a missing handle.
 */
#include <windows.h>

#include "dos/standard_streams.h"

namespace korvant {

bool IsTerminal(StandardStream stream) {
  DWORD which = stream == StandardStream::kInput ? STD_INPUT_HANDLE
                : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                    : STD_ERROR_HANDLE;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace korvant
