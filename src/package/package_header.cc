#include "package/package_header.h"

#include <algorithm>

#include "package/console_font.h"
#include "package/memory_unpack.h"
#include "package/package_input.h"
#include "startup/installer.h"

namespace korvant {
namespace {

constexpr int64_t kHelpFileLimit = 32000;
constexpr int32_t kReservedTailBytes = 19;

}  // namespace

bool PackageHeader::AtLeast310() const {
  static constexpr char kNewest[4] = {'3', '.', '1', '0'};
  for (int i = 0; i < 4; ++i) {
    auto have = static_cast<unsigned char>(version[i]);
    auto want = static_cast<unsigned char>(kNewest[i]);
    if (have != want) return have > want;
  }
  return true;
}

void ReadPackageHead(Installer& installer) {
  StartupState& state = installer.startup;
  PackageHeader& header = installer.package;
  header.version = {' ', ' ', ' ', ' '};
  ReadPackageBytes(state, header.version.data(), 4);
  if (!header.FormatKnown()) {
    state.package_file.Close();
    return;
  }
  header.overall_total = ReadPackageLong(state);
  installer.messages.font_kind = ReadPackageByte(state);
  if (installer.messages.font_kind > 1) LoadConsoleFont(installer);
}

void ReadPackageHeadTail(Installer& installer) {
  StartupState& state = installer.startup;
  PackageHeader& header = installer.package;
  if (!header.FormatKnown()) return;
  int32_t picture_length = ReadPackageLong(state);
  state.background_picture_length = picture_length;
  header.background_picture.clear();
  if (picture_length > 0) {
    SeekPackage(state, -4);
    header.background_picture = UnpackToMemory(installer, kPictureBytes);
  }
  ReadHelpSource(installer);
  header.help_options = ReadPackageByte(state);
  LoadHelpFile(installer);
  header.auto_start = ReadPackageByte(state);
  SeekPackage(state, kReservedTailBytes);
}

void ReadHelpSource(Installer& installer) {
  StartupState& state = installer.startup;
  state.help_name = ReadCountedString(state, decltype(state.help_name)::kCapacity);
  if (state.help_name.empty()) ReadPackedBlob(installer, state.help_text);
}

void LoadHelpFile(Installer& installer) {
  StartupState& state = installer.startup;
  if (state.help_name.empty()) return;
  if (state.help_name == "^") {
    state.help_text.clear();
    return;
  }
  DosFile file = installer.dos.Open(state.volume.program_dir.str() + "\\" + state.help_name.str(),
                                    OpenMode::kReadOnly);
  if (!file.is_open()) return;
  int64_t size = file.Size();
  if (size < 0) {
    state.help_text.clear();
    return;
  }
  std::string text(static_cast<std::size_t>(std::min(size, kHelpFileLimit)), '\0');
  int32_t read = file.Read(text.data(), static_cast<int32_t>(text.size()));
  if (read != static_cast<int32_t>(text.size())) text.clear();
  state.help_text = std::move(text);
}

void ReadPackedBlob(Installer& installer, std::string& buffer) {
  uint16_t unpacked_size = ReadPackageWord(installer.startup);
  if (unpacked_size == 0) return;
  buffer = UnpackToMemory(installer, unpacked_size);
}

}  // namespace korvant
