/*
 * Tests Messages, which produces user-visible texts by number. A loaded catalogue entry overrides
 * the built-in default, and block texts override some numbers. Markers are expanded (| becomes
 * byte 3 and \13 a carriage return), and the first $ takes an argument. ConvertCharset rewrites
 * code page 852 bytes for the current font kind. Catalogues are built in memory, and Cp852 turns
 * UTF-8 literals into the bytes that the results are compared with. The defaults tests check every
 * number from 1 to 255 against the used ones and check a few texts exactly.
 */
#include "startup/messages.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "startup/message_defaults.h"
#include "text/cp852.h"

namespace korvant {
namespace {

// value() throws when a literal has no code page 852 form, which ends the test instead of
// comparing wrong bytes.
std::string Cp852(std::string_view utf8) { return Utf8ToCp852(utf8).value(); }

// These tests are about the catalogue's numbering itself, so they name messages by number.
MessageId Id(uint16_t number) { return static_cast<MessageId>(number); }

// loaded is set by hand; with loaded false every entry would be ignored, as the not-loaded test
// shows.
Messages WithCatalog(std::vector<CatalogEntry> entries) {
  Messages messages;
  messages.catalog.loaded = true;
  messages.catalog.entries = std::move(entries);
  return messages;
}

TEST(FormatMessageTest, MarkersArgumentAndSource) {
  struct Case {
    const char* what;
    std::vector<CatalogEntry> catalog;
    std::string default_text;
    uint16_t number;
    std::string argument;
    std::string expected;
  };
  // Markers are expanded in the default or catalogue text but not in the argument, and only the
  // first $ is replaced. A 0xFE entry counts as no entry, and 300 never matches an entry. The
  // 255-byte cap applies after substitution: 250 a's plus 10 b's keeps only 5 b's.
  for (const Case& c : std::vector<Case>{
           {"default, markers", {}, "|A\\13B", 5, "", "\x03" "A\rB"},
           {"only the first $", {}, "a$b$c", 5, "X", "aXb$c"},
           {"argument shown literally", {}, "[$]", 5, "|x\\13$", "[|x\\13$]"},
           {"catalogue wins", {{5, "C$"}}, "D", 5, "1", "C1"},
           {"other numbers keep defaults", {{5, "C"}}, "D", 6, "", "D"},
           {"empty entry shows empty", {{5, ""}}, "D", 5, "", ""},
           {"0xFE entry counts as absent", {{5, "\xFE"}}, "D", 5, "", "D"},
           {"numbers above 255 never match", {{44, "C"}}, "D", 300, "", "D"},
           {"cut at 255 after the argument", {}, std::string(250, 'a') + "$", 5,
            std::string(10, 'b'), std::string(250, 'a') + std::string(5, 'b')},
       }) {
    EXPECT_EQ(WithCatalog(c.catalog).FormatMessage(c.default_text, Id(c.number), c.argument), c.expected)
        << c.what;
  }
}

TEST(FormatMessageTest, CatalogueNotLoadedShowsDefaults) {
  Messages messages = WithCatalog({{5, "C"}});
  messages.catalog.loaded = false;
  // Not loaded means no lookup hits, the default shows, and nothing counts as switched off.
  EXPECT_EQ(messages.LookupMessage(5), kMessageNotFound);
  EXPECT_EQ(messages.FormatMessage("D", Id(5)), "D");
  EXPECT_FALSE(messages.SwitchedOff(Id(5)));
}

TEST(FormatMessageTest, SwitchesAreEmptyEntriesOnly) {
  // Only an empty entry switches a message off; text, the 0xFE entry and a missing entry all leave
  // it on.
  Messages messages = WithCatalog({{61, ""}, {75, "x"}, {101, "\xFE"}});
  EXPECT_TRUE(messages.SwitchedOff(Id(61)));
  EXPECT_FALSE(messages.SwitchedOff(Id(75)));
  EXPECT_FALSE(messages.SwitchedOff(Id(101)));
  EXPECT_FALSE(messages.SwitchedOff(Id(16)));
  EXPECT_FALSE(WithCatalog({}).SwitchedOff(Id(61)));  // loaded, no entries: nothing is off
}

TEST(FormatMessageTest, BlockTextsReplaceTheirMessagesAsStored) {
  // The non-empty block texts for 71 and 102 replace the catalogue entries, and é is kept as
  // stored even with font kind 1. $ still takes the argument, and |\13 still becomes byte 3 and a
  // carriage return.
  Messages messages = WithCatalog({{71, "catalogue"}, {61, "catalogue"}, {102, "catalogue"}});
  messages.font_kind = 1;
  messages.block_texts.block_done = Cp852("Hotovo é $|\\13");
  messages.block_texts.abort = "abort";
  EXPECT_EQ(messages.FormatMessage("", Id(71), "C:\\X"), Cp852("Hotovo é C:\\X\x03\r"));
  EXPECT_EQ(messages.FormatMessage("", Id(102)), "abort");
  EXPECT_EQ(messages.FormatMessage("", Id(61)), "catalogue");  // an empty block text replaces nothing
  messages.block_texts.skip = std::string(300, 's');
  // A 300-byte block text is cut to 255.
  EXPECT_EQ(messages.FormatMessage("", Id(61)), std::string(255, 's'));
}

TEST(ConvertCharsetTest, ChangesExactlyTheListedCodes) {
  struct Case { uint8_t font_kind; int changed; std::string sample, expected; };
  // changed counts how many of the 256 byte values are altered: 36 for font kind 1, 28 for kind 2,
  // and none for kinds 0 and 3.
  for (const Case& c : std::vector<Case>{
           {1, 36, Cp852("Úprava konfiguračního souboru ĹĺŤťĽľËŇŘ"),
            "Uprava konfiguracniho souboru LlTtLlENR"},
           {2, 28, Cp852("čšžřČŠŽŘůŮáĺ"),
            "\x87\xA8\x91\xA9\x80\x9B\x92\x9E\x96\xA6\xA0\x92"},
           {0, 0, Cp852("čš"), Cp852("čš")},
           {3, 0, Cp852("čš"), Cp852("čš")},
       }) {
    Messages messages;
    messages.font_kind = c.font_kind;
    int changed = 0;
    // Each byte is converted on its own, so the count is of codes, not of letters in the sample.
    for (int code = 0; code < 256; ++code) {
      std::string one(1, static_cast<char>(code));
      messages.ConvertCharset(one);
      if (one[0] != static_cast<char>(code)) ++changed;
    }
    EXPECT_EQ(changed, c.changed) << int(c.font_kind);
    std::string text = c.sample;
    messages.ConvertCharset(text);
    EXPECT_EQ(text, c.expected) << int(c.font_kind);
  }
}

TEST(ConvertCharsetTest, DefaultsAndCatalogueTextsAreConvertedButNotTheArgument) {
  // The catalogue text's ž comes out plain under font kind 1, while the argument keeps its
  // accented letters.
  Messages messages = WithCatalog({{41, Cp852("Instaluji ž $")}});
  messages.font_kind = 1;
  // Message 75 has no catalogue entry, so its default is shown, converted.
  EXPECT_EQ(messages.Text(Id(75)), "Uprava konfiguracniho souboru");
  EXPECT_EQ(messages.Text(Id(41), Cp852("C:\\ŽÁBA")), "Instaluji z " + Cp852("C:\\ŽÁBA"));
}

TEST(MessageDefaultsTest, EveryDefaultHasItsCodePage852Form) {
  for (const DefaultTextSource& source : DefaultTextSources()) {
    EXPECT_TRUE(Utf8ToCp852(source.utf8).has_value()) << source.number;
  }
}

TEST(MessageDefaultsTest, EveryUsedNumberHasADefault) {
  // Numbers with no default text: this list, 128 to 255, and 13, 27 and 71, which the test treats
  // as having their own builders.
  const std::vector<int> unused = {5,  10, 28, 39, 48, 49, 53, 54,  55,  56,  57,  58,  59,
                                   64, 65, 66, 69, 72, 73, 82, 83,  84,  85,  86,  87,  88,
                                   89, 95, 96, 97, 98, 107, 108, 109, 112, 113, 114, 115,
                                   116, 117, 118, 119, 120};
  for (int number = 1; number <= 255; ++number) {
    bool has_own_builder = number == 13 || number == 27 || number == 71;
    bool is_unused = number > 127 || std::find(unused.begin(), unused.end(), number) != unused.end();
    EXPECT_EQ(DefaultMessage(number).empty(), has_own_builder || is_unused) << number;
  }
  EXPECT_EQ(DefaultMessage(1), "~\xF0~");
  EXPECT_EQ(DefaultMessage(16), Cp852("\x03Opravdu instalovat ?"));
  EXPECT_EQ(DefaultMessage(12), Cp852("|Nenalezen soubor XXX \r|$\r|instalaci nelze zahájit"));
  EXPECT_EQ(HelpStatusDefault(HelpOpenedFrom::kMessageBoxOrOverview),
            Cp852("Text nápovědy    <ESC> konec"));
  EXPECT_EQ(HelpStatusDefault(HelpOpenedFrom::kMenuOrDialog), Cp852("<ESC> ukončení nápovědy"));
}

TEST(MessageDefaultsTest, VersionMessageCarriesTheVersionBytesUnlessTheCatalogueReplacesIt) {
  // The version bytes are spliced in unconverted: \xA7 stays as given between the Cp852 parts.
  const std::string version_default = VersionMessageDefault("2.5\xA7");
  Messages messages;
  EXPECT_EQ(messages.FormatMessage(version_default, Id(13), "A:\\SETUP1.PAK"),
            Cp852("\x03"
                  "Chybná verze souboru\rA:\\SETUP1.PAK (2.5") +
                "\xA7" + Cp852(")\r\x03očekávám verzi 3.10\r\r\x03KONEC instalace"));
  // A catalogue entry for 13 replaces the whole built text, version included.
  EXPECT_EQ(WithCatalog({{13, "Bad $"}}).FormatMessage(version_default, Id(13), "P"), "Bad P");
}

}  // namespace
}  // namespace korvant
