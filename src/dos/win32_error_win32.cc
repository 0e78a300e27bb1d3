/*
 * Translates Windows error codes into DOS error codes. Common codes are grouped under the nearest
 * DOS meaning, any other code below 89 passes through as the same number, and the rest become the
 * general failure. LastWindowsError reads the thread's last error, so it must be called right
 * after the failing call, before another call can change it.
 */
#include <windows.h>

#include "dos/win32_error.h"

namespace korvant {

DosError DosErrorFromWindows(unsigned long code) {
  switch (code) {
    case ERROR_SUCCESS: return kDosOk;
    case ERROR_FILE_NOT_FOUND: return kDosFileNotFound;
    // A bad, overlong or unresolvable name, or a name that is not a directory, counts as path not
    // found.
    case ERROR_PATH_NOT_FOUND: case ERROR_INVALID_NAME: case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: case ERROR_BAD_PATHNAME: case ERROR_CANT_RESOLVE_FILENAME:
      return kDosPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kDosTooManyOpenFiles;
    // Sharing and lock violations, existing targets, non-empty directories and moves across
    // devices all come out as access denied.
    case ERROR_ACCESS_DENIED: case ERROR_SHARING_VIOLATION: case ERROR_LOCK_VIOLATION:
    case ERROR_DIR_NOT_EMPTY: case ERROR_ALREADY_EXISTS: case ERROR_NOT_SAME_DEVICE:
    case ERROR_CANT_ACCESS_FILE: case ERROR_PRIVILEGE_NOT_HELD: case ERROR_BUSY:
      return kDosAccessDenied;
    case ERROR_INVALID_HANDLE: return kDosInvalidHandle;
    case ERROR_NOT_ENOUGH_MEMORY: case ERROR_OUTOFMEMORY: return kDosNotEnoughMemory;
    case ERROR_BAD_FORMAT: case ERROR_BAD_EXE_FORMAT: case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_INVALID_EXE_SIGNATURE:
      return kDosBadFormat;
    case ERROR_INVALID_DRIVE: return kDosInvalidDrive;
    case ERROR_CURRENT_DIRECTORY: return kDosCurrentDirectory;
    case ERROR_NO_MORE_FILES: return kDosNoMoreFiles;
    case ERROR_WRITE_PROTECT: return kDosWriteProtected;
    case ERROR_WRITE_FAULT: case ERROR_DISK_FULL: case ERROR_HANDLE_DISK_FULL: case ERROR_FILE_TOO_LARGE:
      return kDosWriteFault;
    case ERROR_READ_FAULT: case ERROR_CRC: case ERROR_SECTOR_NOT_FOUND: return kDosReadFault;
    case ERROR_FILE_EXISTS: return kDosFileExists;
    // An unlisted code below 89 is cast unchanged, so code 19 becomes DOS error 19, while 1392
    // becomes the general failure.
    default: return code < 89 ? static_cast<DosError>(code) : kDosGeneralFailure;
  }
}

DosError LastWindowsError() { return DosErrorFromWindows(GetLastError()); }

}  // namespace korvant
