#include "package/package_input.h"

#include "dos/fatal_error.h"
#include "text/strings.h"

namespace korvant {

void PackageReadError(StartupState& state) {
  if (!state.package_file.is_open()) {
    ThrowFatal(kRtFileNotOpen, "file not open", VolumePath(state.volume));
  }
  ThrowFatal(kRtDiskRead, "disk read error", VolumePath(state.volume));
}

void ReadPackageBytes(StartupState& state, void* buffer, int32_t count) {
  if (count == 0) return;
  if (state.package_file.Read(buffer, count) != count) PackageReadError(state);
}

uint8_t ReadPackageByte(StartupState& state) {
  uint8_t byte;
  ReadPackageBytes(state, &byte, 1);
  return byte;
}

uint16_t ReadPackageWord(StartupState& state) {
  uint8_t bytes[2];
  ReadPackageBytes(state, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

int32_t ReadPackageLong(StartupState& state) {
  uint8_t bytes[4];
  ReadPackageBytes(state, bytes, 4);
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

std::string ReadCountedString(StartupState& state, std::size_t capacity) {
  uint8_t length = 0;
  if (state.package_file.Read(&length, 1) != 1) return std::string();
  std::string text(length, '\0');
  if (state.package_file.Read(text.data(), length) != length) return std::string();
  return CutTo(text, capacity);
}

void SeekPackage(StartupState& state, int64_t delta) {
  int64_t position = state.package_file.Position();
  if (position < 0 || !state.package_file.Seek(position + delta)) PackageReadError(state);
}

int64_t RemainingInVolume(StartupState& state) {
  int64_t position = state.package_file.Position();
  int64_t size = state.package_file.Size();
  if (position < 0 || size < 0) PackageReadError(state);
  return size - position;
}

}  // namespace korvant
