// Terminals whose locale names a single-byte charset: what each code page 852 byte shows as,
// and what the keys they send stand for.

#include "screen/terminal_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/key_parser.h"
#include "screen/keys.h"
#include "support/latin2_locale.h"

namespace korvant {
namespace {

// Switches the character type to `name` (found below `locpath`) for the life of the object.
class CharacterTypeLocale {
 public:
  CharacterTypeLocale(const std::string& locpath, const char* name) {
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    setenv("LOCPATH", locpath.c_str(), 1);
    active_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~CharacterTypeLocale() {
    std::setlocale(LC_CTYPE, saved_.c_str());
    unsetenv("LOCPATH");
  }
  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

TEST(TerminalCharsetTest, CAndUtf8LocalesWriteUtf8) {
  std::string saved = std::setlocale(LC_CTYPE, nullptr);
  for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_CTYPE, name), nullptr) << name;
    EXPECT_TRUE(TerminalCharset::FromLocale().utf8()) << name;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(TerminalCharsetTest, Latin2ShowsCzechLettersAndDrawsFramesWithTheTerminalsLines) {
  if (Latin2LocaleDirectory().empty()) GTEST_SKIP() << "localedef cannot make the locale here";
  CharacterTypeLocale locale(Latin2LocaleDirectory(), kLatin2Locale);
  ASSERT_TRUE(locale.active());
  const TerminalCharset charset = TerminalCharset::FromLocale();
  ASSERT_FALSE(charset.utf8());
  struct Case {
    unsigned char byte;
    char32_t character;  // when shown as a character
    LineGlyph line;
  };
  const Case cases[] = {
      {'A', U'A', LineGlyph::kNone},
      {0x9F, U'č', LineGlyph::kNone},       // ISO 8859-2 has every Czech letter
      {0xFD, U'ř', LineGlyph::kNone},
      {0xCD, 0, LineGlyph::kHorizontal},    // ═ as a single line
      {0xC9, 0, LineGlyph::kTopLeft},       // ╔
      {0xDA, 0, LineGlyph::kTopLeft},       // ┌
      {0xB0, 0, LineGlyph::kLightShade},    // ░ of the desktop
      {0xDB, 0, LineGlyph::kBlock},
      {0x10, U'?', LineGlyph::kNone},       // ► has no form here
  };
  for (const Case& c : cases) {
    const TerminalCharset::Glyph& glyph = charset.GlyphFor(c.byte);
    EXPECT_EQ(glyph.line, c.line) << int(c.byte);
    if (c.line == LineGlyph::kNone) EXPECT_EQ(glyph.character, c.character) << int(c.byte);
  }
  // Keys: ISO 8859-2 bytes stand for code page 852 letters.
  KeyParser parser;
  parser.ReadSingleByteCharset(charset.typed_bytes());
  parser.Feed("\xE8\xF8\xBE", 0);  // č ř ž
  for (unsigned char expected : {0x9F, 0xFD, 0xA7}) {
    std::optional<InputEvent> event = parser.Next(0);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->key & 0xFF, expected);
  }
}

TEST(TerminalCharsetTest, AsciiFallsBackToPlainLetters) {
  // A charset without Czech letters (Latin-1 has no č): plain letters, never junk.
  if (Latin2LocaleDirectory().empty()) GTEST_SKIP() << "localedef cannot make the locale here";
  const std::string command = "localedef -f ISO-8859-1 -i en_US '" + Latin2LocaleDirectory() +
                              "/en_US.ISO-8859-1' >/dev/null 2>&1";
  std::system(command.c_str());
  CharacterTypeLocale locale(Latin2LocaleDirectory(), "en_US.ISO-8859-1");
  if (!locale.active()) GTEST_SKIP() << "no Latin-1 locale";
  const TerminalCharset charset = TerminalCharset::FromLocale();
  EXPECT_EQ(charset.GlyphFor(0x9F).character, U'c');  // č
  EXPECT_EQ(charset.GlyphFor(0xA0).character, U'á');  // Latin-1 has á
  EXPECT_EQ(charset.TypedByte(0xE1), 0xA0);           // á typed
  EXPECT_FALSE(charset.TypedByte(0xF0).has_value());  // ð: code page 852 has none
}

TEST(TerminalCharsetTest, ALatin2TerminalGetsLatin2LettersAndItsOwnLineDrawing) {
  if (Latin2LocaleDirectory().empty()) GTEST_SKIP() << "localedef cannot make the locale here";
  if (std::system("script -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1)";
  // script(1) gives the probe a terminal and copies every byte it writes; Enter closes the box.
  const std::string command =
      "(sleep 1; printf '\\r') | TERM=xterm LOCPATH='" + Latin2LocaleDirectory() +
      "' LANG=" + kLatin2Locale + " LC_ALL= timeout 20 script -qfec \"stty rows 25 cols 80; " +
      KORVANT_SCREEN_PROBE + " box 'Vložte disketu'\" /dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  EXPECT_NE(output.find("Vlo\xBEte disketu"), std::string::npos) << output;  // ž in ISO 8859-2
  EXPECT_NE(output.find("\x1B(0"), std::string::npos);  // the line-drawing set is used
  EXPECT_EQ(output.find("\xE2\x95"), std::string::npos);  // and no UTF-8 box drawing
  EXPECT_EQ(output.find("\xC5\xBE"), std::string::npos);  // nor a UTF-8 ž
}

}  // namespace
}  // namespace korvant
