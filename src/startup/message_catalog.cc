/*
 * Turns the optional KORVANT.MSG file into a MessageCatalog of numbered texts. ParseCatalogLine
 * parses each line on its own and accepts it only when its number rises above the last accepted
 * one. So entries come out in strictly increasing order, and out-of-order lines are dropped. Line
 * reading and file opening are passed in as functions, so the parsing runs the same on a DOS file
 * or on any supplied source of lines.
 */
#include "startup/message_catalog.h"

#include <algorithm>

#include "text/strings.h"

namespace korvant {
namespace {

constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kTextColumn = 4;  // the text starts in column 5

// Columns 1 to 3: blanks, then digits up to the third column. Three digits cannot overflow.
std::optional<int> NumberInColumns(std::string_view line) {
  // The number must end in column 3: " 12" gives 12, but "12 " is refused because the blank after
  // the digits is not a digit, and three blanks give nothing.
  std::string_view columns = line.substr(0, 3);
  std::size_t first = columns.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  int number = 0;
  for (char c : columns.substr(first)) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::optional<CatalogEntry> ParseCatalogLine(std::string_view line, uint8_t last_number) {
  // Characters past the 255th are dropped before anything else is examined.
  line = line.substr(0, std::min(line.size(), kLineLimit));
  if (line.size() <= 2) return std::nullopt;
  line = line.substr(0, line.find('{'));  // the comment runs to the end of the line
  std::string trimmed = TrimRight(' ', line);
  if (trimmed.size() <= 2) return std::nullopt;
  std::optional<int> number = NumberInColumns(trimmed);
  // Number 0 can never pass, because last_number starts at 0. After 7 has been accepted, a line
  // numbered 5 or 7 is ignored.
  if (!number || *number <= last_number || *number > 255) return std::nullopt;
  CatalogEntry entry;
  entry.number = static_cast<uint8_t>(*number);
  // Column 4 is skipped: "  7 Konec" gives 7 and "Konec", while a bare "  7" defines message 7
  // with empty text.
  if (trimmed.size() > kTextColumn) entry.text = trimmed.substr(kTextColumn);
  return entry;
}

MessageCatalog ReadMessageCatalog(
    const std::function<TextLineReader::Result(std::string& line)>& next_line) {
  MessageCatalog catalog;
  uint8_t last_number = 0;
  std::string line;
  while (true) {
    switch (next_line(line)) {
      case TextLineReader::kError:
        // An error discards the lines already parsed and gives a catalogue that is not loaded.
        return MessageCatalog();
      case TextLineReader::kEnd:
        catalog.loaded = true;
        return catalog;
      case TextLineReader::kLine:
        if (std::optional<CatalogEntry> entry = ParseCatalogLine(line, last_number)) {
          last_number = entry->number;
          catalog.entries.push_back(std::move(*entry));
        }
        break;
    }
  }
}

MessageCatalog ReadMessageCatalog(DosFile& file) {
  TextLineReader reader(file);
  return ReadMessageCatalog([&reader](std::string& line) { return reader.ReadLine(line); });
}

MessageCatalog LoadMessageCatalog(DosServices& dos, std::string_view program_dir) {
  return LoadMessageCatalog([&dos](std::string_view path) { return dos.Open(path, OpenMode::kReadOnly); },
                            program_dir);
}

MessageCatalog LoadMessageCatalog(const FileOpener& open, std::string_view program_dir) {
  // Without a program directory the file is looked for in the current one, as the package is.
  std::string path =
      program_dir.empty() ? "KORVANT.MSG" : std::string(program_dir) + "\\KORVANT.MSG";
  DosFile file = open(path);
  if (!file.is_open()) return MessageCatalog();
  MessageCatalog catalog = ReadMessageCatalog(file);
  file.Close();
  return catalog;
}

}  // namespace korvant
