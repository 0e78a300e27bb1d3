#include "pack/writer/host_file_source.h"

namespace korvant {

namespace fs = std::filesystem;

HostFileSource::HostFileSource(const fs::path& path) : path_(path), in_(path, std::ios::binary) {}

std::size_t HostFileSource::Read(std::span<uint8_t> buffer) {
  if (!in_) return 0;
  in_.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
  auto got = static_cast<std::size_t>(in_.gcount());
  read_ += got;
  return got;
}

bool HostFileSource::Check(std::size_t length, std::string& error) {
  if (!in_.is_open() || in_.bad()) {
    error = path_.string() + " cannot be read";
    return false;
  }
  // One byte more than the length shows a file that grew since its length was taken.
  char extra;
  if (read_ != length || (in_ && in_.read(&extra, 1).gcount() > 0)) {
    error = path_.string() + " changed its length while it was packed";
    return false;
  }
  return true;
}

}  // namespace korvant
