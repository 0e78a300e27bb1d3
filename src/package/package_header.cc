/*
 * Reads the package header from the open volume in two calls: ReadPackageHead takes the four
 * version bytes, OverallTotal and the font kind, and ReadPackageHeadTail, which returns at once
 * for an unknown format, goes on with the background picture, the help source, HelpOptions,
 * AutoStart and the reserved bytes. The order of the reads is the layout of the header. Help is
 * either a packed blob in the package or a file beside the program, read through DOS.
 */
#include "package/package_header.h"

#include <algorithm>

#include "package/console_font.h"
#include "package/memory_unpack.h"
#include "package/package_input.h"

namespace korvant {
namespace {

constexpr int64_t kHelpFileLimit = 32000;
// Bytes after AutoStart that are stepped over unread.
constexpr int32_t kReservedTailBytes = 19;

}  // namespace

bool PackageHeader::AtLeast310() const {
  static constexpr char kNewest[4] = {'3', '.', '1', '0'};
  // The first byte that differs decides: "3.09" fails at its third byte ('0' is below '1'), "3.11"
  // passes at its fourth, and four equal bytes pass.
  for (int i = 0; i < 4; ++i) {
    auto have = static_cast<unsigned char>(version[i]);
    auto want = static_cast<unsigned char>(kNewest[i]);
    if (have != want) return have > want;
  }
  return true;
}

void ReadPackageHead(PackageReader& reader, PackageHeader& header, uint8_t& font_kind) {
  PackageSource& state = reader.source;
  header.version = {' ', ' ', ' ', ' '};
  ReadPackageBytes(state, header.version.data(), 4);
  // Of an unknown format only the version is read; the file is closed and the font kind is left
  // unread.
  if (!header.FormatKnown()) {
    state.package_file.Close();
    return;
  }
  header.overall_total = ReadPackageLong(state);
  font_kind = ReadPackageByte(state);
  if (font_kind > 1) LoadConsoleFont(reader, font_kind);
}

void ReadPackageHeadTail(PackageReader& reader, PackageHeader& header, PackageHelp& help,
                         int32_t& picture_length_read) {
  PackageSource& state = reader.source;
  if (!header.FormatKnown()) return;
  int32_t picture_length = ReadPackageLong(state);
  picture_length_read = picture_length;
  header.background_picture.clear();
  if (picture_length > 0) {
    // The picture item is unpacked from where its length began, so the four bytes just read are
    // stepped back over.
    SeekPackage(state, -4);
    header.background_picture = UnpackToMemory(reader, kPictureBytes);
  }
  ReadHelpSource(reader, help);
  header.help_options = ReadPackageByte(state);
  LoadHelpFile(reader, help);
  header.auto_start = ReadPackageByte(state);
  SeekPackage(state, kReservedTailBytes);
}

void ReadHelpSource(PackageReader& reader, PackageHelp& help) {
  help.help_name = ReadCountedString(reader.source, decltype(help.help_name)::kCapacity);
  if (help.help_name.empty()) ReadPackedBlob(reader, help.help_text);
}

void LoadHelpFile(PackageReader& reader, PackageHelp& help) {
  if (help.help_name.empty()) return;
  if (help.help_name == "^") {
    help.help_text.clear();
    return;
  }
  DosFile file = reader.dos.Open(reader.source.volume.program_dir.str() + "\\" + help.help_name.str(),
                                 OpenMode::kReadOnly);
  if (!file.is_open()) return;
  int64_t size = file.Size();
  if (size < 0) {
    help.help_text.clear();
    return;
  }
  // A 50000-byte file gives a 32000-byte buffer; a short read empties the text rather than keeping
  // part of it.
  std::string text(static_cast<std::size_t>(std::min(size, kHelpFileLimit)), '\0');
  int32_t read = file.Read(text.data(), static_cast<int32_t>(text.size()));
  if (read != static_cast<int32_t>(text.size())) text.clear();
  help.help_text = std::move(text);
}

void ReadPackedBlob(PackageReader& reader, std::string& buffer) {
  uint16_t unpacked_size = ReadPackageWord(reader.source);
  if (unpacked_size == 0) return;
  buffer = UnpackToMemory(reader, unpacked_size);
}

}  // namespace korvant
