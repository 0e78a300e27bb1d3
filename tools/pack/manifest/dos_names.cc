/*
 * Checks and makes DOS 8.3 names and packs DOS time stamps. IsDosFileName judges a name already in
 * code page 852 bytes. SuggestDosName first tries the host name converted as it stands. Failing
 * that, it rebuilds the name character by character through DosCharacters, upper-cases it and adds
 * "~N" until the result is not in `taken`. PackDosTime validates each field before shifting the
 * fields into the packed layout.
 */
#include "pack/manifest/dos_names.h"

#include "text/cp852.h"
#include "text/strings.h"

namespace korvant {

// What DOS refuses in a name besides blanks and control characters.
constexpr std::string_view kRefused = "\"*+,./:;<=>?[\\]|";

// The split is at the first dot, so "a.b.c" gets the extension "b.c", which fails on its dot. "."
// fails for its empty base, and "A." fails for its empty extension.
bool IsDosFileName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (std::string_view part : {base, extension}) {
    for (char c : part) {
      auto byte = static_cast<unsigned char>(c);
      // Bytes from 0x80 up pass, which admits the code page 852 letters. Blanks and control
      // characters are the bytes up to ' '.
      if (byte <= ' ' || kRefused.find(c) != std::string_view::npos) return false;
    }
  }
  return true;
}

namespace {

// The name in code page 852, one character at a time: "_" for what DOS refuses in a name or
// code page 852 lacks, nothing for blanks and dots; `lossy` tells whether anything was changed.
std::string DosCharacters(std::string_view utf8, bool& lossy) {
  std::string result;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> character = DecodeUtf8(utf8, pos);
    std::optional<unsigned char> byte = character ? UnicodeToCp852(*character) : std::nullopt;
    // Blanks and dots are dropped, not replaced, yet they still mark the name as changed.
    if (byte == ' ' || byte == '.') {
      lossy = true;
    } else if (!byte || *byte < ' ' || kRefused.find(static_cast<char>(*byte)) != std::string_view::npos) {
      result += '_';
      lossy = true;
    } else {
      result += static_cast<char>(*byte);
    }
  }
  return result;
}

}  // namespace

std::string SuggestDosName(std::string_view utf8_name, const std::set<std::string>& taken) {
  // The free check uses the upper-case form, but the name is returned in its own case.
  std::optional<std::string> as_is = Utf8ToCp852(utf8_name);
  if (as_is && IsDosFileName(*as_is) && !taken.count(UpperCase(*as_is))) return *as_is;
  std::size_t dot = utf8_name.rfind('.');
  // rfind takes the last dot. "archive.tar.gz" gives the base "ARCHIVETAR" (its dot dropped, so
  // lossy) and the extension "GZ"; the loop below then makes "ARCHIV~1.GZ".
  if (dot == 0) dot = std::string_view::npos;  // ".profile" has no extension, only a name
  bool lossy = false;
  std::string base = UpperCase(DosCharacters(utf8_name.substr(0, dot), lossy));
  std::string extension;
  if (dot != std::string_view::npos) extension = UpperCase(DosCharacters(utf8_name.substr(dot + 1), lossy));
  if (extension.size() > 3) {
    extension.resize(3);
    lossy = true;
  }
  if (base.empty()) base = "_";
  std::string suffix = extension.empty() ? std::string() : "." + extension;
  if (!lossy && base.size() <= 8 && !taken.count(base + suffix)) return base + suffix;
  // The longer the tail, the shorter the base: "~1" to "~9" keep 6 characters and "~10" keeps 5. A
  // shorter base is kept whole.
  for (int number = 1;; ++number) {
    std::string tail = "~" + std::to_string(number);
    std::string candidate = base.substr(0, 8 - tail.size()) + tail + suffix;
    if (!taken.count(candidate)) return candidate;
  }
}

// kDays allows 29 days for February; the leap test below refuses 29 February in other years (2000
// is a leap year, 2100 is not).
std::optional<uint32_t> PackDosTime(int year, int month, int day, int hour, int minute, int second) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  if (month == 2 && day == 29 && !leap) return std::nullopt;
  // Year minus 1980 goes in bits 9-15 (hence 2107 at most), the month in bits 5-8 and the day in
  // bits 0-4. For 1994-03-15 10:30:45 the date is (14<<9)|(3<<5)|15 = 7279 and the time is
  // (10<<11)|(30<<5)|22 = 21462.
  uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

}  // namespace korvant
