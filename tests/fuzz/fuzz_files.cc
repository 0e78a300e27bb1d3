#include "fuzz/fuzz_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_targets.h"

namespace korvant::fuzz {
namespace {

// A file written for every input costs milliseconds on a disk, microseconds in memory: the
// memory file system unless TMPDIR says otherwise.
std::filesystem::path ScratchParent() {
  std::error_code ignored;
  if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ignored)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

void RemoveScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

DosFile MemoryFile(const uint8_t* data, std::size_t size) {
  int fd = memfd_create("korvant-fuzz", MFD_CLOEXEC);
  FuzzCheck(fd >= 0, "memfd_create");
  std::size_t done = 0;
  while (done < size) {
    ssize_t written = write(fd, data + done, size - done);
    FuzzCheck(written > 0, "write to the memory file");
    done += static_cast<std::size_t>(written);
  }
  FuzzCheck(lseek(fd, 0, SEEK_SET) == 0, "rewind the memory file");
  return DosFile(fd, "memory", DosFile::Access::kReadOnly);
}

const std::filesystem::path& ScratchDir() {
  // Never destroyed, so that it is still there when the exit handler removes the directory.
  static const std::filesystem::path* dir = [] {
    std::string pattern = (ScratchParent() / "korvant-fuzz-XXXXXX").string();
    FuzzCheck(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    auto* made = new std::filesystem::path(pattern);
    std::atexit(RemoveScratchDir);
    return made;
  }();
  return *dir;
}

void WriteScratchFile(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  FuzzCheck(out.good(), "write a scratch file");
}

}  // namespace korvant::fuzz
