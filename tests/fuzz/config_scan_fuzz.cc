// The configuration-file scan: any CONFIG.SYS or SYSTEM.INI, read line by line as the
// installer reads it, gives an edit that names lines of the file: a line it replaces is the
// key line found, a line it inserts after is one of the file's.
//
// The first byte chooses the file's kind (even: CONFIG.SYS, odd: SYSTEM.INI), the next two
// the open files required (low byte first); the rest is the file.

#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_targets.h"
#include "system/config_scan.h"

namespace korvant::fuzz {

int FuzzConfigScan(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  ConfigKind kind = data[0] % 2 == 0 ? ConfigKind::kConfigSys : ConfigKind::kSystemIni;
  auto required = static_cast<uint16_t>(data[1] | data[2] << 8);
  DosFile file = MemoryFile(data + 3, size - 3);
  TextLineReader reader(file);
  ConfigScanner scanner(kind);
  uint32_t lines = 0;
  std::string line;
  while (true) {
    TextLineReader::Result result = reader.ReadLine(line);
    FuzzCheck(result != TextLineReader::kError, "a file in memory reads without error");
    if (result == TextLineReader::kEnd) break;
    FuzzCheck(line.size() <= 255, "a line is cut to 255 bytes");
    scanner.Line(line);
    ++lines;
  }
  const ConfigScan& scan = scanner.result();
  FuzzCheck(scan.section_line <= lines && scan.menu_line <= lines && scan.key_line <= lines,
            "the scan names lines of the file");
  if (scan.key_text.find('=') == std::string::npos) {
    FuzzCheck(KeyLineValue(scan.key_text) == 0, "a key line without \"=\" sets nothing");
  }
  std::optional<ConfigEdit> edit = DecideConfigEdit(kind, scan, required);
  if (!edit) {
    FuzzCheck(scan.key_line != 0 && KeyLineValue(scan.key_text) >= required,
              "a file is left alone only when its key line allows enough");
    return 0;
  }
  FuzzCheck(edit->replace_line == 0 || edit->insert_after == 0, "an edit replaces or inserts, not both");
  FuzzCheck(edit->replace_line == 0 || edit->replace_line == scan.key_line, "only the key line is replaced");
  FuzzCheck(edit->insert_after <= lines, "the key line is inserted after a line of the file");
  FuzzCheck(!edit->add_header || (edit->replace_line == 0 && edit->insert_after == 0),
            "a section header goes to the end, with the key line");
  return 0;
}

}  // namespace korvant::fuzz
