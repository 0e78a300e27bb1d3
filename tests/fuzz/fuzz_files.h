#pragma once
// Where the fuzz targets put their input for readers that take a file.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "dos/dos_file.h"

namespace korvant::fuzz {

// An open read-only file holding the bytes, kept in memory (no disk, no name).
DosFile MemoryFile(const uint8_t* data, std::size_t size);

// A directory of this process in /dev/shm (or in TMPDIR when that is set), created on
// first use, empty but for what the targets put there, removed when the process ends.
const std::filesystem::path& ScratchDir();

// Writes the bytes to the file, replacing it.
void WriteScratchFile(const std::filesystem::path& path, const uint8_t* data, std::size_t size);

}  // namespace korvant::fuzz
