/*
 * Turns a TOML manifest into a PackageModel: ManifestReader reads the [package] table first, then
 * each [[block]] in order, and each method pulls its keys through a TableReader that checks type
 * and range, converts texts to code page 852 and records each problem with its line. Problems
 * collect in one ManifestProblems list shared by every table reader rather than stopping the read,
 * so one run reports every mistake, and ReadManifest succeeds only when that list stays empty. The
 * package must be read before the blocks because its version decides which block keys are allowed.
 * A block's files tree must be read before its per-file entries and its required_space.
 */
#include "pack/manifest/manifest.h"
#include "dos/host_files.h"

#include <algorithm>
#include <climits>

#include "pack/manifest/dos_names.h"
#include "pack/manifest/file_tree.h"
#include "pack/manifest/host_file.h"
#include "pack/manifest/manifest_fields.h"

namespace korvant {
namespace {

namespace fs = std::filesystem;

// Flag names a manifest may list instead of a number; Flags ORs the bits of the listed names, so
// ["fixed_dir", "keep_dir"] gives 0x09.
const std::vector<FlagName> kBlockFlags = {
    {"fixed_dir", 0x01},    {"drive_only", 0x02},   {"default_drive", 0x04},
    {"keep_dir", 0x08},     {"no_skip", 0x10},      {"continuation", 0x20},
    {"accept_existing_dir", 0x40}, {"final_dir", 0x80}};
const std::vector<FlagName> kBlockFlags2 = {
    {"temp_dir", 0x01}, {"no_dir_line", 0x02}, {"windows_only", 0x04}, {"plain_dos_only", 0x08}};
const std::vector<FlagName> kHelpOptions = {{"show_help", 0x02}};

// The most bytes a single text or binary field may hold after conversion; the patch byte list has
// the same bound.
constexpr std::size_t kBlobCapacity = 0xFFFF;
// Far more than the longest texts of a package take in TOML.
constexpr std::size_t kLargestManifest = 16 << 20;
// Size of the background screen in text cells; ReadBackgroundText fills exactly this many cells,
// two bytes each.
constexpr int kScreenRows = 23, kScreenColumns = 80;

class ManifestReader {
 public:
  // Host paths named in the manifest are resolved against the manifest's own directory, and every
  // problem is prefixed with the manifest path.
  ManifestReader(const fs::path& path, PackageModel& model)
      : base_dir_(path.parent_path()), spec_(model), problems_(Utf8Of(path)) {}

  bool Read(const fs::path& path);
  const std::vector<std::string>& problems() const { return problems_.list(); }

 private:
  void ReadPackage(TableReader& table);
  void ReadBlock(TableReader& table, BlockModel& block, bool new_layout);
  void ReadFiles(TableReader& table, BlockModel& block);
  std::vector<TableReader> SubTables(TableReader& table, std::string_view key);
  void ReadDosName(TableReader& table, DosRenames& renames);
  void ReadFileOverride(TableReader& table, const std::vector<TreeFile>& files);
  void ReadCatalogue(TableReader& table, BlockModel& block);
  void ReadMessages(TableReader& table);
  HelpSource ReadHelp(TableReader& table);
  std::optional<std::string> ReadBackgroundText(TableReader& table);

  // Assigns only when the reader produced a value, so an absent or rejected key leaves the model's
  // default in place. The cast narrows values whose range the reader has already checked, e.g. 0
  // to 255 into a byte.
  template <typename T, typename U>
  static void Set(T& target, const std::optional<U>& value) {
    if (value) target = static_cast<T>(*value);
  }

  fs::path base_dir_;
  PackageModel& spec_;
  ManifestProblems problems_;
};

bool ManifestReader::Read(const fs::path& path) {
  std::string read_error;
  std::optional<std::string> text = ReadRegularFile(path, kLargestManifest, read_error);
  if (!text) {
    // ReadRegularFile's message begins with the path and a blank, which are cut off because
    // ManifestProblems already puts the file name in front; a line of 0 adds no line to the
    // message.
    problems_.Add(std::size_t{0}, read_error.substr(Utf8Of(path).size() + 1));
    return false;
  }
  toml::table root;
  try {
    root = toml::parse(*text, Utf8Of(path));
  } catch (const toml::parse_error& error) {
    // A parse error ends the read: without a table nothing else can be checked, so this is the
    // only problem given.
    problems_.Add(error.source().begin.line, std::string(error.description()));
    return false;
  }
  TableReader top(root, "manifest", base_dir_, problems_);
  if (const toml::table* package = top.Table("package")) {
    TableReader table(*package, "package", base_dir_, problems_);
    ReadPackage(table);
    table.ReportUnknownKeys();
  }
  // The version compares character by character, which orders correctly only because exactly four
  // characters are required: "3.10" and "4.00" pass, "3.09" does not. The package was read above,
  // so its version is known before any block.
  bool new_layout = spec_.version.size() == 4 && spec_.version >= "3.10";
  if (const toml::array* blocks = top.TableArray("block")) {
    for (const toml::node& node : *blocks) {
      // TableArray has already checked that every element is a table, so there is a table behind
      // this dereference.
      const toml::table& block_table = *node.as_table();
      std::string title = block_table["title"].value_or(std::string());
      // Blocks are numbered from 1, counted before the new one is added, and the title helps the
      // reader find it, as in "block 2 (Base)".
      std::string where = "block " + std::to_string(spec_.blocks.size() + 1) + (title.empty() ? "" : " (" + title + ")");
      TableReader table(block_table, where, base_dir_, problems_);
      // The block is appended before it is read, so a block with problems still holds its place
      // and later blocks keep their numbers.
      ReadBlock(table, spec_.blocks.emplace_back(), new_layout);
      table.ReportUnknownKeys();
    }
  }
  if (spec_.blocks.empty()) problems_.Add(std::size_t{0}, "the manifest has no [[block]]");
  top.ReportUnknownKeys();
  // Success depends only on the problems collected from the package and every block; the model may
  // be partly filled either way.
  return problems_.list().empty();
}

void ManifestReader::ReadPackage(TableReader& table) {
  // The name is converted to code page 852 and limited to 12 characters before the 8.3 check.
  if (auto name = table.Text("name", 12)) {
    if (IsDosFileName(*name)) {
      spec_.file_name = *name;
    } else {
      table.Problem("name", "must be a DOS file name (8 + 3 characters)");
    }
  }
  if (auto version = table.Text("version", 4)) {
    if (version->size() == 4) {
      spec_.version = *version;
    } else {
      table.Problem("version", "must have 4 characters, such as \"3.10\"");
    }
  }
  if (auto total = table.Integer("overall_total", 0, INT32_MAX)) spec_.overall_total = static_cast<int32_t>(*total);
  Set(spec_.font_kind, table.Integer("font_kind", 0, 255));
  if (table.Has("font")) {
    Set(spec_.font, table.FileBytes("font", kBlobCapacity));
    // The kind is read earlier in this method, so the order of the keys in the table does not
    // matter. A font given with a kind below 2 is reported.
    if (spec_.font_kind < 2) table.Problem("font", "is packed only with a font_kind of 2 or more");
  }
  if (table.Has("background") && table.Has("background_text")) {
    table.Problem("background_text", "cannot stand beside background");
  }
  if (table.Has("background")) {
    // FileBytes rejects a larger file and the size check below rejects a shorter one, so only a
    // picture of the exact size is kept.
    auto picture = table.FileBytes("background", kBackgroundPictureSize);
    if (picture && picture->size() != kBackgroundPictureSize) {
      table.Problem("background", "must have " + std::to_string(kBackgroundPictureSize) + " bytes (80 x 23 cells)");
    } else {
      Set(spec_.background, picture);
    }
  } else {
    // Without a background picture the text form is tried; when background_text is absent it
    // returns nothing and the model is left unchanged.
    Set(spec_.background, ReadBackgroundText(table));
  }
  spec_.help = ReadHelp(table);
  Set(spec_.help_options, table.Flags("help_options", kHelpOptions));
  if (auto start = table.Boolean("auto_start")) spec_.auto_start = *start ? 1 : 0;
  Set(spec_.volume_size, table.Integer("volume_size", 0, INT64_MAX));
  Set(spec_.write_catalogue, table.Boolean("catalogue"));
  if (table.Has("extra_files")) {
    // Each name is resolved against the manifest's directory. Names that are not regular files are
    // reported one by one, while the good ones are still added; a malformed list gives an empty
    // loop after TextList has reported it.
    for (const std::string& name : table.TextList("extra_files", SIZE_MAX).value_or(std::vector<std::string>())) {
      fs::path path = base_dir_ / HostPathFromUtf8(name);
      if (fs::is_regular_file(path)) {
        spec_.extra_files.push_back(path);
      } else {
        table.Problem("extra_files", Utf8Of(path) + " is no file");
      }
    }
  }
  ReadMessages(table);
}

void ManifestReader::ReadMessages(TableReader& table) {
  if (auto language = table.Text("language", 32)) {
    if (std::find(std::begin(kShippedLanguages), std::end(kShippedLanguages), *language) ==
        std::end(kShippedLanguages)) {
      table.Problem("language", "\"" + *language + "\" is not a catalogue korvant-pack carries (english)");
    } else {
      spec_.message_language = *language;
    }
  }
  if (const toml::table* messages = table.Table("messages")) {
    TableReader entries(*messages, table.where() + " messages", base_dir_, problems_);
    for (const auto& [key, value] : *messages) {
      const std::string number_text(key.str());
      int number = 0;
      // A key is a message number only if it has 1 to 3 decimal digits, which also keeps stoi in
      // range: "007" gives 7, while "0", "256", "1000" and "x1" are all rejected below.
      const bool digits = !number_text.empty() && number_text.size() <= 3 &&
                          number_text.find_first_not_of("0123456789") == std::string::npos;
      if (digits) number = std::stoi(number_text);
      if (!digits || number < 1 || number > 255) {
        entries.Problem(number_text, "is no message number (1 to 255)");
        entries.Node(number_text);  // reported here, not again as an unknown key
        continue;
      }
      // A catalogue line holds 255 bytes, four of them the number and its blank.
      if (auto text = entries.Text(number_text, 251)) {
        if (text->find_first_of("{\r\n") != std::string::npos) {
          entries.Problem(number_text, "cannot hold \"{\" or a line break (write \\13 for one)");
        } else {
          // Keys "7" and "007" both pass and name the same number, so the later one's text
          // replaces the earlier.
          spec_.messages[number] = *text;
        }
      }
    }
  }
  // The catalogue file is made only when a language or messages are given, and only then may no
  // extra file carry its name.
  if (spec_.message_language.empty() && spec_.messages.empty()) return;
  for (const fs::path& extra : spec_.extra_files) {
    if (extra.filename() == kMessageCatalogueName) {
      table.Problem("extra_files", std::string(kMessageCatalogueName) +
                                       " is made from language and messages; it cannot be an extra file too");
    }
  }
}

// Builds the screen as character-attribute pairs: each of the 23 rows is padded with blanks to 80
// characters, and each character is followed by the attribute byte, either background_attribute or
// 0x17. For the text "AB\rC", row 1 is "AB" plus 78 blanks, row 2 is "C" plus 79, and rows 3 to 23
// are blank, 3680 bytes in all.
std::optional<std::string> ManifestReader::ReadBackgroundText(TableReader& table) {
  // The attribute is read before the check below so that it counts as a known key even when it is
  // reported as needing background_text.
  auto attribute = table.Integer("background_attribute", 0, 255);
  if (!table.Has("background_text")) {
    if (attribute) table.Problem("background_attribute", "needs background_text");
    return std::nullopt;
  }
  // Line ends become a single CR, so the rows below split on CR alone.
  auto text = table.FileText("background_text", kBlobCapacity, LineEnds::kCr);
  if (!text) return std::nullopt;
  std::string cells;
  std::size_t start = 0;
  for (int row = 0; row < kScreenRows; ++row) {
    // When no CR follows, npos is clamped to the text's size, so the last row runs to the end of
    // the text.
    std::size_t end = std::min(text->find('\r', start), text->size());
    // Once the text is used up, the remaining rows start out empty and become blank rows.
    std::string line = start < text->size() ? text->substr(start, end - start) : std::string();
    if (line.size() > kScreenColumns) {
      table.Problem("background_text", "line " + std::to_string(row + 1) + " is longer than 80 characters");
      return std::nullopt;
    }
    line.resize(kScreenColumns, ' ');
    for (char c : line) {
      cells += c;
      cells += static_cast<char>(attribute.value_or(0x17));
    }
    start = end + 1;
  }
  // CRs after the 23rd row are allowed; any other character there means a 24th line.
  if (start < text->size() && text->find_first_not_of('\r', start) != std::string::npos) {
    table.Problem("background_text", "has more than 23 lines");
    return std::nullopt;
  }
  return cells;
}

// help_text and help_file both fill help.text; when both are given the file, read second, wins,
// and the clash has already been reported. An empty help_name is reported but still stored.
HelpSource ManifestReader::ReadHelp(TableReader& table) {
  int sources = table.Has("help_name") + table.Has("help_text") + table.Has("help_file");
  if (sources > 1) table.Problem("help_name", "give only one of help_name, help_text and help_file");
  HelpSource help;
  if (auto name = table.Text("help_name", 79)) {
    if (name->empty()) table.Problem("help_name", "must not be empty; leave it out instead");
    help.name = *name;
  }
  Set(help.text, table.Text("help_text", kBlobCapacity, LineEnds::kCr));
  if (table.Has("help_file")) Set(help.text, table.FileText("help_file", kBlobCapacity, LineEnds::kCr));
  return help;
}

void ManifestReader::ReadBlock(TableReader& table, BlockModel& block, bool new_layout) {
  // Keys of the newer layout are reported in an older package but are still read below, so their
  // own problems show up as well.
  if (!new_layout) {
    for (const char* key : {"upgrade_text", "name", "condition", "flags2"}) {
      if (table.Has(key)) table.Problem(key, "needs package version 3.10 or later");
    }
  }
  if (auto total = table.Integer("block_total", 0, INT32_MAX)) block.block_total = static_cast<int32_t>(*total);
  Set(block.title, table.Text("title", 50));
  Set(block.upgrade_text, table.Text("upgrade_text", 30));
  Set(block.name, table.Text("name", 50));
  Set(block.target_dir, table.Text("target_dir", 255));
  Set(block.condition, table.Text("condition", 255));
  Set(block.dir_list_file, table.Text("dir_list_file", 79));
  Set(block.external_command, table.Text("external_command", 80));
  Set(block.reserved, table.Text("reserved", 255));
  Set(block.files_value, table.Integer("files_value", 0, 0xFFFF));
  Set(block.flags, table.Flags("flags", kBlockFlags));
  Set(block.flags2, table.Flags("flags2", kBlockFlags2));
  Set(block.help_options, table.Flags("help_options", kHelpOptions));
  Set(block.additional_files, table.TextList("additional_files", 79));
  Set(block.upgrade_files, table.TextList("upgrade_files", 79));
  Set(block.conflict_files, table.TextList("conflict_files", 79));
  Set(block.delete_files, table.TextList("delete_files", 79));
  Set(block.dir_prompt_text, table.Text("dir_prompt_text", kBlobCapacity, LineEnds::kCr));
  Set(block.block_done_text, table.Text("block_done_text", kBlobCapacity, LineEnds::kCr));
  Set(block.abort_text, table.Text("abort_text", kBlobCapacity, LineEnds::kCr));
  Set(block.skip_text, table.Text("skip_text", kBlobCapacity, LineEnds::kCr));
  if (table.Has("banner") && table.Has("banner_file")) table.Problem("banner_file", "cannot stand beside banner");
  Set(block.banner, table.Text("banner", kBlobCapacity, LineEnds::kCr));
  if (table.Has("banner_file")) Set(block.banner, table.FileText("banner_file", kBlobCapacity, LineEnds::kCr));
  block.help = ReadHelp(table);

  // A name that fails the 8.3 check is reported but still stored.
  if (auto name = table.Text("output_file_name", 12)) {
    if (!IsDosFileName(*name)) table.Problem("output_file_name", "must be a DOS file name (8 + 3 characters)");
    block.output_file_name = *name;
  }
  if (table.Has("output_file_text") && table.Has("output_file")) table.Problem("output_file", "cannot stand beside output_file_text");
  // The output file's contents get CR LF line ends, while the screen texts above get CR alone.
  Set(block.output_file_data, table.Text("output_file_text", kBlobCapacity, LineEnds::kCrLf));
  if (table.Has("output_file")) Set(block.output_file_data, table.FileText("output_file", kBlobCapacity, LineEnds::kCrLf));
  // Contents without a name are reported; a name without contents is allowed.
  if (block.output_file_name.empty() && (table.Has("output_file_text") || table.Has("output_file"))) {
    table.Problem("output_file_name", "is needed for the output file's contents");
  }

  // The files are read here, before required_space, because "auto" adds up the packed files in the
  // stream.
  ReadFiles(table, block);

  int64_t size = 0;
  for (const StreamCommand& command : block.stream) {
    // Only PackedFile commands count; no other stream command adds to the size.
    if (auto* file = std::get_if<PackedFile>(&command)) size += ProgressSize(file->length());
  }
  const toml::node* space = table.Node("required_space");
  // value<std::string> is empty for a node that is not a string, so a number never equals "auto"
  // and goes to the branches below.
  if (space && space->value<std::string>() == "auto") {
    // Rounds up to whole KiB and caps the result at INT32_MAX: 1025 counted bytes give 2.
    block.required_space = static_cast<int32_t>(std::min<int64_t>((size + 1023) / 1024, INT32_MAX));
  } else if (space && space->is_string()) {
    table.Problem("required_space", "must be a number of KiB or \"auto\"");
  } else if (space) {
    // Node has already marked the key as known; Integer reads it again to check the range.
    Set(block.required_space, table.Integer("required_space", 0, INT32_MAX));
  }

  if (const toml::table* catalogue = table.Table("catalogue")) {
    TableReader catalogue_table(*catalogue, table.where() + " catalogue", base_dir_, problems_);
    ReadCatalogue(catalogue_table, block);
    catalogue_table.ReportUnknownKeys();
  }
  // A target directory longer than 67 characters is allowed when catalogue.directory takes its
  // place, or when no catalogue is written.
  if (!block.catalogue.directory && block.target_dir.size() > 67 && spec_.write_catalogue) {
    table.Problem("target_dir", "is longer than the 67 characters of the block catalogue; set catalogue.directory");
  }
}

void ManifestReader::ReadFiles(TableReader& table, BlockModel& block) {
  // The entries of the tree are named before the tree is read: a host name that is no DOS
  // name can be read only under the name the manifest gives it.
  std::vector<TableReader> file_tables = SubTables(table, "file");
  std::vector<TableReader> directory_tables = SubTables(table, "directory");
  TreeOptions options;
  // Files and directories share one rename map keyed by relative path, so the same path named in
  // both kinds of entry counts as named twice.
  for (std::vector<TableReader>* tables : {&file_tables, &directory_tables}) {
    for (TableReader& entry : *tables) ReadDosName(entry, options.renames);
  }
  if (auto subdirectories = table.Boolean("subdirectories")) options.subdirectories = *subdirectories;
  FileTree tree;
  if (auto root = table.Path("files")) {
    std::string error;
    // ReadFileTree's message already names the host path and is reported under the files key.
    if (!ReadFileTree(*root, options, block.stream, tree, error)) table.Problem("files", error);
  }
  // The block-wide attributes and time are applied to every tree file first, so the per-file
  // entries read next override them.
  auto attributes = table.Integer("attributes", 0, 255);
  auto time = table.Time("time");
  for (TreeFile& tree_file : tree.files) {
    Set(tree_file.file->attributes, attributes);
    Set(tree_file.file->date_time, time);
  }
  for (TableReader& file_table : file_tables) {
    ReadFileOverride(file_table, tree.files);
    file_table.ReportUnknownKeys();
  }
  for (TableReader& directory_table : directory_tables) {
    const toml::node* path_node = directory_table.Node("path");
    auto path = path_node ? path_node->value<std::string>() : std::nullopt;
    // A directory entry whose path is not in the tree is reported here; its dos_name already went
    // into the renames before the tree was read.
    if (!path || std::find(tree.directories.begin(), tree.directories.end(), *path) == tree.directories.end()) {
      directory_table.Problem("path", "must name a directory of the block's files tree");
    }
    // Has does not mark a key as known, but ReadDosName has already read dos_name through Text, so
    // it is not reported as unknown.
    if (!directory_table.Has("dos_name")) directory_table.Problem("dos_name", "is needed");
    directory_table.ReportUnknownKeys();
  }
}

// Gives a reader for each table in the array under key, all sharing the one problem list; an
// absent or malformed key gives none.
std::vector<TableReader> ManifestReader::SubTables(TableReader& table, std::string_view key) {
  std::vector<TableReader> tables;
  if (const toml::array* list = table.TableArray(key)) {
    for (const toml::node& node : *list) {
      tables.emplace_back(*node.as_table(), table.where() + " " + std::string(key), base_dir_, problems_);
    }
  }
  return tables;
}

// Records the DOS name for a path so the tree reader can use it. A name without a path is checked
// but not recorded; the missing path is reported later, by ReadFileOverride or ReadFiles.
void ManifestReader::ReadDosName(TableReader& table, DosRenames& renames) {
  const toml::node* path_node = table.Node("path");
  auto path = path_node ? path_node->value<std::string>() : std::nullopt;
  auto name = table.Text("dos_name", 12);
  if (!name) return;
  if (!IsDosFileName(*name)) {
    table.Problem("dos_name", "must be a DOS file name (8 + 3 characters)");
  } else if (path && !renames.emplace(*path, *name).second) {
    table.Problem("dos_name", "is the second name given to " + *path);
  }
}

// Finds the tree file by its relative path, spelled exactly as the tree spells it with "/", then
// applies that entry's attributes, time and optional patch.
void ManifestReader::ReadFileOverride(TableReader& table, const std::vector<TreeFile>& files) {
  const toml::node* path_node = table.Node("path");
  auto path = path_node ? path_node->value<std::string>() : std::nullopt;
  // Without a path the predicate is false for every file, so the search fails and the key is
  // reported as missing.
  auto found = std::find_if(files.begin(), files.end(), [&](const TreeFile& f) { return path && f.relative_path == *path; });
  if (found == files.end()) {
    table.Problem("path", path ? "names no file of the block's files tree" : "must name a file of the block's files tree");
    return;
  }
  PackedFile& file = *found->file;
  Set(file.attributes, table.Integer("attributes", 0, 255));
  Set(file.date_time, table.Time("time"));
  const toml::table* patch = table.Table("patch");
  if (!patch) return;
  // Reaching this point means the path matched, so it can go into the place name used in the
  // patch's problems.
  TableReader patch_table(*patch, table.where() + " " + *path + " patch", base_dir_, problems_);
  FilePatch result;
  Set(result.offset, patch_table.Integer("offset", 0, INT32_MAX));
  if (!patch_table.Has("offset")) patch_table.Problem("offset", "is needed");
  // Each source is still read below after a wrong count is reported, so each source's own problems
  // are reported too.
  int sources = patch_table.Has("text") + patch_table.Has("bytes") + patch_table.Has("file");
  if (sources != 1) patch_table.Problem("text", "give exactly one of text, bytes and file");
  Set(result.bytes, patch_table.Text("text", kBlobCapacity, LineEnds::kCrLf));
  if (patch_table.Has("file")) Set(result.bytes, patch_table.FileBytes("file", kBlobCapacity));
  if (const toml::node* bytes = patch_table.Node("bytes")) {
    const toml::array* list = bytes->as_array();
    // An over-long list is reported, but its items are still checked.
    if (!list || list->size() > kBlobCapacity) patch_table.Problem("bytes", "must be a list of up to 65535 numbers");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
      auto value = (*list)[i].value<int64_t>();
      // is_integer is tested first, so *value is read only for an integer; the first bad item ends
      // the loop with a single problem.
      if (!(*list)[i].is_integer() || *value < 0 || *value > 255) {
        patch_table.Problem(&(*list)[i], "bytes", "must hold numbers from 0 to 255");
        break;
      }
      result.bytes += static_cast<char>(*value);
    }
  }
  patch_table.ReportUnknownKeys();
  // The patch is stored even when it had problems; Read then fails because the problem list is not
  // empty.
  file.patch = result;
}

void ManifestReader::ReadCatalogue(TableReader& table, BlockModel& block) {
  // Unlike Set, each override is assigned directly, so an absent key sets its override to empty.
  CatalogueOverrides& catalogue = block.catalogue;
  catalogue.title = table.Text("title", 67);
  catalogue.name = table.Text("name", 255);
  catalogue.directory = table.Text("directory", 67);
  catalogue.condition = table.Text("condition", 255);
  catalogue.flags = table.Flags("flags", kBlockFlags);
  catalogue.flags2 = table.Flags("flags2", kBlockFlags2);
  // The signed range lets size_a and size take negative values, unlike the block's own totals.
  if (auto value = table.Integer("size_a", INT32_MIN, INT32_MAX)) catalogue.size_a = static_cast<int32_t>(*value);
  if (auto value = table.Integer("size", INT32_MIN, INT32_MAX)) catalogue.size = static_cast<int32_t>(*value);
  if (auto value = table.Integer("reserved", 0, 255)) catalogue.reserved = static_cast<uint8_t>(*value);
}

}  // namespace

bool ReadManifest(const fs::path& path, PackageModel& model, std::vector<std::string>& problems) {
  ManifestReader reader(path, model);
  bool ok = reader.Read(path);
  // The problems are copied out whether or not the read succeeded; after success the list is
  // empty.
  problems = reader.problems();
  return ok;
}

}  // namespace korvant
