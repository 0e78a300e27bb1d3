#pragma once
// The directory list file: one line per block of the run, in the order the blocks were
// dealt with, holding the block's target directory, or empty for a block not installed.

namespace korvant {

struct Installer;

// Writes the list into DirListFile (already the full path), overwriting a read-only file
// and giving it its read-only attribute back. When the file cannot be created, message 99
// (unless switched off) and nothing is written.
void WriteDirectoryList(Installer& installer);

}  // namespace korvant
