/*
 * Gives each TempDir a directory with a random name under the system temporary directory and
 * removes it with its contents on destruction. Files below it are read and written by UTF-8
 * relative paths.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "dos/host_files.h"

namespace korvant::testing {

TempDir::TempDir() {
  std::random_device random;
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        std::filesystem::temp_directory_path() / ("korvant-test-" + std::to_string(random()));
    // create_directory returns false when the name is already taken, so a clash simply leads to
    // another random name; after 100 failed attempts the constructor throws.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary directory can be made");
}

void RemoveTree(const std::filesystem::path& root) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code ignored;
    // Errors on single entries are ignored, and the removal below still runs over whatever is
    // left.
    std::filesystem::permissions(it->path(), std::filesystem::perms(0755), ignored);
  }
  std::filesystem::remove_all(root, ec);
}

TempDir::~TempDir() { RemoveTree(path_); }

std::filesystem::path TempDir::Write(const std::string& relative, std::string_view content) const {
  std::filesystem::path file = path_ / HostPathFromUtf8(relative);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return file;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(path_ / HostPathFromUtf8(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace korvant::testing
