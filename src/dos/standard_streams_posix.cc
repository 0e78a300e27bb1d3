/*
 * A standard stream counts as a terminal when isatty returns 1 for its descriptor; a file or pipe
 * gives 0.
 */
#include <unistd.h>

#include "dos/standard_streams.h"

namespace korvant {

bool IsTerminal(StandardStream stream) {
  int fd = stream == StandardStream::kInput ? STDIN_FILENO
           : stream == StandardStream::kOutput ? STDOUT_FILENO
                                               : STDERR_FILENO;
  return ::isatty(fd) == 1;
}

}  // namespace korvant
