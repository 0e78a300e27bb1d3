#pragma once
// Typed access to the keys of one manifest table, with a problem reported for every wrong
// type, unrepresentable text, value out of range or unknown key, naming the manifest's
// file, line, table and key.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace korvant {

// Collects the problems of one manifest.
class ManifestProblems {
 public:
  explicit ManifestProblems(std::string file) : file_(std::move(file)) {}
  void Add(const toml::node* node, const std::string& message);
  void Add(std::size_t line, const std::string& message);
  const std::vector<std::string>& list() const { return list_; }

 private:
  std::string file_;
  std::vector<std::string> list_;
};

// How the line ends of a multi-line text are stored.
enum class LineEnds {
  kNone,      // one line: a line end is a mistake
  kCr,        // screen texts: lines end with CR
  kCrLf,      // files: lines end with CR LF
};

// The known names of flag bits, in manifest spelling.
struct FlagName {
  const char* name;
  uint8_t bit;
};

class TableReader {
 public:
  // `where` names the table in messages ("package", "block 2 (Base)"); relative paths are
  // taken from `base_dir`.
  TableReader(const toml::table& table, std::string where, const std::filesystem::path& base_dir,
              ManifestProblems& problems);

  bool Has(std::string_view key) const;
  const toml::node* Node(std::string_view key);

  // UTF-8 text converted to code page 852: at most `capacity` bytes after conversion.
  std::optional<std::string> Text(std::string_view key, std::size_t capacity, LineEnds ends = LineEnds::kNone);
  std::optional<int64_t> Integer(std::string_view key, int64_t min, int64_t max);
  std::optional<bool> Boolean(std::string_view key);
  // A number, or a list of flag names.
  std::optional<uint8_t> Flags(std::string_view key, const std::vector<FlagName>& names);
  std::optional<std::vector<std::string>> TextList(std::string_view key, std::size_t entry_capacity);
  // A DOS packed time stamp: a local date and time, or the packed number.
  std::optional<uint32_t> Time(std::string_view key);
  // A host path, relative to the manifest's directory.
  std::optional<std::filesystem::path> Path(std::string_view key);
  // The bytes of a host file named by the key, at most `max_size` of them.
  std::optional<std::string> FileBytes(std::string_view key, std::size_t max_size);
  // The text of a UTF-8 host file named by the key, converted like Text.
  std::optional<std::string> FileText(std::string_view key, std::size_t capacity, LineEnds ends);
  // A sub-table.
  const toml::table* Table(std::string_view key);
  // A list of tables.
  const toml::array* TableArray(std::string_view key);

  // Reports every key that no getter asked for.
  void ReportUnknownKeys();
  void Problem(std::string_view key, const std::string& message);
  void Problem(const toml::node* node, std::string_view key, const std::string& message);
  const std::string& where() const { return where_; }

 private:
  std::optional<std::string> ReadFile(std::string_view key, std::size_t max_size, const std::string& too_long);
  std::optional<std::string> Convert(const toml::node* node, std::string_view key, std::string_view utf8,
                                     std::size_t capacity, LineEnds ends);

  const toml::table& table_;
  std::string where_;
  std::filesystem::path base_dir_;
  ManifestProblems& problems_;
  std::vector<std::string> known_;
};

}  // namespace korvant
