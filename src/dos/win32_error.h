#pragma once
// Windows error codes as DOS error codes, for the Windows host files only. The codes below 89
// are DOS's own; the later ones are mapped to the DOS code that fits.

#include "dos/dos_error.h"

namespace korvant {

DosError DosErrorFromWindows(unsigned long code);

// The DOS error code of the calling thread's last Windows error.
DosError LastWindowsError();

}  // namespace korvant
