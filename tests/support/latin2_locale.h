#pragma once
// A Czech locale in ISO 8859-2, made once per test run into a directory of its own, for the
// tests of terminals that do not speak UTF-8.

#include <string>

namespace korvant {

// The directory to give as LOCPATH; empty when the locale cannot be made here (no
// localedef or no locale sources).
const std::string& Latin2LocaleDirectory();

// The locale's name below that directory.
inline constexpr char kLatin2Locale[] = "cs_CZ.ISO-8859-2";

}  // namespace korvant
