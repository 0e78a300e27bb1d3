#pragma once
// The commands with which the unpacking of a block's data moves from step to step: each
// step returns the next one, which the unpacking loop (BlockUnpacker::RunToEnd) carries out.

#include <cstdint>

namespace korvant {

enum UnpackCommand : uint16_t {
  cmBlockEnd = 4,          // the block's stream has ended
  cmNextCommand = 106,     // read and carry out the next stream command
  cmAbortBlock = 107,      // the block and the installation end here
  cmOpenFile = 108,        // a file record has been read: create the file
  cmFileTrailer = 109,     // the file's patch record, time stamp and attributes
  cmFileData = 112,        // the file's compressed item
  cmCopyAdditional = 113,  // the block's additional files, before its stream
};

}  // namespace korvant
