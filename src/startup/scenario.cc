#include "startup/scenario.h"

#include <algorithm>
#include <string>

#include "dos/fatal_error.h"
#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kLineLimit = 255;

// Reads the scenario as bytes: every CR and every LF ends a line (so CR LF leaves an empty
// line behind), and bytes past the 255th of a line are dropped.
class ScenarioLineReader {
 public:
  ScenarioLineReader(DosFile& file, std::string_view name) : file_(file), name_(name) {}

  // False at the end of the file.
  bool ReadLine(std::string& line) {
    line.clear();
    if (!Available()) return false;
    while (Available()) {
      char c = buffer_[pos_++];
      ++position_;
      if (c == '\r' || c == '\n') break;
      if (line.size() < kLineLimit) line += c;
    }
    return true;
  }

  // The file position of the next byte to be read.
  int64_t position() const { return position_; }

 private:
  bool Available() {
    if (pos_ < size_) return true;
    size_ = file_.Read(buffer_, sizeof buffer_);
    pos_ = 0;
    if (size_ < 0) ThrowFatal(kRtDiskRead, "cannot read the scenario", std::string(name_));
    return size_ > 0;
  }

  DosFile& file_;
  std::string_view name_;
  char buffer_[4096];
  int32_t size_ = 0;
  int32_t pos_ = 0;
  int64_t position_ = 0;
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The name between "[" and the first "]" (or the end of the line), trimmed.
std::string SectionName(std::string_view header) {
  std::string_view name = header.substr(1);
  return Trim(name.substr(0, name.find(']')));
}

// The first item is the text up to the first comma as it stands; the rest is trimmed and
// split the same way.
StringList SplitFileList(std::string_view line) {
  StringList items;
  std::string rest(line);
  for (std::size_t comma = rest.find(','); comma != std::string::npos; comma = rest.find(',')) {
    items.emplace_back(std::string_view(rest).substr(0, comma));
    rest = Trim(std::string_view(rest).substr(comma + 1));
  }
  items.emplace_back(rest);
  return items;
}

// Every section and every item is an object of its own, so a file of nothing but headers or
// commas would take tens of bytes of memory per byte of the file. The index may take a few
// bytes per byte, more than any real scenario needs; past that the scenario is a heap
// overflow, as it would be on a small machine.
class IndexBudget {
 public:
  IndexBudget(int64_t file_size, std::string_view name)
      : limit_(kBytesPerFileByte * static_cast<std::size_t>(std::max<int64_t>(file_size, 0)) + kSlack),
        name_(name) {}

  void SpendOn(const NamedEntry& entry) { Spend(kGrowth * sizeof(NamedEntry) + HeapBytes(entry.name.str())); }
  void SpendOn(const NameItem& item) { Spend(kGrowth * sizeof(NameItem) + HeapBytes(item.str())); }
  void SpendOnDir(const NamedEntry& entry) { Spend(HeapBytes(entry.dir.str())); }

 private:
  static constexpr std::size_t kBytesPerFileByte = 8;
  static constexpr std::size_t kSlack = 1 << 20;
  static constexpr std::size_t kGrowth = 2;  // a growing list holds up to twice its entries

  static std::size_t HeapBytes(const std::string& text) {
    return text.capacity() > 15 ? text.capacity() + 17 : 0;  // beyond the short-string buffer
  }
  void Spend(std::size_t bytes) {
    used_ += bytes;
    if (used_ > limit_) ThrowFatal(kRtHeapOverflow, "heap overflow", std::string(name_));
  }

  std::size_t limit_;
  std::size_t used_ = 0;
  std::string_view name_;
};

void AddFileListLine(std::string_view upper_line, NamedEntry& section, IndexBudget& budget) {
  std::string line = TrimRight(',', Trim(upper_line));
  if (line.empty() || line.find("#D") != std::string::npos) return;
  StringList items = SplitFileList(line);
  for (const NameItem& item : items) budget.SpendOn(item);
  if (!section.items) section.items.emplace();
  section.items->insert(section.items->end(), items.begin(), items.end());
}

}  // namespace

// A section's file list is made of the lines between its header and the next header, so
// the index and the lists are built in one pass over the file.
ScenarioIndex ReadScenario(DosFile& file, std::string_view name) {
  ScenarioIndex index;
  ScenarioLineReader reader(file, name);
  IndexBudget budget(file.Size(), name);
  std::string line;
  while (reader.ReadLine(line)) {
    std::string upper = UpperCase(line);
    std::string lead = TrimLeft(' ', upper);
    if (StartsWith(lead, "[")) {
      index.emplace_back(SectionName(lead), reader.position());
      budget.SpendOn(index.back());
    } else if (index.empty()) {
      // Lines before the first section belong to none and are not used.
    } else if (StartsWith(lead, "#D")) {
      index.back().dir = Trim(std::string_view(lead).substr(2));
      budget.SpendOnDir(index.back());
    } else if (!StartsWith(lead, "//")) {
      AddFileListLine(upper, index.back(), budget);
    }
  }
  return index;
}

LoadedScenario LoadScenario(DosServices& dos, std::string_view program_dir,
                            std::string_view scenario_name) {
  LoadedScenario scenario;
  scenario.name = scenario_name;
  if (scenario.name.empty()) return scenario;
  // A bare name is looked for beside the program, not in the current directory.
  if (scenario.name.str().find('\\') == std::string::npos && !program_dir.empty()) {
    scenario.name = std::string(program_dir) + "\\" + scenario.name.str();
  }
  DosFile file = dos.Open(scenario.name, OpenMode::kReadOnly);
  if (!file.is_open()) return scenario;
  scenario.index = ReadScenario(file, scenario.name);
  file.Close();
  return scenario;
}

}  // namespace korvant
