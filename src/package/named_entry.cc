/*
 * Finds entries by name without regard to letter case, and uses that lookup to expand "{name}rest"
 * into an entry's directory followed by rest. RecordBlock appends one block to the log.
 */
#include "package/named_entry.h"

#include <algorithm>

#include "text/strings.h"

namespace korvant {

std::optional<std::size_t> FindEntry(std::string_view name, EntryList list, std::size_t limit) {
  const std::string wanted = UpperCase(name);
  const std::size_t count = std::min(limit, list.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (UpperCase(list[i].name) == wanted) return i;
  }
  return std::nullopt;
}

CountedString<79> ResolveDirReference(std::string_view text, EntryList list, std::size_t limit) {
  const CountedString<79> reference = text;
  std::string_view ref = reference;
  std::size_t close = ref.find('}');
  if (ref.empty() || ref.front() != '{' || close == std::string_view::npos) return reference;
  std::optional<std::size_t> found = FindEntry(Trim(ref.substr(1, close - 1)), list, limit);
  if (!found) return reference;
  // For example, "{Main }\BIN" with an entry MAIN whose dir is C:\APP gives "C:\APP\BIN".
  return std::string(list[*found].dir) + std::string(ref.substr(close + 1));
}

void RecordBlock(BlockLog& log, std::string_view block_name, std::string_view target_dir,
                 bool installed) {
  // Stores 1 for installed and -1 otherwise.
  NamedEntry entry(block_name, installed ? 1 : -1);
  entry.dir = target_dir;
  log.push_back(std::move(entry));
}

}  // namespace korvant
