/*
 * Carries out the host file interface with wide Win32 calls, converting paths through char8_t
 * strings so UTF-8 never passes through the ANSI code page. Entries are described by briefly
 * opening a handle with only attribute rights and reading its file information. Windows keeps the
 * DOS attribute bits itself, so attributes are read and written directly. HostHandle holds the
 * HANDLE value, and the integer -1 stands for INVALID_HANDLE_VALUE. Failures become DOS codes
 * through LastWindowsError or DosErrorFromWindows.
 */
#include <windows.h>

#include <cwctype>
#include <string>

#include "dos/dos_error.h"
#include "dos/dos_services.h"
#include "dos/host_files.h"
#include "dos/win32_error.h"

namespace korvant {
namespace {

// Every handle shares read, write and delete, so it never stops others from opening, renaming or
// deleting the same file.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The DOS attributes Windows keeps itself, bit for bit.
constexpr DWORD kDosBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
// Seconds from 1601-01-01 (Windows) to 1970-01-01 (time_t), in 100 ns steps.
constexpr int64_t kEpochDifference = 116444736000000000LL;

// Reverses the reinterpret_cast made when each handle is handed out.
HANDLE AsHandle(HostHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// Truncates toward zero, like the clock's own conversion.
std::time_t TimeOf(const FILETIME& time) {
  int64_t ticks = (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<std::time_t>((ticks - kEpochDifference) / 10000000);
}

// For example, t = 0 gives kEpochDifference ticks, the Windows count for the start of 1970.
FILETIME FileTimeOf(std::time_t t) {
  int64_t ticks = static_cast<int64_t>(t) * 10000000 + kEpochDifference;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(ticks);
  time.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return time;
}

// The directory bit decides first; a disk file is a file, and pipes and character devices are
// other. Permissions stay 0 because Windows has no POSIX mode.
HostEntry EntryOf(const BY_HANDLE_FILE_INFORMATION& info, DWORD type) {
  HostEntry entry;
  bool directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.kind = directory                 ? HostEntry::Kind::kDirectory
               : type == FILE_TYPE_DISK ? HostEntry::Kind::kFile
                                        : HostEntry::Kind::kOther;
  entry.writable = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
  entry.id = {info.dwVolumeSerialNumber,
              (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  entry.size = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  entry.modified = TimeOf(info.ftLastWriteTime);
  return entry;
}

// Opens an entry only to look at it; `follow` false opens a link itself.
HANDLE OpenToLookAt(const std::filesystem::path& path, bool follow) {
  // Backup semantics let a folder be opened as a handle; attribute rights suffice for
  // GetFileInformationByHandle and need no read access.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

// The raw attributes are optional so callers can test the reparse-point bit, which HostEntry does
// not keep.
bool Describe(HANDLE handle, HostEntry& entry, DWORD* attributes = nullptr) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  entry = EntryOf(info, GetFileType(handle));
  if (attributes != nullptr) *attributes = info.dwFileAttributes;
  return true;
}

// The -1 matches kNoHostHandle and the integer value of INVALID_HANDLE_VALUE, and also marks a
// failed seek or size.
int64_t Failed(int& error) {
  error = LastWindowsError();
  return -1;
}

// A path that compares as Windows compares names: upper case, backslashes.
std::wstring Folded(const std::filesystem::path& path) {
  std::wstring text = path.native();
  // towupper compares one UTF-16 unit at a time; "c:/Data/" folds to "C:\DATA".
  for (wchar_t& c : text) c = c == L'/' ? L'\\' : static_cast<wchar_t>(std::towupper(c));
  while (text.size() > 3 && text.back() == L'\\') text.pop_back();
  return text;
}

}  // namespace

std::filesystem::path HostPathFromUtf8(std::string_view utf8) {
  // Building from a char8_t string makes the bytes read as UTF-8 and not in the ANSI code page.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool HostNamesIgnoreCase() { return true; }

bool LookAtHostPath(const std::filesystem::path& path, HostEntry& entry) {
  HANDLE handle = OpenToLookAt(path, true);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = Describe(handle, entry);
  CloseHandle(handle);
  return known;
}

bool LookAtHostEntry(const std::filesystem::path& path, HostEntry& entry, bool& is_link) {
  is_link = false;
  HANDLE handle = OpenToLookAt(path, false);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD attributes = 0;
  bool known = Describe(handle, entry, &attributes);
  CloseHandle(handle);
  if (!known) return false;
  // Any reparse point counts as a link, junctions included; its target is then looked at, and an
  // empty entry marks a dangling one.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    is_link = true;
    if (!LookAtHostPath(path, entry)) entry = HostEntry{};
  }
  return true;
}

std::optional<std::filesystem::path> RealHostPath(const std::filesystem::path& path) {
  HANDLE handle = OpenToLookAt(path, true);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::wstring real(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
  // A buffer that is too small makes the call return the size it needs, so it is resized once and
  // asked again.
  if (length >= real.size()) {
    real.resize(length + 1);
    length = GetFinalPathNameByHandleW(handle, real.data(), static_cast<DWORD>(real.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(handle);
  // Zero is failure, and a length that still does not fit means the path grew between the two
  // calls.
  if (length == 0 || length >= real.size()) return std::nullopt;
  real.resize(length);
  // The extended prefix is stripped: "\\?\C:\x" becomes "C:\x" and "\\?\UNC\srv\share" becomes
  // "\\srv\share".
  if (real.starts_with(L"\\\\?\\UNC\\")) real = L"\\\\" + real.substr(8);
  else if (real.starts_with(L"\\\\?\\")) real = real.substr(4);
  return std::filesystem::path(real);
}

bool IsSameOrBelow(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  std::wstring real = Folded(inner), real_root = Folded(outer);
  if (real.compare(0, real_root.size(), real_root) != 0) return false;
  // A root that ends in a backslash, such as "C:\", has everything on its drive below it;
  // "C:\DATABASE" is not below "C:\DATA".
  return real.size() == real_root.size() || real_root.back() == L'\\' || real[real_root.size()] == L'\\';
}

uint8_t HostAttributes(const std::filesystem::path& path, const HostEntry& entry) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  // When the attributes cannot be read, the directory and read-only bits are rebuilt from the
  // entry, and hidden, system and archive read as clear.
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return static_cast<uint8_t>((entry.is_directory() ? kAttrDirectory : 0) | (entry.writable ? 0 : kAttrReadOnly));
  }
  // Masking drops Windows-only bits such as reparse-point or compressed.
  return static_cast<uint8_t>(attributes & kDosBits);
}

int SetHostAttributes(const std::filesystem::path& path, const HostEntry& entry, uint8_t attributes) {
  DWORD wanted = attributes & (kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive);
  // A folder keeps its own read-only state, as on the other hosts.
  if (entry.is_directory()) {
    DWORD now = GetFileAttributesW(path.c_str());
    if (now == INVALID_FILE_ATTRIBUTES) return LastWindowsError();
    // A folder that is read-only stays so, and one that is not stays writable, whatever was asked.
    wanted = (wanted & ~FILE_ATTRIBUTE_READONLY) | (now & FILE_ATTRIBUTE_READONLY);
  }
  // FILE_ATTRIBUTE_NORMAL stands for no attributes at all and is valid only alone.
  if (!SetFileAttributesW(path.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted)) return LastWindowsError();
  return kDosOk;
}

int MakeHostFileWritable(const std::filesystem::path& path, const HostEntry& entry) {
  if (entry.writable || entry.is_directory()) return kDosOk;
  DWORD now = GetFileAttributesW(path.c_str());
  if (now == INVALID_FILE_ATTRIBUTES) return LastWindowsError();
  // Clears read-only and keeps only the other DOS bits that SetFileAttributesW accepts.
  DWORD wanted = now & ~FILE_ATTRIBUTE_READONLY & (kDosBits & ~FILE_ATTRIBUTE_DIRECTORY);
  if (!SetFileAttributesW(path.c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted)) return LastWindowsError();
  return kDosOk;
}

HostHandle OpenHostFile(const std::filesystem::path& path, HostAccess access, int& error) {
  bool write = access == HostAccess::kReadWrite;
  bool no_link = access != HostAccess::kRead;
  DWORD rights = write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  // For the no-link accesses, a link is opened as itself, so the check below can see it and refuse
  // it.
  DWORD flags = FILE_ATTRIBUTE_NORMAL | (no_link ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle = CreateFileW(path.c_str(), rights, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(error);
  // What was opened may have changed since the look-up: it must still be a regular file, and
  // one opened for writing no link.
  HostEntry entry;
  DWORD attributes = 0;
  // The opened object is checked: a folder or anything not on disk is reported as not found.
  if (!Describe(handle, entry, &attributes) || !entry.is_file()) {
    CloseHandle(handle);
    error = kDosFileNotFound;
    return kNoHostHandle;
  }
  if (no_link && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    CloseHandle(handle);
    error = kDosAccessDenied;
    return kNoHostHandle;
  }
  return reinterpret_cast<HostHandle>(handle);
}

HostHandle OpenHostAppend(const std::filesystem::path& path, int& error) {
  // Append rights without general write rights make each write land at the end; other openers may
  // read or delete but not write.
  HANDLE handle = CreateFileW(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(error);
  return reinterpret_cast<HostHandle>(handle);
}

HostHandle CreateHostFile(const std::filesystem::path& path, HostCreation creation, int& error) {
  DWORD flags = FILE_FLAG_OPEN_REPARSE_POINT;
  DWORD disposition = CREATE_NEW;
  if (creation == HostCreation::kTruncate) {
    disposition = CREATE_ALWAYS;
    // Windows refuses to replace a hidden or system file unless the new one keeps those bits;
    // the file keeps its attributes as it does on the other hosts.
    DWORD now = GetFileAttributesW(path.c_str());
    // For example, truncating a hidden file asks for hidden again; leaving the bit off makes
    // Windows refuse with access denied.
    if (now != INVALID_FILE_ATTRIBUTES) flags |= now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  }
  // NORMAL is added only when no other attribute is asked for, since it must stand alone.
  if ((flags & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0) flags |= FILE_ATTRIBUTE_NORMAL;
  HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, disposition, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    // Both codes mean the name is taken and become the DOS "file exists" code.
    error = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS ? kDosFileExists : DosErrorFromWindows(code);
    return kNoHostHandle;
  }
  return reinterpret_cast<HostHandle>(handle);
}

int SetHostFilePermissions(HostHandle, uint32_t) { return kDosOk; }

int32_t ReadHostFile(HostHandle handle, void* buffer, int32_t count, int& error) {
  DWORD done = 0;
  if (!ReadFile(AsHandle(handle), buffer, static_cast<DWORD>(count), &done, nullptr)) {
    // End of file and a pipe whose writer has closed both read as 0 bytes, as at the end of a
    // POSIX file.
    if (GetLastError() == ERROR_HANDLE_EOF || GetLastError() == ERROR_BROKEN_PIPE) return 0;
    return static_cast<int32_t>(Failed(error));
  }
  return static_cast<int32_t>(done);
}

int32_t WriteHostFile(HostHandle handle, const void* buffer, int32_t count, int& error) {
  int32_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < count) {
    DWORD written = 0;
    if (!WriteFile(AsHandle(handle), in + done, static_cast<DWORD>(count - done), &written, nullptr)) {
      error = LastWindowsError();
      break;
    }
    // A success that writes nothing would otherwise loop forever.
    if (written == 0) {
      error = kDosWriteFault;
      break;
    }
    done += static_cast<int32_t>(written);
  }
  return done;
}

int64_t SeekHostFile(HostHandle handle, int64_t position, bool relative, int& error) {
  LARGE_INTEGER distance, moved;
  distance.QuadPart = position;
  // A move to before the start of the file fails here and returns -1.
  if (!SetFilePointerEx(AsHandle(handle), distance, &moved, relative ? FILE_CURRENT : FILE_BEGIN)) {
    return Failed(error);
  }
  return moved.QuadPart;
}

int64_t HostFileSize(HostHandle handle, int& error) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(AsHandle(handle), &size)) return Failed(error);
  return size.QuadPart;
}

bool CloseHostFile(HostHandle handle, int& error) {
  if (CloseHandle(AsHandle(handle))) return true;
  error = LastWindowsError();
  return false;
}

bool SetHostFileTime(HostHandle handle, std::time_t modified, int& error) {
  FILETIME time = FileTimeOf(modified);
  // Null creation and access times leave those two unchanged.
  if (SetFileTime(AsHandle(handle), nullptr, nullptr, &time)) return true;
  error = LastWindowsError();
  return false;
}

std::optional<std::time_t> HostFileTime(HostHandle handle, int& error) {
  FILETIME written;
  if (!GetFileTime(AsHandle(handle), nullptr, nullptr, &written)) {
    error = LastWindowsError();
    return std::nullopt;
  }
  return TimeOf(written);
}

int RemoveHostFile(const std::filesystem::path& path) {
  if (DeleteFileW(path.c_str())) return kDosOk;
  DWORD code = GetLastError();
  // The attributes show why the delete failed; if they cannot be read either, the first error is
  // the one reported.
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return DosErrorFromWindows(code);
  // A link to a folder is a folder entry of its own.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      RemoveDirectoryW(path.c_str())) {
    return kDosOk;
  }
  // A read-only file goes as on POSIX, where only the folder's rights count (the DOS services
  // refuse one before they get here; the uninstall takes away what it installed read-only).
  if (code == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_READONLY) &&
      !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // Read-only is cleared and the delete is retried; if that fails too, the old attributes are
    // put back and the second error is reported.
    DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY & (kDosBits & ~FILE_ATTRIBUTE_DIRECTORY);
    if (SetFileAttributesW(path.c_str(), writable == 0 ? FILE_ATTRIBUTE_NORMAL : writable)) {
      if (DeleteFileW(path.c_str())) return kDosOk;
      code = GetLastError();
      SetFileAttributesW(path.c_str(), attributes & (kDosBits & ~FILE_ATTRIBUTE_DIRECTORY));
    }
  }
  return DosErrorFromWindows(code);
}

int RenameHostEntry(const std::filesystem::path& from, const std::filesystem::path& to) {
  // With no flags, an existing target is not replaced and a move to another volume fails.
  return MoveFileExW(from.c_str(), to.c_str(), 0) ? kDosOk : LastWindowsError();
}

int MakeHostFolder(const std::filesystem::path& path) {
  return CreateDirectoryW(path.c_str(), nullptr) ? kDosOk : LastWindowsError();
}

int RemoveHostFolder(const std::filesystem::path& path) {
  return RemoveDirectoryW(path.c_str()) ? kDosOk : LastWindowsError();
}

int ReadHostFolder(const std::filesystem::path& path, const std::function<void(std::string_view)>& take) {
  WIN32_FIND_DATAW found;
  // "*" matches every entry; basic info skips short names, and large fetch reads the folder in
  // bigger batches.
  HANDLE search = FindFirstFileExW((path / L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    // No match at all means an empty folder, which counts as success.
    return code == ERROR_FILE_NOT_FOUND ? kDosOk : DosErrorFromWindows(code);
  }
  do {
    std::wstring_view name = found.cFileName;
    // continue in a do-while still evaluates FindNextFileW, so skipping an entry does not end the
    // loop.
    if (name == L"." || name == L"..") continue;
    take(Utf8Of(std::filesystem::path(name)));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return kDosOk;
}

// Windows has no signal for a file-size limit: a write past a quota fails as an error anyway.
void IgnoreFileSizeSignal() {}

int64_t HostFreeBytes(const std::filesystem::path& path, int& error) {
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr)) return Failed(error);
  // The unsigned count is capped at INT64_MAX so it cannot turn negative.
  return static_cast<int64_t>(std::min<ULONGLONG>(available.QuadPart, INT64_MAX));
}

}  // namespace korvant
