#pragma once
// An open DOS file: an open host file with the DOS operations on it. Each call leaves
// its DOS error code in error() (0 after success).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/host_files.h"

namespace korvant {

class DosFile {
 public:
  // A file opened for reading only reads ahead through a buffer, since the package is read a
  // field at a time, and is taken to keep its size while it is open; one opened for writing
  // reads and writes straight through.
  enum class Access { kReadOnly, kReadWrite };

  DosFile() = default;
  DosFile(HostHandle handle, std::string host_path, Access access = Access::kReadWrite);
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  bool is_open() const { return handle_ != kNoHostHandle; }
  int error() const { return error_; }
  const std::string& host_path() const { return host_path_; }

  // Reads up to `count` bytes; returns how many were read (fewer at the end of the file),
  // or -1 on an error.
  int32_t Read(void* buffer, int32_t count);
  // Writes `count` bytes; returns how many were written (fewer on a full disk), or -1.
  int32_t Write(const void* buffer, int32_t count);
  bool Seek(int64_t position);
  // -1 on an error.
  int64_t Size();
  int64_t Position();
  bool Eof();
  bool Close();

  // Sets the modification time from a DOS packed date (high word) and time (low word).
  bool SetDateTime(uint32_t packed);
  std::optional<uint32_t> GetDateTime();

 private:
  bool Fail(int dos_error);
  int32_t ReadThrough(char* out, int32_t count);
  // Puts the host file where the reader stands and forgets what was read ahead.
  bool DropReadAhead();

  HostHandle handle_ = kNoHostHandle;
  int error_ = 0;
  std::string host_path_;
  std::unique_ptr<char[]> read_ahead_;  // only for files opened for reading only
  int32_t ahead_size_ = 0;  // bytes in read_ahead_
  int32_t ahead_used_ = 0;  // of them handed out
  int64_t host_position_ = -1;  // where the host file stands, kept for read-ahead files
  int64_t known_size_ = -1;   // a file opened for reading only keeps its size while open
};

// Reads text lines ending in CR LF (a lone CR or LF ends a line too; the byte 26 ends the
// text). A line longer than `max_line` bytes (255 unless given) gives its first `max_line`
// bytes; the rest is skipped.
class TextLineReader {
 public:
  explicit TextLineReader(DosFile& file, std::size_t max_line = 255)
      : file_(file), max_line_(max_line) {}
  enum Result { kLine, kEnd, kError };
  Result ReadLine(std::string& line);

 private:
  bool Fill();
  int Peek();  // next byte, -1 at the end, -2 on an error
  DosFile& file_;
  std::size_t max_line_;
  char buffer_[4096];
  int32_t size_ = 0;
  int32_t pos_ = 0;
  bool error_ = false;
};

// Writes the text and CR LF; false on an error or a short write.
bool WriteTextLine(DosFile& file, const std::string& line);

// Opens a file at a DOS path for reading only, for a reader that does not care who checks
// the file first.
using FileOpener = std::function<DosFile(std::string_view path)>;

}  // namespace korvant
