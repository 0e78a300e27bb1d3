// The message catalogue a package ships: the English catalogue korvant-pack carries, with the
// supplier's own messages over it by number, as a file the installer reads back the same.

#include "pack/writer/message_catalogue_file.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "startup/message_catalog.h"

namespace korvant {
namespace {

std::map<int, std::string> ReadBack(const std::string& file) {
  std::map<int, std::string> entries;
  std::istringstream lines(file);
  std::string line;
  uint8_t last = 0;
  while (std::getline(lines, line)) {
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "every line ends with CR LF";
    line.pop_back();
    if (auto entry = ParseCatalogLine(line, last)) {
      last = entry->number;
      entries[entry->number] = entry->text;
    }
  }
  return entries;
}

TEST(MessageCatalogueFileTest, TheSuppliersMessagesWinOverTheShippedOnesByNumber) {
  PackageModel model;
  model.message_language = "english";
  model.messages = {{2, "~S~tart"}, {71, "|Done."}, {75, ""}, {200, "unused"}};
  const std::map<int, std::string> entries = ReadBack(BuildMessageCatalogue(model));
  EXPECT_EQ(entries.at(2), "~S~tart");
  EXPECT_EQ(entries.at(17), "Installation overview");  // the shipped one stays
  EXPECT_EQ(entries.at(71), "|Done.");
  EXPECT_EQ(entries.at(75), "");  // an empty entry switches the message off, as written
  EXPECT_EQ(entries.at(200), "unused");
  EXPECT_EQ(MessagesTheInstallerDoesNotShow(model), std::vector<int>{200});
}

TEST(MessageCatalogueFileTest, NoLanguageAndNoMessagesMakeNoFile) {
  PackageModel model;
  EXPECT_EQ(BuildMessageCatalogue(model), "");
  model.messages = {{101, "|Thanks."}};
  EXPECT_EQ(ReadBack(BuildMessageCatalogue(model)), (std::map<int, std::string>{{101, "|Thanks."}}));
  EXPECT_TRUE(ShippedCatalogue("klingon").empty());
}

}  // namespace
}  // namespace korvant
