#pragma once
// Everything a package holds, as the packer writes it: the package header, the blocks with
// their headers and command streams, the block catalogue and how the volumes are cut. Texts
// are code page 852 bytes and data are raw bytes, both in std::string. The manifest reader
// fills this from a TOML file; tests fill it directly, e.g.
//
//   PackageModel model;
//   BlockModel& block = model.blocks.emplace_back();
//   block.title = "Program";
//   block.target_dir = "C:\\PROG";
//   block.stream.push_back(PackedFile{"README.TXT", 0x20, 0x58A16000, "Hello"});
//   std::string error;
//   WritePackage(model, directory, error);  // SETUP1.PAK and SETUP1.CTX
//
// Values are written as given, even where the installer would cut them (a title of 60
// bytes, say), so that tests can make such packages; only what the layout cannot hold at all
// is refused (see BuildPackageImage). The manifest reader enforces the field capacities.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korvant {

// Replaces `bytes.size()` bytes of an unpacked file from `offset` on.
struct FilePatch {
  int32_t offset = 0;
  std::string bytes;  // at most 65535
};

// FE 'F': one file, packed.
struct PackedFile {
  std::string name;          // at most 12 bytes
  uint8_t attributes = 0x20;
  uint32_t date_time = 0;    // DOS packed: date in the high word, time in the low word
  std::string data;  // the bytes, unless they come from `source`
  std::optional<FilePatch> patch;
  // A host file that is read only while it is compressed, in pieces, so that no file is held
  // whole: its path and the length it had when the files were listed. Empty: `data` holds
  // the bytes.
  std::filesystem::path source{};
  int64_t source_length = 0;

  int64_t length() const { return source.empty() ? static_cast<int64_t>(data.size()) : source_length; }
};

// FE 'S': enter a subdirectory (relative to the current one).
struct EnterSubdir {
  std::string name;
};

// FE 'N': back to the parent directory.
struct LeaveSubdir {};

// Bytes put into the command stream as they are (for damaged streams in tests).
struct RawStreamBytes {
  std::string bytes;
};

using StreamCommand = std::variant<PackedFile, EnterSubdir, LeaveSubdir, RawStreamBytes>;

// Where a help text comes from: a file named `name` beside the installer, "^" for none, or,
// with an empty name, the packed `text` (an empty text keeps the current one).
struct HelpSource {
  std::string name;
  std::string text;
};

// The block's record in the block catalogue; each value left empty is taken from the block.
struct CatalogueOverrides {
  std::optional<std::string> title, name, directory, condition;
  std::optional<uint8_t> flags, flags2, reserved;
  std::optional<int32_t> size_a, size;
};

struct BlockModel {
  std::optional<int32_t> block_total;  // default: the sum of the file lengths
  std::string title;                   // BlockTitle
  std::string upgrade_text;            // only in packages from version 3.10 on
  std::string name;                    // likewise
  std::string target_dir;              // TargetDirSpec
  std::string condition;               // likewise from 3.10
  std::string dir_list_file;
  std::string external_command;
  std::string reserved;                // the reserved string of the header
  uint16_t files_value = 0;
  int32_t required_space = 0;          // KiB
  uint8_t flags = 0;
  uint8_t flags2 = 0;                  // from 3.10
  uint8_t help_options = 0;
  // An empty list is written as absent (count 0).
  std::vector<std::string> additional_files, upgrade_files, conflict_files, delete_files;
  std::string dir_prompt_text, block_done_text, abort_text, skip_text;
  std::string banner;  // empty: keeps the previous block's banner
  HelpSource help;
  std::string output_file_name;
  std::string output_file_data;  // written only with an output file name
  std::vector<StreamCommand> stream;
  CatalogueOverrides catalogue;
};

// What the overall progress counts for a file: every file, written or skipped, adds its
// length rounded up to the next multiple of 4096 (a whole 4096 more for an exact multiple).
inline int64_t ProgressSize(int64_t file_length) { return (file_length / 4096 + 1) * 4096; }

inline constexpr std::size_t kBackgroundPictureSize = 80 * 23 * 2;

struct PackageModel {
  std::string version = "3.10";         // 4 bytes
  std::optional<int32_t> overall_total;  // default: what the progress bar counts for all files
  uint8_t font_kind = 0;
  std::string font;                      // packed when font_kind is 2 or more
  std::string background;                // empty, or kBackgroundPictureSize bytes of cells
  HelpSource help;
  uint8_t help_options = 0;
  uint8_t auto_start = 0;
  std::vector<BlockModel> blocks;
  // The last block normally ends with the package; FE 'E' there makes the installer look for
  // one more block.
  bool end_mark_after_last_block = false;

  // Output.
  std::string file_name = "SETUP1.PAK";  // the first volume; the catalogue is named after it
  int64_t volume_size = 0;               // 0: one volume, however large
  bool write_catalogue = true;
  std::vector<std::filesystem::path> extra_files;  // copied beside the volumes unchanged

  // The message catalogue KORVANT.MSG, written when either is set: the entries of the
  // catalogue shipped for `message_language`, then the supplier's own `messages` over them.
  std::string message_language;             // "" or one of kShippedLanguages
  std::map<int, std::string> messages;      // number -> code page 852 text
};

// Whether the package gets a KORVANT.MSG made from a shipped catalogue and its own messages.
inline bool WritesMessageCatalogue(const PackageModel& model) {
  return !model.message_language.empty() || !model.messages.empty();
}

// The languages whose complete message catalogue korvant-pack carries.
inline constexpr std::string_view kShippedLanguages[] = {"english"};

// The file name under which the installer looks for its message catalogue.
inline constexpr char kMessageCatalogueName[] = "KORVANT.MSG";

}  // namespace korvant
