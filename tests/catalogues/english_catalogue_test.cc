// The English catalogue that suppliers pack instead of rewording every text themselves: it
// must define every message the installer shows, stay plain ASCII, and give each dialog's
// buttons and labels hot keys that do not collide.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "startup/message_catalog.h"
#include "startup/message_defaults.h"

namespace korvant {
namespace {

std::map<int, std::string> ReadEnglishCatalogue() {
  std::ifstream in(KORVANT_SOURCE_DIR "/catalogues/english.msg", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::map<int, std::string> texts;
  std::istringstream lines(bytes.str());
  std::string line;
  uint8_t last = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto entry = ParseCatalogLine(line, last)) {
      last = entry->number;
      texts[entry->number] = entry->text;
    }
  }
  return texts;
}

char HotKey(const std::string& text) {
  std::size_t mark = text.find('~');
  if (mark == std::string::npos || mark + 1 >= text.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[mark + 1])));
}

TEST(EnglishCatalogueTest, DefinesEveryMessageTheInstallerShowsInAscii) {
  const std::map<int, std::string> texts = ReadEnglishCatalogue();
  for (const DefaultTextSource& source : DefaultTextSources()) {
    if (source.number == 1) continue;  // the menu glyph keeps its own form
    EXPECT_TRUE(texts.count(source.number)) << "message " << source.number;
  }
  for (const auto& [number, text] : texts) {
    for (char c : text) {
      EXPECT_TRUE(static_cast<unsigned char>(c) < 0x80) << "message " << number << ": " << text;
    }
    // An empty entry switches a message off; only 71, whose text is the block's, may be one.
    if (number != 71) EXPECT_FALSE(text.empty()) << "message " << number;
  }
}

TEST(EnglishCatalogueTest, HotKeysDoNotCollideWithinADialog) {
  const std::map<int, std::string> texts = ReadEnglishCatalogue();
  const std::map<std::string, std::vector<int>> dialogs = {
      {"menu bar", {2, 3, 4}},
      {"message box", {90, 91, 92, 93, 94, 3}},
      {"directory dialog", {22, 23, 24, 25, 26}},
      {"file name dialog", {121, 23, 24, 25, 26}},
      {"overview", {19, 24, 3, 90}},
  };
  for (const auto& [dialog, numbers] : dialogs) {
    std::set<char> keys;
    for (int number : numbers) {
      char key = HotKey(texts.at(number));
      if (key == 0) continue;
      EXPECT_TRUE(keys.insert(key).second) << dialog << ": " << key << " again in " << number;
    }
  }
}

}  // namespace
}  // namespace korvant
