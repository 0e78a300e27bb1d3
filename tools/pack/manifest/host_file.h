#pragma once
// Reading the supplier's host files: only regular files, and never more than asked for, so
// that a directory, a device, a FIFO or a huge file named by mistake gets a clear message at
// once instead of an abort or an endless read.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>


namespace korvant {

// The bytes of the regular file `path`, at most `max_size` of them. Nullopt, with `error` set
// to "PATH is a directory, not a file", "PATH is a character device, not a regular file",
// "PATH is longer than N bytes" or "PATH cannot be read", otherwise. The size is checked
// before anything is read; `too_long`, when given, replaces "is longer than N bytes" (for
// texts whose limit counts characters after conversion).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t max_size,
                                           std::string& error, std::string_view too_long = {});

// The same checks without reading: the size of the regular file `path`, or nullopt with
// `error` set as above.
std::optional<std::size_t> RegularFileSize(const std::filesystem::path& path, std::size_t max_size,
                                           std::string& error, std::string_view too_long = {});

}  // namespace korvant
