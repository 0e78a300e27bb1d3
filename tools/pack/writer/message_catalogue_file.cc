/*
 * Builds the catalogue text by parsing the catalogue shipped for the model's language line by
 * line, laying the model's messages over it, and writing all entries in rising number order under
 * a heading line with CRLF line ends. Also lists the supplier's message numbers that have no
 * default text source in the installer.
 */
#include "pack/writer/message_catalogue_file.h"

#include <map>
#include <set>
#include <sstream>

#include "startup/message_catalog.h"
#include "startup/message_defaults.h"

namespace korvant {

std::string_view EnglishCatalogue();  // generated from catalogues/english.msg at build time

std::string_view ShippedCatalogue(std::string_view language) {
  // Any other language name parses nothing, so the catalogue then holds only the supplier's
  // messages.
  return language == "english" ? EnglishCatalogue() : std::string_view();
}

std::string BuildMessageCatalogue(const PackageModel& model) {
  if (!WritesMessageCatalogue(model)) return {};
  std::map<int, std::string> entries;
  std::istringstream lines{std::string(ShippedCatalogue(model.message_language))};
  std::string line;
  // Each line is parsed with the number of the entry before it.
  uint8_t last = 0;
  while (std::getline(lines, line)) {
    // A trailing CR is dropped so CRLF lines parse like LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::optional<CatalogEntry> entry = ParseCatalogLine(line, last)) {
      last = entry->number;
      entries[entry->number] = entry->text;
    }
  }
  // The map keeps one entry per number, so the supplier's text replaces the shipped one.
  for (const auto& [number, text] : model.messages) entries[number] = text;
  std::string file = "{ Message catalogue of this package, made by korvant-pack }\r\n";
  for (const auto& [number, text] : entries) {
    std::string number_text = std::to_string(number);
    // Right-aligned in three columns: 7 becomes "  7" and 42 becomes " 42".
    file += std::string(3 - number_text.size(), ' ') + number_text;
    // An empty text leaves the number alone, with no trailing space.
    if (!text.empty()) file += ' ' + text;
    file += "\r\n";
  }
  return file;
}

std::vector<int> MessagesTheInstallerDoesNotShow(const PackageModel& model) {
  std::set<int> shown;
  // A number counts as shown when the installer has a default text source for it.
  for (const DefaultTextSource& source : DefaultTextSources()) shown.insert(source.number);
  std::vector<int> unknown;
  for (const auto& [number, text] : model.messages) {
    if (!shown.count(number)) unknown.push_back(number);
  }
  return unknown;
}

}  // namespace korvant
