#pragma once
// Target directories and the other directory-level changes of an installation: making a
// block's directory with its parents (and asking about an existing one), deleting the files
// a block lists, clearing the temporary directory and entering the final directory.

#include <cstdint>
#include <string>
#include <string_view>

#include "package/block_header.h"
#include "system/system_change.h"

namespace korvant {


// DirResult: what the user decided about a target directory.
enum DirResult : uint8_t {
  kDirEnd = 0,         // end the installation (Esc)
  kDirEnterAgain = 1,  // enter the directory again ("Znova")
  kDirGoOn = 2,        // the directory exists or was made, and the user accepted it
};

// Makes the directory with every missing parent; an empty directory is fine as it is. An
// existing one is confirmed by the user unless `quiet` (kDirectoryExistsOrRetry with
// "Znova" when `offer_retry`, else kDirectoryExists); a file in the way
// (kFileInPlaceOfDirectory) or a directory that cannot be made (kInvalidPath) offers "Znova"
// or the end.
DirResult EnsureDirectory(const SystemChange& change, const std::string& directory, bool quiet,
                          bool offer_retry);

// Deletes one file, also a read-only one; a missing file is no error. A file that exists but
// cannot be opened ends the program with a run-time error; a failed delete is ignored. A
// symbolic link is removed itself; its target is not touched.
void DeleteFileForced(DosServices& dos, std::string_view path);

// Deletes every ordinary (also read-only, never hidden or system) file that matches a path
// whose last component has wildcards.
void DeleteMatchingFiles(DosServices& dos, std::string_view pattern);

// Deletes the current block's DeleteFiles from its TargetDir, then drops the list. Names
// that would lead out of the target directory are skipped.
void DeleteListedFiles(DosServices& dos, BlockHeader& block);

// Clears the directory of its ordinary files and removes it when it is then empty. The root
// of a drive is never touched.
void RemoveTempDirectory(DosServices& dos, const std::string& directory);

// Makes `final_dir` (FinalDir) the current directory and its drive the current drive; tells the user
// (kDefaultDirectoryNotSet, unless switched off) and returns false when that fails.
bool EnterFinalDirectory(const SystemChange& change, const std::string& final_dir);

}  // namespace korvant
