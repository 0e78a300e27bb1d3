#pragma once
// A fresh temporary directory for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>
#include <string_view>

namespace korvant::testing {

// Removes a tree whatever it holds: Windows removes no read-only file, so every entry is
// made writable first.
void RemoveTree(const std::filesystem::path& root);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating its directories) below the temporary directory.
  std::filesystem::path Write(const std::string& relative, std::string_view content) const;
  std::string Read(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace korvant::testing
