/*
 * Tests reading a package header in two calls. ReadPackageHead takes the version, the overall
 * total, the font kind and any carried font. ReadPackageHeadTail then takes the background
 * picture, help source, help options, auto-start flag and reserved bytes, leaving the stream at
 * the first block. Tail builds the back half of a header, and ReadHeader runs both readers in that
 * order, as the tail depends on the head.
 */
#include "package/package_header.h"

#include <gtest/gtest.h>

#include "dos/fatal_error.h"
#include "support/package_fixture.h"

namespace korvant {
namespace {

using testing::Bytes;
using testing::CompressedItem;
using testing::PackedBlob;

// The tail of a header: picture, help source, HelpOptions, AutoStart, 19 reserved bytes.
Bytes Tail(const std::string& picture, const std::string& help_name, const std::string& help_blob,
           uint8_t help_options, uint8_t auto_start) {
  Bytes tail;
  // An empty picture is written as a zero length with no compressed bytes after it.
  if (picture.empty()) {
    tail.Long(0);
  } else {
    tail.Raw(CompressedItem(picture));
  }
  // The help name is counted. An empty name lets the blob carry the text, while "^" and file names
  // need no blob.
  tail.Counted(help_name).Raw(help_blob).Byte(help_options).Byte(auto_start).Raw(std::string(19, 'r'));
  return tail;
}

class PackageHeaderTest : public ::testing::Test, public testing::PackageFixture {
 protected:
  void ReadHeader(const std::string& bytes) {
    OpenPackage(bytes);
    ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
    // The tail stores the picture's stored length into startup, which other tests check.
    ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
  }
  const std::string& help() { return installer.startup.help_text; }
};

TEST_F(PackageHeaderTest, PlainHeaderWithHelpBlob) {
  Bytes package;
  package.Raw("3.10").Long(123456).Byte(0).Raw(Tail("", "", PackedBlob("Help\rtext"), 0x02, 1)).Raw("BLOCK");
  ReadHeader(package);
  EXPECT_TRUE(installer.package.AtLeast310());
  EXPECT_EQ(installer.package.overall_total, 123456);
  EXPECT_EQ(installer.messages.font_kind, 0);
  EXPECT_TRUE(installer.package.background_picture.empty());
  EXPECT_EQ(help(), "Help\rtext");
  EXPECT_EQ(installer.package.help_options, 0x02);
  EXPECT_EQ(installer.package.auto_start, 1);
  // Five bytes before the end is where the "BLOCK" bytes start, left unread.
  EXPECT_EQ(Position(), static_cast<int64_t>(package.size()) - 5);  // at the first block
}

TEST_F(PackageHeaderTest, PictureAndFontKinds) {
  std::string picture(kPictureBytes, '\0');
  // Alternating 0x1E bytes and letters fill the whole kPictureBytes picture.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i % 2 ? 0x1E : 'a' + i % 7);
  Bytes package;
  package.Raw("3.10").Long(0).Byte(1).Raw(Tail(picture, "", PackedBlob(""), 0, 0));
  ReadHeader(package);
  EXPECT_EQ(installer.messages.font_kind, 1);  // plain letters: no font blob follows
  EXPECT_EQ(installer.package.background_picture, picture);
  // The stored length is four bytes less than the whole compressed item as CompressedItem builds
  // it.
  EXPECT_EQ(installer.startup.background_picture_length, static_cast<int32_t>(CompressedItem(picture).size() - 4));

  // A carried font is read and dropped: the host cannot load it.
  Bytes with_font;
  // Font kind 2 carries a 7680-byte blob. It is consumed to the end of the header, yet font_kind
  // reads back as 0.
  with_font.Raw("3.10").Long(0).Byte(2).Raw(PackedBlob(std::string(7680, 'F'))).Raw(Tail("", "^", "", 0, 0));
  ReadHeader(with_font);
  EXPECT_EQ(installer.messages.font_kind, 0);
  EXPECT_EQ(Position(), static_cast<int64_t>(with_font.size()));
}

TEST_F(PackageHeaderTest, Versions) {
  struct Case { std::string version; bool known, newer; };
  // "3.1 " is known but not 3.10 or later, "31.0" passes both checks, and "2.50" is unknown.
  const Case cases[] = {{"3.10", true, true}, {"3.00", true, false}, {"3.1 ", true, false},
                        {"3.20", true, true}, {"2.50", false, false}, {"31.0", true, true}};
  for (const Case& c : cases) {
    installer.package.version = {c.version[0], c.version[1], c.version[2], c.version[3]};
    EXPECT_EQ(installer.package.FormatKnown(), c.known) << c.version;
    EXPECT_EQ(installer.package.AtLeast310(), c.newer) << c.version;
  }
  OpenPackage("2.50 and more");
  ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
  // An unknown version closes the package after its four version bytes. The tail read afterwards
  // must not throw.
  EXPECT_FALSE(installer.startup.package_file.is_open());  // closed after four bytes
  ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);                           // and nothing more is read
}

// A blob of size 0 and a missing file keep the earlier help. "^" clears it, and a file name
// matches regardless of case. A file longer than 32000 bytes is cut to 32000, and help_name keeps
// the name as written.
TEST_F(PackageHeaderTest, HelpSources) {
  temp.Write("HELP.TXT", "From a file");
  temp.Write("LONG.TXT", std::string(40000, 'L'));
  struct Case { const char* what; std::string previous, help_name, blob, expected; };
  const Case cases[] = {
      {"blob replaces", "old", "", PackedBlob("new"), "new"},
      {"blob of size 0 keeps", "old", "", PackedBlob(""), "old"},
      {"caret removes", "old", "^", "", ""},
      {"file loads", "old", "help.txt", "", "From a file"},
      {"missing file keeps", "old", "NONE.TXT", "", "old"},
      {"long file is cut", "", "LONG.TXT", "", std::string(32000, 'L')},
  };
  for (const Case& c : cases) {
    installer.startup.help_text = c.previous;
    ReadHeader(Bytes().Raw("3.10").Long(0).Byte(0).Raw(Tail("", c.help_name, c.blob, 0, 0)));
    EXPECT_EQ(help(), c.expected) << c.what;
    EXPECT_EQ(installer.startup.help_name, c.help_name) << c.what;
  }
}

TEST_F(PackageHeaderTest, TruncatedHeadersEndWithTheRunTimeError) {
  Bytes package;
  package.Raw("3.10").Long(7).Byte(2).Raw(PackedBlob(std::string(7680, 'F')))
      .Raw(Tail(std::string(kPictureBytes, 'p'), "", PackedBlob("help text"), 0, 0));
  std::string bytes = package;
  // A cut at 5 bytes ends inside the total, 9 ends right after the font kind, and the others end
  // within the font blob. Every one must throw FatalError from one of the two readers.
  for (std::size_t cut : {5u, 9u, 10u, 20u, 40u}) {
    OpenPackage(bytes.substr(0, cut));
    EXPECT_THROW(
        {
          ReadPackageHead(installer.reader, installer.package, installer.messages.font_kind);
          ReadPackageHeadTail(installer.reader, installer.package, installer.startup, installer.startup.background_picture_length);
        },
        FatalError)
        << cut;
  }
}

}  // namespace
}  // namespace korvant
