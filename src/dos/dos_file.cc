/*
 * Wraps an open host file with DOS-style reads, writes, seeks and time stamps, each call leaving a
 * DOS error code in error(). A file opened for reading only goes through a 16 KiB read-ahead
 * buffer. Its position is the tracked host position minus the bytes still unread in that buffer,
 * and writing or seeking outside the buffer first brings the host file back to that position.
 * TextLineReader reads a DosFile through its own 4 KiB buffer and splits the bytes into lines, and
 * WriteTextLine appends CR LF.
 */
#include "dos/dos_file.h"

#include <algorithm>
#include <cstring>

#include "dos/dos_error.h"
#include "dos/dos_time.h"

namespace korvant {

namespace {

constexpr int32_t kReadAheadSize = 16384;

}  // namespace

DosFile::DosFile(HostHandle handle, std::string host_path, Access access)
    : handle_(handle), host_path_(std::move(host_path)) {
  if (access == Access::kReadOnly && handle_ != kNoHostHandle) {
    read_ahead_ = std::make_unique<char[]>(kReadAheadSize);
    int error = kDosOk;
    // A relative seek by zero finds where the host file starts out, so later positions can be
    // counted instead of asked for; if it fails, host_position_ stays negative and Position asks
    // the host each time.
    host_position_ = SeekHostFile(handle_, 0, true, error);
  }
}

DosFile::DosFile(DosFile&& other) noexcept
    : handle_(other.handle_),
      error_(other.error_),
      host_path_(std::move(other.host_path_)),
      read_ahead_(std::move(other.read_ahead_)),
      ahead_size_(other.ahead_size_),
      ahead_used_(other.ahead_used_),
      host_position_(other.host_position_),
      known_size_(other.known_size_) {
  // The moved-from object no longer owns the handle, so only one destructor closes it.
  other.handle_ = kNoHostHandle;
  other.ahead_size_ = other.ahead_used_ = 0;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    int ignored = kDosOk;
    // The handle held before the move is closed first; its close error is dropped.
    if (handle_ != kNoHostHandle) CloseHostFile(handle_, ignored);
    handle_ = other.handle_;
    error_ = other.error_;
    host_path_ = std::move(other.host_path_);
    read_ahead_ = std::move(other.read_ahead_);
    ahead_size_ = other.ahead_size_;
    ahead_used_ = other.ahead_used_;
    host_position_ = other.host_position_;
    known_size_ = other.known_size_;
    other.handle_ = kNoHostHandle;
    other.ahead_size_ = other.ahead_used_ = 0;
  }
  return *this;
}

DosFile::~DosFile() {
  int ignored = kDosOk;
  if (handle_ != kNoHostHandle) CloseHostFile(handle_, ignored);
}

bool DosFile::Fail(int dos_error) {
  error_ = dos_error;
  return false;
}

int32_t DosFile::Read(void* buffer, int32_t count) {
  error_ = 0;
  if (handle_ == kNoHostHandle) { Fail(kDosInvalidHandle); return -1; }
  auto* out = static_cast<char*>(buffer);
  if (!read_ahead_) return ReadThrough(out, count);
  int32_t done = 0;
  while (done < count) {
    if (ahead_used_ == ahead_size_) {
      // A large read goes straight into the caller's buffer.
      if (count - done >= kReadAheadSize) {
        int32_t direct = ReadThrough(out + done, count - done);
        return direct < 0 ? -1 : done + direct;
      }
      // Example: Read(100) on an empty buffer reads up to 16384 bytes here, copies 100 and leaves
      // ahead_used_ at 100; Read(20000) on an empty buffer never touches the buffer.
      ahead_size_ = ReadThrough(read_ahead_.get(), kReadAheadSize);
      ahead_used_ = 0;
      // A failed refill leaves the buffer empty, so Position and Seek see no stale bytes.
      if (ahead_size_ < 0) {
        ahead_size_ = 0;
        return -1;
      }
      // Zero bytes means the end of the file: the loop stops and a short count is returned.
      if (ahead_size_ == 0) break;
    }
    int32_t take = std::min(count - done, ahead_size_ - ahead_used_);
    std::memcpy(out + done, read_ahead_.get() + ahead_used_, static_cast<size_t>(take));
    ahead_used_ += take;
    done += take;
  }
  return done;
}

int32_t DosFile::ReadThrough(char* out, int32_t count) {
  int32_t done = 0;
  // The host may return fewer bytes than asked, so reading repeats until the count is met, the end
  // is reached or an error occurs.
  while (done < count) {
    int32_t n = ReadHostFile(handle_, out + done, count - done, error_);
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
    if (host_position_ >= 0) host_position_ += n;
  }
  return done;
}

bool DosFile::DropReadAhead() {
  int32_t unread = ahead_size_ - ahead_used_;
  ahead_size_ = ahead_used_ = 0;
  if (unread == 0) return true;
  // Example: with 16384 bytes read ahead and 100 handed out, 16284 are unread, so the host file
  // moves back by 16284 to where the reader stands.
  host_position_ = SeekHostFile(handle_, -unread, true, error_);
  return host_position_ >= 0;
}

int32_t DosFile::Write(const void* buffer, int32_t count) {
  error_ = 0;
  if (handle_ == kNoHostHandle) { Fail(kDosInvalidHandle); return -1; }
  if (!DropReadAhead()) return -1;
  // A write may change the size, so the cached size is forgotten.
  known_size_ = -1;
  int32_t done = WriteHostFile(handle_, buffer, count, error_);
  if (host_position_ >= 0) host_position_ += done;
  // A short write with an error still reports the bytes that got through; only a write that got
  // nothing through returns -1.
  if (done < count && error_ != kDosOk) return done > 0 ? done : -1;
  return done;
}

bool DosFile::Seek(int64_t position) {
  error_ = 0;
  if (position < 0) return Fail(kDosGeneralFailure);
  if (ahead_size_ > 0) {
    // Within what was read ahead, the host file stays where it is.
    int64_t here = Position();
    // start is the file offset of the buffer's first byte. Example: host at 16384, 16384 bytes
    // read ahead and 100 used give here 100 and start 0, so Seek(5000) only sets ahead_used_ to
    // 5000; the offset just past the buffer is accepted too.
    int64_t start = here - ahead_used_;
    if (here >= 0 && position >= start && position <= start + ahead_size_) {
      ahead_used_ = static_cast<int32_t>(position - start);
      return true;
    }
    ahead_size_ = ahead_used_ = 0;
  }
  int64_t moved = SeekHostFile(handle_, position, false, error_);
  // The new position is kept only where positions are being counted.
  if (host_position_ >= 0 || read_ahead_) host_position_ = moved;
  return moved >= 0;
}

int64_t DosFile::Size() {
  error_ = 0;
  if (known_size_ >= 0) return known_size_;
  int64_t size = HostFileSize(handle_, error_);
  if (size < 0) return -1;
  // Only a file opened for reading only is taken to keep its size, so only its size is cached.
  if (read_ahead_) known_size_ = size;
  return size;
}

int64_t DosFile::Position() {
  error_ = 0;
  // Bytes read ahead but not yet handed out lie behind the host position.
  if (host_position_ >= 0) return host_position_ - (ahead_size_ - ahead_used_);
  int64_t pos = SeekHostFile(handle_, 0, true, error_);
  if (pos < 0) return -1;
  return pos - (ahead_size_ - ahead_used_);
}

bool DosFile::Eof() {
  int64_t pos = Position();
  int64_t size = Size();
  // An error in either query counts as the end.
  return pos < 0 || size < 0 || pos >= size;
}

bool DosFile::Close() {
  error_ = 0;
  if (handle_ == kNoHostHandle) return Fail(kDosInvalidHandle);
  HostHandle handle = handle_;
  // The handle is given up before closing, so a failed close is not repeated by the destructor.
  handle_ = kNoHostHandle;
  return CloseHostFile(handle, error_);
}

bool DosFile::SetDateTime(uint32_t packed) {
  error_ = 0;
  std::time_t t = UnpackDosDateTime(packed);
  // In the packed value, month 1 sits at bit 21 and day 1 at bit 16, with a year offset of 0.
  if (t == -1) t = UnpackDosDateTime((1u << 21) | (1u << 16));  // an impossible stamp: 1980-01-01
  return SetHostFileTime(handle_, t, error_);
}

std::optional<uint32_t> DosFile::GetDateTime() {
  error_ = 0;
  std::optional<std::time_t> modified = HostFileTime(handle_, error_);
  if (!modified) return std::nullopt;
  return PackDosDateTime(*modified);
}

bool TextLineReader::Fill() {
  size_ = file_.Read(buffer_, sizeof buffer_);
  pos_ = 0;
  // A read error is remembered in error_ and the buffer is left empty, so Peek reports -2 rather
  // than the end.
  if (size_ < 0) {
    size_ = 0;
    error_ = true;
  }
  return size_ > 0;
}

int TextLineReader::Peek() {
  if (pos_ >= size_ && !Fill()) return error_ ? -2 : -1;
  auto c = static_cast<unsigned char>(buffer_[pos_]);
  // Byte 26 is never consumed, so later calls keep returning the end.
  return c == 26 ? -1 : c;
}

TextLineReader::Result TextLineReader::ReadLine(std::string& line) {
  line.clear();
  // This first look tells an exhausted text apart from an empty line: only a text with no byte
  // left gives kEnd.
  int c = Peek();
  if (c == -2) return kError;
  if (c == -1) return kEnd;
  while (true) {
    c = Peek();
    if (c == -2) return kError;
    // A last line without a line end still counts as a line; the next call gives kEnd.
    if (c == -1) return kLine;
    ++pos_;
    if (c == '\n') return kLine;
    if (c == '\r') {
      int next = Peek();
      if (next == -2) return kError;
      // A CR followed by LF is one line end; the LF is consumed only if it is there.
      if (next == '\n') ++pos_;
      return kLine;
    }
    // Bytes past max_line_ are consumed but dropped.
    if (line.size() < max_line_) line += static_cast<char>(c);
  }
}

bool WriteTextLine(DosFile& file, const std::string& line) {
  // One write carries both the text and the line end, so a short write shows as a count below the
  // size.
  std::string out = line + "\r\n";
  return file.Write(out.data(), static_cast<int32_t>(out.size())) == static_cast<int32_t>(out.size());
}

}  // namespace korvant
