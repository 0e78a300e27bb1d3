#pragma once
// Named entries: the element of the scenario index, of the block log and (extended) of the
// block catalogue, with the lookup by name and the directory reference "{name}\rest".

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/counted_string.h"

namespace korvant {

// One file name or pattern of a file list, cut to 79 bytes.
using NameItem = CountedString<79>;
using StringList = std::vector<NameItem>;

struct NamedEntry {
  NamedEntry() = default;
  NamedEntry(std::string_view entry_name, int64_t entry_value)
      : name(entry_name), value(entry_value) {}

  CountedString<255> name;
  CountedString<67> dir;
  // Block log: +1 installed, -1 not; scenario index: the file position just after the
  // section header; block catalogue: above 0 when selected.
  int64_t value = 0;
  std::optional<StringList> items;  // absent, or a list of at least one item
};

// Read access to a list of NamedEntry or of a type derived from it, so that the block log
// and the block catalogue share the lookups.
class EntryList {
 public:
  template <std::derived_from<NamedEntry> Entry>
  EntryList(const std::vector<Entry>& entries)  // NOLINT: converts on purpose
      : entries_(&entries), size_(entries.size()), at_(&At<Entry>) {}

  std::size_t size() const { return size_; }
  const NamedEntry& operator[](std::size_t index) const { return at_(entries_, index); }

 private:
  template <typename Entry>
  static const NamedEntry& At(const void* entries, std::size_t index) {
    return (*static_cast<const std::vector<Entry>*>(entries))[index];
  }

  const void* entries_;
  std::size_t size_;
  const NamedEntry& (*at_)(const void*, std::size_t);
};

// The index of the first entry among the first `limit` entries whose name equals `name`
// without regard to letter case (UpperCase); nullopt when there is none.
std::optional<std::size_t> FindEntry(std::string_view name, EntryList list, std::size_t limit);

// Resolves "{name}rest" (cut to 79 bytes first): the Dir of the entry FindEntry finds for
// the trimmed name, followed by rest, cut to 79 bytes. The text stays unchanged when no
// entry has that name, when it does not begin with "{" or when it has no "}".
CountedString<79> ResolveDirReference(std::string_view text, EntryList list, std::size_t limit);

// One entry per block the installation run has dealt with, in the order of the run.
using BlockLog = std::vector<NamedEntry>;

// Appends the block to the log: its name, its target directory and +1 when its files were
// installed, -1 when not.
void RecordBlock(BlockLog& log, std::string_view block_name, std::string_view target_dir,
                 bool installed);

}  // namespace korvant
