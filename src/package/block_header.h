#pragma once
// The block header: one unit of installation, read into the current block state.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "package/named_entry.h"
#include "package/package_header.h"
#include "package/package_reader.h"
#include "text/counted_string.h"

namespace korvant {

enum BlockFlagBits : uint8_t {
  kBlockDirFixed = 0x01,        // the directory cannot be changed
  kBlockDriveOnly = 0x02,       // only the drive can be changed
  kBlockOnDefaultDrive = 0x04,  // TargetDirSpec moved to DefaultDrive
  kBlockKeepTargetDir = 0x08,   // an earlier block's directory stays in force
  kBlockNoSkipButton = 0x10,
  kBlockContinuation = 0x20,
  kBlockNoExistQuestion = 0x40,
  kBlockFinalDir = 0x80,
};

enum BlockFlag2Bits : uint8_t {
  kBlockTempDir = 0x01,
  kBlockNoDirInput = 0x02,
  kBlockOnlyOnWindows = 0x04,  // PlatformKind not 0
  kBlockOnlyOnPlainDos = 0x08, // PlatformKind 0
};

// A list of names from the header; absent when the package stores none.
using HeaderNameList = std::optional<StringList>;

struct BlockHeader {
  int32_t block_total = 0;                 // BlockTotal
  CountedString<50> block_title;           // BlockTitle
  CountedString<30> upgrade_text;          // UpgradeText
  CountedString<50> block_name;            // BlockName
  CountedString<255> target_dir_spec;      // TargetDirSpec
  CountedString<255> block_condition;      // BlockCondition
  CountedString<79> dir_list_file;         // DirListFile, the first value of the run
  bool dir_list_file_new = false;          // DirListFileNew
  bool external_command_new = false;       // ExternalCommandNew
  uint16_t files_value = 0;                // FilesValue
  int32_t required_space = 0;              // RequiredSpace, KiB
  uint8_t block_flags = 0;                 // BlockFlags
  uint8_t block_flags2 = 0;                // BlockFlags2
  HeaderNameList additional_files;         // AdditionalFiles
  HeaderNameList upgrade_files;            // UpgradeFiles
  HeaderNameList conflict_files;           // ConflictFiles
  HeaderNameList delete_files;             // DeleteFiles
  std::string dir_prompt_text;             // DirPromptText
  std::string banner_text;                 // BannerText, kept until a block brings a new one
  CountedString<12> output_file_name;      // OutputFileName
  std::string output_file_data;            // OutputFileData, kept likewise
  CountedString<67> target_dir;            // TargetDir
  // FileSelection: the scenario's file list that the run hands to the block; absent when
  // every file is installed. Matched exact names are taken out of it.
  HeaderNameList file_selection;
};

// The texts of the current block that replace messages while they are non-empty.
struct BlockMessageTexts {
  std::string block_done;  // replaces 71
  std::string skip;        // replaces 61
  std::string abort;       // replaces 102
};

// What a block header reads and writes outside the block state: the package header
// (its version, HelpOptions), the texts that replace messages, the help source, the
// external command of the run, and what a directory reference and DefaultDrive resolve
// against.
struct BlockHeaderSurroundings {
  PackageHeader& package;
  BlockMessageTexts& block_texts;
  PackageHelp& help;
  CountedString<80>& external_command;  // ExternalCommand, the first value of the run
  const BlockLog* block_log = nullptr;  // the run's block log, once there is one
  char default_drive = ' ';             // DefaultDrive, ' ' while none was chosen
};

// Reads one block header at the current position: true when it was read; false when the
// next volume was refused or the block mark is wrong (after telling the user).
bool ReadBlockHeader(PackageReader& reader, BlockHeader& block, const BlockHeaderSurroundings& around);

// Releases what belongs to one block only: the lists and the raw texts.
void FreeBlockData(BlockHeader& block, BlockMessageTexts& block_texts);

// Derives TargetDir from TargetDirSpec, a directory reference into `block_log` (none: no
// entry), `default_drive` and the flags, in that order of precedence.
void DeriveTargetDir(BlockHeader& block, const BlockLog* block_log, char default_drive);

}  // namespace korvant
