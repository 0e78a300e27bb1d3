/*
 * Reads little-endian numbers, counted strings and relative seeks on the open package volume.
 * Strict reads go through ReadPackageBytes and end in PackageReadError, which throws naming the
 * volume path; ReadCountedString alone returns empty on a short read.
 */
#include "package/package_input.h"

#include "dos/fatal_error.h"
#include "text/strings.h"

namespace korvant {

void PackageReadError(PackageSource& source) {
  if (!source.package_file.is_open()) {
    ThrowFatal(kRtFileNotOpen, "file not open", VolumePath(source.volume));
  }
  ThrowFatal(kRtDiskRead, "disk read error", VolumePath(source.volume));
}

void ReadPackageBytes(PackageSource& source, void* buffer, int32_t count) {
  if (count == 0) return;
  if (source.package_file.Read(buffer, count) != count) PackageReadError(source);
}

uint8_t ReadPackageByte(PackageSource& source) {
  uint8_t byte;
  ReadPackageBytes(source, &byte, 1);
  return byte;
}

uint16_t ReadPackageWord(PackageSource& source) {
  uint8_t bytes[2];
  ReadPackageBytes(source, bytes, 2);
  // Low byte first: the bytes 34 12 give 0x1234.
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

int32_t ReadPackageLong(PackageSource& source) {
  uint8_t bytes[4];
  ReadPackageBytes(source, bytes, 4);
  // Assembled unsigned and then cast, so FF FF FF FF gives -1 without shifting into the sign bit
  // of an int.
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

std::string ReadCountedString(PackageSource& source, std::size_t capacity) {
  uint8_t length = 0;
  // A failed read gives an empty string and reading goes on, from wherever the file position was
  // left.
  if (source.package_file.Read(&length, 1) != 1) return std::string();
  std::string text(length, '\0');
  if (source.package_file.Read(text.data(), length) != length) return std::string();
  return CutTo(text, capacity);
}

std::string ReadWholeCountedString(PackageSource& source, std::size_t capacity) {
  std::string text(ReadPackageByte(source), '\0');
  ReadPackageBytes(source, text.data(), static_cast<int32_t>(text.size()));
  return CutTo(text, capacity);
}

void SeekPackage(PackageSource& source, int64_t delta) {
  int64_t position = source.package_file.Position();
  // The delta may be negative; a position DOS cannot report or a failed seek is a read error.
  if (position < 0 || !source.package_file.Seek(position + delta)) PackageReadError(source);
}

int64_t RemainingInVolume(PackageSource& source) {
  int64_t position = source.package_file.Position();
  int64_t size = source.package_file.Size();
  if (position < 0 || size < 0) PackageReadError(source);
  return size - position;
}

}  // namespace korvant
