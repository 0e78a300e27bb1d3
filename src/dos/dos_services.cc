#include "dos/dos_services.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "dos/dos_time.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr char kDosAttribXattr[] = "user.DOSATTRIB";
constexpr uint8_t kXattrBits = kAttrHidden | kAttrSystem | kAttrArchive;

bool StatPath(const std::filesystem::path& path, struct stat& st) {
  return ::stat(path.c_str(), &st) == 0;
}

// Whether an entry stands at `path` (a dangling link counts); `st` describes what a link
// points to, so that a link to a folder is used as that folder, while `is_link` tells the
// writers not to follow it.
bool StatEntry(const std::filesystem::path& path, struct stat& st, bool& is_link) {
  is_link = false;
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISLNK(st.st_mode)) return true;
  is_link = true;
  if (::stat(path.c_str(), &st) != 0) st = {};
  return true;
}

// Whether `real` (a path without links) is `real_root` or lies below it.
bool IsBelow(const std::string& real, const std::string& real_root) {
  if (real_root == "/") return true;
  return real.compare(0, real_root.size(), real_root) == 0 &&
         (real.size() == real_root.size() || real[real_root.size()] == '/');
}

std::optional<std::string> RealPath(const std::filesystem::path& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::nullopt;
  std::string result(real);
  std::free(real);
  return result;
}

uint8_t ReadXattrBits(const std::filesystem::path& path) {
  char value[64] = {};
  ssize_t n = ::getxattr(path.c_str(), kDosAttribXattr, value, sizeof value - 1);
  if (n <= 0) return 0;
  value[n] = '\0';
  // Kept as text "0x20", as Samba's and Wine's older formats do.
  unsigned long bits = std::strtoul(value, nullptr, 0);
  return static_cast<uint8_t>(bits & kXattrBits);
}

uint8_t AttributesOf(const std::filesystem::path& path, const struct stat& st) {
  uint8_t attributes = ReadXattrBits(path);
  if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
  if (!(st.st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
  return attributes;
}

bool MatchField(std::string_view pattern, std::string_view text) {
  // "*" takes the rest of the field; "?" takes one character or nothing at the end.
  std::size_t t = 0;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    if (pattern[p] == '*') return true;
    if (pattern[p] == '?') {
      if (t < text.size()) ++t;
      continue;
    }
    if (t >= text.size() || UpCaseChar(pattern[p]) != UpCaseChar(text[t])) return false;
    ++t;
  }
  return t == text.size();
}

void SplitAtDot(std::string_view s, std::string_view& base, std::string_view& ext) {
  std::size_t dot = s.rfind('.');
  base = dot == std::string_view::npos ? s : s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
}

}  // namespace

bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtDot(pattern, pattern_base, pattern_ext);
  SplitAtDot(name, name_base, name_ext);
  return MatchField(pattern_base, name_base) && MatchField(pattern_ext, name_ext);
}

DosServices::DosServices(DriveMap drives, FolderNames::Mode lookup)
    : drives_(std::move(drives)), folder_names_(std::make_unique<FolderNames>(lookup)) {
  // A write past the file-size limit (ulimit -f) fails with EFBIG, which the writer reports
  // as a disk write error naming the file; the signal's default would end the process
  // silently, the terminal left as the screen had it.
  std::signal(SIGXFSZ, SIG_IGN);
}

DosServices::~DosServices() = default;

std::optional<std::string> DosServices::FindEntryIgnoringCase(const std::filesystem::path& dir,
                                                              const struct stat& dir_stat,
                                                              const std::string& dos_name,
                                                              const std::string& host_name) {
  struct stat st {};
  if (::lstat((dir / host_name).c_str(), &st) == 0) return host_name;
  return folder_names_->Find(dir.string(), dir_stat, UpperCase(dos_name));
}

bool DosServices::Fail(int dos_error) {
  last_error_ = dos_error;
  return false;
}

bool DosServices::FailErrno(int err, const Resolved& target) {
  if (err == ENOENT && !target.parent_exists) return Fail(kDosPathNotFound);
  return Fail(DosErrorFromErrno(err));
}

DosPath DosServices::Parse(std::string_view dos_path) const {
  return ParseDosPath(dos_path, current_drive_,
                      [this](char drive) { return current_dirs_[drive - 'A']; });
}

std::optional<DosServices::Resolved> DosServices::Resolve(std::string_view dos_path) {
  last_error_ = 0;
  DosPath path = Parse(dos_path);
  std::optional<std::filesystem::path> root = drives_.Root(path.drive);
  if (!root) {
    Fail(kDosInvalidDrive);
    return std::nullopt;
  }
  Resolved resolved{*root, false, false, false, {}};
  for (const std::string& component : path.components) {
    if (!IsValidDosName(component)) {
      Fail(kDosPathNotFound);
      return std::nullopt;
    }
    resolved.host /= Cp852ToUtf8(component);
  }
  // Most paths name existing entries as the host spells them, or a new entry in such a
  // folder: one or two stats settle them. Only the rest is looked up component by component.
  if (path.components.empty()) {
    resolved.exists = resolved.parent_exists = StatPath(resolved.host, resolved.st);
    return resolved;
  }
  if (StatEntry(resolved.host, resolved.st, resolved.is_link)) {
    resolved.exists = resolved.parent_exists = true;
  } else {
    std::filesystem::path parent = resolved.host.parent_path();
    struct stat parent_st {};
    if (!StatPath(parent, parent_st) || !S_ISDIR(parent_st.st_mode)) {
      resolved = ResolveEachComponent(*root, path);
    } else {
      resolved.parent_exists = true;
      if (auto existing = folder_names_->Find(parent.string(), parent_st, UpperCase(path.components.back()))) {
        resolved.host = parent / *existing;
        resolved.exists = StatEntry(resolved.host, resolved.st, resolved.is_link);
      }
    }
  }
  if (resolved.parent_exists && !InsideDrive(*root, resolved.host.parent_path())) {
    Fail(kDosPathNotFound);
    return std::nullopt;
  }
  return resolved;
}

bool DosServices::InsideDrive(const std::filesystem::path& root, const std::filesystem::path& dir) {
  std::string key = dir.string();
  if (auto known = inside_drive_.find(key); known != inside_drive_.end()) return known->second;
  std::optional<std::string> real = RealPath(dir);
  std::optional<std::string> real_root = RealPath(root);
  // A folder that cannot be followed to its end fails in the operation itself.
  if (!real || !real_root) return true;
  if (inside_drive_.size() >= kInsideDriveMemory) inside_drive_.clear();
  bool inside = IsBelow(*real, *real_root);
  inside_drive_.emplace(std::move(key), inside);
  return inside;
}

DosServices::Resolved DosServices::ResolveEachComponent(const std::filesystem::path& root,
                                                        const DosPath& path) {
  Resolved resolved{root, false, true, false, {}};
  struct stat& st = resolved.st;
  bool directory_exists = StatPath(root, st) && S_ISDIR(st.st_mode);
  resolved.exists = directory_exists;
  for (const std::string& component : path.components) {
    std::string host_name = Cp852ToUtf8(component);
    resolved.parent_exists = directory_exists;
    if (directory_exists) {
      // `st` is still the stat of the folder the component is looked up in.
      if (auto existing = FindEntryIgnoringCase(resolved.host, st, component, host_name)) {
        host_name = *existing;
      }
    }
    resolved.host /= host_name;
    resolved.is_link = false;
    resolved.exists = directory_exists && StatEntry(resolved.host, st, resolved.is_link);
    directory_exists = resolved.exists && S_ISDIR(st.st_mode);
  }
  return resolved;
}

std::optional<DosServices::Resolved> DosServices::ResolveExistingDir(std::string_view dos_path) {
  auto resolved = Resolve(dos_path);
  if (!resolved) return std::nullopt;
  if (!resolved->exists || !S_ISDIR(resolved->st.st_mode) ||
      (resolved->is_link && !InsideDrive(*drives_.Root(Parse(dos_path).drive), resolved->host))) {
    Fail(kDosPathNotFound);
    return std::nullopt;
  }
  return resolved;
}

std::optional<std::filesystem::path> DosServices::HostPath(std::string_view dos_path) {
  auto resolved = Resolve(dos_path);
  if (!resolved) return std::nullopt;
  return resolved->host;
}

std::optional<std::string> DosServices::DosPathOf(const std::filesystem::path& host_path) const {
  std::filesystem::path wanted = std::filesystem::absolute(host_path).lexically_normal();
  std::optional<std::string> best;
  std::size_t best_root_length = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto root = drives_.Root(letter);
    if (!root) continue;
    std::filesystem::path relative = wanted.lexically_relative(*root);
    if (relative.empty() || *relative.begin() == "..") continue;
    std::string dos{letter, ':'};
    bool convertible = true;
    for (const auto& part : relative) {
      if (part == ".") continue;
      auto name = Utf8ToCp852(part.string());
      if (!name) {
        convertible = false;
        break;
      }
      dos += "\\" + *name;
    }
    std::size_t root_length = root->string().size();
    if (convertible && (!best || root_length > best_root_length)) {
      if (dos.size() == 2) dos += "\\";
      best = dos;
      best_root_length = root_length;
    }
  }
  return best;
}

bool DosServices::IsReadOnlyFile(const Resolved& target) {
  return target.exists && S_ISREG(target.st.st_mode) && !(target.st.st_mode & S_IWUSR);
}

bool DosServices::IsDirectory(const Resolved& target) {
  return target.exists && S_ISDIR(target.st.st_mode);
}

DosFile DosServices::Open(std::string_view path, OpenMode mode) {
  auto target = Resolve(path);
  if (!target) return DosFile();
  if (!target->exists) {
    Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
    return DosFile();
  }
  if (IsDirectory(*target)) {
    Fail(kDosAccessDenied);
    return DosFile();
  }
  // A FIFO or a device is no file the installer can read or write: it counts as missing,
  // and is never opened, since opening a FIFO waits for a writer.
  if (!target->is_link && !S_ISREG(target->st.st_mode)) {
    Fail(kDosFileNotFound);
    return DosFile();
  }
  bool read_only = mode == OpenMode::kReadOnly;
  // Root may write to any file; a read-only file must refuse writing all the same.
  if (!read_only && (target->is_link || IsReadOnlyFile(*target))) {
    Fail(kDosAccessDenied);
    return DosFile();
  }
  int flags = read_only ? O_RDONLY : O_RDWR | O_NOFOLLOW;
  int fd = ::open(target->host.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    FailErrno(errno, *target);
    return DosFile();
  }
  // What was opened may have changed since the look-up: it must still be a regular file.
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    Fail(kDosFileNotFound);
    return DosFile();
  }
  // Regular files ignore O_NONBLOCK; it is cleared all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return DosFile(fd, target->host.string(), read_only ? DosFile::Access::kReadOnly : DosFile::Access::kReadWrite);
}

DosFile DosServices::Create(std::string_view path) { return CreateResolved(path, Creation::kReplace); }

DosFile DosServices::CreateNew(std::string_view path) { return CreateResolved(path, Creation::kNewOnly); }

DosFile DosServices::CreateClearingReadOnly(std::string_view path) {
  return CreateResolved(path, Creation::kReplaceClearingReadOnly);
}

DosFile DosServices::CreateResolved(std::string_view path, Creation creation) {
  auto target = Resolve(path);
  if (!target) return DosFile();
  if (!target->parent_exists) {
    Fail(kDosPathNotFound);
    return DosFile();
  }
  bool taken = target->exists || target->is_link;
  if (creation == Creation::kNewOnly && taken) {
    Fail(kDosFileExists);
    return DosFile();
  }
  if (target->is_link) {
    // The link goes, whatever it points to; the new file takes its place.
    if (::unlink(target->host.c_str()) != 0 && errno != ENOENT) {
      FailErrno(errno, *target);
      return DosFile();
    }
  } else {
    mode_t& mode = target->st.st_mode;
    // What SetAttributes does without the read-only bit; when it fails, the creation fails.
    if (creation == Creation::kReplaceClearingReadOnly && target->exists && !S_ISDIR(mode) &&
        !(mode & S_IWUSR) && ::chmod(target->host.c_str(), (mode & 07777) | S_IWUSR) == 0) {
      mode |= S_IWUSR;
    }
    if (IsDirectory(*target) || IsReadOnlyFile(*target)) {
      Fail(kDosAccessDenied);
      return DosFile();
    }
  }
  // No-follow: a link planted between the look-up and the open makes the open fail.
  int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
  flags |= creation == Creation::kNewOnly ? O_EXCL : O_TRUNC;
  int fd = ::open(target->host.c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == EEXIST) Fail(kDosFileExists);
    else FailErrno(errno, *target);
    return DosFile();
  }
  return DosFile(fd, target->host.string());
}

bool DosServices::Rename(std::string_view from, std::string_view to) {
  auto source = Resolve(from);
  if (!source) return false;
  auto target = Resolve(to);
  if (!target) return false;
  if (!source->exists) return Fail(source->parent_exists ? kDosFileNotFound : kDosPathNotFound);
  // The root of a drive is the host directory the drive stands for; it never moves.
  if (Parse(from).components.empty()) return Fail(kDosAccessDenied);
  if (!target->parent_exists) return Fail(kDosPathNotFound);
  if (target->exists && target->host != source->host) return Fail(kDosAccessDenied);
  if (::rename(source->host.c_str(), target->host.c_str()) != 0) return FailErrno(errno, *target);
  if (S_ISDIR(source->st.st_mode)) inside_drive_.clear();
  return true;
}

bool DosServices::Delete(std::string_view path) {
  auto target = Resolve(path);
  if (!target) return false;
  if (!target->exists) return Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
  if (!target->is_link && (IsDirectory(*target) || IsReadOnlyFile(*target))) {
    return Fail(kDosAccessDenied);
  }
  if (::unlink(target->host.c_str()) != 0) return FailErrno(errno, *target);
  return true;
}

bool DosServices::IsLink(std::string_view path) {
  auto target = Resolve(path);
  return target && target->is_link;
}

std::optional<uint8_t> HostFileAttributes(const std::filesystem::path& host) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) return std::nullopt;
  return AttributesOf(host, st);
}

std::optional<uint8_t> DosServices::GetAttributes(std::string_view path) {
  auto target = Resolve(path);
  if (!target) return std::nullopt;
  if (!target->exists) {
    Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
    return std::nullopt;
  }
  return AttributesOf(target->host, target->st);
}

bool DosServices::SetAttributes(std::string_view path, uint8_t attributes) {
  auto target = Resolve(path);
  if (!target) return false;
  if (!target->exists) return Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
  if (target->is_link) return Fail(kDosAccessDenied);
  if (!S_ISDIR(target->st.st_mode)) {
    mode_t old_mode = target->st.st_mode & 07777;
    mode_t mode = (attributes & kAttrReadOnly) ? (old_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH))
                                               : (old_mode | S_IWUSR);
    if (mode != old_mode && ::chmod(target->host.c_str(), mode) != 0) return FailErrno(errno, *target);
  }
  uint8_t bits = attributes & kXattrBits;
  if (bits != 0) {
    char value[8];
    int n = std::snprintf(value, sizeof value, "0x%x", bits);
    ::setxattr(target->host.c_str(), kDosAttribXattr, value, static_cast<size_t>(n), 0);
  } else {
    ::removexattr(target->host.c_str(), kDosAttribXattr);
  }
  // A file system without extended attributes simply drops these bits.
  return true;
}

bool DosServices::FindFirst(std::string_view pattern, uint8_t mask, FindState& state,
                            FoundFile& found) {
  state = FindState{};
  DosPath parsed = Parse(pattern);
  std::string wildcard = parsed.components.empty() ? "*.*" : parsed.components.back();
  if (!parsed.components.empty()) parsed.components.pop_back();
  auto dir = ResolveExistingDir(parsed.ToString());
  if (!dir) return false;
  struct stat st {};
  DIR* handle = ::opendir(dir->host.c_str());
  if (handle == nullptr) return Fail(DosErrorFromErrno(errno));
  const uint8_t hidden_kinds = kAttrHidden | kAttrSystem | kAttrDirectory;
  while (dirent* entry = ::readdir(handle)) {
    std::string_view host_name = entry->d_name;
    if (host_name == "." || host_name == "..") continue;
    std::optional<std::string> name = Utf8ToCp852(host_name);
    if (!name || !DosWildcardMatch(wildcard, *name)) continue;
    std::filesystem::path host = dir->host / host_name;
    if (!StatPath(host, st)) continue;
    uint8_t attributes = AttributesOf(host, st);
    if (attributes & hidden_kinds & ~mask) continue;
    state.entries.push_back(FoundFile{*name, attributes, PackDosDateTime(st.st_mtime),
                                      static_cast<int64_t>(st.st_size)});
  }
  ::closedir(handle);
  std::sort(state.entries.begin(), state.entries.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return FindNext(state, found);
}

bool DosServices::FindNext(FindState& state, FoundFile& found) {
  last_error_ = 0;
  if (state.next >= state.entries.size()) return Fail(kDosNoMoreFiles);
  found = state.entries[state.next++];
  return true;
}

bool DosServices::MakeDir(std::string_view path) {
  auto target = Resolve(path);
  if (!target) return false;
  if (target->exists) return Fail(kDosAccessDenied);
  if (!target->parent_exists) return Fail(kDosPathNotFound);
  if (::mkdir(target->host.c_str(), 0777) != 0) return FailErrno(errno, *target);
  return true;
}

bool DosServices::RemoveDir(std::string_view path) {
  auto target = ResolveExistingDir(path);
  if (!target) return false;
  // As in DOS, a drive's root and a drive's current directory stay: the root is the host
  // directory the drive stands for.
  DosPath parsed = Parse(path);
  if (parsed.components.empty()) return Fail(kDosAccessDenied);
  auto current = Resolve(CurrentDir(parsed.drive));
  if (current && current->host == target->host) return Fail(kDosCurrentDirectory);
  last_error_ = 0;  // a current directory that no longer resolves does not matter here
  if (::rmdir(target->host.c_str()) != 0) return FailErrno(errno, *target);
  inside_drive_.clear();
  return true;
}

bool DosServices::ChangeDir(std::string_view path) {
  auto target = ResolveExistingDir(path);
  if (!target) return false;
  DosPath parsed = Parse(path);
  current_dirs_[parsed.drive - 'A'] = parsed.components;
  return true;
}

bool DosServices::SelectDrive(char letter) {
  last_error_ = 0;
  letter = UpCaseChar(letter);
  if (!drives_.IsMapped(letter)) return Fail(kDosInvalidDrive);
  current_drive_ = letter;
  return true;
}

std::string DosServices::CurrentDir(char drive) const {
  DosPath path;
  path.drive = drive == 0 ? current_drive_ : UpCaseChar(drive);
  if (path.drive >= 'A' && path.drive <= 'Z') path.components = current_dirs_[path.drive - 'A'];
  return path.ToString();
}

std::optional<std::filesystem::path> DosServices::CurrentHostDir() {
  return HostPath(CurrentDir());
}

int32_t DosServices::FreeSpace(char drive) {
  last_error_ = 0;
  auto root = drives_.Root(drive == 0 ? current_drive_ : drive);
  if (!root) {
    Fail(kDosInvalidDrive);
    return -1;
  }
  struct statvfs fs {};
  if (::statvfs(root->c_str(), &fs) != 0) {
    Fail(DosErrorFromErrno(errno));
    return -1;
  }
  unsigned long long bytes = static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize;
  return static_cast<int32_t>(std::min<unsigned long long>(bytes, 0x7FFFFFFF));
}

std::string DosServices::GetEnv(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace korvant
