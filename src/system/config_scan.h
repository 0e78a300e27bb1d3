#pragma once
// Reading a configuration file for the open-files setting: which line sets it, where its
// section is, and what the file needs so that it allows at least a required count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvant {

// CONFIG.SYS and CONFIG.NT are read alike ("FILES = n" in [COMMON]); SYSTEM.INI has
// "PerVMFiles=n" in [386Enh].
enum class ConfigKind { kConfigSys, kSystemIni };

// What the scan found; line numbers count from 1, 0 is "none".
struct ConfigScan {
  uint32_t section_line = 0;
  bool other_section = false;  // another section has started after the section line
  uint32_t menu_line = 0;      // [MENU], CONFIG.SYS only
  uint32_t key_line = 0;
  std::string key_text;        // upper case
};

// Feeds the scan one line after the other.
class ConfigScanner {
 public:
  explicit ConfigScanner(ConfigKind kind) : kind_(kind) {}
  void Line(std::string_view line);
  const ConfigScan& result() const { return scan_; }

 private:
  ConfigKind kind_;
  uint32_t number_ = 0;
  ConfigScan scan_;
};

// The change a file needs: replace a line, or insert the key line after a line, or (both 0)
// append it at the end, preceded by the section header when `add_header` is set.
struct ConfigEdit {
  uint32_t replace_line = 0;
  bool add_header = false;
  uint32_t insert_after = 0;
  bool operator==(const ConfigEdit&) const = default;
};

// The change the scanned file needs for `required` open files; nullopt when it already
// allows enough.
std::optional<ConfigEdit> DecideConfigEdit(ConfigKind kind, ConfigScan scan, uint16_t required);

// The number a key line sets: the text after its first "=" (the whole line when it has
// none), leading blanks skipped, when that is exactly a signed 16-bit whole number; 0
// otherwise. A key line holds its key's name, so one without "=" sets 0; a bare "40" would
// give 40.
int16_t KeyLineValue(std::string_view line);

// "FILES = 40" or "PerVMFiles=40".
std::string KeyLine(ConfigKind kind, uint16_t count);
// "[COMMON]" or "[386Enh]".
std::string SectionHeader(ConfigKind kind);

}  // namespace korvant
