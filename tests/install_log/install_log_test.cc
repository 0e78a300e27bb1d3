// The install log's records as the events of a run arrive: each a JSON object on its own
// line, whatever bytes the names hold, with the facts an uninstall needs.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "dos/dos_services.h"
#include "dos/host_files.h"
#include "install_log/install_log.h"
#include "install_log/json_names.h"
#include "integrity/sha256.h"
#include "support/host_quirks.h"
#include "support/temp_dir.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Parses each line of the log as its own JSON object, so a record that spans lines or a line that
// is not JSON makes json::parse throw and fails the test.
std::vector<json> ReadRecords(const fs::path& file) {
  std::ifstream in(file);
  std::vector<json> records;
  for (std::string line; std::getline(in, line);) records.push_back(json::parse(line));
  return records;
}

std::string Sha256Text(const std::string& bytes) {
  return HexText(Sha256Of({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}));
}

class InstallLogTest : public ::testing::Test {
 protected:
  // dos is built from Drives(), which uses temp. This works because temp is declared before dos
  // and so is constructed first. The arguments passed to Open come back in the start record.
  InstallLogTest() : dos(Drives()) {
    std::string error;
    log = InstallLog::Open((temp.path() / "install.log").string(), dos, {"--unattended", "/SCE:A.SCE"}, error);
    EXPECT_NE(log, nullptr) << error;
  }
  DriveMap Drives() {
    fs::create_directories(temp.path() / "c");
    // D: lies in a folder whose name is no UTF-8, as an old file system may have them.
    fs::create_directories(temp.path() / "\xff\xfe");
    DriveMap drives;
    drives.Map('C', temp.path() / "c");
    // D: is mapped to the folder whose name is not UTF-8, so a record of a path on D: has host
    // bytes that JSON text cannot hold as they are.
    drives.Map('D', temp.path() / "\xff\xfe");
    return drives;
  }
  std::vector<json> Records() { return ReadRecords(temp.path() / "install.log"); }

  testing::TempDir temp;
  DosServices dos;
  std::unique_ptr<InstallLog> log;
};

TEST_F(InstallLogTest, AFileRecordHoldsWhatTheFileIsNowAndWhetherItReplacedOne) {
  temp.Write("c/OLD.TXT", "before");
  // FileComing only notes whether the file is there before the write: OLD.TXT is and NEW.TXT is
  // not, which gives replaced true and false. It adds no record, so four calls give two records.
  log->FileComing("C:\\OLD.TXT");
  log->FileComing("C:\\NEW.TXT");
  temp.Write("c/OLD.TXT", "after");
  temp.Write("c/NEW.TXT", "new bytes");
  ASSERT_TRUE(dos.SetAttributes("C:\\NEW.TXT", kAttrReadOnly));
  // Size, hash and attributes are taken when FileWritten is called, so the record shows the later
  // content: "after" gives size 5 and its hash, not those of "before".
  log->FileWritten("C:\\OLD.TXT", WrittenFile::kPackage);
  log->FileWritten("C:\\NEW.TXT", WrittenFile::kGenerated);
  std::vector<json> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["type"], "file");
  EXPECT_EQ(records[0]["path"], "C:\\OLD.TXT");
  EXPECT_EQ(records[0]["host"], Utf8Of(temp.path() / "c" / "OLD.TXT"));
  EXPECT_EQ(records[0]["replaced"], true);
  EXPECT_EQ(records[0]["size"], 5);
  EXPECT_EQ(records[0]["sha256"], Sha256Text("after"));
  EXPECT_EQ(records[0]["kind"], "package");
  EXPECT_EQ(records[1]["replaced"], false);
  EXPECT_EQ(records[1]["kind"], "generated");
  EXPECT_EQ(records[1]["attributes"].get<int>() & kAttrReadOnly, kAttrReadOnly);
  EXPECT_TRUE(records[1]["time"].is_string());
}

TEST_F(InstallLogTest, EveryByteOfANameGivesValidJson) {
  // Code page 852 letters and control bytes in DOS names, bytes that are no UTF-8 in a host path.
  fs::create_directories(temp.path() / "\xff\xfe" / HostPathFromUtf8("\u00A0\u25A0DIR"));
  // The DOS name goes in as raw code-page bytes and is stored in the record as the Unicode text
  // checked below.
  log->DirectoryMade("D:\\\xFF\xFE" "DIR");
  log->BlockDone({"Z\xA7" "\x01\"\\", "C:\\\x9F", false, "condition"});
  log->MessageShown(61, "Upozorn\xD8n\xA1", "|Text\r|s \"uvozovkami\"", "ok");
  std::vector<json> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["path"], "D:\\\u00A0\u25A0DIR");
  // Only a POSIX name holds bytes that are no UTF-8; a Windows name is always Unicode.
  if (!testing::HostNamesAreUnicode()) {
    // With no UTF-8 form of the host path, the record leaves out "host", and HostPathOf still
    // rebuilds the path from the record alone.
    EXPECT_FALSE(records[0].contains("host"));
  }
  EXPECT_EQ(HostPathOf(records[0]), temp.path() / "\xff\xfe" / HostPathFromUtf8("\u00A0\u25A0DIR"));
  EXPECT_EQ(records[1]["name"], "Zž\u0001\"\\");
  EXPECT_EQ(records[1]["why"], "condition");
  EXPECT_EQ(records[2]["title"], "Upozornění");
  EXPECT_EQ(records[2]["number"], 61);
  EXPECT_EQ(records[2]["answer"], "ok");
}

TEST_F(InstallLogTest, StartAndEndFrameTheRunOnce) {
  temp.Write("c/SETUP1.PAK", "1");
  log->Start("1.2.3", {"C:\\SETUP1.PAK"});
  log->ConfigChanged({"C:\\CONFIG.SYS", "C:\\CONFIG.$$1", "FILES=20", "FILES=40"});
  log->ProgramRun({"C:\\APP\\RUN.SH", "-x", 0, 3});
  // The second End adds nothing. The five calls give four records, and the last one has the first
  // End's status and code.
  log->End("installed", 0);
  log->End("ended-early", 3);  // the program entry's fallback after a proper end
  std::vector<json> records = Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["type"], "start");
  EXPECT_EQ(records[0]["version"], "1.2.3");
  EXPECT_EQ(records[0]["arguments"], json::array({"--unattended", "/SCE:A.SCE"}));
  EXPECT_EQ(records[0]["package"][0]["path"], "C:\\SETUP1.PAK");
  EXPECT_EQ(records[0]["drives"]["C"]["host"], (temp.path() / "c").string());
  EXPECT_EQ(records[1]["type"], "config");
  EXPECT_EQ(records[1]["backup"], "C:\\CONFIG.$$1");
  EXPECT_EQ(records[1]["line_before"], "FILES=20");
  EXPECT_EQ(records[1]["line_after"], "FILES=40");
  EXPECT_EQ(records[1]["missing"], true);  // not on the disk: recorded as such, no hash
  EXPECT_EQ(records[2]["type"], "program");
  EXPECT_EQ(records[2]["error"], 0);
  EXPECT_EQ(records[2]["exit_status"], 3);
  EXPECT_EQ(records[3]["type"], "end");
  EXPECT_EQ(records[3]["status"], "installed");
  EXPECT_EQ(records[3]["exit_code"], 0);
}

TEST(JsonNamesTest, HostPathsGoBothWaysWhateverTheirBytes) {
  for (const std::string& bytes : {std::string("/tmp/plain"), std::string("/tmp/\xc3\xa9"),
                                   std::string("/tmp/\xff\x80"), std::string("/tmp/\xed\xa0\x80")}) {
    json record;
    // Each path goes through dump and parse as real log text would. This covers plain ASCII, valid
    // UTF-8 and byte runs that are not UTF-8.
    AddHostPath(record, bytes);
    EXPECT_EQ(HostPathOf(json::parse(record.dump())), fs::path(bytes)) << record.dump();
  }
  // A malformed hex form gives no path rather than a wrong one: a non-hex digit, an odd count of
  // digits, or a "host" that is not a string.
  EXPECT_EQ(HostPathOf(json{{"host_hex", "2fz1"}}), std::nullopt);
  EXPECT_EQ(HostPathOf(json{{"host_hex", "2f2"}}), std::nullopt);
  EXPECT_EQ(HostPathOf(json{{"host", 3}}), std::nullopt);
}

TEST(InstallLogOpenTest, ALogThatCannotBeOpenedIsSaidSo) {
  testing::TempDir temp;
  DriveMap drives;
  DosServices dos(std::move(drives));
  std::string error;
  // Open reports failure by returning nullptr and filling error. A log in a folder that does not
  // exist cannot be created.
  EXPECT_EQ(InstallLog::Open((temp.path() / "no/such/dir/x.log").string(), dos, {}, error), nullptr);
  EXPECT_NE(error.find("cannot open the log"), std::string::npos);
}

}  // namespace
}  // namespace korvant
