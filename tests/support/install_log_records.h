#pragma once
// What tests read back from an installation: the install log's records and a file's hash.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvant::testing {

// Every line of the log as a record; a line that is not JSON fails the test.
std::vector<nlohmann::json> ReadLogRecords(const std::filesystem::path& file);

// The file's SHA-256 in lower-case hex, as the log writes it.
std::string FileSha256(const std::filesystem::path& path);

}  // namespace korvant::testing
