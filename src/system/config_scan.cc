#include "system/config_scan.h"

#include <algorithm>
#include <charconv>

#include "text/strings.h"

namespace korvant {
namespace {

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

void ConfigScanner::Line(std::string_view line) {
  ++number_;
  std::string upper = UpperCase(line);
  bool config_sys = kind_ == ConfigKind::kConfigSys;
  if (!upper.empty() && upper[0] == ';') return;
  if (config_sys && Contains(upper, "REM")) return;
  // Once the section is found, only its own lines count.
  if (scan_.section_line != 0 && scan_.other_section) return;

  if (Contains(upper, "[")) scan_.other_section = true;
  if (config_sys) {
    if (Contains(upper, "[COMMON]")) {
      scan_.section_line = number_;
      scan_.other_section = false;
    }
    if (Contains(upper, "[MENU]")) scan_.menu_line = number_;
    // A line that opens another section after [COMMON] belongs to that section.
    bool own_line = scan_.section_line == 0 || !scan_.other_section;
    if (own_line && Contains(upper, "FILES")) {
      scan_.key_line = number_;
      scan_.key_text = upper;
    }
  } else {
    if (Contains(upper, "386ENH") && Contains(upper, "[")) {
      scan_.section_line = number_;
      scan_.other_section = false;
    }
    if (scan_.section_line != 0 && !scan_.other_section && Contains(upper, "PERVMFILES")) {
      scan_.key_line = number_;
      scan_.key_text = upper;
    }
  }
}

std::optional<ConfigEdit> DecideConfigEdit(ConfigKind kind, ConfigScan scan, uint16_t required) {
  bool has_key = scan.key_line != 0;
  if (kind == ConfigKind::kConfigSys) {
    // A FILES line in a menu block before [COMMON] is not the common setting.
    if (scan.key_line < scan.section_line) has_key = false;
    if (scan.menu_line != 0 && scan.section_line == 0) return ConfigEdit{0, true, 0};
    if (!has_key && scan.menu_line != 0) return ConfigEdit{0, false, scan.section_line};
    if (!has_key) return ConfigEdit{0, false, 0};
  } else {
    if (scan.section_line == 0) return ConfigEdit{0, true, 0};
    if (!has_key) return ConfigEdit{0, false, scan.section_line};
  }
  if (KeyLineValue(scan.key_text) < static_cast<int32_t>(required)) {
    // A key on a section's header line: replacing that line would take the header with
    // it, and the section's lines would join the one before.
    if (Contains(scan.key_text, "[")) return ConfigEdit{0, false, scan.key_line};
    return ConfigEdit{scan.key_line, false, 0};
  }
  return std::nullopt;
}

int16_t KeyLineValue(std::string_view line) {
  std::size_t equals = line.find('=');
  if (equals != std::string_view::npos) line.remove_prefix(equals + 1);
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
  if (line.size() > 1 && line[0] == '+' && line[1] != '-') line.remove_prefix(1);
  int16_t value = 0;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end != line.data() + line.size()) return 0;
  return value;
}

std::string KeyLine(ConfigKind kind, uint16_t count) {
  return (kind == ConfigKind::kConfigSys ? "FILES = " : "PerVMFiles=") + std::to_string(count);
}

std::string SectionHeader(ConfigKind kind) {
  return kind == ConfigKind::kConfigSys ? "[COMMON]" : "[386Enh]";
}

}  // namespace korvant
