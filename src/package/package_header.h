#pragma once
// The package header: read in two steps, the head before the application exists and the
// tail while its desktop is built.

#include <array>
#include <cstdint>
#include <string>

#include "package/package_reader.h"

namespace korvant {

inline constexpr int kPictureBytes = 80 * 23 * 2;  // character and attribute per cell

struct PackageHeader {
  std::array<char, 4> version{' ', ' ', ' ', ' '};  // PackageVersion, "3.10"
  int32_t overall_total = 0;                         // OverallTotal
  std::string background_picture;                    // kPictureBytes or empty: no picture
  uint8_t help_options = 0;  // HelpOptions, overwritten by every block header
  uint8_t auto_start = 0;    // AutoStart

  bool FormatKnown() const { return version[0] == '3'; }
  // The fields that newer packages carry are present from version "3.10" on, comparing the
  // four bytes as unsigned codes.
  bool AtLeast310() const;
};

// Reads the version, OverallTotal and FontKind, and loads the console font. A package whose
// first byte is not "3" is closed after its four version bytes, and `font_kind` stays.
void ReadPackageHead(PackageReader& reader, PackageHeader& header, uint8_t& font_kind);

// Reads the picture (its stored length into `picture_length`), the help source, HelpOptions,
// AutoStart and the reserved bytes.
void ReadPackageHeadTail(PackageReader& reader, PackageHeader& header, PackageHelp& help,
                         int32_t& picture_length);

// Reads HelpName and, when it is empty, the help blob into HelpText.
void ReadHelpSource(PackageReader& reader, PackageHelp& help);

// Applies a non-empty HelpName: "^" removes the help text, any other name loads the file
// ProgramDir\HelpName (at most its first 32000 bytes).
void LoadHelpFile(PackageReader& reader, PackageHelp& help);

// A packed blob: a word n and, when n is not 0, a compressed item unpacking to n bytes.
// n = 0 leaves `buffer` as it was.
void ReadPackedBlob(PackageReader& reader, std::string& buffer);

}  // namespace korvant
