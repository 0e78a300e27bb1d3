/*
 * Checks that a host path names a regular file no larger than a limit, then reads it whole, so
 * every read of a supplier file goes through RegularFileSize first. Both functions report a
 * failure as one message that starts with the path in UTF-8. ReadRegularFile also checks that the
 * file did not grow between the size check and the read.
 */
#include "pack/manifest/host_file.h"
#include "dos/host_files.h"

#include <fstream>

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Names the kind of a file that is neither regular nor a directory, for the message; any type not
// listed gets the general phrase.
const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::block: return "a block device";
    case fs::file_type::character: return "a character device";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    default: return "no regular file";
  }
}

}  // namespace

std::optional<std::size_t> RegularFileSize(const fs::path& path, std::size_t max_size, std::string& error,
                                           std::string_view too_long) {
  std::error_code status_error;
  fs::file_status status = fs::status(path, status_error);
  // A failed status call and a missing file give the same message, so the error code's text is not
  // shown here.
  if (status_error || !fs::exists(status)) {
    error = Utf8Of(path) + " does not exist";
    return std::nullopt;
  }
  if (fs::is_directory(status)) {
    error = Utf8Of(path) + " is a directory, not a file";
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    error = Utf8Of(path) + " is " + KindOf(status.type()) + ", not a regular file";
    return std::nullopt;
  }
  std::error_code size_error;
  uintmax_t size = fs::file_size(path, size_error);
  if (size_error) {
    error = Utf8Of(path) + " cannot be read: " + size_error.message();
    return std::nullopt;
  }
  // The size is compared as uintmax_t before the narrowing cast below, so a file too large for
  // size_t is rejected rather than cut short.
  if (size > max_size) {
    error = Utf8Of(path) + " " +
            (too_long.empty() ? "is longer than " + std::to_string(max_size) + " bytes" : std::string(too_long));
    return std::nullopt;
  }
  return static_cast<std::size_t>(size);
}

std::optional<std::string> ReadRegularFile(const fs::path& path, std::size_t max_size, std::string& error,
                                           std::string_view too_long) {
  std::optional<std::size_t> size = RegularFileSize(path, max_size, error, too_long);
  if (!size) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // One byte more than allowed shows a file that grew since its size was taken.
  std::string bytes(*size + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Reading one byte past the expected size must reach end of file; if eof is not set, more bytes
  // were there. A stream that failed to open sets no eof either and is reported as unreadable.
  if (in.bad() || !in.eof()) {
    error = Utf8Of(path) + (in.bad() || !in.is_open() ? " cannot be read" : " grew while it was read");
    return std::nullopt;
  }
  // gcount drops the extra byte, or the shortfall if the file shrank, leaving exactly the bytes
  // that were read.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}
}  // namespace korvant
