#pragma once
// errno values as DOS error codes, for the POSIX host files only: the one place where they
// are mapped.

#include "dos/dos_error.h"

namespace korvant {

DosError DosErrorFromErrno(int err);

}  // namespace korvant
