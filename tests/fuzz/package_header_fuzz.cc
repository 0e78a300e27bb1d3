// The package header readers: any bytes as a one-volume package give a header read up to
// the first block, or run-time error 100 where its data ends too early. The picture is
// absent or a whole screen, the carried help fits its 16-bit size (a help file its first
// 32000 bytes), the help name its 79 characters, and no font kind asks for a font the
// host cannot load.

#include "fuzz/fuzz_package.h"
#include "fuzz/fuzz_targets.h"

namespace korvant::fuzz {

int FuzzPackageHeader(const uint8_t* data, std::size_t size) {
  ScratchPackage scratch(data, size);
  const bool read = ReadsWithNamedErrors([&] { scratch.ReadHeader(); });
  const PackageHeader& header = scratch.package;
  const StartupState& startup = scratch.startup;
  if (read && !header.FormatKnown()) {
    FuzzCheck(!startup.package_file.is_open(), "a package of an unknown format is closed");
  }
  FuzzCheck(header.background_picture.empty() || header.background_picture.size() == kPictureBytes,
            "the picture is absent or fills the screen");
  FuzzCheck(startup.help_text.size() <= 0xFFFF, "the help fits its 16-bit size");
  if (!startup.help_name.empty()) {
    FuzzCheck(startup.help_text.size() <= 32000, "a help file is read up to 32000 bytes");
  }
  FuzzCheck(startup.help_name.size() <= 79, "the help name fits 79 characters");
  // A run-time error ends the program; only a header read whole is used further.
  if (read) FuzzCheck(scratch.messages.font_kind <= 1, "no font is left to load");
  return 0;
}

}  // namespace korvant::fuzz
