/*
 * Reads back an installation's log, one JSON record per line, and hashes files so tests can
 * compare them with what the log wrote.
 */
#include "support/install_log_records.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "integrity/sha256.h"

namespace korvant::testing {

std::vector<nlohmann::json> ReadLogRecords(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> records;
  for (std::string line; std::getline(in, line);) {
    // With exceptions turned off, a bad line parses to a discarded value, which is still kept in
    // the records after the expectation fails.
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(record.is_discarded()) << line;
    records.push_back(record);
  }
  return records;
}

std::string FileSha256(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return HexText(Sha256Of({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
}

}  // namespace korvant::testing
