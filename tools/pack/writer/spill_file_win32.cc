/*
 * Makes the work file in the user's temporary folder. It gets the folder and a unique name from
 * Windows, reopens that file so it is deleted on close, and wraps the handle as a C stream.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "pack/writer/spill_file.h"

namespace korvant {

std::FILE* OpenSpillFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  // GetTempPathW returns the size it needs when the buffer is too small, hence the check against
  // MAX_PATH.
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"kvp", 0, name) == 0) return nullptr;
  // GetTempFileNameW has made the file; this handle replaces it and takes it away on close.
  HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DeleteFileW(name);
    return nullptr;
  }
  // After this call the descriptor owns the handle. On later failures only the descriptor is
  // closed, which also closes the handle.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "w+b");
  if (file == nullptr) _close(fd);
  return file;
}

}  // namespace korvant
