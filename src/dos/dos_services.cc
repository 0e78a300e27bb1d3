/*
 * Maps DOS paths onto host files under per-drive host roots and carries out the DOS file, folder,
 * attribute and search operations on them, each leaving a DOS error code in last_error_. Each
 * operation on a path starts with Resolve. Resolve parses the path against the current drive and
 * directories and converts each component from code page 852. It finds the host entry with one or
 * two stats, or else component by component with case ignored, and refuses parents whose real path
 * leaves the drive root. The answers of that last check are cached per folder, and the cache is
 * emptied when a folder is renamed or removed.
 */
#include "dos/dos_services.h"

#include <algorithm>
#include <cstdlib>

#include "dos/dos_time.h"
#include "dos/host_files.h"
#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {
namespace {

// Example: "AB?" matches "AB" and "ABC" but not "ABCD", since the text must be used up when the
// pattern ends. Letters compare after UpCaseChar, and nothing after a "*" in the pattern is looked
// at.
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

// The last dot splits the name; a name without a dot gets an empty extension.
void SplitAtDot(std::string_view s, std::string_view& base, std::string_view& ext) {
  std::size_t dot = s.rfind('.');
  base = dot == std::string_view::npos ? s : s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
}

}  // namespace

// Example: pattern "*" has an empty extension field, so it matches "README" but not "A.TXT", while
// "*.*" matches both.
bool DosWildcardMatch(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtDot(pattern, pattern_base, pattern_ext);
  SplitAtDot(name, name_base, name_ext);
  return MatchField(pattern_base, name_base) && MatchField(pattern_ext, name_ext);
}

DosServices::DosServices(DriveMap drives, FolderNames::Mode lookup)
    : drives_(std::move(drives)), folder_names_(std::make_unique<FolderNames>(lookup)) {
  IgnoreFileSizeSignal();
}

DosServices::~DosServices() = default;

std::optional<std::string> DosServices::FindEntryIgnoringCase(const std::filesystem::path& dir,
                                                              const HostEntry& dir_entry,
                                                              const std::string& dos_name,
                                                              const std::string& host_name) {
  HostEntry entry;
  bool is_link = false;
  // First a stat under the spelling as given. On a host that ignores case that stat has settled
  // the question; otherwise the folder's names are searched by the upper-cased DOS name, keyed by
  // the folder's id.
  if (LookAtHostEntry(dir / HostPathFromUtf8(host_name), entry, is_link)) return host_name;
  if (HostNamesIgnoreCase()) return std::nullopt;
  return folder_names_->Find(dir, dir_entry.id, UpperCase(dos_name));
}

bool DosServices::Fail(int dos_error) {
  last_error_ = dos_error;
  return false;
}

bool DosServices::FailHost(int dos_error, const Resolved& target) {
  // A missing file under a missing folder is reported as a missing path.
  if (dos_error == kDosFileNotFound && !target.parent_exists) return Fail(kDosPathNotFound);
  return Fail(dos_error);
}

DosPath DosServices::Parse(std::string_view dos_path) const {
  // The lambda gives the stored components of whichever drive the path names.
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
    // A component that no host file can carry makes the whole path not found, before any host
    // lookup.
    if (!IsValidDosName(component)) {
      Fail(kDosPathNotFound);
      return std::nullopt;
    }
    resolved.host /= HostPathFromUtf8(Cp852ToUtf8(component));
  }
  // Most paths name existing entries as the host spells them, or a new entry in such a
  // folder: one or two stats settle them. Only the rest is looked up component by component.
  if (path.components.empty()) {
    // The drive root itself takes one stat and counts as its own parent.
    resolved.exists = resolved.parent_exists = LookAtHostPath(resolved.host, resolved.entry);
    return resolved;
  }
  // The fast path: the host already spells the whole path this way.
  if (LookAtHostEntry(resolved.host, resolved.entry, resolved.is_link)) {
    resolved.exists = resolved.parent_exists = true;
  } else {
    std::filesystem::path parent = resolved.host.parent_path();
    HostEntry parent_entry;
    // A missing or non-folder parent may only be spelled in another case somewhere above, so each
    // component is looked up in turn.
    if (!LookAtHostPath(parent, parent_entry) || !parent_entry.is_directory()) {
      resolved = ResolveEachComponent(*root, path);
    } else {
      resolved.parent_exists = true;
      if (HostNamesIgnoreCase()) {
        // The look-up above has already ignored case.
      } else if (auto existing = folder_names_->Find(parent, parent_entry.id, UpperCase(path.components.back()))) {
        resolved.host = parent / HostPathFromUtf8(*existing);
        resolved.exists = LookAtHostEntry(resolved.host, resolved.entry, resolved.is_link);
      }
    }
  }
  // The parent's real path, with links followed, must lie under the real drive root; the last
  // component itself is not checked here, so a link there reaches the callers with is_link set.
  if (resolved.parent_exists && !InsideDrive(*root, resolved.host.parent_path())) {
    Fail(kDosPathNotFound);
    return std::nullopt;
  }
  return resolved;
}

bool DosServices::InsideDrive(const std::filesystem::path& root, const std::filesystem::path& dir) {
  std::filesystem::path::string_type key = dir.native();
  // Answers are cached under the folder's host spelling. The cache is emptied when it reaches
  // kInsideDriveMemory entries and after a folder is renamed or removed, since real paths may
  // change then.
  if (auto known = inside_drive_.find(key); known != inside_drive_.end()) return known->second;
  std::optional<std::filesystem::path> real = RealHostPath(dir);
  std::optional<std::filesystem::path> real_root = RealHostPath(root);
  // A folder that cannot be followed to its end fails in the operation itself.
  if (!real || !real_root) return true;
  if (inside_drive_.size() >= kInsideDriveMemory) inside_drive_.clear();
  bool inside = IsSameOrBelow(*real, *real_root);
  inside_drive_.emplace(std::move(key), inside);
  return inside;
}

DosServices::Resolved DosServices::ResolveEachComponent(const std::filesystem::path& root,
                                                        const DosPath& path) {
  // Called only with at least one component, so the loop sets every field.
  Resolved resolved{root, false, true, false, {}};
  HostEntry& entry = resolved.entry;
  bool directory_exists = LookAtHostPath(root, entry) && entry.is_directory();
  resolved.exists = directory_exists;
  for (const std::string& component : path.components) {
    std::string host_name = Cp852ToUtf8(component);
    // Once a component is missing or is not a folder, later components keep their DOS spelling,
    // and exists and parent_exists stay false.
    resolved.parent_exists = directory_exists;
    if (directory_exists) {
      // `entry` still describes the folder the component is looked up in.
      if (auto existing = FindEntryIgnoringCase(resolved.host, entry, component, host_name)) {
        host_name = *existing;
      }
    }
    resolved.host /= HostPathFromUtf8(host_name);
    // is_link describes only the last component looked at.
    resolved.is_link = false;
    resolved.exists = directory_exists && LookAtHostEntry(resolved.host, entry, resolved.is_link);
    directory_exists = resolved.exists && entry.is_directory();
  }
  return resolved;
}

std::optional<DosServices::Resolved> DosServices::ResolveExistingDir(std::string_view dos_path) {
  auto resolved = Resolve(dos_path);
  if (!resolved) return std::nullopt;
  if (!resolved->exists || !resolved->entry.is_directory() ||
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
  // Among the drives whose root contains the path, the one with the longest root wins, provided
  // every part converts to code page 852. Example: with C: at /srv and D: at /srv/data,
  // /srv/data/x gives C:\data\x and D:\x, and D:\x is returned.
  std::filesystem::path wanted = std::filesystem::absolute(host_path).lexically_normal();
  std::optional<std::string> best;
  std::size_t best_root_length = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    auto root = drives_.Root(letter);
    if (!root) continue;
    std::filesystem::path relative = wanted.lexically_relative(*root);
    // An empty relative path means no relation to this root, and a leading ".." means outside it;
    // the root itself yields ".", which is skipped, so the result becomes the drive and a
    // backslash.
    if (relative.empty() || *relative.begin() == "..") continue;
    std::string dos{letter, ':'};
    bool convertible = true;
    for (const auto& part : relative) {
      if (part == ".") continue;
      auto name = Utf8ToCp852(Utf8Of(part));
      if (!name) {
        convertible = false;
        break;
      }
      dos += "\\" + *name;
    }
    std::size_t root_length = root->native().size();
    if (convertible && (!best || root_length > best_root_length)) {
      if (dos.size() == 2) dos += "\\";
      best = dos;
      best_root_length = root_length;
    }
  }
  return best;
}

bool DosServices::IsReadOnlyFile(const Resolved& target) {
  return target.exists && target.entry.is_file() && !target.entry.writable;
}

bool DosServices::IsDirectory(const Resolved& target) {
  return target.exists && target.entry.is_directory();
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
  if (!target->is_link && !target->entry.is_file()) {
    Fail(kDosFileNotFound);
    return DosFile();
  }
  // A link passes the file-type check above, so it may be opened for reading; for writing it is
  // refused below.
  bool read_only = mode == OpenMode::kReadOnly;
  // Root may write to any file; a read-only file must refuse writing all the same.
  if (!read_only && (target->is_link || IsReadOnlyFile(*target))) {
    Fail(kDosAccessDenied);
    return DosFile();
  }
  int error = kDosOk;
  // A failed open can still turn into path not found through FailHost.
  HostHandle handle = OpenHostFile(target->host, read_only ? HostAccess::kRead : HostAccess::kReadWrite, error);
  if (handle == kNoHostHandle) {
    FailHost(error, *target);
    return DosFile();
  }
  // Only files opened for reading only get the read-ahead buffer and a cached size.
  return DosFile(handle, Utf8Of(target->host), read_only ? DosFile::Access::kReadOnly : DosFile::Access::kReadWrite);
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
  // A link counts as taken even when its target is missing, so CreateNew refuses it.
  bool taken = target->exists || target->is_link;
  if (creation == Creation::kNewOnly && taken) {
    Fail(kDosFileExists);
    return DosFile();
  }
  if (target->is_link) {
    // The link goes, whatever it points to; the new file takes its place.
    if (int error = RemoveHostFile(target->host); error != kDosOk && error != kDosFileNotFound) {
      FailHost(error, *target);
      return DosFile();
    }
  } else {
    // What SetAttributes does without the read-only bit; when it fails, the creation fails.
    if (creation == Creation::kReplaceClearingReadOnly && IsReadOnlyFile(*target) &&
        MakeHostFileWritable(target->host, target->entry) == kDosOk) {
      target->entry.writable = true;
    }
    if (IsDirectory(*target) || IsReadOnlyFile(*target)) {
      Fail(kDosAccessDenied);
      return DosFile();
    }
  }
  int error = kDosOk;
  HostHandle handle = CreateHostFile(
      target->host, creation == Creation::kNewOnly ? HostCreation::kNewOnly : HostCreation::kTruncate, error);
  if (handle == kNoHostHandle) {
    FailHost(error, *target);
    return DosFile();
  }
  // A created file is opened for reading and writing, without read-ahead.
  return DosFile(handle, Utf8Of(target->host));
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
  // An existing target is accepted only when both paths resolve to the same host path, that is,
  // the source itself.
  if (target->exists && target->host != source->host) return Fail(kDosAccessDenied);
  if (int error = RenameHostEntry(source->host, target->host); error != kDosOk) return FailHost(error, *target);
  // Renaming a folder can move every path below it, so cached containment answers are dropped.
  if (source->entry.is_directory()) inside_drive_.clear();
  return true;
}

bool DosServices::Delete(std::string_view path) {
  auto target = Resolve(path);
  if (!target) return false;
  if (!target->exists) return Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
  // A link is removed itself, whatever it points to, even a folder or a read-only file.
  if (!target->is_link && (IsDirectory(*target) || IsReadOnlyFile(*target))) {
    return Fail(kDosAccessDenied);
  }
  if (int error = RemoveHostFile(target->host); error != kDosOk) return FailHost(error, *target);
  return true;
}

bool DosServices::IsLink(std::string_view path) {
  auto target = Resolve(path);
  return target && target->is_link;
}

// Stats the host path and gives its DOS attributes; nullopt when the stat fails.
std::optional<uint8_t> HostFileAttributes(const std::filesystem::path& host) {
  HostEntry entry;
  if (!LookAtHostPath(host, entry)) return std::nullopt;
  return HostAttributes(host, entry);
}

std::optional<uint8_t> DosServices::GetAttributes(std::string_view path) {
  auto target = Resolve(path);
  if (!target) return std::nullopt;
  if (!target->exists) {
    Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
    return std::nullopt;
  }
  return HostAttributes(target->host, target->entry);
}

bool DosServices::SetAttributes(std::string_view path, uint8_t attributes) {
  auto target = Resolve(path);
  if (!target) return false;
  if (!target->exists) return Fail(target->parent_exists ? kDosFileNotFound : kDosPathNotFound);
  // The attributes of a link are never set, so nothing reached through it changes.
  if (target->is_link) return Fail(kDosAccessDenied);
  if (int error = SetHostAttributes(target->host, target->entry, attributes); error != kDosOk) {
    return FailHost(error, *target);
  }
  return true;
}

bool DosServices::FindFirst(std::string_view pattern, uint8_t mask, FindState& state,
                            FoundFile& found) {
  state = FindState{};
  DosPath parsed = Parse(pattern);
  // A pattern naming only a drive root lists every entry with "*.*"; otherwise the last component
  // is the wildcard and the rest names the folder.
  std::string wildcard = parsed.components.empty() ? "*.*" : parsed.components.back();
  if (!parsed.components.empty()) parsed.components.pop_back();
  auto dir = ResolveExistingDir(parsed.ToString());
  if (!dir) return false;
  // Hidden, system and folder entries are listed only if the mask has their bits, and other
  // entries always are. Example: mask 0 skips a hidden file, and mask kAttrHidden keeps it.
  const uint8_t hidden_kinds = kAttrHidden | kAttrSystem | kAttrDirectory;
  int error = ReadHostFolder(dir->host, [&](std::string_view host_name) {
    std::optional<std::string> name = Utf8ToCp852(host_name);
    // Names that do not convert to code page 852 are left out, as are entries whose stat fails.
    if (!name || !DosWildcardMatch(wildcard, *name)) return;
    std::filesystem::path host = dir->host / HostPathFromUtf8(host_name);
    HostEntry entry;
    if (!LookAtHostPath(host, entry)) return;
    uint8_t attributes = HostAttributes(host, entry);
    if (attributes & hidden_kinds & ~mask) return;
    state.entries.push_back(FoundFile{*name, attributes, PackDosDateTime(entry.modified), entry.size});
  });
  if (error != kDosOk) return Fail(error);
  // The whole listing is taken at once and sorted by the byte order of the DOS names, so FindNext
  // never sees later changes to the folder.
  std::sort(state.entries.begin(), state.entries.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return FindNext(state, found);
}

bool DosServices::FindNext(FindState& state, FoundFile& found) {
  last_error_ = 0;
  // state.next walks the snapshot, and past its end comes kDosNoMoreFiles.
  if (state.next >= state.entries.size()) return Fail(kDosNoMoreFiles);
  found = state.entries[state.next++];
  return true;
}

bool DosServices::MakeDir(std::string_view path) {
  auto target = Resolve(path);
  if (!target) return false;
  // Any existing entry, file or folder, makes the creation fail with access denied.
  if (target->exists) return Fail(kDosAccessDenied);
  if (!target->parent_exists) return Fail(kDosPathNotFound);
  if (int error = MakeHostFolder(target->host); error != kDosOk) return FailHost(error, *target);
  return true;
}

bool DosServices::RemoveDir(std::string_view path) {
  auto target = ResolveExistingDir(path);
  if (!target) return false;
  // As in DOS, a drive's root and a drive's current directory stay: the root is the host
  // directory the drive stands for.
  DosPath parsed = Parse(path);
  if (parsed.components.empty()) return Fail(kDosAccessDenied);
  // The same folder, however the path spells it: on a host that ignores case the two paths
  // may differ in case only.
  auto current = Resolve(CurrentDir(parsed.drive));
  if (current && current->exists && current->entry.id == target->entry.id) return Fail(kDosCurrentDirectory);
  last_error_ = 0;  // a current directory that no longer resolves does not matter here
  if (int error = RemoveHostFolder(target->host); error != kDosOk) return FailHost(error, *target);
  // Removing a folder can change what cached paths lead to, so the containment cache is emptied.
  inside_drive_.clear();
  return true;
}

bool DosServices::ChangeDir(std::string_view path) {
  auto target = ResolveExistingDir(path);
  if (!target) return false;
  DosPath parsed = Parse(path);
  // The current directory is stored as DOS components, not in host spelling, and Resolve maps them
  // again each time.
  current_dirs_[parsed.drive - 'A'] = parsed.components;
  return true;
}

bool DosServices::SelectDrive(char letter) {
  last_error_ = 0;
  // Upper-casing first lets "c" select drive C.
  letter = UpCaseChar(letter);
  if (!drives_.IsMapped(letter)) return Fail(kDosInvalidDrive);
  current_drive_ = letter;
  return true;
}

std::string DosServices::CurrentDir(char drive) const {
  DosPath path;
  // Drive 0 means the current drive; a letter outside A to Z gets no components and prints as its
  // root.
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
  int error = kDosOk;
  int64_t bytes = HostFreeBytes(*root, error);
  if (bytes < 0) {
    Fail(error);
    return -1;
  }
  // Free space above the largest int32 value is reported as 0x7FFFFFFF.
  return static_cast<int32_t>(std::min<int64_t>(bytes, 0x7FFFFFFF));
}

std::string DosServices::GetEnv(std::string_view name) const {
  const char* value = std::getenv(std::string(name).c_str());
  // An unset variable and an empty one both give an empty string.
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace korvant
