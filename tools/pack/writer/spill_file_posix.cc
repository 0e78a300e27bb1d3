/*
 * Opens the work file with std::tmpfile, which removes it on close.
 */
#include "pack/writer/spill_file.h"

namespace korvant {

std::FILE* OpenSpillFile() { return std::tmpfile(); }

}  // namespace korvant
