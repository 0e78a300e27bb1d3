/*
 * Reads typed values out of one TOML table for the manifest reader. Each TableReader method looks
 * its key up through Node, which records it as known, then checks type and range; on failure it
 * adds a problem naming the table, the key and the source line to the shared ManifestProblems and
 * returns nothing. Texts go through Convert, which normalizes line ends and turns UTF-8 into code
 * page 852 before the length check, so limits count DOS characters. ReportUnknownKeys must run
 * after every read of a table, because any key not yet passed to Node is reported as unknown.
 */
#include "pack/manifest/manifest_fields.h"
#include "dos/host_files.h"

#include <algorithm>

#include "pack/manifest/dos_names.h"
#include "pack/manifest/host_file.h"
#include "text/cp852.h"

namespace korvant {

void ManifestProblems::Add(const toml::node* node, const std::string& message) {
  Add(node ? node->source().begin.line : 0, message);
}

void ManifestProblems::Add(std::size_t line, const std::string& message) {
  std::string problem = file_;
  // Gives "demo.toml:12: message", or "demo.toml: message" when the line is 0.
  if (line != 0) problem.append(":").append(std::to_string(line));
  list_.push_back(problem.append(": ").append(message));
}

TableReader::TableReader(const toml::table& table, std::string where, const std::filesystem::path& base_dir,
                         ManifestProblems& problems)
    : table_(table), where_(std::move(where)), base_dir_(base_dir), problems_(problems) {}

// Only looks: the key is not recorded as known, so a key tested only here is still reported by
// ReportUnknownKeys.
bool TableReader::Has(std::string_view key) const { return table_.contains(key); }

const toml::node* TableReader::Node(std::string_view key) {
  // Every lookup is recorded, whether or not the key is present; a key recorded twice makes no
  // difference to the unknown-key check.
  known_.emplace_back(key);
  return table_.get(key);
}

void TableReader::Problem(std::string_view key, const std::string& message) {
  Problem(table_.get(key), key, message);
}

void TableReader::Problem(const toml::node* node, std::string_view key, const std::string& message) {
  // Without a node the problem takes the table's own line.
  problems_.Add(node ? node : &table_, where_ + ": " + std::string(key) + ": " + message);
}

std::optional<std::string> TableReader::Convert(const toml::node* node, std::string_view key, std::string_view utf8,
                                                std::size_t capacity, LineEnds ends) {
  std::string lines;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;  // CR LF is one line end
    if (c == '\n' || c == '\r') {
      if (ends == LineEnds::kNone) {
        Problem(node, key, "must be one line");
        return std::nullopt;
      }
      lines += ends == LineEnds::kCr ? "\r" : "\r\n";
    } else {
      lines += c;
    }
  }
  auto text = Utf8ToCp852(lines);
  if (!text) {
    Problem(node, key, "holds a character that code page 852 does not have");
    return std::nullopt;
  }
  if (text->size() > capacity) {
    Problem(node, key, "is longer than " + std::to_string(capacity) + " characters");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> TableReader::Text(std::string_view key, std::size_t capacity, LineEnds ends) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  auto value = node->value<std::string>();
  if (!node->is_string() || !value) {
    Problem(node, key, "must be a string");
    return std::nullopt;
  }
  return Convert(node, key, *value, capacity, ends);
}

std::optional<int64_t> TableReader::Integer(std::string_view key, int64_t min, int64_t max) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  if (!node->is_integer()) {
    Problem(node, key, "must be a whole number");
    return std::nullopt;
  }
  // is_integer has already been checked, so value<int64_t> holds a value.
  int64_t value = *node->value<int64_t>();
  if (value < min || value > max) {
    Problem(node, key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return std::nullopt;
  }
  return value;
}

std::optional<bool> TableReader::Boolean(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  if (!node->is_boolean()) {
    Problem(node, key, "must be true or false");
    return std::nullopt;
  }
  return *node->value<bool>();
}

std::optional<uint8_t> TableReader::Flags(std::string_view key, const std::vector<FlagName>& names) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  if (node->is_integer()) {
    // Integer looks the key up again through Node, so the record just added is removed to keep one
    // per read.
    known_.pop_back();
    auto value = Integer(key, 0, 255);
    return value ? std::optional<uint8_t>(static_cast<uint8_t>(*value)) : std::nullopt;
  }
  std::string known_names;
  for (const FlagName& flag : names) known_names += std::string(known_names.empty() ? "" : ", ") + flag.name;
  const toml::array* list = node->as_array();
  if (!list) {
    Problem(node, key, "must be a number or a list of flag names (" + known_names + ")");
    return std::nullopt;
  }
  uint8_t flags = 0;
  for (const toml::node& item : *list) {
    auto name = item.value<std::string>();
    // A non-string item leaves name empty, so it matches no flag and is reported.
    auto flag = std::find_if(names.begin(), names.end(), [&](const FlagName& f) { return name && *name == f.name; });
    if (!item.is_string() || flag == names.end()) {
      Problem(&item, key, "unknown flag; known are " + known_names);
      return std::nullopt;
    }
    // Bits are ORed, so naming a flag twice is the same as naming it once.
    flags |= flag->bit;
  }
  return flags;
}

std::optional<std::vector<std::string>> TableReader::TextList(std::string_view key, std::size_t entry_capacity) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  const toml::array* list = node->as_array();
  if (!list) {
    Problem(node, key, "must be a list of strings");
    return std::nullopt;
  }
  std::vector<std::string> entries;
  for (const toml::node& item : *list) {
    auto value = item.value<std::string>();
    if (!item.is_string() || !value) {
      Problem(&item, key, "must be a list of strings");
      return std::nullopt;
    }
    // Each entry must fit on one line, and the first bad entry turns the whole list into nothing.
    auto text = Convert(&item, key, *value, entry_capacity, LineEnds::kNone);
    if (!text) return std::nullopt;
    entries.push_back(*text);
  }
  return entries;
}

std::optional<uint32_t> TableReader::Time(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  // An integer is taken as the packed value itself, checked only against the range 0 to
  // UINT32_MAX.
  if (node->is_integer()) {
    known_.pop_back();
    auto value = Integer(key, 0, UINT32_MAX);
    return value ? std::optional<uint32_t>(static_cast<uint32_t>(*value)) : std::nullopt;
  }
  const toml::date_time* moment = node->as_date_time() ? &node->as_date_time()->get() : nullptr;
  std::optional<uint32_t> packed;
  // A date-time with an offset is refused, as is any other type; only a local date and time goes
  // to PackDosTime.
  if (moment && !moment->offset) {
    packed = PackDosTime(moment->date.year, moment->date.month, moment->date.day, moment->time.hour,
                         moment->time.minute, moment->time.second);
  }
  if (!packed) Problem(node, key, "must be a local date and time from 1980 to 2107 (1996-04-01T12:00:00)");
  return packed;
}

std::optional<std::filesystem::path> TableReader::Path(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return std::nullopt;
  auto value = node->value<std::string>();
  if (!node->is_string() || !value || value->empty()) {
    Problem(node, key, "must be a file name");
    return std::nullopt;
  }
  std::filesystem::path path = base_dir_ / HostPathFromUtf8(*value);
  // Only existence is checked here, so a directory passes; the file readers get ReadRegularFile's
  // checks afterwards.
  if (!std::filesystem::exists(path)) {
    Problem(node, key, Utf8Of(path) + " does not exist");
    return std::nullopt;
  }
  return path;
}

std::optional<std::string> TableReader::FileBytes(std::string_view key, std::size_t max_size) {
  return ReadFile(key, max_size, {});
}

std::optional<std::string> TableReader::FileText(std::string_view key, std::size_t capacity, LineEnds ends) {
  // Each character of the text comes from at most three bytes of the file (a line end from
  // at most two), so a file of more than three bytes per character cannot fit.
  std::size_t max_size = capacity > SIZE_MAX / 3 ? SIZE_MAX : capacity * 3;
  // With a capacity of 65535 characters, a file of up to 196605 bytes is read before Convert
  // checks the real length.
  auto bytes = ReadFile(key, max_size, "is longer than " + std::to_string(capacity) + " characters");
  if (!bytes) return std::nullopt;
  // table_.get is used rather than Node because Path has already recorded the key as known.
  return Convert(table_.get(key), key, *bytes, capacity, ends);
}

std::optional<std::string> TableReader::ReadFile(std::string_view key, std::size_t max_size,
                                                 const std::string& too_long) {
  auto path = Path(key);
  if (!path) return std::nullopt;
  std::string error;
  std::optional<std::string> bytes = ReadRegularFile(*path, max_size, error, too_long);
  // ReadRegularFile's message starts with the path, and Problem puts the table and key in front of
  // it.
  if (!bytes) Problem(key, error);
  return bytes;
}

const toml::table* TableReader::Table(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return nullptr;
  // A value that is not a table is reported, and as_table then gives null, so callers skip it.
  if (!node->is_table()) Problem(node, key, "must be a table");
  return node->as_table();
}

const toml::array* TableReader::TableArray(std::string_view key) {
  const toml::node* node = Node(key);
  if (!node) return nullptr;
  if (!node->is_array_of_tables()) {
    Problem(node, key, "must be a list of tables ([[" + std::string(key) + "]])");
    return nullptr;
  }
  return node->as_array();
}

void TableReader::ReportUnknownKeys() {
  // Keys are compared with those recorded by Node; keys only tested with Has are reported as
  // unknown.
  for (const auto& [key, node] : table_) {
    if (std::find(known_.begin(), known_.end(), key.str()) == known_.end()) {
      problems_.Add(&node, where_ + ": unknown key " + std::string(key.str()));
    }
  }
}

}  // namespace korvant
